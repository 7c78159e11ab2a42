// The skinnable property sheet.
#include "Sabrel/Core/CSkinnablePropertySheet.h"
#include "Sabrel/Core/CSkinManager.h"

IMPLEMENT_DYNAMIC(CSkinnablePropertySheet, CPropertySheet)

namespace {

// The sheet's children that the application does without: Cancel, Help,
// Back, Next and the tab control.
const int kHiddenChildren[] = {IDCANCEL, IDHELP, 12323, 12324, 12320};

} // namespace

BEGIN_MESSAGE_MAP(CSkinnablePropertySheet, CPropertySheet)
  ON_WM_CREATE()
  ON_MESSAGE(WM_INITDIALOG, &CSkinnablePropertySheet::HandleInitDialog)
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinnablePropertySheet::CSkinnablePropertySheet() = default;

CSkinnablePropertySheet::CSkinnablePropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CSkinnablePropertySheet::CSkinnablePropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

CSkinnablePropertySheet::~CSkinnablePropertySheet()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

CString CSkinnablePropertySheet::GetKey()
{
  return CString();
}

void CSkinnablePropertySheet::UpdateData(CSkinData* pSkin)
{
  m_pSkin = pSkin;
}

void CSkinnablePropertySheet::SetBackground(HBITMAP hBackground)
{
  if (hBackground != nullptr)
    m_background.Replace(hBackground);
}

HBITMAP CSkinnablePropertySheet::GetBackground()
{
  return m_background.Get();
}

HBITMAP CSkinnablePropertySheet::GetControlBackgroundImage(CWnd* pChild, CDC* pDC)
{
  return m_background.CutUnder(this, pChild, pDC);
}

int CSkinnablePropertySheet::OnCreate(LPCREATESTRUCT)
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  return static_cast<int>(Default());
}

LRESULT CSkinnablePropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
  return OnInitDialog();
}

BOOL CSkinnablePropertySheet::OnInitDialog()
{
  // The sheet's own initialisation is the window's processing of the
  // message being handled.
  Default();
  for (int nID : kHiddenChildren) {
    if (HWND hChild = ::GetDlgItem(m_hWnd, nID))
      ::ShowWindow(hChild, SW_HIDE);
  }
  ModifyStyleEx(0, WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT);
  return TRUE;
}

void CSkinnablePropertySheet::RepaintParentAround()
{
  CWnd* pParent = GetParent();
  if (pParent == nullptr || m_hWnd == nullptr)
    return;
  // The sheet's place in the parent's client area, widened by 5 pixels.
  CRect rc;
  GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  rc.InflateRect(5, 5);
  CRgn region;
  region.CreateRectRgnIndirect(&rc);
  pParent->RedrawWindow(nullptr, &region, RDW_INVALIDATE | RDW_ERASENOW | RDW_ALLCHILDREN | RDW_INTERNALPAINT);
  pParent->InvalidateRgn(&region, TRUE);
}

BOOL CSkinnablePropertySheet::SetActivePage(int nPage)
{
  if (m_hWnd != nullptr && GetActiveIndex() >= 0)
    RepaintParentAround();
  CPropertySheet::SetActivePage(nPage);
  return TRUE;
}

BOOL CSkinnablePropertySheet::SetActivePage(CPropertyPage* pPage)
{
  RepaintParentAround();
  CPropertySheet::SetActivePage(pPage);
  return TRUE;
}

void CSkinnablePropertySheet::OnPaint()
{
  Default();
  m_background.Rebuild(this);
}

HBRUSH CSkinnablePropertySheet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH hHollow = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  if (pDC == nullptr || pWnd == nullptr)
    return CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
  SetSkinLabelTextColor(pDC, pWnd);
  const DWORD style = pWnd->GetStyle();
  const BOOL bEnabled = pWnd->IsWindowEnabled();
  switch (nCtlColor) {
  case CTLCOLOR_BTN:
    pDC->SetBkMode(TRANSPARENT);
    return hHollow;
  case CTLCOLOR_EDIT:
    if (bEnabled)
      return CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
    return static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  case CTLCOLOR_STATIC: {
    const CString className = ControlClassName(pWnd);
    if (!(style & 0x0F) || className == L"STATIC")
      pDC->SetBkMode(TRANSPARENT);
    if (bEnabled)
      return hHollow;
    if (className == L"EDIT" || !(style & 0x0F))
      return CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
    return hHollow;
  }
  default:
    // Only a sheet that is a child has the skinned window behind it; a
    // popup sheet keeps its own face.
    if (IsPropertySheetOrPage(pWnd) && (pWnd->GetStyle() & WS_CHILD)) {
      pDC->SetBkMode(TRANSPARENT);
      return hHollow;
    }
    return CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
  }
}

void CSkinnablePropertySheet::OnDestroy()
{
  Default();
  m_background.Replace(nullptr);
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}
