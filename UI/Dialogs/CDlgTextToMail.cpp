// The text-to-e-mail dialog.
#include "UI/Dialogs/CDlgTextToMail.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgTextToMail, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgTextToMail, CORVDlg)
  ON_BN_CLICKED(IDC_TEXTMAIL_OK, &CDlgTextToMail::OnOkClicked)
  ON_BN_CLICKED(IDC_TEXTMAIL_CANCEL, &CDlgTextToMail::OnCancelClicked)
END_MESSAGE_MAP()

CDlgTextToMail::CDlgTextToMail(CWnd* parent, CViewContext* context) : CORVDlg(DLG_TEXT_TO_MAIL, parent, context) {}

void CDlgTextToMail::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TEXTMAIL_ADDRESS, m_edtAddress);
  DDX_Control(pDX, IDC_TEXTMAIL_OK, m_btnOk);
  DDX_Control(pDX, IDC_TEXTMAIL_CANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_TEXTMAIL_TEXT, m_stcText);
}

BOOL CDlgTextToMail::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  return TRUE;
}

void CDlgTextToMail::OnOK()
{
  OnOkClicked();
}

void CDlgTextToMail::OnOkClicked()
{
  CString address;
  m_edtAddress.GetWindowTextW(address);
  if (address.GetLength() < 1) {
    ShowSysMsgByKey(L"PC-PROFILE-EMAIL-BLANK", CString());
    return;
  }
  CViewContext* context = GetViewContext();
  IGlobalConfig2* config = context != nullptr ? context->GetConfig() : nullptr;
  if (config == nullptr || !config->IsValidEmail(address)) {
    ShowSysMsgByKey(L"PC-PROFILE-EMAIL-INV", CString());
    return;
  }
  if (CViewDlgMgr* dialogs = context->GetDialogManager())
    dialogs->PopupChatWindow(2, address, nullptr);
  ShowWindow(SW_HIDE);
}

void CDlgTextToMail::OnCancelClicked()
{
  ShowWindow(SW_HIDE);
}
