// The click handler of one menu container: the builder's menu command
// target offers it every plug-in menu command; it takes those of its own
// items.
#pragma once
#include "DynamicUI/UIElementActionHandler.h"

class CMenuHandler : public UIElementActionHandler {
public:
  CMenuHandler(CString key, IPluginUIActionSender* sender);
  ~CMenuHandler() override;

  // 0 for an id that is not one of its items (the next handler is asked);
  // else the action goes to the sender and 1, or 0 without a sender.
  int OnClick(UINT id) override;
};
