// The skinnable controls a skinned dialog makes for itself: the wrappers
// that replace its plain child controls, and its resizer grip. The dialog
// reaches those classes only through this factory, so that which class
// wraps which control is decided in one place.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

// Which skinnable control wraps a plain child control.
enum tagSKINWRAPPER_KIND {
  SKINWRAPPER_NONE = 0,  // left as it is
  SKINWRAPPER_BUTTON,
  SKINWRAPPER_GROUPBOX,
  SKINWRAPPER_STATIC,
  SKINWRAPPER_LISTBOX,
  SKINWRAPPER_COMBOBOX,
  SKINWRAPPER_EDIT,
};

// The wrapper a child control gets, from its window class and the class
// library's object for it (a plain control class or a bare CWnd qualifies;
// a skinnable class, or any other class, does not).
tagSKINWRAPPER_KIND SkinWrapperKind(HWND hWnd, CWnd* pObject);

struct SKINCONTROL_FACTORY {
  // A new wrapper object of that kind, without a window, or null. The
  // dialog subclasses the child with it and deletes it (virtual
  // destructor) after UnsubclassWindow.
  CWnd* (*pfnNewWrapper)(tagSKINWRAPPER_KIND kind);
  // A skinnable button created as a child of pParent (empty text, the
  // style given), or null; the dialog deletes it.
  CWnd* (*pfnCreateButton)(CWnd* pParent, DWORD dwStyle, const RECT& rect, UINT nID);
  // Gives a skinnable button made here one image for all four states
  // (source rectangle rcSource) and redraws it.
  void (*pfnSetButtonImage)(CWnd* pButton, HBITMAP* phImage, const RECT& rcSource);
  // The tool-tip text of a skinnable button; FALSE for any other window.
  BOOL (*pfnGetButtonTooltip)(CWnd* pWnd, CString& text);
};

const SKINCONTROL_FACTORY& GetSkinControlFactory();
// Puts another factory in place (null: the built-in one again) and returns
// the one that was in place.
const SKINCONTROL_FACTORY* SetSkinControlFactory(const SKINCONTROL_FACTORY* pFactory);
