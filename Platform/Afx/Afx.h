// The class-library layer: one header that brings in every class of it.
#pragma once
#include "Platform/Afx/AfxModuleLink.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/AfxConv.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "Platform/Afx/AfxBase64.h"
#include "Platform/Afx/AfxRegExp.h"
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/CList.h"
#include "Platform/Afx/CArray.h"
#include "Platform/Afx/CMap.h"
#include "Platform/Afx/AfxColl.h"
