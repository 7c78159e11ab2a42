// The credits dialog.
#include "UI/Dialogs/CDlgCredits.h"
#include "Shared/IAdsAndCredits.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgCredits, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgCredits, CORVDlg)
  ON_BN_CLICKED(CDlgCredits::IDC_OK_CREDITS, &CDlgCredits::OnHide)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

struct CREDIT_COLUMN {
  int format;
  int width;
};
// The used column is wide enough for its bold heading; the provider
// column gives up the difference.
const CREDIT_COLUMN kColumns[] = {
  {LVCFMT_LEFT, 199},
  {LVCFMT_CENTER, 74},
  {LVCFMT_CENTER, 58},
  {LVCFMT_CENTER, 64},
};

CString Number(int value)
{
  CString text;
  text.Format(L"%d", value);
  return text;
}

} // namespace

CDlgCredits::CDlgCredits(CWnd* owner, CViewContext* context) : CORVDlg(DLG_CREDITS, owner, context) {}

void CDlgCredits::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_OK_CREDITS, m_ok);
}

BOOL CDlgCredits::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  for (int i = 0; i < 4; ++i)
    m_list.InsertColumn(i, L"", kColumns[i].format, kColumns[i].width);
  m_list.EnableSort(FALSE);
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl())
    header->EnableWindow(FALSE);
  LoadLanguageTexts();
  return TRUE;
}

void CDlgCredits::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  SetWindowTextW(GetDialogString(0));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  const int count = header != nullptr ? header->GetItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    CString text = GetDialogString(i + 1);
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text.GetBuffer();
    header->SetItem(i, &item);
    text.ReleaseBuffer();
  }
}

void CDlgCredits::SetDialogParam(void* param)
{
  if (param == nullptr || m_list.GetSafeHwnd() == nullptr)
    return;
  m_list.DeleteAllItems();
  TReleaseRef<ICreditList> credits(RecordPart<ICreditList>(static_cast<IDataContainer*>(param), CDT_CREDIT_LIST));
  if (credits)
    FillCredits(credits.Get());
}

int CDlgCredits::FillCredits(ICreditList* credits)
{
  if (credits == nullptr)
    return 1;
  for (POSITION pos = credits->getHead(); pos != nullptr;) {
    ICredit* credit = credits->getNext(pos);
    if (credit == nullptr)
      continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), credit->getProvider());
    if (row < 0)
      continue;
    m_list.SetItemText(row, 1, Number(credit->getUsedCredits() + credit->getTotalCredits()));
    m_list.SetItemText(row, 2, Number(credit->getUsedCredits()));
    m_list.SetItemText(row, 3, Number(credit->getTotalCredits()));
  }
  return 1;
}

void CDlgCredits::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow && m_list.GetSafeHwnd() != nullptr)
    m_list.DeleteAllItems();
}

void CDlgCredits::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgCredits::OnOK()
{
  OnHide();
}

void CDlgCredits::OnCancel()
{
  OnHide();
}

void CDlgCredits::OnClose()
{
  OnHide();
}
