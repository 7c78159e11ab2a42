// Button states, paint types, icon size classes and default images, shared
// by the skinned buttons, the menus, the toolbar and the drawing functions.
#pragma once
#include <windows.h>

enum BUTTONSTATE {
  BSTATE_NORMAL = 0,
  BSTATE_HOVER = 1,
  BSTATE_PRESS = 2,
  BSTATE_DISABLED = 3,
};

// What a skinned button draws (CSkinnableButton::PaintButton).
enum tagBUTTON_TYPE {
  BTYPE_STANDARD = 0,      // the state's image over the whole button, label centred
  BTYPE_ICONONLY = 1,      // the icon centred, no label
  BTYPE_ICONOVERTEXT = 2,  // the icon centred, the label below it
  BTYPE_HYPERLINK = 3,     // the label with e-mail and web addresses drawn as links
  BTYPE_ICON = 4,          // the state's image centred at the icon size, no label
  BTYPE_DEFAULTIMAGE = 5,  // a default image with the label beside it
  BTYPE_ICONLEFT = 6,      // the icon at the left, the label after it
  BTYPE_IMAGELEFT = 7,     // the state's image at the left, the label after it
  BTYPE_LISTITEM = 8,      // as 7, then the status text
  BTYPE_CUSTOMSIZE = 9,    // painted as 0; the icon size is given explicitly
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
  ICONSIZE_CUSTOM = 9,  // the size was given explicitly
};

// The skin's default button images (BUTTON_DEFAULT_<NAME>_IMAGE), by index;
// a negative index is none.
enum BUTTON_DEFAULT_IMAGES {
  DEFIMG_NONE = -1,
  DEFIMG_OK = 0,
  DEFIMG_CANCEL = 1,
  DEFIMG_CLOSE = 2,
  DEFIMG_CLEAR = 3,
  DEFIMG_UPDATE = 4,
  DEFIMG_REPLY = 5,
  DEFIMG_FORWARD = 6,
  DEFIMG_CLEARALL = 7,
  DEFIMG_SEARCH = 8,
  DEFIMG_SEND = 9,
  DEFIMG_SAVE = 10,
  DEFIMG_SENDGROUP = 11,
  DEFIMG_SENDPICTURE = 12,
  DEFIMG_BROWSE = 13,
  DEFIMG_SIGNIN = 14,
  DEFIMG_ARCHIVE = 15,
  DEFIMG_COUNT = 16,
};

// Sent by a skinned button to its parent when the mouse enters it: wParam
// the button's custom control id, lParam the point in client coordinates.
#define WM_SKINBUTTON_HOVER (WM_USER + 501)
