// The UI's message box.
#include "UI/Shell/CDlgSysMsg.h"
#include "Platform/Afx/AfxModule.h"
#include "UI/Shell/CORVWnd.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgSysMsg, CSkinnableDialog)

BEGIN_MESSAGE_MAP(CDlgSysMsg, CSkinnableDialog)
  ON_BN_CLICKED(IDC_SYSMSG_CANCEL, &CDlgSysMsg::OnButtonCancel)
  ON_BN_CLICKED(IDC_SYSMSG_OK, &CDlgSysMsg::OnButtonOK)
  ON_BN_CLICKED(IDC_SYSMSG_OK_CENTRED, &CDlgSysMsg::OnButtonOK)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgSysMsg::CDlgSysMsg(CWnd* pParent, CXMLData* pLanguage, CString text, CString caption, BOOL okOnly,
                       int iconType)
  : CSkinnableDialog(DLG_SYSMSG, pParent),
    m_caption(caption),
    m_text(text),
    m_okOnly(okOnly),
    m_iconType(iconType),
    m_pLanguage(pLanguage)
{
}

CDlgSysMsg::~CDlgSysMsg()
{
  for (HICON icon : m_icons)
    if (icon != nullptr)
      ::DestroyIcon(icon);
}

BOOL CDlgSysMsg::CreateModeless(CORVWnd* owner)
{
  m_pOwner = owner;
  if (!Create(DLG_SYSMSG, nullptr)) {
    m_pOwner = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CDlgSysMsg::SetAppCommand(const XHTMLSTATIC_APP_COMMAND* cmd)
{
  m_hasAppCommand = cmd != nullptr;
  if (cmd != nullptr) {
    m_appCommandName = cmd->pszCommand != nullptr ? cmd->pszCommand : L"";
    m_appCommand = *cmd;
    m_appCommand.pszCommand = m_appCommandName;
  }
  if (m_textCtrl.GetSafeHwnd() != nullptr)
    ApplyAppCommand();
}

void CDlgSysMsg::ApplyAppCommand()
{
  m_textCtrl.SetAppCommands(m_hasAppCommand ? &m_appCommand : nullptr, m_hasAppCommand ? 1 : 0);
}

void CDlgSysMsg::DoDataExchange(CDataExchange* pDX)
{
  CSkinnableDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYSMSG_TEXT, m_textCtrl);
  DDX_Control(pDX, IDC_SYSMSG_OK, m_okButton);
  DDX_Control(pDX, IDC_SYSMSG_OK_CENTRED, m_okCentredButton);
  DDX_Control(pDX, IDC_SYSMSG_CANCEL, m_cancelButton);
  DDX_Control(pDX, IDC_SYSMSG_ICON_INFO, m_iconButtons[0]);
  DDX_Control(pDX, IDC_SYSMSG_ICON_ERROR, m_iconButtons[1]);
  DDX_Control(pDX, IDC_SYSMSG_ICON_OTHER, m_iconButtons[2]);
}

BOOL CDlgSysMsg::OnInitDialog()
{
  CSkinnableDialog::OnInitDialog();
  if (m_pLanguage != nullptr) {
    m_okButton.SetWindowTextW(m_pLanguage->GetButtonText(0));
    m_okCentredButton.SetWindowTextW(m_pLanguage->GetButtonText(0));
    m_cancelButton.SetWindowTextW(m_pLanguage->GetButtonText(1));
  }
  // Type 14 is drawn as a standard button: the skin's face with the label.
  const tagBUTTON_TYPE okType = static_cast<tagBUTTON_TYPE>(14);
  m_okButton.SetType(okType, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  m_okCentredButton.SetType(okType, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  ApplyAppCommand();
  // The icon places show this module's icons over the box's background.
  const UINT iconIds[3] = {IDI_SYSMSG_INFO, IDI_SYSMSG_ERROR, IDI_SYSMSG_QUESTION};
  for (int i = 0; i < 3; ++i) {
    LPCWSTR name = MAKEINTRESOURCEW(iconIds[i]);
    m_icons[i] = static_cast<HICON>(
      ::LoadImageW(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    m_iconButtons[i].SetWindowTextW(L"");
    m_iconButtons[i].SetType(BTYPE_ICONONLY, ICONSIZE_32, CSize(0, 0), DEFIMG_NONE);
    if (m_icons[i] != nullptr)
      m_iconButtons[i].SetIcon(&m_icons[i], FALSE);
    m_iconButtons[i].ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CDlgSysMsg::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CSkinnableDialog::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  SetWindowTextW(m_caption);
  ShowItem(IDC_SYSMSG_OK, !m_okOnly);
  ShowItem(IDC_SYSMSG_CANCEL, !m_okOnly);
  ShowItem(IDC_SYSMSG_OK_CENTRED, m_okOnly);
  ShowItem(IDC_SYSMSG_ICON_INFO, m_iconType == 1);
  ShowItem(IDC_SYSMSG_ICON_ERROR, m_iconType == 2);
  ShowItem(IDC_SYSMSG_ICON_OTHER, m_iconType != 1 && m_iconType != 2);
  m_textCtrl.SetWindowTextW(m_text);
}

BOOL CDlgSysMsg::PreTranslateMessage(MSG* pMsg)
{
  // F1 would start a help request.
  if (pMsg->message == WM_HELP || pMsg->message == 0x4D)
    return TRUE;
  // Escape ends the box like Cancel. Only key messages count: other
  // messages carry 27 in wParam for other reasons (mouse-button masks).
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && pMsg->wParam == VK_ESCAPE) {
    EndBox(IDCANCEL);
    return TRUE;
  }
  return CSkinnableDialog::PreTranslateMessage(pMsg);
}

void CDlgSysMsg::OnButtonOK()
{
  EndBox(IDOK);
}

void CDlgSysMsg::OnButtonCancel()
{
  EndBox(IDCANCEL);
}

void CDlgSysMsg::OnClose()
{
  EndBox(IDCANCEL);
}

void CDlgSysMsg::OnOK()
{
  EndBox(IDOK);
}

void CDlgSysMsg::OnCancel()
{
  EndBox(IDCANCEL);
}

void CDlgSysMsg::EndBox(int result)
{
  if (m_pOwner == nullptr) {
    EndDialog(result);
    return;
  }
  // A dismissed modeless box is freed at once (PostNcDestroy).
  ShowWindow(SW_HIDE);
  DestroyWindow();
}

void CDlgSysMsg::PostNcDestroy()
{
  CSkinnableDialog::PostNcDestroy();
  if (m_pOwner != nullptr) {
    CORVWnd* owner = m_pOwner;
    m_pOwner = nullptr;
    owner->ForgetChildWindow(this);
    delete this;
  }
}

void CDlgSysMsg::ShowItem(UINT id, BOOL show)
{
  if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
    ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}
