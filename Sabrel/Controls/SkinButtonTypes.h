// Button states and icon size classes, shared by the skinned buttons, the
// menus, the toolbar and the drawing functions.
#pragma once

enum BUTTONSTATE {
  BSTATE_NORMAL = 0,
  BSTATE_HOVER = 1,
  BSTATE_PRESS = 2,
  BSTATE_DISABLED = 3,
};

// An icon size class; each stands for a square size (GetIconSizeForType).
enum tagBUTTONICON_SIZE {
  ICONSIZE_16 = 0,
  ICONSIZE_24 = 1,
  ICONSIZE_25 = 2,
  ICONSIZE_26 = 3,
  ICONSIZE_32 = 4,
  ICONSIZE_37 = 5,
  ICONSIZE_39 = 6,
  ICONSIZE_40 = 7,
  ICONSIZE_96 = 8,
};
