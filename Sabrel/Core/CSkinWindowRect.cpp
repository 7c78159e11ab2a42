// A window's rectangle in screen coordinates.
#include "Sabrel/Core/CSkinWindowRect.h"
#include "Platform/Afx/CWnd.h"

CSkinWindowRect::CSkinWindowRect(CWnd* pWnd)
{
  HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  if (hWnd != nullptr)
    ::GetWindowRect(hWnd, this);
}
