// The configuration's text validators: unanchored, case-insensitive regular
// expressions on the class library's matcher.
#pragma once
#include "Platform/Afx/Afx.h"

class CTextValidator {
public:
  // A host of three dot-separated runs of letters and digits, with an
  // optional scheme ending in "://".
  static BOOL IsValidUrl(const CString& text);
  // Letters, digits, "_" or ".", one or more "@", a run of letters and
  // digits, a dot and a letter.
  static BOOL IsValidEmail(const CString& text);
  // Any character from U+0127 to U+FFFF.
  static BOOL HasWideChars(const CString& text);

  static const wchar_t* const s_urlPattern;
  static const wchar_t* const s_emailPattern;
  static const wchar_t* const s_widePattern;
};
