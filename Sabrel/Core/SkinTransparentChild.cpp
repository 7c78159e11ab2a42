// Backgrounds and control colours of the skinned property page and sheet.
#include "Sabrel/Core/SkinTransparentChild.h"
#include <algorithm>
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Shared/SkinKeys.h"

HBITMAP CopyBitmapPart(HBITMAP hSource, const RECT& rc, HDC hDC)
{
  const int w = std::max<int>(rc.right - rc.left, 1);
  const int h = std::max<int>(rc.bottom - rc.top, 1);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, w, h);
  HDC hDst = ::CreateCompatibleDC(hDC);
  HDC hSrc = ::CreateCompatibleDC(hDC);
  HGDIOBJ hOldDst = ::SelectObject(hDst, hBitmap);
  HGDIOBJ hOldSrc = ::SelectObject(hSrc, hSource);
  ::BitBlt(hDst, 0, 0, w, h, hSrc, rc.left, rc.top, SRCCOPY);
  ::SelectObject(hSrc, hOldSrc);
  ::SelectObject(hDst, hOldDst);
  ::DeleteDC(hSrc);
  ::DeleteDC(hDst);
  return hBitmap;
}

void CSkinBackgroundBitmap::Replace(HBITMAP hBitmap)
{
  if (m_hBitmap != nullptr && m_hBitmap != hBitmap)
    ::DeleteObject(m_hBitmap);
  m_hBitmap = hBitmap;
}

void CSkinBackgroundBitmap::Rebuild(CWnd* pWnd)
{
  Replace(nullptr);
  HWND hWnd = pWnd->GetSafeHwnd();
  if (hWnd == nullptr)
    return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  HDC hWindowDC = ::GetDC(hWnd);
  m_hBitmap = ::CreateCompatibleBitmap(hWindowDC, std::max<int>(rc.Width(), 1), std::max<int>(rc.Height(), 1));
  HDC hMemDC = ::CreateCompatibleDC(hWindowDC);
  HGDIOBJ hOldBitmap = ::SelectObject(hMemDC, m_hBitmap);
  if (pWnd->GetStyle() & WS_CHILD) {
    DrawParentBackground(pWnd->GetParent(), pWnd, CDC::FromHandle(hMemDC));
  } else {
    RECT all = {0, 0, rc.Width(), rc.Height()};
    ::FillRect(hMemDC, &all, ::GetSysColorBrush(COLOR_3DFACE));
  }
  ::SelectObject(hMemDC, hOldBitmap);
  ::DeleteDC(hMemDC);
  ::ReleaseDC(hWnd, hWindowDC);
}

HBITMAP CSkinBackgroundBitmap::CutUnder(CWnd* pContainer, CWnd* pChild, CDC* pDC) const
{
  if (m_hBitmap == nullptr || pChild->GetSafeHwnd() == nullptr || pContainer->GetSafeHwnd() == nullptr ||
      pDC == nullptr)
    return nullptr;
  CRect rcContainer;
  pContainer->GetWindowRect(&rcContainer);
  CRect rc;
  pChild->GetWindowRect(&rc);
  rc.OffsetRect(-rcContainer.left, -rcContainer.top);
  return CopyBitmapPart(m_hBitmap, rc, pDC->GetSafeHdc());
}

CString ControlClassName(CWnd* pControl)
{
  WCHAR szClass[64] = {};
  if (pControl->GetSafeHwnd() != nullptr)
    ::GetClassNameW(pControl->GetSafeHwnd(), szClass, 64);
  CString name(szClass);
  name.MakeUpper();
  return name;
}

void SetSkinLabelTextColor(CDC* pDC, CWnd* pControl)
{
  if (pDC == nullptr || pControl->GetSafeHwnd() == nullptr)
    return;
  if (ControlClassName(pControl) != L"STATIC" && !(pControl->GetStyle() & 0x2F))
    return;
  CSkinManager* pManager = CSkinManager::GetInstance();
  CSkinData* pSkin = pManager != nullptr ? pManager->GetSkinData() : nullptr;
  COLORREF* pColor = pSkin != nullptr ? pSkin->GetColor(DEFAULT_LABEL_FONT_COLOR, nullptr) : nullptr;
  if (pColor != nullptr)
    pDC->SetTextColor(*pColor);
}

BOOL IsPropertySheetOrPage(CWnd* pWnd)
{
  return pWnd != nullptr && (pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet)) || pWnd->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
}
