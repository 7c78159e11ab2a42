// The layer's module entry and its link anchor.
#include "Platform/Afx/Afx.h"

extern "C" int CDECL AfxModuleLink()
{
  return 1;
}
