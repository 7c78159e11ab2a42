// The skinnable property page.
#include "Sabrel/Core/CSkinnablePropertyPage.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Shared/SkinKeys.h"

IMPLEMENT_DYNAMIC(CSkinnablePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CSkinnablePropertyPage, CPropertyPage)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinnablePropertyPage::CSkinnablePropertyPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate), m_nIDTemplate(nIDTemplate)
{
  // The version-2 page descriptor, without the activation-context field.
  m_psp.dwSize = PROPSHEETPAGEW_V2_SIZE;
}

CSkinnablePropertyPage::~CSkinnablePropertyPage()
{
  if (m_bRegistered && CSkinManager::GetInstance() != nullptr)
    CSkinManager::GetInstance()->UnRegisterSkinObject(this);
}

CString CSkinnablePropertyPage::GetKey()
{
  return CString();
}

void CSkinnablePropertyPage::UpdateData(CSkinData* pSkin)
{
  m_pSkin = pSkin;
}

void CSkinnablePropertyPage::SetBackground(HBITMAP hBackground)
{
  if (hBackground != nullptr)
    m_background.Replace(hBackground);
}

HBITMAP CSkinnablePropertyPage::GetBackground()
{
  return m_background.Get();
}

HBITMAP CSkinnablePropertyPage::GetControlBackgroundImage(CWnd* pChild, CDC* pDC)
{
  return m_background.CutUnder(this, pChild, pDC);
}

void CSkinnablePropertyPage::DoDataExchange(CDataExchange*)
{
}

void CSkinnablePropertyPage::Register()
{
  if (m_bRegistered)
    return;
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    m_bRegistered = TRUE;
    pManager->RegisterSkinObject(this);
  }
}

int CSkinnablePropertyPage::OnCreate(LPCREATESTRUCT)
{
  Register();
  return static_cast<int>(Default());
}

BOOL CSkinnablePropertyPage::OnInitDialog()
{
  // The page's dialog reaches its object only at WM_INITDIALOG, so it
  // registers here when WM_CREATE came before the object.
  Register();
  CDialog::OnInitDialog();
  ModifyStyleEx(0, WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT);
  return TRUE;
}

void CSkinnablePropertyPage::PaintPage(HDC hDC)
{
  m_background.Rebuild(this);
  HBITMAP* phImage = m_pSkin != nullptr ? m_pSkin->GetImage(SkinControlKey(static_cast<int>(m_nIDTemplate), BACKGROUND_IMAGE), nullptr)
                                        : nullptr;
  if (phImage == nullptr || *phImage == nullptr)
    return;
  CRect client;
  GetClientRect(&client);
  tagDRAWIMAGEPARAMS params;
  InitDrawImageParams(&params);
  params.hBitmap = *phImage;
  params.nMode = DRAWIMAGE_NINESLICE;
  params.nPieces = 9;
  params.crTransparent = RGB(255, 0, 255);
  params.rcDest = client;
  params.pDC = CDC::FromHandle(hDC);
  DrawSkinImage(&params);
}

void CSkinnablePropertyPage::OnPaint()
{
  CPaintDC dc(this);
  PaintPage(dc.GetSafeHdc());
}

BOOL CSkinnablePropertyPage::OnEraseBkgnd(CDC* pDC)
{
  if (pDC != nullptr)
    PaintPage(pDC->GetSafeHdc());
  return TRUE;
}

HBRUSH CSkinnablePropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH hHollow = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  if (pDC == nullptr || pWnd == nullptr)
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetBkMode(TRANSPARENT);
  SetSkinLabelTextColor(pDC, pWnd);
  const DWORD style = pWnd->GetStyle();
  const BOOL bEnabled = pWnd->IsWindowEnabled();
  switch (nCtlColor) {
  case CTLCOLOR_BTN:
    return hHollow;
  case CTLCOLOR_EDIT:
    if (bEnabled || (style & ES_READONLY))
      return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    return static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
  case CTLCOLOR_STATIC:
    if (bEnabled && !(style & 0x800))
      return hHollow;
    if (ControlClassName(pWnd) == L"EDIT" || !(style & 0x0F))
      return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    return hHollow;
  default:
    if (IsPropertySheetOrPage(pWnd))
      return hHollow;
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  }
}

void CSkinnablePropertyPage::OnDestroy()
{
  Default();
  m_background.Replace(nullptr);
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  m_bRegistered = FALSE;
}
