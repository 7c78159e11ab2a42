// A server on a loopback port that answers every request with the bytes it
// is given, as a gateway that misbehaves would: it reads the request's head,
// writes the reply, and closes the connection at once or holds it open for
// a while. Each connection is served on a thread of its own, so a client
// that opens a second connection (a redirect) is answered too. Linux sockets
// and the C++ library's threads only: its threads call no platform function,
// and a program that imports the platform's sockets would have their names
// bound to those (so this server serves such programs as well).
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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
  void SetReply(const std::string& bytes, unsigned holdMs);
  // Ends every held connection now.
  void ReleaseHeld();
  // Requests answered so far.
  long Served() const { return m_served; }

private:
  void AcceptLoop();
  void Serve(int fd);

  int m_listener = -1;
  int m_port = 0;
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_released;
  unsigned long m_generation = 0;  // moves on at each release
  std::string m_reply;
  unsigned m_holdMs = 0;
  std::atomic<long> m_served{0};
  std::atomic<int> m_connections{0};
  std::atomic<bool> m_stopping{false};
};

} // namespace tavuro_test
