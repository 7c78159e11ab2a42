// A window's rectangle in screen coordinates, used by the skinned dialog's
// non-client geometry.
#pragma once
#include "Platform/Afx/CRect.h"
#include "Sabrel/SabrelModuleLink.h"

class CWnd;

class CSkinWindowRect : public CRect {
public:
  CSkinWindowRect() = default;
  // Empty when the window is null or has no handle.
  explicit CSkinWindowRect(CWnd* pWnd);
  virtual ~CSkinWindowRect() = default;
};
