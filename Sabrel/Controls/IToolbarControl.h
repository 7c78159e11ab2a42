// A control a skinned toolbar can hold as an item: the image buttons and
// the voice-call strip.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/SkinButtonTypes.h"

// A component-style interface: no data and no virtual destructor.
class IToolbarControl {
public:
  virtual CSize GetPreferredSize() = 0;
  // The image rectangle of the state; empty for a state outside 0 to 3.
  virtual CRect GetImageRect(BUTTONSTATE state) = 0;
  virtual HBITMAP GetImage() = 0;
};
