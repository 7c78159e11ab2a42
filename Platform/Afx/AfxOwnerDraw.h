// The owner-draw hand-off of the control classes: the WM_DRAWITEM,
// WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM a parent reflects to its
// control become calls of the control's virtuals, with the results the
// control expects.
#pragma once
#include <windows.h>

// Controls that only paint (buttons, statics, headers).
template <class TControl>
BOOL AfxReflectDrawItem(TControl* pControl, UINT message, LPARAM lParam, LRESULT* pResult)
{
  if (message != WM_DRAWITEM)
    return FALSE;
  pControl->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr)
    *pResult = TRUE;
  return TRUE;
}

// Controls with owner-drawn items (list and combo boxes).
template <class TControl>
BOOL AfxReflectOwnerDrawItems(TControl* pControl, UINT message, LPARAM lParam, LRESULT* pResult)
{
  LRESULT lResult = TRUE;
  switch (message) {
  case WM_DRAWITEM:
    return AfxReflectDrawItem(pControl, message, lParam, pResult);
  case WM_MEASUREITEM:
    pControl->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    break;
  case WM_COMPAREITEM:
    lResult = pControl->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    break;
  case WM_DELETEITEM:
    pControl->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
    break;
  default:
    return FALSE;
  }
  if (pResult != nullptr)
    *pResult = lResult;
  return TRUE;
}
