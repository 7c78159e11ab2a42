// CAsyncProxySocket: a stream socket that reaches its peer through a proxy:
// an HTTP proxy's CONNECT tunnel (Basic or NTLM authentication), SOCKS4,
// SOCKS4A, or SOCKS5 (no authentication, or user name and password). The
// owner connects to the peer as usual; the socket connects to the proxy,
// runs the handshake from OnConnect and OnReceive, and refuses the owner's
// sends and receives with WSAEWOULDBLOCK until the tunnel stands. It can
// also ask a SOCKS proxy to listen for one incoming connection (BIND).
#pragma once
#include <vector>
#include "Platform/Afx/AfxSock.h"

struct SspiData;

// Proxy types, shared with the HTTP client and the web service object.
constexpr int PROXY_NONE = 0;
constexpr int PROXY_HTTP = 1;  // plain HTTP proxy: no handshake of the socket's own
constexpr int PROXY_HTTP_CONNECT = 2;
constexpr int PROXY_SOCKS4 = 3;
constexpr int PROXY_SOCKS4A = 4;
constexpr int PROXY_SOCKS5 = 5;

// Numbers of GetLastProxyError.
enum tagPROXY_ERROR {
  PROXYERROR_NONE = 0,
  PROXYERROR_NOCONN = 1,        // the connection to the proxy did not start
  PROXYERROR_REQUESTFAILED = 2, // a send or receive failed, or a reply was not the expected one
  PROXYERROR_AUTHTYPEUNKNOWN = 3, // SOCKS5: wrong version, or every method refused
  PROXYERROR_AUTHFAILED = 4,    // SOCKS5: a method other than none or user name and password
  PROXYERROR_AUTHNOLOGON = 5,   // SOCKS5: user name and password refused
  PROXYERROR_AUTHREQUIRED = 6,  // SOCKS5: user name and password demanded, none set
  PROXYERROR_CANTRESOLVEHOST = 7, // SOCKS4: the destination name did not resolve locally
};

// Operations of a negotiation.
constexpr int PROXYOP_NONE = 0;
constexpr int PROXYOP_CONNECT = 1;
constexpr int PROXYOP_LISTEN = 2;

class CAsyncProxySocket : public CSocket {
public:
  CAsyncProxySocket();
  virtual ~CAsyncProxySocket();

  void Close() override;
  // Both refuse with WSAEWOULDBLOCK while a negotiation runs.
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  void OnReceive(int nErrorCode) override;
  void OnConnect(int nErrorCode) override;

  virtual BOOL Connect(const sockaddr* lpSockAddr, int nSockAddrLen);
  virtual BOOL Connect(LPCWSTR lpszHostAddress, UINT nHostPort);
  // With a proxy the proxy connection itself is handed to rConnectedSocket.
  virtual BOOL Accept(CAsyncSocket& rConnectedSocket);
  // Asks the proxy to listen (BIND) for a connection from address.
  virtual BOOL Listen(ULONG address);
  // The system's listen with a backlog of 5.
  virtual BOOL Listen();
  // Called after a negotiation failed and the socket was closed.
  virtual void OnProxyOperationFailed(int nOpID) = 0;
  // The address and port at which the proxy listens for a BIND.
  virtual void OnListenFinished(ULONG& retProxyIp, int& retProxyPort) = 0;

  void SetProxy(int nProxyType);
  // Without authentication; a user and password set before are kept.
  void SetProxy(int nProxyType, const CString& ProxyHost, int nProxyPort);
  void SetProxy(int nProxyType, const CString& ProxyHost, int nProxyPort, const CString& ProxyUser,
                const CString& ProxyPass);
  void DisableHTTPTunnelling() { m_bUseHttpTunnelling = false; }
  int GetProxyType() const { return m_nProxyType; }
  int GetLastProxyError() const { return m_nProxyError; }
  char* GetLastHTTPResponse() { return m_lastHttpResponse.data(); }
  int GetLastHTTPResponseLength() const { return m_nLastHttpResponseLength; }

  BOOL GetProxyPeerName(CString& rPeerAddress, UINT& rPeerPort);
  BOOL GetProxyPeerName(sockaddr* lpSockAddr, int* lpSockAddrLen);

  // Authenticates the connection to the HTTP proxy as the logged-on user
  // with NTLM: reconnects, then sends the tokens and reads the challenges.
  // With tunnelling the messages are CONNECT requests, otherwise a GET of
  // path with host in its Host header. 1 when the proxy accepts, else 0.
  int NegotiateHttpNTLM(const CString& host, const CString& path);
  int NTLMSendMessage(SspiData* token, const CString& host, const CString& path);
  // Reads a proxy's reply head (and a body its Content-Length announces)
  // into GetLastHTTPResponse; 0 when the proxy closes the connection, a
  // receive fails or no complete reply arrives in time.
  int GetHTTPResponse(CString& text);

protected:
  // The HTTP client opens CONNECT tunnels but speaks to a plain proxy itself.
  void SetHTTPTunnelling(bool on) { m_bUseHttpTunnelling = on; }

private:
  void ClearBuffer();
  void Reset();
  // Records the error, closes the socket and tells the owner.
  void Fail(int error);
  // Connects to the proxy for a negotiation; FALSE (error 1) when that
  // does not start.
  BOOL ConnectToProxy();
  // Receives what the negotiation buffer still lacks of length bytes:
  // 1 complete, 0 nothing available yet, -1 failure or closed.
  int Collect(int length);
  bool SendAll(const void* data, int length);
  bool SendText(const CString& text);

  void SendFirstRequest();
  void SendSocks5Request();
  void OnReceiveSocks4();
  void OnReceiveSocks5();
  void OnReceiveSocks5Reply();
  void OnReceiveHttp();
  void TunnelStands();

  CString m_strPeerHost;
  std::vector<BYTE> m_negotiationBuffer;
  int m_nReplyLength;
  int m_nRecvCount;
  CString m_strReplyText;
  int m_nStep;
  int m_nOperation;
  int m_nPeerPort;      // network byte order in the low 16 bits
  ULONG m_nPeerAddress; // network byte order; 0 when the name was not resolved
  int m_nProxyError;
  int m_nProxyType;
  CString m_strProxyHost;
  int m_nProxyPort;
  CString m_strProxyUser;
  CString m_strProxyPass;
  BOOL m_bUseAuthentication;
  CString m_strDestHost;
  int m_nDestPort;
  bool m_bUseHttpTunnelling;
  std::vector<char> m_lastHttpResponse;
  int m_nLastHttpResponseLength;
};
