// CHttpResponseParser: reads one HTTP reply from the bytes received for it:
// the head up to its blank line, the status, the header fields (names in
// any letter case), and the body framed by Content-Length, by chunks of
// the sizes their size lines give, or by the peer closing the connection.
// Bodies are bytes; zero bytes and CR LF inside them are data.
#pragma once
#include <string>

class CHttpResponseParser {
public:
  enum tagSTATE { STATE_HEAD, STATE_BODY, STATE_DONE, STATE_ERROR };

  CHttpResponseParser() { Reset(); }
  void Reset();

  // Takes the next received bytes; decoded body bytes collect until
  // TakeBody. Bytes after the end of the reply are kept for the next one
  // (TakeRest).
  tagSTATE Feed(const char* data, size_t length);
  // The peer closed the connection: a body framed by the close ends here;
  // a head or a body that is still short is an error.
  tagSTATE PeerClosed();

  tagSTATE State() const { return m_state; }
  bool HeadComplete() const { return m_state != STATE_HEAD && !m_head.empty(); }
  // The reply up to (not including) its blank line.
  const std::string& Head() const { return m_head; }
  // The status code of the status line, or -1 when it has none.
  int StatusCode() const { return m_status; }
  // The value of a header field (first of that name), case-insensitive
  // name; empty when absent.
  std::string Field(const char* name) const;
  bool IsChunked() const { return m_chunked; }
  // -1 when the reply names no length.
  long long ContentLength() const { return m_contentLength; }
  long long BodyReceived() const { return m_bodyTotal; }

  std::string TakeBody();
  std::string TakeRest();

private:
  enum tagCHUNK { CHUNK_SIZE, CHUNK_DATA, CHUNK_DATA_END, CHUNK_TRAILER };

  void ParseHead();
  void FeedBody(const char* data, size_t length);
  // Consumes chunked bytes; false on a malformed size or line end.
  bool FeedChunked(const char* data, size_t length);
  void AddBody(const char* data, size_t length);

  tagSTATE m_state;
  std::string m_headBuffer;
  std::string m_head;
  int m_status;
  bool m_chunked;
  bool m_untilClose;
  long long m_contentLength;
  long long m_bodyTotal;
  std::string m_body;
  std::string m_rest;
  tagCHUNK m_chunkState;
  std::string m_line;
  unsigned long long m_chunkLeft;
};
