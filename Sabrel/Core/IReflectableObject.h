// A container that hands a transparent child the background under it.
#pragma once
#include <windows.h>

class CDC;
class CWnd;

// A component-style interface: no data and no virtual destructor.
class IReflectableObject {
public:
  // A new bitmap of the child's size holding the container's background
  // under the child, which the caller deletes; null when there is none.
  virtual HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) { return nullptr; }
};
