// The profile page dialog.
#include "UI/Dialogs/CDlgUserProfile.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgUserProfile, CORVDlg)

namespace {

// The property sheet's Apply button.
const int kApplyButton = 0x3021;

} // namespace

BEGIN_MESSAGE_MAP(CDlgUserProfile, CORVDlg)
  ON_BN_CLICKED(CDlgUserProfile::IDC_OK_PAGES, &CDlgUserProfile::OnOkPages)
  ON_BN_CLICKED(CDlgUserProfile::IDC_CANCEL_PAGES, &CDlgUserProfile::OnHide)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgUserProfile::CDlgUserProfile(CWnd* owner, CViewContext* context) : CORVDlg(DLG_USER_PROFILE, owner, context) {}

void CDlgUserProfile::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OK_PAGES, m_ok);
  DDX_Control(pDX, IDC_CANCEL_PAGES, m_cancel);
}

BOOL CDlgUserProfile::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  if (CWnd* place = GetDlgItem(IDC_SHEET_PLACE)) {
    CRect rect;
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
    place->ShowWindow(SW_HIDE);
    if (m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0)) {
      // The dialog's own ok and cancel stand for the sheet's buttons.
      for (int id : {IDOK, IDCANCEL, IDHELP, kApplyButton})
        if (CWnd* button = m_sheet.GetDlgItem(id))
          button->ShowWindow(SW_HIDE);
      m_sheet.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return TRUE;
}

void CDlgUserProfile::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

void CDlgUserProfile::OnOkPages()
{
  // The pages would save here; none exists yet.
}

void CDlgUserProfile::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgUserProfile::OnOK()
{
}

void CDlgUserProfile::OnCancel()
{
  OnHide();
}

void CDlgUserProfile::OnClose()
{
  OnHide();
}
