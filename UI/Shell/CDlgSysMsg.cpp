// The UI's message box.
#include "UI/Shell/CDlgSysMsg.h"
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

CDlgSysMsg::~CDlgSysMsg() = default;

BOOL CDlgSysMsg::CreateModeless(CORVWnd* owner)
{
  m_pOwner = owner;
  if (!Create(DLG_SYSMSG, nullptr)) {
    m_pOwner = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CDlgSysMsg::OnInitDialog()
{
  CSkinnableDialog::OnInitDialog();
  if (m_pLanguage != nullptr) {
    SetDlgItemTextW(IDC_SYSMSG_OK, m_pLanguage->GetButtonText(0));
    SetDlgItemTextW(IDC_SYSMSG_OK_CENTRED, m_pLanguage->GetButtonText(0));
    SetDlgItemTextW(IDC_SYSMSG_CANCEL, m_pLanguage->GetButtonText(1));
  }
  // The icon places show the platform's icons until skinned buttons draw
  // the skin's.
  const struct {
    UINT id;
    LPCWSTR icon;
  } icons[] = {{IDC_SYSMSG_ICON_INFO, IDI_INFORMATION}, {IDC_SYSMSG_ICON_ERROR, IDI_ERROR},
               {IDC_SYSMSG_ICON_OTHER, IDI_QUESTION}};
  for (const auto& icon : icons) {
    SetDlgItemTextW(icon.id, L"");
    ::SendDlgItemMessageW(m_hWnd, icon.id, BM_SETIMAGE, IMAGE_ICON,
                          reinterpret_cast<LPARAM>(::LoadIconW(nullptr, icon.icon)));
    ShowItem(icon.id, FALSE);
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
  SetDlgItemTextW(IDC_SYSMSG_TEXT, m_text);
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
