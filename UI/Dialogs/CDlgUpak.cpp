// The send-to dialog.
#include "UI/Dialogs/CDlgUpak.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgUpak, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgUpak, CORVDlg)
  ON_BN_CLICKED(CDlgUpak::IDC_OK_SEND, &CDlgUpak::OnSend)
  ON_BN_CLICKED(CDlgUpak::IDC_CANCEL_SEND, &CDlgUpak::ClearAndHide)
  ON_CBN_EDITCHANGE(CDlgUpak::IDC_ENTRY, &CDlgUpak::OnEditChange)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// How PopupChatWindow opens a window: for a known contact, for a number.
const int kChatForContact = 0;
const int kChatForNumber = 2;

} // namespace

CDlgUpak::CDlgUpak(CWnd* owner, CViewContext* context) : CORVDlg(DLG_UPAK, owner, context) {}

void CDlgUpak::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROMPT, m_prompt);
  DDX_Control(pDX, IDC_EXAMPLE, m_example);
  DDX_Control(pDX, IDC_ENTRY, m_entry);
  DDX_Control(pDX, IDC_OK_SEND, m_ok);
  DDX_Control(pDX, IDC_CANCEL_SEND, m_cancel);
}

BOOL CDlgUpak::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  SetButtonImages();
  m_entry.UseFunction(CBFN_AUTOCOMPLETE);
  return TRUE;
}

void CDlgUpak::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  m_prompt.SetWindowTextW(GetDialogString(1));
  m_example.SetWindowTextW(GetDialogString(2));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

void CDlgUpak::SetDialogParam(void* param)
{
  if (param == nullptr || m_hWnd == nullptr)
    return;
  m_prompt.SetWindowTextW(GetDialogString(1));
  m_example.SetWindowTextW(GetDialogString(2));
  GotoDlgCtrl(&m_entry);
  Refill();
  m_entry.ShowWindow(SW_SHOW);
}

void CDlgUpak::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow || m_entry.GetSafeHwnd() == nullptr)
    return;
  Refill();
  GotoDlgCtrl(&m_entry);
}

void CDlgUpak::Refill()
{
  FillComboFromDataList(m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr, TRUE, &m_entry);
}

void CDlgUpak::ShowOnMain(const CString& key, const CString& param)
{
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  CORVDlg* main = dialogs != nullptr ? dialogs->GetDialog(DLG_MAIN) : nullptr;
  (main != nullptr && main->GetSafeHwnd() != nullptr ? main : this)->ShowSysMsgByKey(key, param);
}

bool CDlgUpak::OpenListed(const CString& id)
{
  IBuddyList* listed = MainWindowContacts(m_pViewContext);
  IBuddyProfile* contact = listed != nullptr && !id.IsEmpty() ? listed->getBuddyProfileRecord(id) : nullptr;
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (contact == nullptr || dialogs == nullptr)
    return false;
  dialogs->PopupChatWindow(kChatForContact, contact->getTavuroID(), nullptr);
  return true;
}

void CDlgUpak::OnSend()
{
  CString text;
  m_entry.GetWindowTextW(text);
  text.Trim();
  if (text.IsEmpty())
    return;
  const int index = m_entry.FindStringExact(-1, text);
  if (IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr) {
    const CString email = own->getEmail();
    if (text == own->getTavuroID() || (!email.IsEmpty() && text == email)) {
      ShowOnMain(L"PC-ADD-SELF", CString());
      return;
    }
  }
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (index >= 0) {
    IBuddyProfile* picked = reinterpret_cast<IBuddyProfile*>(m_entry.GetItemDataPtr(index));
    if (picked != nullptr && picked != reinterpret_cast<IBuddyProfile*>(-1)) {
      const CString id = picked->getTavuroID();
      OpenListed(id);
      IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
      if (IBuddyProfile* contact = blocked != nullptr ? blocked->getBuddyProfileRecord(id) : nullptr)
        if (dialogs != nullptr)
          dialogs->PopupChatWindow(kChatForContact, contact->getTavuroID(), nullptr);
    }
    ClearAndHide();
    return;
  }
  // The buddy list keeps its contacts by the id without the service's
  // domain, so a number is its own key.
  if (IsDecimalDigits(text)) {
    if (!OpenListed(text) && dialogs != nullptr)
      dialogs->PopupChatWindow(kChatForNumber, text, nullptr);
    ClearAndHide();
    return;
  }
  if (text.Find(L'@') > 0) {
    IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
    if (config == nullptr || !config->IsValidEmail(text)) {
      ShowOnMain(L"PC-ADD-SRC-INV", CString());
      return;
    }
    // The address of a listed contact opens its chat window; any other
    // address names nobody a chat can go to, and the entry stays.
    IBuddyList* listed = MainWindowContacts(m_pViewContext);
    IBuddyProfile* contact = listed != nullptr ? listed->getBuddyProfileRecord(text) : nullptr;
    if (contact == nullptr || !OpenListed(contact->getTavuroID())) {
      ShowOnMain(L"PC-INV-SCREEN", text);
      return;
    }
    ClearAndHide();
    return;
  }
  ShowOnMain(L"PC-INV-SCREEN", text);
}

void CDlgUpak::OnEditChange()
{
  CString text;
  m_entry.GetWindowTextW(text);
  if (text == L"`")
    ClearAndHide();
}

void CDlgUpak::ClearAndHide()
{
  if (m_hWnd == nullptr)
    return;
  m_entry.SetWindowTextW(L"");
  ShowWindow(SW_HIDE);
}

void CDlgUpak::OnOK()
{
  OnSend();
}

void CDlgUpak::OnCancel()
{
  ClearAndHide();
}

void CDlgUpak::OnClose()
{
  ClearAndHide();
}

void CDlgUpak::OnDestroy()
{
  // The list still exists here; its records go with it.
  FillComboFromDataList(nullptr, FALSE, &m_entry);
  CORVDlg::OnDestroy();
}

void CDlgUpak::SetButtonImages()
{
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
}

void CDlgUpak::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
}
