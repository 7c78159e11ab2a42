// A server on a loopback port that answers every request with the bytes it
// is given, as a gateway that misbehaves would: it reads the request's head,
// writes the reply, and closes the connection at once or holds it open for
// a while. Each connection is served on a thread of its own, so a client
// that opens a second connection (a redirect) is answered too.
#pragma once
#include <windows.h>
#include <string>

namespace tavuro_test {

class CLoopbackReplyServer {
public:
  CLoopbackReplyServer() = default;
  ~CLoopbackReplyServer();
  CLoopbackReplyServer(const CLoopbackReplyServer&) = delete;
  CLoopbackReplyServer& operator=(const CLoopbackReplyServer&) = delete;

  // Listens on 127.0.0.1 at a port of the system's choice.
  bool Start();
  int Port() const { return m_port; }
  // The reply of the connections from now on; holdMs: how long a
  // connection stays open after the reply (0: closed at once).
  void SetReply(const std::string& bytes, DWORD holdMs);
  // Ends every held connection now.
  void ReleaseHeld();
  // Requests answered so far.
  LONG Served() const { return m_served; }

private:
  static DWORD WINAPI AcceptThread(LPVOID self);
  static DWORD WINAPI ConnectionThread(LPVOID job);
  void Serve(UINT_PTR socket);

  UINT_PTR m_listener = ~static_cast<UINT_PTR>(0);
  int m_port = 0;
  HANDLE m_thread = nullptr;
  HANDLE m_release = nullptr;  // set: held connections end
  CRITICAL_SECTION m_lock;
  bool m_lockReady = false;
  std::string m_reply;
  DWORD m_holdMs = 0;
  volatile LONG m_served = 0;
  volatile LONG m_stopping = 0;
};

} // namespace tavuro_test
