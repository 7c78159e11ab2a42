// The add buddy dialog.
#include "UI/Dialogs/CDlgAddBuddy.h"
#include "Shared/IBuddyList.h"
#include "Shared/IUserProfile.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgAddBuddy, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgAddBuddy, CORVDlg)
  ON_BN_CLICKED(CDlgAddBuddy::IDC_ADD, &CDlgAddBuddy::OnAdd)
  ON_BN_CLICKED(CDlgAddBuddy::IDC_CANCEL_ADD, &CDlgAddBuddy::ClearAndHide)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// Only the space character is trimmed from the entries.
CString SpaceTrimmed(CString text)
{
  text.Trim(L' ');
  return text;
}

} // namespace

CDlgAddBuddy::CDlgAddBuddy(CWnd* owner, CViewContext* context) : CORVDlg(DLG_ADD_BUDDY, owner, context) {}

void CDlgAddBuddy::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ID_LABEL, m_idLabel);
  DDX_Control(pDX, IDC_EXAMPLE, m_example);
  DDX_Control(pDX, IDC_SCREEN_NAME_LABEL, m_screenNameLabel);
  DDX_Control(pDX, IDC_ID, m_id);
  DDX_Control(pDX, IDC_SCREEN_NAME, m_screenName);
  DDX_Control(pDX, IDC_ADD, m_add);
  DDX_Control(pDX, IDC_CANCEL_ADD, m_cancel);
}

void CDlgAddBuddy::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  m_idLabel.SetWindowTextW(GetDialogString(1));
  m_example.SetWindowTextW(GetDialogString(2));
  m_screenNameLabel.SetWindowTextW(GetDialogString(3));
  m_add.SetWindowTextW(GetDialogString(4));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

void CDlgAddBuddy::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow && m_id.GetSafeHwnd() != nullptr)
    GotoDlgCtrl(&m_id);
}

bool CDlgAddBuddy::Refuses(const CString& id)
{
  // An empty entry is judged first: an account without an e-mail address
  // would otherwise take it for its own.
  if (id.IsEmpty()) {
    ShowSysMsgByKey(L"PC-ADD-SRC-INV", CString());
    return true;
  }
  if (IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr) {
    const CString email = own->getEmail();
    if (id.CompareNoCase(own->getTavuroID()) == 0 || (!email.IsEmpty() && id.CompareNoCase(email) == 0)) {
      ShowSysMsgByKey(L"PC-ADD-SELF", CString());
      return true;
    }
  }
  switch (ContactIdShape(id, m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr)) {
  case CONTACT_ID_BAD_EMAIL:
    ShowSysMsgByKey(L"PC-ADD-SRC-INV", CString());
    return true;
  case CONTACT_ID_BAD_NUMBER:
    ShowSysMsgByKey(L"PC-ADD-SRC-ERR", id);
    return true;
  default:
    break;
  }
  if (IBuddyList* contacts = MainWindowContacts(m_pViewContext)) {
    if (IBuddyProfile* listed = contacts->getBuddyProfileRecord(id)) {
      const CString name = listed->getScreenName();
      ShowSysMsgByKey(L"PC-ADD-EXIST", name.IsEmpty() ? id : name);
      return true;
    }
  }
  return false;
}

void CDlgAddBuddy::OnAdd()
{
  CString id;
  CString screenName;
  m_id.GetWindowTextW(id);
  m_screenName.GetWindowTextW(screenName);
  id = SpaceTrimmed(id);
  screenName = SpaceTrimmed(screenName);
  if (Refuses(id))
    return;
  CViewDlgEvent* events = GetEventDialog();
  if (events == nullptr)
    return;
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  if (IBuddyProfile* contact = blocked != nullptr ? blocked->getBuddyProfileRecord(id) : nullptr) {
    events->SendUnblockBuddy(contact->getTavuroID());
  } else {
    IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
    events->SendAddBuddy(id, screenName, own != nullptr ? own->getTavuroID() : CString(), 0);
  }
  ClearAndHide();
}

void CDlgAddBuddy::ClearAndHide()
{
  if (m_hWnd == nullptr)
    return;
  m_id.SetWindowTextW(L"");
  m_screenName.SetWindowTextW(L"");
  ShowWindow(SW_HIDE);
}

void CDlgAddBuddy::OnOK()
{
  OnAdd();
}

void CDlgAddBuddy::OnCancel()
{
  ClearAndHide();
}

void CDlgAddBuddy::OnClose()
{
  ClearAndHide();
}
