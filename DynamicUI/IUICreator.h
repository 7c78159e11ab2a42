// A creator of plug-in UI elements for one location: it keeps its own copy
// of every element offered to it and shows each in every container the host
// registered with it. The builder routes elements to the creator of their
// location; the per-container notifications are the creator's own
// (CUICreator). A component-style interface: no data and no virtual
// destructor.
#pragma once
#include "DynamicUI/IUIElementContainer.h"
#include "Shared/IPluginRecords.h"

struct IDynamicUIBuilder;

struct IUICreator {
  // Keeps a copy (replacing the one of the same key, whose items go) and
  // shows it in every container; the number of elements minus 1.
  virtual int AddUIElement(IPluginUIElement* element) = 0;
  // 1 when the creator had the element (its items and copy are gone), else 0.
  virtual int DeleteUIElement(IPluginUIElement* element) = 0;
  // Of the element's items in the containers that key names (empty: every
  // container); only the element's key, label and the value are read. 1.
  virtual int ShowUIElement(IPluginUIElement* element, int show, CString key) = 0;
  virtual int EnableUIElement(IPluginUIElement* element, int enable, CString key) = 0;
  virtual int ChangeUIElementState(IPluginUIElement* element, DWORD state, CString key) = 0;
  // The kept copies in the order added (lent); null outside 0 to count - 1.
  virtual IPluginUIElement* GetUIElement(int index) = 0;
  virtual int GetUIElementCount() = 0;
  // Drops every element and its items.
  virtual void RemoveAllUIElements() = 0;
  virtual tagCONTROL_TYPE GetControlType() = 0;
  virtual PluginUILocation GetLocation() = 0;
  virtual IDynamicUIBuilder* GetBuilder() = 0;
  virtual void SetBuilder(IDynamicUIBuilder* builder) = 0;
};
