// One HTTP reply, parsed from its bytes.
#include "Commons/libraries/httplib/CHttpResponseParser.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include "Shared/TextNumbers.h"

namespace {

std::string Lower(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text)
{
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return std::string();
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A reply head longer than this is no reply: a peer that sends header bytes
// without end would otherwise be held in memory without bound.
constexpr size_t kMaxHead = 64 * 1024;

// A decimal length, or -1 for anything else (more than 18 digits included).
long long ParseLength(const std::string& value)
{
  return value.size() > 18 ? -1 : WholeNumber<long long>(value);
}

} // namespace

void CHttpResponseParser::Reset()
{
  m_state = STATE_HEAD;
  m_headBuffer.clear();
  m_head.clear();
  m_status = -1;
  m_chunked = false;
  m_untilClose = false;
  m_contentLength = -1;
  m_bodyTotal = 0;
  m_body.clear();
  m_rest.clear();
  m_chunkState = CHUNK_SIZE;
  m_line.clear();
  m_chunkLeft = 0;
}

CHttpResponseParser::tagSTATE CHttpResponseParser::Feed(const char* data, size_t length)
{
  if (m_state == STATE_DONE || m_state == STATE_ERROR) {
    m_rest.append(data, length);
    return m_state;
  }
  if (m_state == STATE_HEAD) {
    const size_t before = m_headBuffer.size();
    m_headBuffer.append(data, length);
    // Only the new bytes (and the three before them) can complete the
    // blank line.
    size_t blank = m_headBuffer.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
    if (blank == std::string::npos) {
      if (m_headBuffer.size() > kMaxHead) {
        m_headBuffer.clear();
        m_state = STATE_ERROR;
      }
      return m_state;
    }
    if (blank > kMaxHead) {
      m_headBuffer.clear();
      m_state = STATE_ERROR;
      return m_state;
    }
    m_head = m_headBuffer.substr(0, blank);
    const size_t bodyStart = blank + 4;
    const size_t consumed = bodyStart - before;
    m_headBuffer.clear();
    ParseHead();
    data += consumed;
    length -= consumed;
    if (m_state != STATE_BODY) {
      // A reply without a body ends at its head: what came with it is the
      // next reply's.
      if (m_state == STATE_DONE)
        m_rest.append(data, length);
      return m_state;
    }
  }
  FeedBody(data, length);
  return m_state;
}

void CHttpResponseParser::ParseHead()
{
  // Status line: "HTTP/x.y code reason".
  size_t lineEnd = m_head.find("\r\n");
  std::string statusLine = m_head.substr(0, lineEnd);
  if (statusLine.compare(0, 5, "HTTP/") != 0) {
    m_state = STATE_ERROR;
    return;
  }
  size_t space = statusLine.find(' ');
  if (space == std::string::npos) {
    m_state = STATE_ERROR;
    return;
  }
  size_t code = statusLine.find_first_not_of(' ', space);
  m_status = code == std::string::npos ? 0 : LeadingInteger(statusLine.substr(code));
  if (m_status < 100 || m_status > 999) {
    m_status = -1;
    m_state = STATE_ERROR;
    return;
  }
  std::string encoding = Lower(Field("Transfer-Encoding"));
  m_chunked = encoding.find("chunked") != std::string::npos;
  std::string length = Field("Content-Length");
  if (!m_chunked && !length.empty()) {
    m_contentLength = ParseLength(length);
    if (m_contentLength < 0) {
      m_state = STATE_ERROR;
      return;
    }
  }
  // Replies that never carry a body.
  if (m_status / 100 == 1 || m_status == 204 || m_status == 304 || m_contentLength == 0) {
    m_state = STATE_DONE;
    return;
  }
  m_untilClose = !m_chunked && m_contentLength < 0;
  m_state = STATE_BODY;
}

std::string CHttpResponseParser::Field(const char* name) const
{
  const std::string wanted = Lower(name);
  size_t pos = m_head.find("\r\n");
  while (pos != std::string::npos) {
    size_t start = pos + 2;
    size_t end = m_head.find("\r\n", start);
    std::string line = m_head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t colon = line.find(':');
    if (colon != std::string::npos && Lower(Trim(line.substr(0, colon))) == wanted)
      return Trim(line.substr(colon + 1));
    pos = end;
  }
  return std::string();
}

void CHttpResponseParser::FeedBody(const char* data, size_t length)
{
  if (length == 0)
    return;
  if (m_chunked) {
    if (!FeedChunked(data, length))
      m_state = STATE_ERROR;
    return;
  }
  if (m_untilClose) {
    AddBody(data, length);
    return;
  }
  const unsigned long long left = static_cast<unsigned long long>(m_contentLength - m_bodyTotal);
  const size_t take = length < left ? length : static_cast<size_t>(left);
  AddBody(data, take);
  if (m_bodyTotal == m_contentLength) {
    m_state = STATE_DONE;
    m_rest.append(data + take, length - take);
  }
}

bool CHttpResponseParser::FeedChunked(const char* data, size_t length)
{
  size_t i = 0;
  while (i < length) {
    if (m_state == STATE_DONE) {
      m_rest.append(data + i, length - i);
      return true;
    }
    if (m_chunkState == CHUNK_DATA) {
      size_t take = length - i;
      if (take > m_chunkLeft)
        take = static_cast<size_t>(m_chunkLeft);
      AddBody(data + i, take);
      i += take;
      m_chunkLeft -= take;
      if (m_chunkLeft == 0)
        m_chunkState = CHUNK_DATA_END;
      continue;
    }
    // Size lines, the line end after each chunk and trailer lines are read
    // whole before they count.
    const char c = data[i++];
    m_line += c;
    if (m_line.size() > 4096)
      return false;
    if (c != '\n')
      continue;
    std::string line = m_line.substr(0, m_line.size() - 1);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    m_line.clear();
    if (m_chunkState == CHUNK_DATA_END) {
      if (!line.empty())
        return false;
      m_chunkState = CHUNK_SIZE;
    } else if (m_chunkState == CHUNK_SIZE) {
      std::string size = Trim(line.substr(0, line.find(';')));
      if (size.empty() || size.size() > 15)
        return false;
      unsigned long long value = 0;
      for (char h : size) {
        if (!std::isxdigit(static_cast<unsigned char>(h)))
          return false;
        value = value * 16 + static_cast<unsigned long long>(std::isdigit(static_cast<unsigned char>(h))
                                                                ? h - '0'
                                                                : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
      }
      m_chunkLeft = value;
      m_chunkState = value == 0 ? CHUNK_TRAILER : CHUNK_DATA;
    } else if (line.empty()) {
      // The blank line after the trailer fields ends the body.
      m_state = STATE_DONE;
    }
  }
  return true;
}

void CHttpResponseParser::AddBody(const char* data, size_t length)
{
  m_body.append(data, length);
  m_bodyTotal += static_cast<long long>(length);
}

CHttpResponseParser::tagSTATE CHttpResponseParser::PeerClosed()
{
  if (m_state == STATE_BODY)
    m_state = m_untilClose ? STATE_DONE : STATE_ERROR;
  else if (m_state == STATE_HEAD)
    m_state = STATE_ERROR;
  return m_state;
}

std::string CHttpResponseParser::TakeBody()
{
  std::string body;
  body.swap(m_body);
  return body;
}

std::string CHttpResponseParser::TakeRest()
{
  std::string rest;
  rest.swap(m_rest);
  return rest;
}
