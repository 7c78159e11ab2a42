// Text validators of the configuration.
#include "Controller/CTextValidator.h"
#include "Platform/Afx/AfxRegExp.h"

const wchar_t* const CTextValidator::s_urlPattern =
  L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))://)?([a-zA-Z0-9]+[\\.]+[a-zA-Z0-9]+[\\.]+[a-zA-Z0-9])";
const wchar_t* const CTextValidator::s_emailPattern = L"[A-Za-z0-9_.]+@+[A-Za-z0-9]+\\.[A-Za-z]";
// One class of every character from U+0127 to U+FFFF.
const wchar_t* const CTextValidator::s_widePattern = L"[\x0127-\xFFFF]";

namespace {

BOOL Matches(const wchar_t* pattern, const CString& text, BOOL caseSensitive = FALSE)
{
  CAtlRegExp<> expression;
  if (expression.Parse(pattern, caseSensitive) != REPARSE_ERROR_OK)
    return FALSE;
  CAtlREMatchContext<> context;
  return expression.Match(text, &context);
}

} // namespace

BOOL CTextValidator::IsValidUrl(const CString& text)
{
  return Matches(s_urlPattern, text);
}

BOOL CTextValidator::IsValidEmail(const CString& text)
{
  return Matches(s_emailPattern, text);
}

BOOL CTextValidator::HasWideChars(const CString& text)
{
  // The class holds every letter case already; matching it without regard
  // to case would let letters below U+0127 in whose other case lies above
  // it (U+00FF, U+00B5) count as wide.
  return Matches(s_widePattern, text, TRUE);
}
