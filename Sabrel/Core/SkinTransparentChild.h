// What the skinned property page and sheet share as transparent children of
// a skinned window: the background under them, cut for their own children,
// and the skin's label colour for their controls. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"

// A new bitmap of the window's size holding its parent's background under
// it (DrawParentBackground); a window that is not a child has nothing
// behind it and gets the dialog face colour. hOld is deleted.
HBITMAP RebuildParentBackground(CWnd* pWnd, HBITMAP hOld);
// A new bitmap of the child's size holding the part of hBackground (the
// container's background, from its window's top-left) under the child;
// null without a background. The caller deletes it.
HBITMAP CutBackgroundUnderChild(CWnd* pContainer, HBITMAP hBackground, CWnd* pChild, CDC* pDC);
// The window class of a control, upper-cased.
CString ControlClassName(CWnd* pControl);
// A static control, or a button that is not a plain push button, gets the
// skin's label text colour (when the skin has one).
void SetSkinLabelTextColor(CDC* pDC, CWnd* pControl);
BOOL IsPropertySheetOrPage(CWnd* pWnd);
