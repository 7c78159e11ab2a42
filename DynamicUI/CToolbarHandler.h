// The click handler of one toolbar container: the toolbar tells it of
// every press on its items; it sends those of its own plug-in buttons and
// voice-call strips.
#pragma once
#include "DynamicUI/UIElementActionHandler.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"

class CToolbarHandler : public ISkinnableToolbarHandler, public UIElementActionHandler {
public:
  CToolbarHandler(CString key, IPluginUIActionSender* sender);
  ~CToolbarHandler() override;

  // A press on the item of that control id: its element's action.
  void OnToolbarButtonClick(UINT nID) override;
  // A press inside an embedded strip: the element's control state becomes
  // MAKELONG(button, third) (the strip button pressed), then its action.
  void OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void* pData) override;
  // The toolbar's calls above take the clicks.
  int OnClick(UINT id) override { return 1; }

private:
  void Send(UINT nID, bool setState, DWORD state);
};
