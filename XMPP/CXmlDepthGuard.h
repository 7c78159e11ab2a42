// Watches the bytes of an incoming XML stream, chunk by chunk, before the
// XMPP library parses them, and says when an element nests deeper than a
// limit. The library builds, copies, prints and deletes its element trees
// recursively, once per level, so a stanza nested thousands deep overflows
// the receive thread's stack; no real stanza comes near the limit.
//
// Depth counts as the library roots its trees: the stream element (or, over
// HTTP, the wrapper element of each reply body) does not count, each stanza
// is a tree of its own. Attribute values, CDATA sections, comments and
// processing instructions are stepped over. In HTTP mode the header block of
// each reply is stepped over as well, up to its blank line.
#pragma once
#include <cstddef>
#include <string>

class CXmlDepthGuard {
public:
  // No real stanza nests this deep; far below what overflows the stack.
  static constexpr int kMaxStanzaDepth = 64;

  enum tagFRAMING { FRAMING_XMPP_STREAM, FRAMING_HTTP_REPLIES };

  explicit CXmlDepthGuard(tagFRAMING framing, int limit = kMaxStanzaDepth);

  // Reads the next chunk; false once an element has passed the limit (and
  // from then on).
  bool Feed(const std::string& data);
  bool Exceeded() const { return m_exceeded; }
  // Back to the start of a stream, as for a new connection.
  void Reset();

private:
  enum tagSTATE {
    ST_HEADERS,        // HTTP header block, until its blank line
    ST_TEXT,           // character data between tags
    ST_OPEN,           // after "<"
    ST_START_NAME,     // the name of a start tag
    ST_START_TAG,      // attributes of a start tag
    ST_ATTR_VALUE,     // inside a quoted attribute value
    ST_EMPTY_SLASH,    // "/" inside a start tag
    ST_END_TAG,        // an end tag, until ">"
    ST_BANG,           // "<!" and what follows, until it is told apart
    ST_SKIP_PI,        // "<?", until "?>"
    ST_SKIP_MARKUP,    // "<!" that is no CDATA section, until ">"
    ST_SKIP_COMMENT,   // "<!--", until "-->"
    ST_SKIP_CDATA,     // "<![CDATA[", until "]]>"
  };

  void Step(char c);
  void StartTagEnded(bool empty);
  void EndTagEnded();
  void BangSeen(char c);

  tagFRAMING m_framing;
  int m_limit;
  tagSTATE m_state;
  int m_depth = 0;           // open elements below the wrapper
  bool m_wrapperOpen = false;
  bool m_exceeded = false;
  char m_quote = 0;
  std::string m_name;        // the start tag's name, or the text after "<!"
  std::string m_tail;        // the last characters of a skipped section
};
