// The message archive dialog.
#include "UI/Dialogs/CDlgMsgArchive.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "Shared/SkinKeys.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgMsgArchive, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgMsgArchive, CORVDlg)
  ON_BN_CLICKED(CDlgMsgArchive::IDC_CLEAR, &CDlgMsgArchive::OnClear)
  ON_BN_CLICKED(CDlgMsgArchive::IDC_CANCEL_ARCHIVE, &CDlgMsgArchive::OnHide)
  ON_MESSAGE(WM_LISTCTRL_HEADERSORT, &CDlgMsgArchive::OnHeaderSort)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const int kColumnWidths[] = {15, 120, 87, 200};
const UINT kHeaderTextIds[] = {1001, 1002, 1003, 1004};
const int kReceivedString = 7;
const int kSentString = 8;
const int kClearButton = 28;
const int kCancelButton = 3;

struct SORT_ORDER {
  int column;
  BOOL descending;
};

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM order)
{
  const auto* a = reinterpret_cast<const CDlgMsgArchive::ROW_RECORD*>(first);
  const auto* b = reinterpret_cast<const CDlgMsgArchive::ROW_RECORD*>(second);
  const auto* sort = reinterpret_cast<const SORT_ORDER*>(order);
  int result = 0;
  switch (sort->column) {
  case 1:
    // Newest first unless descending is asked for.
    result = a->stamp == b->stamp ? 0 : (a->stamp > b->stamp ? -1 : 1);
    break;
  case 0:
    result = a->direction.CompareNoCase(b->direction);
    break;
  case 2:
    result = a->party.CompareNoCase(b->party);
    break;
  default:
    result = a->text.CompareNoCase(b->text);
    break;
  }
  return sort->descending ? -result : result;
}

} // namespace

CDlgMsgArchive::CDlgMsgArchive(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MSG_ARCHIVE, owner, context) {}

CDlgMsgArchive::~CDlgMsgArchive() = default;

void CDlgMsgArchive::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_CLEAR, m_clear);
  DDX_Control(pDX, IDC_CANCEL_ARCHIVE, m_cancel);
}

BOOL CDlgMsgArchive::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  GetWindowTextW(m_caption);
  for (int i = 0; i < 4; ++i)
    m_list.InsertColumn(i, L"", LVCFMT_LEFT, kColumnWidths[i]);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  CSkinManager* manager = CSkinManager::GetInstance();
  CSkinData* skin = manager != nullptr ? manager->GetSkinData() : nullptr;
  HBITMAP* received = skin != nullptr ? skin->GetImage(MSGARCHIVE_RCVD_IMAGE, nullptr) : nullptr;
  if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0) && received != nullptr && *received != nullptr) {
    HBITMAP* sent = skin->GetImage(MSGARCHIVE_SENT_IMAGE, nullptr);
    // The list copies the images; the skin keeps its own.
    ImageList_AddMasked(m_images.GetSafeHandle(), *received, RGB(255, 0, 255));
    if (sent != nullptr && *sent != nullptr)
      ImageList_AddMasked(m_images.GetSafeHandle(), *sent, RGB(255, 0, 255));
  }
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  m_list.SetMinHdrWidth();
  m_clear.EnableWindow(FALSE);
  LoadLanguageTexts();
  return TRUE;
}

void CDlgMsgArchive::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  if (!GetDialogString(0).IsEmpty()) {
    m_caption = GetDialogString(0);
    SetWindowTextW(m_caption);
  }
  const CControlTextMap* texts = language->GetDialogControlTexts(DLG_MSG_ARCHIVE);
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  for (int i = 0; i < 4 && header != nullptr && i < header->GetItemCount(); ++i) {
    CString text;
    if (texts != nullptr)
      texts->Lookup(kHeaderTextIds[i], text);
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text.GetBuffer();
    if (i == 0) {
      CSkinManager* manager = CSkinManager::GetInstance();
      CSkinData* skin = manager != nullptr ? manager->GetSkinData() : nullptr;
      HBITMAP* image = skin != nullptr ? skin->GetImage(MSGARCHIVE_HDR_IMAGE, nullptr) : nullptr;
      if (image != nullptr && *image != nullptr) {
        item.mask |= HDI_BITMAP | HDI_FORMAT;
        item.fmt = HDF_BITMAP | HDF_LEFT;
        item.hbm = *image;
      }
    }
    header->SetItem(i, &item);
    text.ReleaseBuffer();
  }
  m_clear.SetWindowTextW(language->GetButtonText(kClearButton));
  m_cancel.SetWindowTextW(language->GetButtonText(kCancelButton));
}

void CDlgMsgArchive::SetDialogParam(void* param)
{
  if (param == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  TReleaseRef<IMessageList> messages(RecordPart<IMessageList>(static_cast<IDataContainer*>(param), CDT_MESSAGE_LIST));
  if (!messages)
    return;
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  const CString ownId = own != nullptr ? own->getTavuroID() : CString();
  const CString received = GetDialogString(kReceivedString);
  const CString sent = GetDialogString(kSentString);
  for (POSITION pos = messages->GetHeadPosition(); pos != nullptr;) {
    IMessage* message = messages->GetNext(pos);
    if (message == nullptr)
      continue;
    auto row = std::make_unique<ROW_RECORD>();
    const BOOL isSent = !ownId.IsEmpty() && message->getSender().CompareNoCase(ownId) == 0;
    const CTime stamp = message->getTimeStamp();
    row->direction = isSent ? sent : received;
    row->time = stamp.Format(L"%m/%d/%y %I:%M:%S%p");
    row->stamp = stamp.GetTime();
    row->party = isSent ? message->getRecipient() : message->getSender();
    row->text = message->getMessage();
    const int index = m_list.InsertItem(m_list.GetItemCount(), L"", isSent ? 1 : 0);
    if (index < 0)
      continue;
    m_list.SetItemText(index, 1, row->time);
    m_list.SetItemText(index, 2, row->party);
    m_list.SetItemText(index, 3, row->text);
    m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(row.get()));
    m_rows.push_back(std::move(row));
  }
  SetWindowTextW(m_caption);
  SortRows(1, FALSE);
  if (m_list.GetItemCount() > 0)
    m_clear.EnableWindow(TRUE);
}

void CDlgMsgArchive::SortRows(int column, BOOL descending)
{
  if (m_list.GetSafeHwnd() == nullptr || column < 0 || column > 3)
    return;
  SORT_ORDER order = {column, descending};
  m_list.SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&order));
}

LRESULT CDlgMsgArchive::OnHeaderSort(WPARAM wParam, LPARAM lParam)
{
  SortRows(static_cast<int>(wParam), lParam != 0);
  return 0;
}

void CDlgMsgArchive::OnClear()
{
  // The rows go at once; a failed call is reported by the event dialog.
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(L"archive_clear_all", nullptr, 0);
  RemoveRows();
}

void CDlgMsgArchive::RemoveRows()
{
  if (m_list.GetSafeHwnd() != nullptr)
    m_list.DeleteAllItems();
  m_rows.clear();
}

void CDlgMsgArchive::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    RemoveRows();
}

void CDlgMsgArchive::OnDestroy()
{
  RemoveRows();
  CORVDlg::OnDestroy();
}

void CDlgMsgArchive::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgMsgArchive::OnOK()
{
}

void CDlgMsgArchive::OnCancel()
{
  OnHide();
}

void CDlgMsgArchive::OnClose()
{
  OnHide();
}
