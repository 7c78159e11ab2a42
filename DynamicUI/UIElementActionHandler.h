// The click handler of one host container: what its elements' items do
// when clicked. Every click becomes an IPluginUIElementAction record (event
// PE_UI_ELEMENT_CLICK, the clicked element, the container's data source)
// made through the builder's data factory and handed to the action sender.
#pragma once
#include "DynamicUI/UIElementMap.h"

class UIElementActionHandler : public UIElementMap {
public:
  UIElementActionHandler(CString key, IPluginUIActionSender* sender);
  virtual ~UIElementActionHandler();

  // Nonzero when the handler took the click of that item id.
  virtual int OnClick(UINT id) = 0;

protected:
  // Builds the action for the element with the data source, sends it and
  // releases it; 1, or 0 without sender, factory or record.
  int SendAction(IPluginUIElement* element, IDataSource* source);
};
