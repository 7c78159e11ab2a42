// The change password dialog.
#include "UI/Dialogs/CDlgChangePassword.h"
#include "Shared/IUserProfile.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgChangePassword, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgChangePassword, CORVDlg)
  ON_BN_CLICKED(CDlgChangePassword::IDC_CHANGE, &CDlgChangePassword::OnChange)
  ON_BN_CLICKED(CDlgChangePassword::IDC_CLOSE_CHANGE, &CDlgChangePassword::OnHide)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgChangePassword::CDlgChangePassword(CWnd* owner, CViewContext* context)
  : CORVDlg(DLG_CHANGE_PASSWORD, owner, context)
{
}

void CDlgChangePassword::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i)
    DDX_Control(pDX, IDC_OLD_LABEL + i, m_labels[i]);
  DDX_Control(pDX, IDC_OLD, m_old);
  DDX_Control(pDX, IDC_NEW, m_new);
  DDX_Control(pDX, IDC_REPEAT, m_repeat);
  DDX_Control(pDX, IDC_CHANGE, m_ok);
  DDX_Control(pDX, IDC_CLOSE_CHANGE, m_close);
}

BOOL CDlgChangePassword::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_old.SetLimitText(kMaxChars);
  m_new.SetLimitText(kMaxChars);
  m_repeat.SetLimitText(kMaxChars);
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_close.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CLOSE);
  return TRUE;
}

void CDlgChangePassword::LoadLanguageTexts()
{
  // The caption stays the template's unless the pack labels id 3.
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  // String i labels control 299 + i.
  for (int i = 1; i <= 3 && i < GetDialogStrings().GetSize(); ++i)
    m_labels[i - 1].SetWindowTextW(GetDialogString(i));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_close.SetWindowTextW(language->GetButtonText(1));
}

void CDlgChangePassword::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  m_old.SetWindowTextW(L"");
  m_new.SetWindowTextW(L"");
  m_repeat.SetWindowTextW(L"");
  m_old.SetFocus();
}

BOOL CDlgChangePassword::IsAcceptablePassword(const CString& password)
{
  const int length = password.GetLength();
  if (length < kMinChars || length > kMaxChars)
    return FALSE;
  for (int i = 0; i < length; ++i) {
    const wchar_t c = password[i];
    if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')))
      return FALSE;
  }
  return TRUE;
}

void CDlgChangePassword::FocusOn(CWnd& edit)
{
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), TRUE);
}

void CDlgChangePassword::OnChange()
{
  CString oldPassword;
  CString newPassword;
  CString repeated;
  m_old.GetWindowTextW(oldPassword);
  m_new.GetWindowTextW(newPassword);
  m_repeat.GetWindowTextW(repeated);
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (oldPassword.IsEmpty() || newPassword.IsEmpty() || repeated.IsEmpty()) {
    ShowSysMsgByKey(L"PC-EPASS-BLANK", CString());
    FocusOn(m_old);
    return;
  }
  if (own == nullptr || oldPassword != own->getPassword()) {
    ShowSysMsgByKey(L"PC-EPASS-ERR", CString());
    m_old.SetWindowTextW(L"");
    m_new.SetWindowTextW(L"");
    m_repeat.SetWindowTextW(L"");
    FocusOn(m_old);
    return;
  }
  if (!IsAcceptablePassword(newPassword) || repeated != newPassword) {
    ShowSysMsgByKey(IsAcceptablePassword(newPassword) ? L"PC-EPASS-MM" : L"PC-EPASS-INV", CString());
    m_new.SetWindowTextW(L"");
    m_repeat.SetWindowTextW(L"");
    FocusOn(m_new);
    return;
  }
  CMapStringToString params;
  params.SetAt(L"old_password", oldPassword);
  params.SetAt(L"new_password", newPassword);
  params.SetAt(L"url", own->getTavuroID());
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(L"password_change", &params, 0);
  ShowWindow(SW_HIDE);
}

void CDlgChangePassword::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgChangePassword::OnOK()
{
  OnChange();
}

void CDlgChangePassword::OnCancel()
{
  OnHide();
}

void CDlgChangePassword::OnClose()
{
  OnHide();
}
