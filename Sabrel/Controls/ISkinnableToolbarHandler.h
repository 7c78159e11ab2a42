// Receives the clicks of a skinned toolbar's items and of image buttons
// that were given a handler.
#pragma once
#include <windows.h>

// A component-style interface: no data and no virtual destructor.
class ISkinnableToolbarHandler {
public:
  // A press on the item or button with that control id.
  virtual void OnToolbarButtonClick(UINT nID) = 0;
  // A command of an embedded control (the button pressed inside it).
  virtual void OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void* pData) = 0;
};
