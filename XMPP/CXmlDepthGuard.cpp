#include "XMPP/CXmlDepthGuard.h"

namespace {

const char kStreamElement[] = "stream:stream";
// Of a start tag's name only as much is kept as tells the stream element
// from any other.
const size_t kNameKept = sizeof(kStreamElement);

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the text ends with the marker.
bool EndsWith(const std::string& text, const char* marker)
{
  size_t n = std::char_traits<char>::length(marker);
  return text.size() >= n && text.compare(text.size() - n, n, marker) == 0;
}

} // namespace

CXmlDepthGuard::CXmlDepthGuard(tagFRAMING framing, int limit) : m_framing(framing), m_limit(limit)
{
  Reset();
}

void CXmlDepthGuard::Reset()
{
  m_state = m_framing == FRAMING_HTTP_REPLIES ? ST_HEADERS : ST_TEXT;
  m_depth = 0;
  m_wrapperOpen = false;
  m_exceeded = false;
  m_quote = 0;
  m_name.clear();
  m_tail.clear();
}

bool CXmlDepthGuard::Feed(const std::string& data)
{
  for (size_t i = 0; i < data.size() && !m_exceeded; ++i)
    Step(data[i]);
  return !m_exceeded;
}

void CXmlDepthGuard::Step(char c)
{
  switch (m_state) {
  case ST_HEADERS:
    // Only the end of the header block matters.
    m_tail += c;
    if (m_tail.size() > 4)
      m_tail.erase(0, m_tail.size() - 4);
    if (m_tail == "\r\n\r\n") {
      m_tail.clear();
      m_state = ST_TEXT;
    }
    return;
  case ST_TEXT:
    if (c == '<') {
      m_name.clear();
      m_state = ST_OPEN;
    }
    return;
  case ST_OPEN:
    if (IsSpace(c))
      return;  // the library takes "< name" for "<name"
    if (c == '/') {
      m_state = ST_END_TAG;
    } else if (c == '?') {
      m_tail.clear();
      m_state = ST_SKIP_PI;
    } else if (c == '!') {
      m_name = "!";
      m_state = ST_BANG;
    } else {
      m_name.assign(1, c);
      m_state = ST_START_NAME;
    }
    return;
  case ST_START_NAME:
    if (IsSpace(c)) {
      m_state = ST_START_TAG;
    } else if (c == '/') {
      m_state = ST_EMPTY_SLASH;
    } else if (c == '>') {
      StartTagEnded(false);
    } else if (m_name.size() < kNameKept) {
      m_name += c;
    }
    return;
  case ST_START_TAG:
    if (c == '\'' || c == '"') {
      m_quote = c;
      m_state = ST_ATTR_VALUE;
    } else if (c == '/') {
      m_state = ST_EMPTY_SLASH;
    } else if (c == '>') {
      StartTagEnded(false);
    }
    return;
  case ST_ATTR_VALUE:
    if (c == m_quote)
      m_state = ST_START_TAG;
    return;
  case ST_EMPTY_SLASH:
    if (c == '>')
      StartTagEnded(true);
    else if (!IsSpace(c))
      m_state = ST_START_TAG;
    return;
  case ST_END_TAG:
    if (c == '>')
      EndTagEnded();
    return;
  case ST_SKIP_PI:
  case ST_SKIP_COMMENT:
  case ST_SKIP_CDATA: {
    m_tail += c;
    if (m_tail.size() > 3)
      m_tail.erase(0, m_tail.size() - 3);
    const char* end = m_state == ST_SKIP_PI ? "?>" : m_state == ST_SKIP_COMMENT ? "-->" : "]]>";
    if (EndsWith(m_tail, end)) {
      m_tail.clear();
      m_state = ST_TEXT;
    }
    return;
  }
  case ST_BANG:
    m_name += c;
    BangSeen(c);
    return;
  case ST_SKIP_MARKUP:
    if (c == '>')
      m_state = ST_TEXT;
    return;
  }
}

// After "<!" and each further character: a comment, a CDATA section, or,
// once the text can become neither, other markup up to ">".
void CXmlDepthGuard::BangSeen(char c)
{
  static const std::string comment = "!--";
  static const std::string cdata = "![CDATA[";
  m_tail.clear();
  if (m_name == comment)
    m_state = ST_SKIP_COMMENT;
  else if (m_name == cdata)
    m_state = ST_SKIP_CDATA;
  else if (comment.compare(0, m_name.size(), m_name) != 0 && cdata.compare(0, m_name.size(), m_name) != 0)
    m_state = c == '>' ? ST_TEXT : ST_SKIP_MARKUP;
}

void CXmlDepthGuard::StartTagEnded(bool empty)
{
  m_state = ST_TEXT;
  if (m_depth == 0 && !m_wrapperOpen) {
    bool wrapper = m_framing == FRAMING_HTTP_REPLIES || m_name == kStreamElement;
    if (wrapper && empty && m_framing == FRAMING_HTTP_REPLIES) {
      m_state = ST_HEADERS;  // a reply body with nothing in it
      return;
    }
    if (wrapper && !empty) {
      m_wrapperOpen = true;
      return;
    }
  } else if (m_depth == 0 && m_framing == FRAMING_XMPP_STREAM && m_name == kStreamElement && !empty) {
    return;  // a stream restart opens the stream anew
  }
  // An empty element is a level of the tree too, one that closes at once.
  if (m_depth + 1 > m_limit)
    m_exceeded = true;
  if (!empty)
    ++m_depth;
}

void CXmlDepthGuard::EndTagEnded()
{
  m_state = ST_TEXT;
  if (m_depth > 0) {
    --m_depth;
    return;
  }
  m_wrapperOpen = false;
  if (m_framing == FRAMING_HTTP_REPLIES)
    m_state = ST_HEADERS;
}
