// An off-screen DC for flicker-free painting: drawing goes to a bitmap of
// the painted rectangle (in the target's coordinates), which is copied to
// the target when the object goes. While printing it draws on the target
// directly. The layer's CDC already draws text and tests visibility on the
// output DC, which here is the off-screen one.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinMemDC : public CDC {
public:
  // rect null: an empty rectangle. copyIn first copies the target's content
  // of the rectangle; copyBack copies the result back at the end.
  CSkinMemDC(CDC* pDC, const RECT* pRect = nullptr, BOOL bCopyBack = TRUE, BOOL bCopyIn = FALSE);
  virtual ~CSkinMemDC();
  CSkinMemDC(const CSkinMemDC&) = delete;
  CSkinMemDC& operator=(const CSkinMemDC&) = delete;

  CSkinMemDC* operator->() { return this; }
  operator CSkinMemDC*() { return this; }

private:
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
  BOOL m_bCopyBack;
};
