// The loopback reply server. Linux sockets only: no platform header may be
// included here.
#include "CLoopbackReplyServer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>

namespace tavuro_test {

CLoopbackReplyServer::~CLoopbackReplyServer()
{
  m_stopping = true;
  ReleaseHeld();
  if (m_listener >= 0) {
    shutdown(m_listener, SHUT_RDWR);
    close(m_listener);
  }
  if (m_thread.joinable())
    m_thread.join();
  // Connection threads are detached; they end within their receive time-out.
  for (int i = 0; i < 500 && m_connections > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool CLoopbackReplyServer::Start()
{
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  if (m_listener < 0)
    return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 16) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { AcceptLoop(); });
  return true;
}

void CLoopbackReplyServer::SetReply(const std::string& bytes, unsigned holdMs)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_reply = bytes;
  m_holdMs = holdMs;
}

void CLoopbackReplyServer::ReleaseHeld()
{
  {
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_generation;
  }
  m_released.notify_all();
}

void CLoopbackReplyServer::AcceptLoop()
{
  while (!m_stopping) {
    int fd = accept(m_listener, nullptr, nullptr);
    if (fd < 0) {
      if (m_stopping)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    ++m_connections;
    std::thread([this, fd] {
      Serve(fd);
      --m_connections;
    }).detach();
  }
}

void CLoopbackReplyServer::Serve(int fd)
{
  timeval timeout = {3, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  // The request's head; a body is not waited for.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
      break;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::string reply;
  unsigned holdMs = 0;
  unsigned long generation = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    reply = m_reply;
    holdMs = m_holdMs;
    generation = m_generation;
  }
  ++m_served;
  for (size_t at = 0; at < reply.size();) {
    ssize_t n = send(fd, reply.data() + at, std::min<size_t>(reply.size() - at, 16384), MSG_NOSIGNAL);
    if (n <= 0)
      break;
    at += static_cast<size_t>(n);
  }
  if (holdMs > 0) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_released.wait_for(lock, std::chrono::milliseconds(holdMs),
                        [&] { return m_generation != generation || m_stopping; });
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

} // namespace tavuro_test
