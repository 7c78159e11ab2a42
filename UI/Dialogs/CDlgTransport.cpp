// The gateway transport dialog.
#include "UI/Dialogs/CDlgTransport.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgTransport, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgTransport, CORVDlg)
  ON_COMMAND_RANGE(CDlgTransport::ID_NETWORK_FIRST, CDlgTransport::ID_NETWORK_LAST, &CDlgTransport::OnNetwork)
  ON_BN_CLICKED(CDlgTransport::IDC_LOGIN, &CDlgTransport::OnLogin)
  ON_BN_CLICKED(CDlgTransport::IDC_LOGOUT, &CDlgTransport::OnLogout)
  ON_BN_CLICKED(CDlgTransport::IDC_AUTO_LOGIN, &CDlgTransport::OnAutoLogin)
  ON_BN_CLICKED(CDlgTransport::IDC_CLOSE_TRANSPORT, &CDlgTransport::OnHide)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const wchar_t kLoginText[] = L"LOGIN";
const wchar_t kSigningInText[] = L"Signing in...";
const wchar_t kSigningOutText[] = L"Signing out...";

} // namespace

CDlgTransport::CDlgTransport(CWnd* owner, CViewContext* context) : CORVDlg(DLG_TRANSPORT, owner, context) {}

CDlgTransport::~CDlgTransport() = default;

void CDlgTransport::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_USER_ID, m_userId);
  DDX_Control(pDX, IDC_PASSWORD, m_password);
  DDX_Control(pDX, IDC_LOGIN, m_login);
  DDX_Control(pDX, IDC_LOGOUT, m_logout);
  DDX_Control(pDX, IDC_CLOSE_TRANSPORT, m_close);
  DDX_Control(pDX, IDC_USER_LABEL, m_userLabel);
  DDX_Control(pDX, IDC_PASSWORD_LABEL, m_passwordLabel);
  DDX_Control(pDX, IDC_AUTO_LOGIN, m_autoLogin);
  DDX_Control(pDX, IDC_MOBILE_FORWARDING, m_mobileForwarding);
  DDX_Control(pDX, IDC_DISCLAIMER, m_disclaimer);
}

BOOL CDlgTransport::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_close.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  // Until a network with a record is chosen there is nothing to sign in to
  // (the skin's layout shows every control it places).
  m_login.ShowWindow(SW_HIDE);
  m_logout.ShowWindow(SW_HIDE);
  CRect place;
  if (CWnd* marker = GetDlgItem(IDC_TOOLBAR_PLACE)) {
    marker->GetWindowRect(&place);
    ScreenToClient(&place);
    // Only a place: the toolbar, which takes its id, stands there instead.
    marker->ShowWindow(SW_HIDE);
  }
  if (m_toolbar.Create(this, place, WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, IDC_TOOLBAR_PLACE, TBO_HORIZONTAL, this)) {
    m_toolbar.SetButtonGap(7);
    m_toolbar.SetButtonStyle(1);
  }
  return TRUE;
}

void CDlgTransport::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  if (m_hWnd == nullptr)
    return;
  const UINT labelled[] = {IDC_USER_LABEL, IDC_PASSWORD_LABEL, IDC_AUTO_LOGIN, IDC_MOBILE_FORWARDING};
  for (int i = 0; i < 4; ++i)
    if (i + 1 < GetDialogStrings().GetSize())
      ::SetDlgItemTextW(m_hWnd, static_cast<int>(labelled[i]), GetDialogString(i + 1));
  if (GetDialogStrings().GetSize() > 5)
    m_disclaimer.SetWindowTextW(GetDialogString(5));
}

WORD CDlgTransport::BuddyTypeOfCommand(UINT command)
{
  switch (command) {
  case 5350:
    return 4;
  case 5351:
    return 2;
  case 5352:
    return 6;
  case 5353:
    return 3;
  case 5354:
    return 5;
  default:
    return 0;
  }
}

void CDlgTransport::SetTransport(WORD buddyType, const TRANSPORT_ENTRY& entry)
{
  m_transports[buddyType] = entry;
}

TRANSPORT_ENTRY* CDlgTransport::CurrentEntry()
{
  auto found = m_transports.find(BuddyTypeOfCommand(static_cast<UINT>(m_currentNetwork)));
  return found != m_transports.end() ? &found->second : nullptr;
}

void CDlgTransport::OnNetwork(UINT nID)
{
  const WORD type = BuddyTypeOfCommand(nID);
  if (type == 0)
    return;
  m_currentNetwork = static_cast<int>(nID);
  m_login.ShowWindow(SW_HIDE);
  m_logout.ShowWindow(SW_HIDE);
  m_userId.SetWindowTextW(L"");
  m_password.SetWindowTextW(L"");
  m_autoLogin.SetCheck(BST_UNCHECKED);
  m_mobileForwarding.SetCheck(BST_UNCHECKED);
  const TRANSPORT_ENTRY* entry = CurrentEntry();
  if (entry == nullptr)
    return;
  m_userId.EnableWindow(TRUE);
  m_password.EnableWindow(TRUE);
  if (!entry->userId.IsEmpty())
    m_userId.SetWindowTextW(entry->userId);
  if (!entry->password.IsEmpty() && (entry->autoLogin != 0 || entry->state == TRANSPORT_ENTRY::SIGNED_IN))
    m_password.SetWindowTextW(entry->password);
  m_login.SetWindowTextW(kLoginText);
  switch (entry->state) {
  case TRANSPORT_ENTRY::SIGNED_OUT:
    m_login.EnableWindow(TRUE);
    m_login.ShowWindow(SW_SHOW);
    break;
  case TRANSPORT_ENTRY::SIGNED_IN:
    m_logout.EnableWindow(TRUE);
    m_logout.ShowWindow(SW_SHOW);
    break;
  case TRANSPORT_ENTRY::SIGNING_IN:
  case TRANSPORT_ENTRY::SIGNING_OUT:
    m_login.EnableWindow(FALSE);
    m_login.SetWindowTextW(entry->state == TRANSPORT_ENTRY::SIGNING_IN ? kSigningInText : kSigningOutText);
    m_login.ShowWindow(SW_SHOW);
    break;
  default:
    break;
  }
  m_autoLogin.SetCheck(entry->autoLogin == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_mobileForwarding.SetCheck(entry->mobileForwarding == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgTransport::OnAutoLogin()
{
  if (m_mobileForwarding.IsWindowEnabled())
    m_mobileForwarding.SetCheck(m_autoLogin.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgTransport::OnLogin()
{
  CString userId;
  CString password;
  m_userId.GetWindowTextW(userId);
  m_password.GetWindowTextW(password);
  if (userId.IsEmpty() || password.IsEmpty()) {
    CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
    ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kMissingString) : CString(),
               GetDialogString(0), TRUE, 3);
    return;
  }
  // The record of the chosen network receives the sign-in; the sign-in to
  // other networks itself is not offered, so without a record nothing
  // happens.
  if (TRANSPORT_ENTRY* entry = CurrentEntry()) {
    entry->userId = userId;
    entry->password = password;
  }
}

void CDlgTransport::OnLogout()
{
  // Ending a sign-in needs the record of the chosen network; nothing sends
  // it anywhere yet.
}

void CDlgTransport::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgTransport::OnOK()
{
}

void CDlgTransport::OnCancel()
{
  OnHide();
}

void CDlgTransport::OnClose()
{
  OnHide();
}

void CDlgTransport::OnDestroy()
{
  m_transports.clear();
  CORVDlg::OnDestroy();
}
