// The drawing functions every skinned window paints with: a skin image as a
// three- or nine-slice picture, horizontal tiling, a window region from a
// bitmap's key colour, the skin border of edit and list controls, a
// container's background under a transparent child, text placed by skin
// anchor bits, the control colours of a skinned dialog, the input-desktop
// test and the icon sizes. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/SabrelModuleLink.h"

// The image-draw parameter block. A rectangle of (-1, -1, -1, -1) is not
// given.
struct tagDRAWIMAGEPARAMS {
  // Pieces inside the image, relative to its origin, in row order
  // (top-left, top-centre, top-right, middle-left, centre, middle-right,
  // bottom-left, bottom-centre, bottom-right); a three-slice uses the first
  // three (first cap, middle, last cap).
  RECT rcPieces[9];
  RECT rcImage;      // the part of the bitmap holding the image; not given: all of it
  RECT rcDest;       // where to draw, in the device context's coordinates
  int nPieces;       // 3 for a three-slice, 9 for a nine-slice
  HBITMAP hBitmap;
  CDC* pDC;
  COLORREF crTransparent;
  int nMode;         // 1 horizontal three-slice, 2 vertical, 3 nine-slice, 4 to 6 nothing
  int nReserved1;
  int nReserved2;
  BOOL bAlpha;       // written by DrawSkinImage: drawn with the bitmap's alpha
};

enum tagDRAWIMAGE_MODE {
  DRAWIMAGE_HORZ_THREESLICE = 1,
  DRAWIMAGE_VERT_THREESLICE = 2,
  DRAWIMAGE_NINESLICE = 3,
};

// Every rectangle not given, no bitmap or DC, magenta as the transparent
// colour, mode 0 (which draws nothing).
void InitDrawImageParams(tagDRAWIMAGEPARAMS* pParams);
// Draws by mode; -2 for a mode outside 1 to 6, else -1, drawn or not.
int DrawSkinImage(tagDRAWIMAGEPARAMS* pParams);
// Tiles the source rectangle side by side over the destination, the last
// tile cut at the destination's right edge; FALSE for an extent of 0 or
// less or above 10000.
BOOL DrawCascade(CDC* pSrcDC, int srcLeft, int srcTop, int srcRight, int srcBottom, CDC* pDestDC, int destLeft,
                 int destTop, int destRight, int destBottom);
// The region of the bitmap's pixels that are not the key colour (excludeKey
// TRUE) or that are (FALSE); owned by the caller. Null for a null bitmap.
HRGN CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF crKey, BOOL bExcludeKey);
// The one-pixel skin border of an edit or list control, in its window DC.
BOOL DrawControlBorder(CWnd* pControl);
// Copies the parent's background under the child into pDC at (0, 0), or
// white where the parent has none to give; nothing without a parent.
BOOL DrawParentBackground(CWnd* pParent, CWnd* pChild, CDC* pDC);
// Draws text in rect. anchorSource -1: anchor is a static control's
// alignment style (1 centre, 2 right); otherwise anchor holds skin anchor
// bits (TOP 1, BOTTOM 2, LEFT 4, RIGHT 8, VCENTER 16, HCENTER 32). A null
// font keeps the DC's. Returns -1.
int DrawAnchoredText(CDC* pDC, CFont* pFont, CRect rect, CString text, BYTE anchor, int anchorSource);
// The text-drawing flags DrawAnchoredText uses.
UINT AnchoredTextFormat(BYTE anchor, int anchorSource);
// Whether the calling thread's desktop is the input desktop, so that
// painting is worth doing. A desktop whose name cannot be read counts as
// the input desktop.
BOOL IsInputDesktop();
// The decision of IsInputDesktop on the two names; an empty name is one
// that could not be read.
BOOL IsInputDesktopName(const CString& threadDesktop, const CString& inputDesktop);
CSize GetIconSizeForType(tagBUTTONICON_SIZE type);

// The colours and brushes a skinned dialog keeps (CSkinnableDialog::
// GetColor and GetBrush, 0 to 11); the unnamed ones are not used.
enum COLORELEM {
  COLORELEM_CAPTION_ACTIVE = 0,
  COLORELEM_CAPTION_INACTIVE = 1,
  COLORELEM_MENUBAR_NORMAL = 2,
  COLORELEM_MENUBAR_HOVER = 3,
  COLORELEM_MENUBAR_PRESS = 4,
  COLORELEM_EDIT_ENABLED = 9,
  COLORELEM_EDIT_DISABLED = 10,
  COLORELEM_TRANSPARENT = 11,
  COLORELEM_COUNT = 12,
};

// A skinned dialog's answer to a control's colour request, by the control's
// window class; pEditColor and hEditBrush are the dialog's edit background
// for the control's enabled state. Null means default handling.
HBRUSH SkinControlCtlColor(CDC* pDC, CWnd* pControl, const COLORREF* pEditColor, HBRUSH hEditBrush);

// The same with the edit background taken from the dialog (a
// CSkinnableDialog or anything with its GetColor and GetBrush).
template <class TDialog>
HBRUSH SkinDialogCtlColor(TDialog* pDialog, CDC* pDC, CWnd* pControl)
{
  if (pDialog == nullptr || pControl == nullptr)
    return nullptr;
  const COLORELEM elem = pControl->IsWindowEnabled() ? COLORELEM_EDIT_ENABLED : COLORELEM_EDIT_DISABLED;
  auto* pBrush = pDialog->GetBrush(elem);
  return SkinControlCtlColor(pDC, pControl, pDialog->GetColor(elem),
                             pBrush != nullptr ? static_cast<HBRUSH>(pBrush->GetSafeHandle()) : nullptr);
}
