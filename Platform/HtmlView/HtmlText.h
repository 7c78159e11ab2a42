// Text conversions of the HTML view: the DOM and litehtml work in UTF-8,
// the view's interface in UTF-16 (LPCWSTR in, BSTR out).
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <string>

namespace htmlview {

std::string Utf8FromWide(LPCWSTR text, int length = -1);
std::string Utf8FromU16(const std::u16string& text);
std::u16string U16FromUtf8(const std::string& text);
std::u16string U16FromUtf8(const char* text, size_t length);
std::u16string U16FromWide(LPCWSTR text);
inline LPCWSTR WidePtr(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

// A BSTR copy (embedded characters kept); the caller frees it.
BSTR BstrFromU16(const std::u16string& text);
BSTR BstrFromUtf8(const std::string& text);

// ASCII-only case handling for tag names, attribute names and keywords.
std::string AsciiLower(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
std::string Trim(const std::string& text);

// Bytes of a page in some code page (or UTF-8/UTF-16 with a byte-order mark)
// as UTF-8.
std::string Utf8FromCodePage(const std::string& bytes, UINT codePage);
bool IsValidUtf8(const std::string& bytes);

}  // namespace htmlview
