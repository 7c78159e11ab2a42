// The class library's socket over Winsock, non-blocking and polled.
#include <winsock2.h>
#include <ws2tcpip.h>
#include "Platform/Afx/CAsyncSocket.h"

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

namespace {

// A dotted address or a host name as an IPv4 socket address; FALSE with
// WSAEINVAL (or the resolver's error) when neither works.
BOOL MakeAddress(LPCWSTR host, UINT port, sockaddr_in& address)
{
  ZeroMemory(&address, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  if (host == nullptr || host[0] == 0) {
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return TRUE;
  }
  CStringA name = ToAnsi(CString(host));
  unsigned int dotted = inet_addr(name);
  if (dotted != INADDR_NONE) {
    address.sin_addr.s_addr = dotted;
    return TRUE;
  }
  hostent* entry = gethostbyname(name);
  if (entry == nullptr || entry->h_addrtype != AF_INET || entry->h_addr_list[0] == nullptr) {
    if (WSAGetLastError() == 0)
      WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  CopyMemory(&address.sin_addr, entry->h_addr_list[0], sizeof(address.sin_addr));
  return TRUE;
}

BOOL SplitAddress(const sockaddr* raw, int length, CString& text, UINT& port)
{
  if (raw->sa_family != AF_INET || length < static_cast<int>(sizeof(sockaddr_in))) {
    WSASetLastError(WSAEAFNOSUPPORT);
    return FALSE;
  }
  const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(raw);
  text = CString(inet_ntoa(address->sin_addr));
  port = ntohs(address->sin_port);
  return TRUE;
}

BOOL MakeNonBlocking(SOCKET s)
{
  u_long on = 1;
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

} // namespace

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET), m_lEvent(0) {}

CAsyncSocket::~CAsyncSocket()
{
  if (m_hSocket != INVALID_SOCKET)
    CAsyncSocket::Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, LONG lEvent, LPCWSTR lpszSocketAddress)
{
  if (m_hSocket != INVALID_SOCKET) {
    WSASetLastError(WSAEISCONN);
    return FALSE;
  }
  SOCKET s = socket(AF_INET, nSocketType, 0);
  if (s == INVALID_SOCKET)
    return FALSE;
  if (!Attach(s, lEvent)) {
    closesocket(s);
    m_hSocket = INVALID_SOCKET;
    return FALSE;
  }
  if (!Bind(nSocketPort, lpszSocketAddress)) {
    int error = WSAGetLastError();
    Close();
    WSASetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, LONG lEvent)
{
  if (hSocket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return FALSE;
  }
  m_hSocket = hSocket;
  m_lEvent = lEvent;
  return MakeNonBlocking(hSocket);
}

SOCKET CAsyncSocket::Detach()
{
  SOCKET s = m_hSocket;
  m_hSocket = INVALID_SOCKET;
  return s;
}

void CAsyncSocket::Close()
{
  if (m_hSocket == INVALID_SOCKET)
    return;
  closesocket(m_hSocket);
  m_hSocket = INVALID_SOCKET;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCWSTR lpszSocketAddress)
{
  sockaddr_in address;
  if (!MakeAddress(lpszSocketAddress, nSocketPort, address))
    return FALSE;
  return Bind(reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

BOOL CAsyncSocket::Bind(const sockaddr* lpSockAddr, int nSockAddrLen)
{
  return bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Connect(LPCWSTR lpszHostAddress, UINT nHostPort)
{
  if (lpszHostAddress == nullptr || lpszHostAddress[0] == 0) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  sockaddr_in address;
  if (!MakeAddress(lpszHostAddress, nHostPort, address))
    return FALSE;
  return Connect(reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

BOOL CAsyncSocket::Connect(const sockaddr* lpSockAddr, int nSockAddrLen)
{
  return ConnectHelper(lpSockAddr, nSockAddrLen);
}

BOOL CAsyncSocket::ConnectHelper(const sockaddr* lpSockAddr, int nSockAddrLen)
{
  return connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog)
{
  return listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, sockaddr* lpSockAddr, int* lpSockAddrLen)
{
  if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
    WSASetLastError(WSAEISCONN);
    return FALSE;
  }
  SOCKET s = accept(m_hSocket, lpSockAddr, lpSockAddrLen);
  if (s == INVALID_SOCKET)
    return FALSE;
  return rConnectedSocket.Attach(s, m_lEvent);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
  return recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
  return send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

BOOL CAsyncSocket::ShutDown(int nHow)
{
  return shutdown(m_hSocket, nHow) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort)
{
  sockaddr_in address;
  int length = sizeof(address);
  if (!GetPeerName(reinterpret_cast<sockaddr*>(&address), &length))
    return FALSE;
  return SplitAddress(reinterpret_cast<sockaddr*>(&address), length, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetPeerName(sockaddr* lpSockAddr, int* lpSockAddrLen)
{
  return getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort)
{
  sockaddr_in address;
  int length = sizeof(address);
  if (!GetSockName(reinterpret_cast<sockaddr*>(&address), &length))
    return FALSE;
  return SplitAddress(reinterpret_cast<sockaddr*>(&address), length, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetSockName(sockaddr* lpSockAddr, int* lpSockAddrLen)
{
  return getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel)
{
  return setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) !=
         SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel)
{
  return getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::IOCtl(LONG lCommand, DWORD* lpArgument)
{
  u_long value = lpArgument != nullptr ? *lpArgument : 0;
  if (ioctlsocket(m_hSocket, lCommand, &value) == SOCKET_ERROR)
    return FALSE;
  if (lpArgument != nullptr)
    *lpArgument = static_cast<DWORD>(value);
  return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(LONG lEvent)
{
  if (m_hSocket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return FALSE;
  }
  m_lEvent = lEvent;
  return TRUE;
}

int PASCAL CAsyncSocket::GetLastError()
{
  return WSAGetLastError();
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}
