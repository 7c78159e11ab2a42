// A host control that plug-in items go into: one menu or one skinned
// toolbar, with the key that names its host window ("000" for the main
// window, a contact's key for a chat window) and the data source that every
// action from it carries. Implemented by the host; the creators borrow it.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IGenericData.h"

enum tagCONTROL_TYPE {
  UICT_TOOLBAR = 0,
  UICT_MENU = 1,
};

// T is CMenu or CSkinnableToolbar. A component-style interface: no data and
// no virtual destructor.
template <class T>
struct IUIElementContainer {
  virtual void SetKey(CString key) = 0;
  virtual CString GetKey() = 0;
  virtual IDataSource* GetDataSource() = 0;
  // The menu or toolbar, or null.
  virtual T* GetControl() = 0;
  virtual void SetControl(T* control) = 0;
};
