// Generated HTTP replies for the readers of HTTP framing: status lines of
// every kind, header fields in any letter case, bodies framed by
// Content-Length (right, short, long, past any range), by chunks (sizes in
// hex with extensions, huge, negative, without line ends, trailers) or by
// the peer closing, and redirects to where a reader may and may not follow.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "FuzzRandom.h"

namespace tavuro_fuzz {

namespace detail {

inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

inline std::string Chunked(CFuzzRandom& random, const std::string& data)
{
  std::string out;
  size_t at = 0;
  while (at < data.size()) {
    size_t n = std::min(data.size() - at, static_cast<size_t>(random.Between(1, 5000)));
    char size[32];
    std::snprintf(size, sizeof size, random.OneIn(2) ? "%zx" : "%zX", n);
    std::string line = size;
    switch (random.Below(12)) {
    case 0: line += ";ext=1"; break;
    case 1: line = "0" + line; break;
    case 2: line = random.OneIn(2) ? "FFFFFFFFFFFFFFFF" : "7FFFFFFF"; break;
    case 3: line = "-" + line; break;
    case 4: line = " " + line + " "; break;
    case 5: line = "0x" + line; break;
    case 6: line = ""; break;
    default: break;
    }
    out += line + "\r\n" + data.substr(at, n) + (random.OneIn(15) ? "" : "\r\n");
    at += n;
  }
  if (!random.OneIn(6))
    out += random.OneIn(4) ? "0\r\nX-Trailer: 1\r\n\r\n" : "0\r\n\r\n";
  return out;
}

} // namespace detail

// One reply. locations: the Location values a redirect may carry (none: the
// reply's fields never hold one).
inline std::string HttpReply(CFuzzRandom& random, const std::vector<std::string>& locations = {})
{
  static const char* const s_statusLines[] = {
      "HTTP/1.1 200 OK", "HTTP/1.0 200 OK", "HTTP/1.1 404 Not Found", "HTTP/1.1 204 No Content",
      "HTTP/1.1 304 Not Modified", "HTTP/1.1 100 Continue", "HTTP/1.1 302 Found", "HTTP/1.1 999 x",
      "HTTP/1.1 1000 x", "HTTP/1.1 099 x", "HTTP/1.1  200", "HTTP/1.1 -200 x", "HTTP/2 200", "HTTX/1.1 200 OK",
      "http/1.1 200 OK", "HTTP/1.1", "HTTP/1.1 2147483648 OK", "HTTP/1.1 200OK", "",
  };
  static const char* const s_redirects[] = {"HTTP/1.1 301 Moved", "HTTP/1.1 302 Found", "HTTP/1.1 303 See Other",
                                            "HTTP/1.1 307 Temporary", "HTTP/1.1 308 Permanent"};
  std::string body = random.OneIn(5) ? std::string(static_cast<size_t>(random.Between(0, 70000)), 'b')
                                     : std::string("{\"application_up\":false}\r\nsecond line\0third", 43);
  body = body.substr(0, static_cast<size_t>(random.Between(0, static_cast<int>(body.size()))));
  bool redirect = !locations.empty() && random.OneIn(4);
  std::string head = std::string(redirect ? random.Pick(s_redirects) : random.Pick(s_statusLines)) + "\r\n";
  if (redirect)
    head += "Location: " + locations[static_cast<size_t>(random.Below(static_cast<int>(locations.size())))] + "\r\n";
  static const char* const s_names[] = {"Content-Length", "content-length", "CONTENT-LENGTH", "Content-Length ",
                                        " Content-Length"};
  int framing = random.Below(4);
  if (framing == 0) {
    std::string length = std::to_string(body.size() + static_cast<size_t>(random.OneIn(3) ? random.Between(0, 3) : 0));
    if (random.OneIn(5))
      length = random.Number();
    head += std::string(random.Pick(s_names)) + ":" + (random.OneIn(2) ? " " : "") + length + "\r\n";
    if (random.OneIn(6))
      head += "Content-Length: " + random.Number() + "\r\n";
  } else if (framing == 1) {
    static const char* const s_encodings[] = {"chunked", "Chunked", "gzip, chunked", "chunked, gzip", "chunkedx",
                                              " chunked "};
    head += std::string(random.OneIn(3) ? "transfer-encoding" : "Transfer-Encoding") + ": " +
            random.Pick(s_encodings) + "\r\n";
    if (random.OneIn(4))
      head += "Content-Length: 3\r\n";
    body = detail::Chunked(random, body);
  }
  for (int i = random.Below(4); i > 0; --i) {
    static const char* const s_fields[] = {"Connection: close", "Connection: keep-alive", "Location: /x",
                                           "Content-Type: application/json", "X-Empty:", ":", "no colon",
                                           " folded continuation", "Set-Cookie: a=b"};
    head += std::string(random.Pick(s_fields)) + "\r\n";
  }
  if (random.OneIn(10))
    head = detail::Replace(head, "\r\n", "\n");
  return head + (random.OneIn(12) ? "\n" : "\r\n") + body;
}

} // namespace tavuro_fuzz
