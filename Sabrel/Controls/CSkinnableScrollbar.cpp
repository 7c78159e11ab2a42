// The scroll bar with the skin's grip button.
#include "Sabrel/Controls/CSkinnableScrollbar.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"

IMPLEMENT_DYNAMIC(CSkinnableScrollbar, CScrollBar)

BEGIN_MESSAGE_MAP(CSkinnableScrollbar, CScrollBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinnableScrollbar::CSkinnableScrollbar() : m_pSkinData(nullptr), m_hGripImage(nullptr)
{
}

CSkinnableScrollbar::~CSkinnableScrollbar()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

BOOL CSkinnableScrollbar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  const BOOL bCreated = CScrollBar::Create(dwStyle, rect, pParentWnd, nID);
  if (!bCreated)
    return bCreated;
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  m_btnGrip.Create(L"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_GRIP);
  return bCreated;
}

void CSkinnableScrollbar::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  HBITMAP* pImage = pSkin != nullptr ? pSkin->GetImage(RESIZER_GRIP_IMAGE, nullptr) : nullptr;
  m_hGripImage = pImage != nullptr ? *pImage : nullptr;
}

void CSkinnableScrollbar::OnPaint()
{
  CRect client;
  GetClientRect(&client);
  if (!client.IsRectEmpty() && m_btnGrip.m_hWnd != nullptr) {
    if (m_hGripImage != nullptr) {
      const CRect cell(0, 0, 11, 11);
      m_btnGrip.SetImages(&m_hGripImage, cell, cell, cell, cell, TRUE);
    }
    if (!m_btnGrip.IsWindowVisible())
      m_btnGrip.ShowWindow(SW_SHOW);
  }
  Default();
}

BOOL CSkinnableScrollbar::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CSkinnableScrollbar::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  CScrollBar::OnDestroy();
}
