// The page event record and its text.
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Shared/TextNumbers.h"

namespace {

const WCHAR kSeparator = 0x0001;
const WCHAR kEventIdKey[] = L"EVENTID";

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether text continues at i with the given characters.
bool At(LPCWSTR text, int length, int i, LPCWSTR what)
{
  for (int k = 0; what[k] != 0; ++k)
    if (i + k >= length || text[i + k] != what[k])
      return false;
  return true;
}

// A character the page's markup does not carry as itself, as "<!--#N-->".
void AppendCodeComment(CString& out, WCHAR c)
{
  CString comment;
  comment.Format(L"<!--#%u-->", static_cast<unsigned>(c));
  out += comment;
}

// The character of a "<!--#N-->" at i and its length; 0 when there is none.
int ReadCodeComment(LPCWSTR text, int length, int i, WCHAR* pChar)
{
  if (!At(text, length, i, L"<!--#"))
    return 0;
  int digitsAt = i + 5;
  int end = digitsAt;
  while (end < length && end - digitsAt < 6 && text[end] >= L'0' && text[end] <= L'9')
    ++end;
  if (end == digitsAt || !At(text, length, end, L"-->"))
    return 0;
  unsigned value = WholeNumber<unsigned>(CString(text + digitsAt, end - digitsAt));
  if (value > 0xFFFF)
    return 0;
  *pChar = static_cast<WCHAR>(value);
  return end + 3 - i;
}

} // namespace

CSkinHTMLEvent::CSkinHTMLEvent() : m_mapData(10) {}

CSkinHTMLEvent::CSkinHTMLEvent(const CString& strEventText) : m_mapData(10)
{
  ParseEventData(strEventText);
}

BOOL CSkinHTMLEvent::ParseEventData(CString strText)
{
  int start = 0;
  for (int end = strText.Find(kSeparator); end >= 0; end = strText.Find(kSeparator, start)) {
    CString segment = strText.Mid(start, end - start);
    int equals = segment.Find(L'=');
    if (equals >= 0)
      m_mapData.SetAt(segment.Left(equals), UnescapeValue(segment.Mid(equals + 1)));
    start = end + 1;
  }
  return TRUE;
}

BOOL CSkinHTMLEvent::GetData(CString strKey, CString& strValue) const
{
  return m_mapData.Lookup(strKey, strValue);
}

BOOL CSkinHTMLEvent::GetData(CString strKey, UINT& nValue) const
{
  CString value;
  if (!m_mapData.Lookup(strKey, value)) {
    nValue = 0;
    return FALSE;
  }
  nValue = static_cast<UINT>(LeadingInteger(value));
  return TRUE;
}

void CSkinHTMLEvent::SetData(CString strKey, CString strValue)
{
  m_mapData.SetAt(strKey, strValue);
}

void CSkinHTMLEvent::SetData(CString strKey, UINT nValue)
{
  CString value;
  value.Format(L"%d", static_cast<int>(nValue));
  m_mapData.SetAt(strKey, value);
}

int CSkinHTMLEvent::GetEventID() const
{
  CString value;
  if (!m_mapData.Lookup(kEventIdKey, value))
    return -1;
  return LeadingInteger(value);
}

CString CSkinHTMLEvent::GetFormattedData(BOOL bEscape) const
{
  CString text;
  POSITION pos = m_mapData.GetStartPosition();
  while (pos != nullptr) {
    CString key, value;
    m_mapData.GetNextAssoc(pos, key, value);
    text += key;
    text += L'=';
    text += bEscape ? EscapeValue(value) : value;
    text += kSeparator;
  }
  return text;
}

CString CSkinHTMLEvent::HandlerArgument(const CString& strEventText)
{
  CString out;
  out.Preallocate(strEventText.GetLength() + 16);
  for (int i = 0; i < strEventText.GetLength(); ++i) {
    WCHAR c = strEventText[i];
    if (c == L'\'')
      out += L"\\'";
    else if (c == L'"')
      out += L"&quot;";
    else
      out += c;
  }
  return out;
}

CString CSkinHTMLEvent::EscapeValue(const CString& strValue)
{
  LPCWSTR text = strValue.GetString();
  const int length = strValue.GetLength();
  CString out;
  out.Preallocate(length + length / 4 + 8);
  for (int i = 0; i < length; ++i) {
    WCHAR c = text[i];
    switch (c) {
    case L'\\':
      out += L"\\\\";
      break;
    case L'<':
      out += L"&amp;lt;";
      break;
    case L'>':
      out += L"&amp;gt;";
      break;
    case L'&':
      out += L"&amp;amp;";
      break;
    case L'\r':
      if (i + 1 < length && text[i + 1] == L'\n') {
        out += L"<BR>";
        ++i;
      } else {
        AppendCodeComment(out, c);
      }
      break;
    case kSeparator:
      AppendCodeComment(out, c);
      break;
    default:
      if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
        out += c;
        out += text[++i];
      } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
        AppendCodeComment(out, c);
      } else {
        out += c;
      }
    }
  }
  return out;
}

CString CSkinHTMLEvent::UnescapeValue(const CString& strValue)
{
  struct CForm {
    LPCWSTR text;
    LPCWSTR value;
  };
  static const CForm forms[] = {
    {L"&lt;", L"<"}, {L"&gt;", L">"}, {L"&amp;", L"&"}, {L"&quot;", L"\""}, {L"&nbsp;", L"\x00A0"},
    {L"<BR>", L"\r\n"},
  };
  LPCWSTR text = strValue.GetString();
  const int length = strValue.GetLength();
  if (strValue.FindOneOf(L"&<") < 0)
    return strValue;
  CString out;
  out.Preallocate(length);
  for (int i = 0; i < length;) {
    bool replaced = false;
    if (text[i] == L'&' || text[i] == L'<') {
      for (const CForm& form : forms) {
        if (At(text, length, i, form.text)) {
          out += form.value;
          i += lstrlenW(form.text);
          replaced = true;
          break;
        }
      }
      WCHAR code = 0;
      int taken = replaced ? 0 : ReadCodeComment(text, length, i, &code);
      if (taken > 0) {
        out.AppendChar(code);
        i += taken;
        replaced = true;
      }
    }
    if (!replaced)
      out += text[i++];
  }
  return out;
}
