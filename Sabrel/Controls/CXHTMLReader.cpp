// The markup reader of the XHTML static text.
#include "Sabrel/Controls/CXHTMLReader.h"
#include "Sabrel/Controls/CXNamedColors.h"
#include "Shared/TextNumbers.h"

namespace {

struct ENTITY {
  const wchar_t* name;
  WCHAR drawn;
};

// Codes 2 to 25 in this order. Bullet, euro and trade mark are drawn as
// their Unicode characters (the single-byte code page values 0x95, 0x80 and
// 0x99 are C1 control codes in UTF-16).
const ENTITY kEntities[] = {
    {L"&amp;", 0x0026},   {L"&bull;", 0x2022},  {L"&cent;", 0x00A2},   {L"&copy;", 0x00A9},
    {L"&deg;", 0x00B0},   {L"&euro;", 0x20AC},  {L"&frac12;", 0x00BD}, {L"&frac14;", 0x00BC},
    {L"&gt;", 0x003E},    {L"&iquest;", 0x00BF}, {L"&lt;", 0x003C},    {L"&micro;", 0x00B5},
    {L"&middot;", 0x00B7}, {L"&nbsp;", 0x0020}, {L"&para;", 0x00B6},   {L"&plusmn;", 0x00B1},
    {L"&pound;", 0x00A3}, {L"&quot;", 0x0022},  {L"&reg;", 0x00AE},    {L"&sect;", 0x00A7},
    {L"&sup1;", 0x00B9},  {L"&sup2;", 0x00B2},  {L"&times;", 0x00D7},  {L"&trade;", 0x2122},
};
constexpr int kEntityCount = sizeof(kEntities) / sizeof(kEntities[0]);
constexpr WCHAR kFirstCode = 2;

enum TAG_END { TAG_LITERAL, TAG_TO_GT };

struct TAG {
  const wchar_t* literal;  // upper case
  tagXHTML_TOKEN_TYPE type;
  tagXHTML_COUNTER counter;
  int delta;
  TAG_END end;
};

const TAG kTags[] = {
    {L"<B>", XHTML_STYLE, XHTML_BOLD, 1, TAG_LITERAL},
    {L"</B>", XHTML_STYLE, XHTML_BOLD, -1, TAG_LITERAL},
    {L"<I>", XHTML_STYLE, XHTML_ITALIC, 1, TAG_LITERAL},
    {L"</I>", XHTML_STYLE, XHTML_ITALIC, -1, TAG_LITERAL},
    {L"<U>", XHTML_STYLE, XHTML_UNDERLINE, 1, TAG_LITERAL},
    {L"</U>", XHTML_STYLE, XHTML_UNDERLINE, -1, TAG_LITERAL},
    {L"<STRIKE>", XHTML_STYLE, XHTML_STRIKE, 1, TAG_LITERAL},
    {L"</STRIKE>", XHTML_STYLE, XHTML_STRIKE, -1, TAG_LITERAL},
    {L"<CENTER>", XHTML_STYLE, XHTML_CENTER, 1, TAG_LITERAL},
    {L"</CENTER>", XHTML_STYLE, XHTML_CENTER, -1, TAG_LITERAL},
    {L"<SUB>", XHTML_STYLE, XHTML_SUB, 1, TAG_LITERAL},
    {L"</SUB>", XHTML_STYLE, XHTML_SUB, -1, TAG_LITERAL},
    {L"<SUP>", XHTML_STYLE, XHTML_SUP, 1, TAG_LITERAL},
    {L"</SUP>", XHTML_STYLE, XHTML_SUP, -1, TAG_LITERAL},
    {L"<BIG>", XHTML_BIGGER, XHTML_BOLD, 0, TAG_LITERAL},
    {L"</SMALL>", XHTML_BIGGER, XHTML_BOLD, 0, TAG_LITERAL},
    {L"<SMALL>", XHTML_SMALLER, XHTML_BOLD, 0, TAG_LITERAL},
    {L"</BIG>", XHTML_SMALLER, XHTML_BOLD, 0, TAG_LITERAL},
    {L"<FONT", XHTML_FONT, XHTML_BOLD, 0, TAG_TO_GT},
    {L"</FONT>", XHTML_FONT_END, XHTML_BOLD, 0, TAG_LITERAL},
    {L"<CODE>", XHTML_CODE, XHTML_BOLD, 0, TAG_LITERAL},
    {L"</CODE>", XHTML_CODE_END, XHTML_BOLD, 0, TAG_LITERAL},
    {L"<A HREF=", XHTML_LINK, XHTML_BOLD, 0, TAG_TO_GT},
    {L"</A>", XHTML_LINK_END, XHTML_BOLD, 0, TAG_LITERAL},
    {L"<HR", XHTML_RULE, XHTML_BOLD, 0, TAG_TO_GT},
    {L"<BR>", XHTML_BREAK, XHTML_BOLD, 0, TAG_LITERAL},
};

WCHAR AsciiUpper(WCHAR ch)
{
  return ch >= L'a' && ch <= L'z' ? static_cast<WCHAR>(ch - L'a' + L'A') : ch;
}

// Whether text holds the upper-case literal at pos, in any ASCII case.
bool MatchesAt(const CString& text, int pos, const wchar_t* literal)
{
  const int n = text.GetLength();
  for (int i = 0; literal[i] != 0; ++i)
    if (pos + i >= n || AsciiUpper(text[pos + i]) != literal[i])
      return false;
  return true;
}

// Whether text holds the entity's name at pos, exactly.
bool EntityAt(const CString& text, int pos, const wchar_t* name)
{
  const int n = text.GetLength();
  for (int i = 0; name[i] != 0; ++i)
    if (pos + i >= n || text[pos + i] != name[i])
      return false;
  return true;
}

// The position of the first ASCII-case-insensitive occurrence of the
// upper-case literal in text, or -1.
int FindNoCase(const CString& text, const wchar_t* literal)
{
  for (int i = 0; i < text.GetLength(); ++i)
    if (MatchesAt(text, i, literal))
      return i;
  return -1;
}

} // namespace

CXHTMLReader::CXHTMLReader(const CString& markup)
    : m_text(ReplaceEntities(markup)), m_pos(0), m_gtSearchedFrom(-1), m_gtFound(-1)
{
}

CString CXHTMLReader::ReplaceEntities(const CString& markup)
{
  CString plain;
  if (markup.Find(kMarker) >= 0) {
    plain = markup;
    plain.Remove(kMarker);
  } else {
    plain = markup;
  }
  // Entity names hold one "&", at their start, so no two matches overlap and
  // one scan gives what replacing each name in table order would.
  if (plain.Find(L'&') < 0)
    return plain;
  CString out;
  const int n = plain.GetLength();
  out.GetBuffer(n);
  out.ReleaseBuffer(0);
  for (int i = 0; i < n; ++i) {
    const WCHAR ch = plain[i];
    int entity = -1;
    if (ch == L'&') {
      for (int k = 0; k < kEntityCount && entity < 0; ++k)
        if (EntityAt(plain, i, kEntities[k].name))
          entity = k;
    }
    if (entity < 0) {
      out.AppendChar(ch);
      continue;
    }
    out.AppendChar(kMarker);
    out.AppendChar(static_cast<WCHAR>(kFirstCode + entity));
    i += ::lstrlenW(kEntities[entity].name) - 1;
  }
  return out;
}

WCHAR CXHTMLReader::MarkerCharacter(WCHAR code)
{
  if (code < kFirstCode || code >= kFirstCode + kEntityCount)
    return L' ';
  return kEntities[code - kFirstCode].drawn;
}

CString CXHTMLReader::DecodeMarkers(const CString& text)
{
  if (text.Find(kMarker) < 0)
    return text;
  CString out;
  const int n = text.GetLength();
  for (int i = 0; i < n; ++i) {
    if (text[i] != kMarker) {
      out.AppendChar(text[i]);
    } else if (i + 1 < n) {
      out.AppendChar(MarkerCharacter(text[++i]));
    }
  }
  return out;
}

BOOL CXHTMLReader::Next(XHTML_TOKEN& token)
{
  token = XHTML_TOKEN();
  const int n = m_text.GetLength();
  if (m_pos >= n)
    return FALSE;
  if (m_text[m_pos] == L'<' && ReadTag(token))
    return TRUE;
  // A run: up to the next "<" (a "<" that starts no tag is its first
  // character).
  int end = m_text.Find(L'<', m_pos + 1);
  if (end < 0)
    end = n;
  token.type = XHTML_TEXT;
  token.text = m_text.Mid(m_pos, end - m_pos);
  m_pos = end;
  return TRUE;
}

int CXHTMLReader::TagEnd(int from)
{
  // Tags never closed would otherwise each scan the rest of the text: a
  // search answers every later one that starts before what it found.
  if (m_gtSearchedFrom < 0 || from < m_gtSearchedFrom || (m_gtFound >= 0 && from > m_gtFound)) {
    m_gtSearchedFrom = from;
    m_gtFound = m_text.Find(L'>', from);
  }
  return m_gtFound;
}

BOOL CXHTMLReader::ReadTag(XHTML_TOKEN& token)
{
  for (const TAG& tag : kTags) {
    if (!MatchesAt(m_text, m_pos, tag.literal))
      continue;
    const int literalEnd = m_pos + ::lstrlenW(tag.literal);
    int next = literalEnd;
    CString attributes;
    if (tag.end == TAG_TO_GT) {
      const int gt = TagEnd(literalEnd);
      if (gt < 0)
        return FALSE;  // never closed: the "<" is text
      attributes = m_text.Mid(literalEnd, gt - literalEnd);
      next = gt + 1;
    }
    token.type = tag.type;
    token.counter = tag.counter;
    token.delta = tag.delta;
    if (tag.type == XHTML_FONT) {
      ReadFontAttributes(attributes, token);
    } else if (tag.type == XHTML_RULE) {
      token.size = ReadRuleSize(attributes);
    } else if (tag.type == XHTML_LINK) {
      // HREF="address" or HREF=address: the quotes are not part of it.
      CString address = attributes;
      address.TrimLeft(L' ');
      if (!address.IsEmpty() && address[0] == L'"') {
        const int close = address.Find(L'"', 1);
        address = close < 0 ? address.Mid(1) : address.Mid(1, close - 1);
      } else {
        const int space = address.Find(L' ');
        if (space >= 0)
          address = address.Left(space);
      }
      token.text = DecodeMarkers(address);
    }
    m_pos = next;
    return TRUE;
  }
  return FALSE;
}

void CXHTMLReader::ReadFontAttributes(const CString& attributes, XHTML_TOKEN& token)
{
  const int n = attributes.GetLength();
  int i = 0;
  for (;;) {
    while (i < n && attributes[i] == L' ')
      ++i;
    if (i >= n)
      return;
    const int nameStart = i;
    while (i < n && attributes[i] != L' ' && attributes[i] != L'=')
      ++i;
    const CString name = attributes.Mid(nameStart, i - nameStart);
    if (i >= n || attributes[i] != L'=')
      continue;  // a word without a value
    ++i;
    if (i >= n || attributes[i] != L'"')
      return;  // a value without quotes ends the attributes
    const int close = attributes.Find(L'"', i + 1);
    if (close < 0)
      return;
    const CString value = DecodeMarkers(attributes.Mid(i + 1, close - i - 1));
    i = close + 1;
    if (name.CompareNoCase(L"COLOR") == 0) {
      token.bHasColor = TRUE;
      token.color = CXNamedColors(static_cast<LPCWSTR>(value)).GetRGB();
    } else if (name.CompareNoCase(L"FACE") == 0) {
      token.bHasFace = TRUE;
      token.face = value;
    } else if (name.CompareNoCase(L"SIZE") == 0) {
      CString number(value);
      number.Trim();
      token.bHasSize = TRUE;
      token.size = LeadingInteger(number);
    }
    // BGCOLOR and any other attribute: read and not used.
  }
}

int CXHTMLReader::ReadRuleSize(const CString& attributes)
{
  const int at = FindNoCase(attributes, L"SIZE=");
  if (at < 0)
    return -1;
  CString number = attributes.Mid(at + 5);
  number.TrimLeft(L'"');
  return LeadingInteger(number);
}
