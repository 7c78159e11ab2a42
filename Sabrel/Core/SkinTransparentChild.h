// What the skinned property page and sheet share as transparent children of
// a skinned window: the background under them, cut for their own children,
// and the skin's label colour for their controls. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

// A new bitmap compatible with hDC holding the part rc of hSource; the
// caller deletes it.
HBITMAP CopyBitmapPart(HBITMAP hSource, const RECT& rc, HDC hDC);

// The background under a transparent window, for its own children: rebuilt
// from the parent's background on every paint, deleted with the holder.
class CSkinBackgroundBitmap {
public:
  CSkinBackgroundBitmap() = default;
  ~CSkinBackgroundBitmap() { Replace(nullptr); }
  CSkinBackgroundBitmap(const CSkinBackgroundBitmap&) = delete;
  CSkinBackgroundBitmap& operator=(const CSkinBackgroundBitmap&) = delete;

  HBITMAP Get() const { return m_hBitmap; }
  // Takes hBitmap over; the one held before is deleted.
  void Replace(HBITMAP hBitmap);
  // The parent's background under pWnd, at pWnd's size; a window that is
  // not a child has nothing behind it and gets the dialog face colour.
  void Rebuild(CWnd* pWnd);
  // A new bitmap of the child's size holding the part under the child
  // (the background starts at pContainer's window top-left); null without
  // a background. The caller deletes it.
  HBITMAP CutUnder(CWnd* pContainer, CWnd* pChild, CDC* pDC) const;

private:
  HBITMAP m_hBitmap = nullptr;
};

// The window class of a control, upper-cased.
CString ControlClassName(CWnd* pControl);
// A static control, or a button that is not a plain push button, gets the
// skin's label text colour (when the skin has one).
void SetSkinLabelTextColor(CDC* pDC, CWnd* pControl);
BOOL IsPropertySheetOrPage(CWnd* pWnd);
