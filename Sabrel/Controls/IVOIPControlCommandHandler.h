// Receives the button presses of a voice-call strip; the toolbar that holds
// the strip implements it and hands the presses to its own handlers.
#pragma once
#include <windows.h>

// A component-style interface: no data and no virtual destructor.
class IVOIPControlCommandHandler {
public:
  // nCtrlID: the strip's control id; nButton: the strip button pressed
  // (tagVOIPTOOLBARBUTTON).
  virtual void OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void* pData) = 0;
};
