// CCmdTarget: the base of the class library's objects that receive commands
// and messages (threads, windows, modules of the resource chain). This part
// of the layer has no windows; the window part gives the class its message
// maps and command routing.
#pragma once
#include "Platform/Afx/CObject.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  CCmdTarget() = default;
};
