// What every skinned window implements: it registers with the skin manager,
// gets the current skin at registration and after every skin change, and
// unregisters before it is destroyed.
#pragma once
#include <windows.h>
#include "Platform/Afx/CString.h"

class CSkinData;

// A component-style interface: no data and no virtual destructor.
class ISkinnableObject {
public:
  // The object's skin key group ("STATIC", "BUTTON"), empty where it has none.
  virtual CString GetKey() = 0;
  // Takes every value the object needs from the skin and repaints.
  virtual void UpdateData(CSkinData* pSkin) = 0;
  // A background bitmap handed by a container; objects without use for it
  // ignore it.
  virtual void SetBackground(HBITMAP hBackground) = 0;
  virtual HBITMAP GetBackground() = 0;
};
