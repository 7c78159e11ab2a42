// The class-library layer: one header that brings in every class of it.
#pragma once
#include "Platform/Afx/AfxModuleLink.h"
#include "Platform/Afx/CString.h"
