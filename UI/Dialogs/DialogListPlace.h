// Button lists in dialog templates: the template holds a plain control
// where the list goes, and the dialog makes the list there (its window
// class is registered at run time, so a template cannot name it). UI
// thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"

// Initialises the list as type, then creates it over the placeholder of id
// (with its place, id, tab order and visibility) and destroys the
// placeholder. FALSE when the placeholder or the list's window is missing.
inline BOOL CreateListInPlace(CWnd* dialog, UINT id, CSkinnableBtnListCtrl& list, tagBUTTON_LISTCTRL_TYPE type)
{
  list.Initialize(type);
  CWnd* placeholder = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
  if (placeholder == nullptr || list.GetSafeHwnd() != nullptr)
    return FALSE;
  CRect place;
  placeholder->CWnd::GetWindowRect(&place);
  dialog->ScreenToClient(&place);
  const BOOL visible = (placeholder->GetStyle() & WS_VISIBLE) != 0;
  const HWND before = placeholder->GetSafeHwnd();
  placeholder->SetDlgCtrlID(0);
  if (!list.Create(WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0), place, dialog, id))
    return FALSE;
  ::SetWindowPos(list.GetSafeHwnd(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::DestroyWindow(before);
  return TRUE;
}
