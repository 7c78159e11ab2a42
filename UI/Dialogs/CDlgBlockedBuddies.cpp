// The blocked buddies dialog.
#include "UI/Dialogs/CDlgBlockedBuddies.h"
#include "Shared/AppEventIds.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgBlockedBuddies, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgBlockedBuddies, CORVDlg)
  ON_BN_CLICKED(CDlgBlockedBuddies::IDC_UNBLOCK, &CDlgBlockedBuddies::OnUnblock)
  ON_MESSAGE(WM_BTNLIST_ITEMCLICKED, &CDlgBlockedBuddies::OnItemCheck)
  ON_MESSAGE(CDlgBlockedBuddies::WM_RECHECK, &CDlgBlockedBuddies::OnRecheck)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// View styles of the list: one flat list.
const DWORD kListViewStyles = BLVS_FLAT | BLVS_GROUPS;

} // namespace

CDlgBlockedBuddies::CDlgBlockedBuddies(CWnd* owner, CViewContext* context)
  : CORVDlg(DLG_BLOCKED_BUDDIES, owner, context)
{
}

void CDlgBlockedBuddies::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NONE_TEXT, m_noneText);
  DDX_Control(pDX, IDC_NONE_NOTE, m_noneNote);
  DDX_Control(pDX, IDC_UNBLOCK, m_unblock);
  DDX_Control(pDX, IDC_CANCEL_BLOCKED, m_cancel);
}

BOOL CDlgBlockedBuddies::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  // The list takes the place and id of the template's placeholder.
  if (HWND placeholder = ::GetDlgItem(m_hWnd, IDC_LIST)) {
    RECT rect = {};
    ::GetWindowRect(placeholder, &rect);
    ScreenToClient(&rect);
    ::DestroyWindow(placeholder);
    m_list.Initialize(BLCT_CHECKLIST);
    m_list.SetViewStyles(kListViewStyles);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(rect), this, IDC_LIST);
  }
  SetButtonImages();
  return TRUE;
}

void CDlgBlockedBuddies::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  m_unblock.SetWindowTextW(language->GetButtonText(26));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

void CDlgBlockedBuddies::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  RefreshBlockedList();
  m_unblock.EnableWindow(FALSE);
}

void CDlgBlockedBuddies::RefreshBlockedList()
{
  if (m_hWnd == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  m_list.RemoveAll();
  m_ids.clear();
  ShowListOrNote();
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  if (blocked == nullptr || blocked->size() <= 0)
    return;
  // Only contacts the buddy-list record holds are listed.
  IBuddyList* records = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  CBuddyPtrList contacts;
  blocked->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    IBuddyProfile* known = records != nullptr && contact != nullptr ? records->getBuddyProfileRecord(contact->getTavuroID()) : nullptr;
    if (known == nullptr)
      continue;
    if (m_list.AddItem(ContactLabel(known), known->getTavuroID(), CString(), 0, 0) == 1)
      m_ids.push_back(known->getTavuroID());
  }
  blocked->clearCopyOfList(contacts);
}

void CDlgBlockedBuddies::ShowListOrNote()
{
  if (m_list.GetSafeHwnd() == nullptr)
    return;
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  const bool none = blocked == nullptr || blocked->size() <= 0;
  m_list.ShowWindow(none ? SW_HIDE : SW_SHOW);
  m_noneText.ShowWindow(none ? SW_SHOW : SW_HIDE);
  m_noneNote.ShowWindow(none ? SW_SHOW : SW_HIDE);
}

int CDlgBlockedBuddies::CollectChecked(IBuddyList* out)
{
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  if (blocked == nullptr || blocked->size() <= 0)
    return 0;
  int count = 0;
  for (const CString& id : m_ids) {
    CBtnListData entry;
    CSkinnableButton* button = m_list.GetButton(0, id, entry);
    if (button == nullptr || button->GetCheck() != 1)
      continue;
    ++count;
    if (out == nullptr)
      continue;
    // The list keeps a copy of its own.
    if (IBuddyProfile* contact = blocked->getBuddyProfileRecord(entry.m_strKey))
      out->addBuddyRecord(contact);
  }
  return count;
}

LRESULT CDlgBlockedBuddies::OnItemCheck(WPARAM, LPARAM)
{
  // The list tells of the click before the entry's check box has turned,
  // so the ticks are counted once the click is over.
  PostMessage(WM_RECHECK);
  return 0;
}

LRESULT CDlgBlockedBuddies::OnRecheck(WPARAM, LPARAM)
{
  if (m_unblock.GetSafeHwnd() != nullptr)
    m_unblock.EnableWindow(CollectChecked(nullptr) > 0);
  return 0;
}

void CDlgBlockedBuddies::OnUnblock()
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(CDT_BUDDY_LIST, &record) != 1 || record == nullptr)
    return;
  TReleaseRef<IDataContainer> held(record);
  TReleaseRef<IBuddyList> chosen(RecordPart<IBuddyList>(record, CDT_BUDDY_LIST));
  if (!chosen)
    return;
  const int count = CollectChecked(chosen.Get());
  if (count <= 0)
    return;
  CViewDlgEvent* events = GetEventDialog();
  if (count == 1) {
    CBuddyPtrList contacts;
    chosen->getList(contacts);
    if (!contacts.IsEmpty() && events != nullptr)
      events->SendUnblockBuddy(contacts.GetHead()->getTavuroID());
    chosen->clearCopyOfList(contacts);
  } else if (events != nullptr) {
    events->SendViewEvent(record, EVT_UNBLOCK_BUDDIES);
  }
  ShowWindow(SW_HIDE);
}

void CDlgBlockedBuddies::OnOK()
{
  if (m_unblock.GetSafeHwnd() != nullptr && m_unblock.IsWindowEnabled())
    OnUnblock();
}

void CDlgBlockedBuddies::OnCancel()
{
  ShowWindow(SW_HIDE);
}

void CDlgBlockedBuddies::OnClose()
{
  ShowWindow(SW_HIDE);
}

void CDlgBlockedBuddies::SetButtonImages()
{
  m_unblock.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SIGNIN);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
}

void CDlgBlockedBuddies::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
  ShowListOrNote();
}
