// The class-library layer's internet session classes on WinInet. Not part of
// Afx.h: WinInet's header cannot share a file with WinHTTP's.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/CInternetException.h"
#include "Platform/Afx/CInternetSession.h"
#include "Platform/Afx/CHttpConnection.h"
#include "Platform/Afx/CHttpFile.h"
