// Backgrounds and control colours of the skinned property page and sheet.
#include "Sabrel/Core/SkinTransparentChild.h"
#include <algorithm>
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Shared/SkinKeys.h"

HBITMAP RebuildParentBackground(CWnd* pWnd, HBITMAP hOld)
{
  if (hOld != nullptr)
    ::DeleteObject(hOld);
  HWND hWnd = pWnd->GetSafeHwnd();
  if (hWnd == nullptr)
    return nullptr;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  HDC hWindowDC = ::GetDC(hWnd);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, std::max<int>(rc.Width(), 1), std::max<int>(rc.Height(), 1));
  HDC hMemDC = ::CreateCompatibleDC(hWindowDC);
  HGDIOBJ hOldBitmap = ::SelectObject(hMemDC, hBitmap);
  if (pWnd->GetStyle() & WS_CHILD) {
    DrawParentBackground(pWnd->GetParent(), pWnd, CDC::FromHandle(hMemDC));
  } else {
    RECT all = {0, 0, rc.Width(), rc.Height()};
    ::FillRect(hMemDC, &all, ::GetSysColorBrush(COLOR_3DFACE));
  }
  ::SelectObject(hMemDC, hOldBitmap);
  ::DeleteDC(hMemDC);
  ::ReleaseDC(hWnd, hWindowDC);
  return hBitmap;
}

HBITMAP CutBackgroundUnderChild(CWnd* pContainer, HBITMAP hBackground, CWnd* pChild, CDC* pDC)
{
  if (hBackground == nullptr || pChild->GetSafeHwnd() == nullptr || pContainer->GetSafeHwnd() == nullptr ||
      pDC == nullptr)
    return nullptr;
  CRect rcContainer;
  pContainer->GetWindowRect(&rcContainer);
  CRect rc;
  pChild->GetWindowRect(&rc);
  rc.OffsetRect(-rcContainer.left, -rcContainer.top);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), std::max<int>(rc.Width(), 1), std::max<int>(rc.Height(), 1));
  HDC hDst = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HDC hSrc = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HGDIOBJ hOldDst = ::SelectObject(hDst, hBitmap);
  HGDIOBJ hOldSrc = ::SelectObject(hSrc, hBackground);
  ::BitBlt(hDst, 0, 0, rc.Width(), rc.Height(), hSrc, rc.left, rc.top, SRCCOPY);
  ::SelectObject(hSrc, hOldSrc);
  ::SelectObject(hDst, hOldDst);
  ::DeleteDC(hSrc);
  ::DeleteDC(hDst);
  return hBitmap;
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
