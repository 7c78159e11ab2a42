// Escaping of text for the HTML views.
#include "Sabrel/Core/SkinHtmlEscaping.h"

namespace {

CString Escape(const CString& strText, bool attribute)
{
  LPCWSTR text = strText.GetString();
  const int length = strText.GetLength();
  CString out;
  out.Preallocate(length + length / 8 + 8);
  for (int i = 0; i < length; ++i) {
    WCHAR c = text[i];
    switch (c) {
    case L'&':
      out += L"&amp;";
      break;
    case L'<':
      out += L"&lt;";
      break;
    case L'>':
      out += L"&gt;";
      break;
    case L'"':
      out += L"&quot;";
      break;
    case L'\r':
      if (attribute) {
        out += L"&#13;";
      } else {
        out += L"<BR>";
        if (i + 1 < length && text[i + 1] == L'\n')
          ++i;
      }
      break;
    case L'\n':
      out += attribute ? L"&#10;" : L"<BR>";
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace

CString SkinHtmlText(const CString& strText)
{
  return Escape(strText, false);
}

CString SkinHtmlAttribute(const CString& strValue)
{
  return Escape(strValue, true);
}
