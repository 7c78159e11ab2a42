// The printf-style formatter behind CString::Format: our own code, since
// the C library's wide printf is 32-bit under Winelib.
#pragma once
#include <cstdarg>
#include "Platform/Afx/CString.h"

// Appends pszFormat with its arguments formatted to out.
template <typename XCHAR>
void AfxFormatAppend(CStringT<XCHAR>& out, const XCHAR* pszFormat, va_list args);
