// A memory DC holding a monochrome bitmap of a rectangle (in the source's
// coordinates). It sets the source's background colour to the source's
// pixel at (0, 0), so that copying from the source turns that colour white
// and every other colour black: a mask of the source's background.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinMonoDC : public CDC {
public:
  CSkinMonoDC(CDC* pDC, const RECT* pRect);
  virtual ~CSkinMonoDC();
  CSkinMonoDC(const CSkinMonoDC&) = delete;
  CSkinMonoDC& operator=(const CSkinMonoDC&) = delete;

  CSkinMonoDC* operator->() { return this; }
  operator CSkinMonoDC*() { return this; }

private:
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
  CRect m_rect;
};
