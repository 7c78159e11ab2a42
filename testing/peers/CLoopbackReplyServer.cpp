// The loopback reply server, on the platform's sockets.
#include <winsock2.h>
#include "CLoopbackReplyServer.h"
#include <algorithm>
#include <string>

namespace tavuro_test {

namespace {

struct CConnectionJob {
  CLoopbackReplyServer* server;
  SOCKET socket;
};

} // namespace

CLoopbackReplyServer::~CLoopbackReplyServer()
{
  InterlockedExchange(&m_stopping, 1);
  if (m_release != nullptr)
    SetEvent(m_release);
  if (m_listener != INVALID_SOCKET)
    closesocket(m_listener);
  if (m_thread != nullptr) {
    WaitForSingleObject(m_thread, 5000);
    CloseHandle(m_thread);
  }
  // Connection threads may still run for a moment: the lock and the event
  // stay, as the process ends soon after.
}

bool CLoopbackReplyServer::Start()
{
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return false;
  InitializeCriticalSection(&m_lock);
  m_lockReady = true;
  m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET)
    return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    closesocket(listener);
    return false;
  }
  m_listener = listener;
  m_port = ntohs(address.sin_port);
  m_thread = CreateThread(nullptr, 0, AcceptThread, this, 0, nullptr);
  return m_thread != nullptr;
}

void CLoopbackReplyServer::SetReply(const std::string& bytes, DWORD holdMs)
{
  EnterCriticalSection(&m_lock);
  m_reply = bytes;
  m_holdMs = holdMs;
  ResetEvent(m_release);
  LeaveCriticalSection(&m_lock);
}

void CLoopbackReplyServer::ReleaseHeld()
{
  SetEvent(m_release);
}

DWORD WINAPI CLoopbackReplyServer::AcceptThread(LPVOID self)
{
  CLoopbackReplyServer* server = static_cast<CLoopbackReplyServer*>(self);
  while (server->m_stopping == 0) {
    SOCKET connection = accept(server->m_listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) {
      if (server->m_stopping != 0)
        break;
      Sleep(10);
      continue;
    }
    CConnectionJob* job = new CConnectionJob{server, connection};
    HANDLE thread = CreateThread(nullptr, 0, ConnectionThread, job, 0, nullptr);
    if (thread == nullptr) {
      closesocket(connection);
      delete job;
      continue;
    }
    CloseHandle(thread);
  }
  return 0;
}

DWORD WINAPI CLoopbackReplyServer::ConnectionThread(LPVOID parameter)
{
  CConnectionJob* job = static_cast<CConnectionJob*>(parameter);
  job->server->Serve(job->socket);
  delete job;
  return 0;
}

void CLoopbackReplyServer::Serve(UINT_PTR handle)
{
  SOCKET s = static_cast<SOCKET>(handle);
  DWORD timeout = 3000;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  // The request's head; a body (none is sent here) is not waited for.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0)
      break;
    request.append(buffer, static_cast<size_t>(n));
  }
  EnterCriticalSection(&m_lock);
  std::string reply = m_reply;
  DWORD holdMs = m_holdMs;
  LeaveCriticalSection(&m_lock);
  InterlockedIncrement(&m_served);
  for (size_t at = 0; at < reply.size();) {
    int n = send(s, reply.data() + at, static_cast<int>(std::min<size_t>(reply.size() - at, 16384)), 0);
    if (n <= 0)
      break;
    at += static_cast<size_t>(n);
  }
  if (holdMs > 0)
    WaitForSingleObject(m_release, holdMs);
  shutdown(s, SD_SEND);
  closesocket(s);
}

} // namespace tavuro_test
