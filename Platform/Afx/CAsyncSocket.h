// CAsyncSocket: the class library's socket over Winsock. Sockets are
// non-blocking; their owners poll (a call that would wait fails with
// WSAEWOULDBLOCK) and call the On... notifications themselves where they
// need them, so no notification window exists. The header names no Winsock
// type beyond SOCKET and struct sockaddr, so files that include the Linux
// socket headers can include it too; the sources include <winsock2.h> first.
#pragma once
#include <windows.h>
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"

#ifndef INVALID_SOCKET
typedef UINT_PTR SOCKET;
#endif
struct sockaddr;

// FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE.
constexpr LONG AFX_SOCKET_ALL_EVENTS = 0x3F;
// SOCK_STREAM, the same number in Winsock and in the C library.
constexpr int AFX_SOCK_STREAM = 1;

class CAsyncSocket : public CObject {
  DECLARE_DYNAMIC(CAsyncSocket)
public:
  enum { receives = 0, sends = 1, both = 2 };

  CAsyncSocket();
  virtual ~CAsyncSocket();

  SOCKET m_hSocket;
  operator SOCKET() const { return m_hSocket; }

  // A new non-blocking socket bound to nSocketPort (0: any port) on
  // lpszSocketAddress (null: every local address). lEvent is kept for
  // AsyncSelect's sake only: nothing is delivered by a window.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = AFX_SOCK_STREAM, LONG lEvent = AFX_SOCKET_ALL_EVENTS,
              LPCWSTR lpszSocketAddress = nullptr);
  // Takes over an open socket handle and makes it non-blocking.
  BOOL Attach(SOCKET hSocket, LONG lEvent = AFX_SOCKET_ALL_EVENTS);
  SOCKET Detach();
  virtual void Close();

  BOOL Bind(UINT nSocketPort, LPCWSTR lpszSocketAddress = nullptr);
  BOOL Bind(const sockaddr* lpSockAddr, int nSockAddrLen);
  // A dotted IPv4 address or a host name (its first IPv4 address). A
  // connection under way fails with WSAEWOULDBLOCK; asking again later
  // fails with WSAEALREADY while it is under way and with WSAEISCONN once
  // it stands.
  BOOL Connect(LPCWSTR lpszHostAddress, UINT nHostPort);
  BOOL Connect(const sockaddr* lpSockAddr, int nSockAddrLen);
  BOOL Listen(int nConnectionBacklog = 5);
  // The accepted socket is attached to rConnectedSocket, non-blocking.
  virtual BOOL Accept(CAsyncSocket& rConnectedSocket, sockaddr* lpSockAddr = nullptr, int* lpSockAddrLen = nullptr);

  // SOCKET_ERROR (-1) with GetLastError() WSAEWOULDBLOCK when nothing can be
  // moved at once; 0 from Receive when the peer closed.
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  BOOL ShutDown(int nHow = sends);

  BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
  BOOL GetPeerName(sockaddr* lpSockAddr, int* lpSockAddrLen);
  BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
  BOOL GetSockName(sockaddr* lpSockAddr, int* lpSockAddrLen);
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = 0xFFFF);
  BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = 0xFFFF);
  BOOL IOCtl(LONG lCommand, DWORD* lpArgument);
  // Records the events; the socket stays non-blocking either way.
  BOOL AsyncSelect(LONG lEvent = AFX_SOCKET_ALL_EVENTS);

  // The calling thread's last socket error.
  static int PASCAL GetLastError();

  // Notifications: called by owners that poll, never by a window here.
  virtual void OnReceive(int nErrorCode);
  virtual void OnSend(int nErrorCode);
  virtual void OnOutOfBandData(int nErrorCode);
  virtual void OnAccept(int nErrorCode);
  virtual void OnConnect(int nErrorCode);
  virtual void OnClose(int nErrorCode);

protected:
  virtual BOOL ConnectHelper(const sockaddr* lpSockAddr, int nSockAddrLen);

  LONG m_lEvent;
};
