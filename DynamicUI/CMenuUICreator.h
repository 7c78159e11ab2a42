// The creator of plug-in menu items for one location: each element becomes
// an item of every registered menu, inserted at the creator's insert
// position (so the element added last stands first), with a command id of
// the process-wide pool. Clicks reach the containers' handlers through the
// library's menu command target, which the builder sets on the host dialog.
//
// An item's id is known to its container's handler, so an element may have
// items in several menus of one creator. When every id of the pool is in
// use an element gets no item. UI thread only.
#pragma once
#include "DynamicUI/CMenuHandler.h"
#include "DynamicUI/CUICreator.h"

extern template class CUICreator<CMenu, CMenuHandler>;

class CMenuUICreator : public CUICreator<CMenu, CMenuHandler> {
public:
  CMenuUICreator(PluginUILocation location, UINT insertPosition);
  // Gives the ids of its items back and takes its handlers off the command
  // target; the menus themselves are not touched.
  ~CMenuUICreator() override;

  UINT GetInsertPosition() const { return m_nInsertPosition; }

protected:
  int OnAddUIElement(Container* container, IPluginUIElement* element) override;
  int OnDeleteUIElement(Container* container, IPluginUIElement* element) override;
  // Showing inserts the item again only when the menu lacks it.
  int OnShowUIElement(Container* container, IPluginUIElement* element, int show, CString key) override;
  int OnChangeUIElementState(Container* container, IPluginUIElement* element, DWORD state, CString key) override;
  int OnEnableUIElement(Container* container, IPluginUIElement* element, int enable, CString key) override;
  int OnRegisterControl(Container* container) override;
  int OnUnregisterControl(Container* container) override;

private:
  // The container's menu and handler; false when either is missing.
  bool MenuAndHandler(Container* container, CMenu*& menu, CMenuHandler*& handler);
  // The menu command id of the element's item in the container; 0 when it
  // has none.
  UINT ItemIdOf(Container* container, IPluginUIElement* element);

  UINT m_nInsertPosition;
};
