// The unblock buddy dialog.
#include "UI/Dialogs/CDlgUnblockBuddy.h"
#include "Shared/IBuddyList.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgUnblockBuddy, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgUnblockBuddy, CORVDlg)
  ON_BN_CLICKED(CDlgUnblockBuddy::IDC_OK_UNBLOCK, &CDlgUnblockBuddy::OnUnblock)
  ON_BN_CLICKED(CDlgUnblockBuddy::IDC_CANCEL_UNBLOCK, &CDlgUnblockBuddy::ClearAndHide)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// The message-box string shown when no id was entered.
const int kNoIdString = 12;

} // namespace

CDlgUnblockBuddy::CDlgUnblockBuddy(CWnd* owner, CViewContext* context) : CORVDlg(DLG_UNBLOCK_BUDDY, owner, context) {}

void CDlgUnblockBuddy::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROMPT, m_prompt);
  DDX_Control(pDX, IDC_EXAMPLE, m_example);
  DDX_Control(pDX, IDC_ID, m_id);
  DDX_Control(pDX, IDC_OK_UNBLOCK, m_ok);
  DDX_Control(pDX, IDC_CANCEL_UNBLOCK, m_cancel);
  DDX_Control(pDX, IDC_FRAME, m_frame);
}

BOOL CDlgUnblockBuddy::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_id.SetLimitText(kMaxIdChars);
  SetButtonImages();
  return TRUE;
}

void CDlgUnblockBuddy::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  // String i labels control 4199 + i, as far as the pack has strings.
  for (int i = 1; i < GetDialogStrings().GetSize(); ++i)
    if (HWND item = ::GetDlgItem(m_hWnd, IDC_PROMPT - 1 + i))
      ::SetWindowTextW(item, GetDialogString(i));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

BOOL CDlgUnblockBuddy::PreTranslateMessage(MSG* pMsg)
{
  // Return acts as OK; only the key press counts (mouse and timer messages
  // can carry 13 in wParam too).
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnUnblock();
    return TRUE;
  }
  return CORVDlg::PreTranslateMessage(pMsg);
}

void CDlgUnblockBuddy::OnUnblock()
{
  CString id;
  m_id.GetWindowTextW(id);
  id.Trim();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  CString caption;
  GetWindowTextW(caption);
  if (id.IsEmpty()) {
    ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kNoIdString) : CString(), caption, TRUE, 3);
    return;
  }
  // A blocked contact is found by its id or its e-mail address; anything
  // else must have the shape of an id.
  IBuddyList* blocked = MainWindowBlocked(m_pViewContext);
  IBuddyProfile* contact = blocked != nullptr ? blocked->getBuddyProfileRecord(id) : nullptr;
  if (contact == nullptr) {
    switch (ContactIdShape(id, m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr)) {
    case CONTACT_ID_BAD_EMAIL:
      ShowSysMsgByKey(L"PC-ADD-SRC-INV", CString());
      return;
    case CONTACT_ID_BAD_NUMBER:
      ShowSysMsgByKey(L"PC-ADD-SRC-ERR", id);
      return;
    default:
      break;
    }
  }
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendUnblockBuddy(contact != nullptr ? contact->getTavuroID() : id);
  ClearAndHide();
}

void CDlgUnblockBuddy::ClearAndHide()
{
  if (m_hWnd == nullptr)
    return;
  m_id.SetWindowTextW(L"");
  ShowWindow(SW_HIDE);
}

void CDlgUnblockBuddy::OnOK()
{
  OnUnblock();
}

void CDlgUnblockBuddy::OnCancel()
{
  ClearAndHide();
}

void CDlgUnblockBuddy::OnClose()
{
  ClearAndHide();
}

void CDlgUnblockBuddy::SetButtonImages()
{
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
}

void CDlgUnblockBuddy::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
}
