// The status legend.
#include "UI/Dialogs/CDlgLegend.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgLegend, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgLegend, CORVDlg)
  ON_BN_CLICKED(CDlgLegend::IDC_OK_LEGEND, &CDlgLegend::OnOkButton)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

const int CDlgLegend::kRowIcons[CDlgLegend::kRows] = {2, 1, 0, 6, 8, 5, 4, 3};

CDlgLegend::CDlgLegend(CWnd* owner, CViewContext* context) : CORVDlg(DLG_LEGEND, owner, context) {}

CDlgLegend::~CDlgLegend()
{
  if (m_hBitmap != nullptr)
    ::DeleteObject(m_hBitmap);
}

void CDlgLegend::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Control(pDX, IDC_OK_LEGEND, m_ok);
}

BOOL CDlgLegend::OnInitDialog()
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  CString folder;
  if (config != nullptr && config->GetFolderPath(FOLDER_IMAGES, folder)) {
    if (folder.Right(1) != L"\\")
      folder += L"\\";
    m_hBitmap = static_cast<HBITMAP>(
      ::LoadImageW(nullptr, folder + L"Legends.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  }
  m_icons.Create(16, 16, ILC_COLOR8 | ILC_MASK, 8, 1);
  if (m_hBitmap != nullptr)
    ImageList_AddMasked(m_icons.GetSafeHandle(), m_hBitmap, RGB(255, 0, 255));
  // The base builds the rows (LoadLanguageTexts); their icons show once
  // the list has the image list.
  CORVDlg::OnInitDialog();
  m_list.SetImageList(&m_icons, LVSIL_SMALL);
  OnSkinChanged();
  return TRUE;
}

void CDlgLegend::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
}

void CDlgLegend::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  if (m_list.GetSafeHwnd() == nullptr)
    return;
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language != nullptr)
    m_ok.SetWindowTextW(language->GetButtonText(0));
  m_list.DeleteAllItems();
  // A row for each state the pack names (a short pack gives fewer rows, not
  // a failure).
  for (int row = 0; row < kRows && row + 1 < GetDialogStrings().GetSize(); ++row)
    m_list.InsertItem(row, L" -  " + GetDialogString(row + 1), kRowIcons[row]);
}

void CDlgLegend::OnDestroy()
{
  CSkinnableDialog::OnDestroy();
  if (m_hBitmap != nullptr) {
    ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
  }
}
