// A memory DC with a bitmap selected: the caller's bitmap itself, or a new
// bitmap of the same size holding a copy of one part of it at the same
// coordinates. The previous bitmap is selected again when the object goes.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinBmpDC : public CDC {
public:
  CSkinBmpDC(CDC* pDC, CBitmap* pBitmap);
  // part null or empty: a copy of the whole bitmap.
  CSkinBmpDC(CDC* pDC, CBitmap* pBitmap, CRect* pIgnored, CRect* pPart);
  virtual ~CSkinBmpDC();
  CSkinBmpDC(const CSkinBmpDC&) = delete;
  CSkinBmpDC& operator=(const CSkinBmpDC&) = delete;

  CSkinBmpDC* operator->() { return this; }
  operator CSkinBmpDC*() { return this; }

private:
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
};
