// The retrieve password dialog.
#include "UI/Dialogs/CDlgRetrvPass.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgRetrvPass, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgRetrvPass, CORVDlg)
  ON_BN_CLICKED(CDlgRetrvPass::IDC_RETRIEVE, &CDlgRetrvPass::OnRetrieve)
  ON_BN_CLICKED(CDlgRetrvPass::IDC_CANCEL_RETRIEVE, &CDlgRetrvPass::ClearAndHide)
  ON_EN_CHANGE(CDlgRetrvPass::IDC_ACCOUNT, &CDlgRetrvPass::OnAccountChange)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgRetrvPass::CDlgRetrvPass(CWnd* owner, CViewContext* context) : CORVDlg(DLG_RETRIEVE_PASSWORD, owner, context) {}

void CDlgRetrvPass::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROMPT, m_prompt);
  DDX_Control(pDX, IDC_LABEL, m_label);
  DDX_Control(pDX, IDC_ACCOUNT, m_account);
  DDX_Control(pDX, IDC_RETRIEVE, m_ok);
  DDX_Control(pDX, IDC_CANCEL_RETRIEVE, m_cancel);
}

BOOL CDlgRetrvPass::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_account.SetLimitText(kMaxChars);
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CLOSE);
  m_ok.EnableWindow(FALSE);
  return TRUE;
}

void CDlgRetrvPass::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  // String i labels control 1099 + i.
  m_prompt.SetWindowTextW(GetDialogString(1));
  m_label.SetWindowTextW(GetDialogString(2));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
}

void CDlgRetrvPass::OnAccountChange()
{
  m_ok.EnableWindow(m_account.GetWindowTextLengthW() > 0);
}

BOOL CDlgRetrvPass::BuildRetrieveParams(const CString& text, CMapStringToString& params)
{
  const int at = text.Find(L'@', 1);
  if (at < 0) {
    // An id or a number: no letter of any script.
    for (int i = 0; i < text.GetLength(); ++i)
      if (::IsCharAlphaW(text[i]))
        return FALSE;
    params.SetAt(L"username", text);
  } else {
    if (text.Find(L'.', at) < 0)
      return FALSE;
    params.SetAt(L"method", L"email");
  }
  params.SetAt(L"{msisdn}", text);
  return TRUE;
}

void CDlgRetrvPass::OnRetrieve()
{
  CString text;
  m_account.GetWindowTextW(text);
  if (text.IsEmpty())
    return;
  CMapStringToString params;
  if (!BuildRetrieveParams(text, params)) {
    ShowSysMsgByKey(L"PC-PASS-INV", CString());
    return;
  }
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(L"password_retrieve", &params, 0);
  ClearAndHide();
}

void CDlgRetrvPass::ClearAndHide()
{
  if (m_hWnd == nullptr)
    return;
  m_account.SetWindowTextW(L"");
  ShowWindow(SW_HIDE);
}

void CDlgRetrvPass::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    m_account.SetWindowTextW(L"");
}

void CDlgRetrvPass::OnOK()
{
  if (m_ok.IsWindowEnabled())
    OnRetrieve();
}

void CDlgRetrvPass::OnCancel()
{
  ClearAndHide();
}

void CDlgRetrvPass::OnClose()
{
  ClearAndHide();
}
