// The block buddy dialog.
#include "UI/Dialogs/CDlgBlockBuddy.h"
#include "Shared/IBuddyList.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgBlockBuddy, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgBlockBuddy, CORVDlg)
  ON_BN_CLICKED(CDlgBlockBuddy::IDC_OK_BLOCK, &CDlgBlockBuddy::OnBlock)
  ON_BN_CLICKED(CDlgBlockBuddy::IDC_CANCEL_BLOCK, &CDlgBlockBuddy::OnCancel)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The message-box string shown when no id was entered.
const int kNoIdString = 6;

} // namespace

CDlgBlockBuddy::CDlgBlockBuddy(CWnd* owner, CViewContext* context) : CORVDlg(DLG_BLOCK_BUDDY, owner, context) {}

CDlgBlockBuddy::~CDlgBlockBuddy() = default;

void CDlgBlockBuddy::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_OK_BLOCK, m_ok);
  DDX_Control(pDX, IDC_CANCEL_BLOCK, m_cancel);
}

BOOL CDlgBlockBuddy::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  SetButtonImages();
  return TRUE;
}

void CDlgBlockBuddy::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

BOOL CDlgBlockBuddy::PreTranslateMessage(MSG* pMsg)
{
  // Return is swallowed: the dialog has no id to block.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
    return TRUE;
  return CORVDlg::PreTranslateMessage(pMsg);
}

void CDlgBlockBuddy::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow)
    FillBlockedList();
}

void CDlgBlockBuddy::ClearRows()
{
  if (m_list.GetSafeHwnd() == nullptr)
    return;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (IBuddyProfile* kept = reinterpret_cast<IBuddyProfile*>(m_list.GetItemData(row)))
      kept->Release();
  m_list.DeleteAllItems();
}

void CDlgBlockBuddy::FillBlockedList()
{
  ClearRows();
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  if (blocked == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  CBuddyPtrList contacts;
  blocked->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    if (contact == nullptr)
      continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), contact->getScreenName());
    if (row < 0)
      continue;
    IBuddyProfile* copy = contact->Copy();
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(copy));
  }
  blocked->clearCopyOfList(contacts);
}

void CDlgBlockBuddy::OnBlock()
{
  // No field for an id: nothing can be blocked from here, and the user is
  // told so rather than shown a dialog that closes as if it had.
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kNoIdString) : CString(), GetDialogString(0), TRUE, 3);
}

void CDlgBlockBuddy::OnOK()
{
  // Return and IDOK: see PreTranslateMessage.
}

void CDlgBlockBuddy::OnCancel()
{
  ShowWindow(SW_HIDE);
}

void CDlgBlockBuddy::OnClose()
{
  ShowWindow(SW_HIDE);
}

void CDlgBlockBuddy::OnDestroy()
{
  ClearRows();
  CORVDlg::OnDestroy();
}

void CDlgBlockBuddy::SetButtonImages()
{
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SIGNIN);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
}

void CDlgBlockBuddy::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
}
