// The proxy socket's handshakes: HTTP CONNECT with Basic or NTLM, SOCKS4,
// SOCKS4A and SOCKS5 with RFC 1929 credentials, and BIND.
#include <winsock2.h>
#include <ws2tcpip.h>
#include "Commons/libraries/httplib/CAsyncProxySocket.h"
#include "Commons/libraries/httplib/CBase64Coding.h"
#include "Commons/libraries/httplib/SspiClient.h"
#include "Commons/libraries/httplib/SspiException.h"
#include "Shared/TextNumbers.h"

namespace {

const char kUserAgent[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.0.3705)\r\n";
// A proxy that has not completed its reply by then has failed.
constexpr DWORD kProxyReplyTimeoutMs = 10000;
constexpr DWORD kProxyPollMs = 200;
constexpr int kNtlmExchanges = 5;
constexpr int kNtlmReconnectPolls = 10;
// A proxy's reply head, and a refusal or challenge with its body, longer
// than these is no answer a proxy gives: it is refused rather than kept in
// memory without bound. The body of an accepted request is the caller's.
constexpr int kMaxProxyHead = 64 * 1024;
constexpr int kMaxProxyReply = 256 * 1024;

CStringA Narrow(const CString& text)
{
  return ToAnsi(text);
}

// Every UTF-16 unit reduced to its low byte, as the Basic credentials and
// the NTLM challenge are read.
void LowBytes(const CString& text, CByteArray& out)
{
  out.SetSize(text.GetLength());
  for (int i = 0; i < text.GetLength(); ++i)
    out[i] = static_cast<BYTE>(text[i] & 0xFF);
}

CString BytesAsText(const CByteArray& bytes)
{
  CStringA text(reinterpret_cast<const char*>(bytes.GetData()), static_cast<int>(bytes.GetSize()));
  return CString(text);
}

// The Content-Length of a reply head, or -1 when it has none.
int HeadContentLength(const CString& upperHead)
{
  int at = upperHead.Find(L"\r\nCONTENT-LENGTH:");
  if (at < 0)
    return -1;
  at += 17;
  int end = upperHead.Find(L"\r\n", at);
  CString value = end >= 0 ? upperHead.Mid(at, end - at) : upperHead.Mid(at);
  value.Trim();
  return WholeNumber(value);
}

} // namespace

CAsyncProxySocket::CAsyncProxySocket()
  : m_nReplyLength(0), m_nRecvCount(0), m_nStep(0), m_nOperation(PROXYOP_NONE), m_nPeerPort(0), m_nPeerAddress(0),
    m_nProxyError(PROXYERROR_NONE), m_nProxyType(PROXY_NONE), m_nProxyPort(0), m_bUseAuthentication(FALSE),
    m_nDestPort(0), m_bUseHttpTunnelling(true), m_lastHttpResponse(1, '\0'), m_nLastHttpResponseLength(0)
{
}

CAsyncProxySocket::~CAsyncProxySocket()
{
  ClearBuffer();
  if (m_hSocket != INVALID_SOCKET)
    CAsyncSocket::Close();
}

void CAsyncProxySocket::SetProxy(int nProxyType)
{
  m_nProxyType = nProxyType;
}

void CAsyncProxySocket::SetProxy(int nProxyType, const CString& ProxyHost, int nProxyPort)
{
  m_nProxyType = nProxyType;
  m_strProxyHost = ProxyHost;
  m_nProxyPort = nProxyPort;
  m_bUseAuthentication = FALSE;
}

void CAsyncProxySocket::SetProxy(int nProxyType, const CString& ProxyHost, int nProxyPort,
                                 const CString& ProxyUser, const CString& ProxyPass)
{
  m_nProxyType = nProxyType;
  m_strProxyHost = ProxyHost;
  m_nProxyPort = nProxyPort;
  m_strProxyUser = ProxyUser;
  m_strProxyPass = ProxyPass;
  m_bUseAuthentication = TRUE;
}

void CAsyncProxySocket::ClearBuffer()
{
  m_strReplyText.Empty();
  m_negotiationBuffer.clear();
  m_negotiationBuffer.shrink_to_fit();
  m_nReplyLength = 0;
  m_nRecvCount = 0;
}

void CAsyncProxySocket::Reset()
{
  m_nStep = 0;
  m_nOperation = PROXYOP_NONE;
}

void CAsyncProxySocket::Close()
{
  ClearBuffer();
  Reset();
  CSocket::Close();
}

void CAsyncProxySocket::Fail(int error)
{
  m_nProxyError = error;
  const int operation = m_nOperation;
  Close();
  OnProxyOperationFailed(operation);
}

int CAsyncProxySocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
  m_nProxyError = PROXYERROR_NONE;
  if (m_nOperation != PROXYOP_NONE) {
    WSASetLastError(WSAEWOULDBLOCK);
    return SOCKET_ERROR;
  }
  return CSocket::Receive(lpBuf, nBufLen, nFlags);
}

int CAsyncProxySocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
  m_nProxyError = PROXYERROR_NONE;
  if (m_nOperation != PROXYOP_NONE) {
    WSASetLastError(WSAEWOULDBLOCK);
    return SOCKET_ERROR;
  }
  return CSocket::Send(lpBuf, nBufLen, nFlags);
}

BOOL CAsyncProxySocket::ConnectToProxy()
{
  if (!CAsyncSocket::Connect(m_strProxyHost, static_cast<UINT>(m_nProxyPort)) &&
      CAsyncSocket::GetLastError() != WSAEWOULDBLOCK) {
    m_nProxyError = PROXYERROR_NOCONN;
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncProxySocket::Connect(LPCWSTR lpszHostAddress, UINT nHostPort)
{
  // The host may be this object's own destination text (a reconnection):
  // copied first, so the assignment cannot pull it away.
  const CString destination(lpszHostAddress);
  lpszHostAddress = destination;
  m_strDestHost = destination;
  m_nDestPort = static_cast<int>(nHostPort);
  CStringA host = Narrow(m_strDestHost).Left(1023);
  m_nProxyError = PROXYERROR_NONE;
  if (m_nProxyType == PROXY_NONE)
    return CAsyncSocket::Connect(lpszHostAddress, nHostPort);

  ULONG address = inet_addr(host);
  if (address == INADDR_NONE) {
    hostent* entry = host.IsEmpty() ? nullptr : gethostbyname(host);
    if (entry != nullptr && entry->h_addrtype == AF_INET && entry->h_addr_list[0] != nullptr)
      CopyMemory(&address, entry->h_addr_list[0], sizeof(address));
  }
  if (address == INADDR_NONE) {
    // SOCKS4A, SOCKS5 and CONNECT let the proxy resolve the name.
    if (m_nProxyType != PROXY_HTTP_CONNECT && m_nProxyType != PROXY_SOCKS4A && m_nProxyType != PROXY_SOCKS5) {
      m_nProxyError = PROXYERROR_CANTRESOLVEHOST;
      WSASetLastError(WSAEINVAL);
      return FALSE;
    }
    if (!ConnectToProxy())
      return FALSE;
    m_nPeerPort = htons(static_cast<u_short>(nHostPort));
    m_nPeerAddress = 0;
    m_strPeerHost = m_strDestHost;
    m_nOperation = PROXYOP_CONNECT;
    return TRUE;
  }

  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<u_short>(nHostPort));
  target.sin_addr.s_addr = address;
  BOOL result = Connect(reinterpret_cast<const sockaddr*>(&target), sizeof(target));
  if (!result && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
    return result;
  m_strPeerHost = m_strDestHost;
  return result;
}

BOOL CAsyncProxySocket::Connect(const sockaddr* lpSockAddr, int nSockAddrLen)
{
  m_nProxyError = PROXYERROR_NONE;
  if (m_nProxyType == PROXY_NONE)
    return CAsyncSocket::Connect(lpSockAddr, nSockAddrLen);
  BOOL result = CAsyncSocket::Connect(m_strProxyHost, static_cast<UINT>(m_nProxyPort));
  if (!result && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK) {
    m_nProxyError = PROXYERROR_NOCONN;
    return FALSE;
  }
  const sockaddr_in* target = reinterpret_cast<const sockaddr_in*>(lpSockAddr);
  m_nPeerAddress = target->sin_addr.s_addr;
  m_nPeerPort = target->sin_port;
  m_strPeerHost.Empty();
  m_nOperation = PROXYOP_CONNECT;
  return result;
}

BOOL CAsyncProxySocket::Listen(ULONG address)
{
  m_nProxyError = PROXYERROR_NONE;
  if (!ConnectToProxy())
    return FALSE;
  m_nPeerPort = 0;
  m_nPeerAddress = address;
  m_nOperation = PROXYOP_LISTEN;
  return TRUE;
}

BOOL CAsyncProxySocket::Listen()
{
  m_nProxyError = PROXYERROR_NONE;
  return CSocket::Listen(5);
}

BOOL CAsyncProxySocket::Accept(CAsyncSocket& rConnectedSocket)
{
  if (m_nProxyType == PROXY_NONE)
    return CSocket::Accept(rConnectedSocket);
  // The proxy connection carries the incoming connection once BIND is done.
  SOCKET s = Detach();
  return rConnectedSocket.Attach(s, AFX_SOCKET_ALL_EVENTS);
}

BOOL CAsyncProxySocket::GetProxyPeerName(CString& rPeerAddress, UINT& rPeerPort)
{
  CString address;
  UINT port = 0;
  if (!GetPeerName(address, port))
    return FALSE;
  in_addr peer;
  peer.s_addr = m_nPeerAddress;
  rPeerAddress = CString(inet_ntoa(peer));
  rPeerPort = ntohs(static_cast<u_short>(m_nPeerPort));
  return TRUE;
}

BOOL CAsyncProxySocket::GetProxyPeerName(sockaddr* lpSockAddr, int* lpSockAddrLen)
{
  if (!GetPeerName(lpSockAddr, lpSockAddrLen))
    return FALSE;
  if (lpSockAddr->sa_family == AF_INET) {
    sockaddr_in* peer = reinterpret_cast<sockaddr_in*>(lpSockAddr);
    peer->sin_port = static_cast<u_short>(m_nPeerPort);
    peer->sin_addr.s_addr = m_nPeerAddress;
  }
  return TRUE;
}

bool CAsyncProxySocket::SendAll(const void* data, int length)
{
  return CSocket::Send(data, length) == length;
}

bool CAsyncProxySocket::SendText(const CString& text)
{
  CStringA bytes = Narrow(text);
  return SendAll(bytes.GetString(), bytes.GetLength());
}

void CAsyncProxySocket::OnConnect(int nErrorCode)
{
  m_nProxyError = PROXYERROR_NONE;
  CSocket::OnConnect(nErrorCode);
  if (nErrorCode != 0) {
    Reset();
    return;
  }
  if ((m_nOperation != PROXYOP_CONNECT && m_nOperation != PROXYOP_LISTEN) || m_nStep != 0)
    return;
  ClearBuffer();
  SendFirstRequest();
}

void CAsyncProxySocket::SendFirstRequest()
{
  const BYTE command = m_nOperation == PROXYOP_CONNECT ? 1 : 2;
  std::vector<BYTE> request;
  if (m_nProxyType == PROXY_SOCKS4 || m_nProxyType == PROXY_SOCKS4A) {
    request = {4, command, static_cast<BYTE>(m_nPeerPort & 0xFF), static_cast<BYTE>((m_nPeerPort >> 8) & 0xFF)};
    if (m_nPeerAddress != 0) {
      const BYTE* address = reinterpret_cast<const BYTE*>(&m_nPeerAddress);
      request.insert(request.end(), address, address + 4);
      request.push_back(0);
    } else {
      // SOCKS4A: the invalid address 0.0.0.1 says a name follows the user id.
      request.insert(request.end(), {0, 0, 0, 1, 0});
      CStringA name = Narrow(m_strPeerHost);
      request.insert(request.end(), name.GetString(), name.GetString() + name.GetLength());
      request.push_back(0);
    }
  } else if (m_nProxyType == PROXY_SOCKS5) {
    if (m_bUseAuthentication)
      request = {5, 2, 2, 0};
    else
      request = {5, 1, 0};
  } else if (m_nProxyType == PROXY_HTTP_CONNECT && m_bUseHttpTunnelling) {
    const int port = ntohs(static_cast<u_short>(m_nPeerPort));
    CString text;
    text.Format(L"CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n", m_strPeerHost.GetString(), port,
                m_strPeerHost.GetString(), port);
    if (!m_bUseAuthentication) {
      text += CString(kUserAgent);
      text += L"Proxy-Connection: Keep-Alive\r\n\r\n";
    } else {
      // The credentials are the proxy's: they go in Proxy-Authorization only,
      // never in the Authorization header that the tunnel's server would see.
      CByteArray credentials, encoded;
      LowBytes(m_strProxyUser + L":" + m_strProxyPass, credentials);
      CBase64Coding base64;
      if (!base64.Encode(credentials, encoded)) {
        Fail(PROXYERROR_REQUESTFAILED);
        return;
      }
      text += L"Proxy-Connection: Keep-Alive\r\n";
      text += L"Proxy-Authorization: Basic " + BytesAsText(encoded) + L"\r\n\r\n";
    }
    CStringA bytes = Narrow(text);
    request.assign(bytes.GetString(), bytes.GetString() + bytes.GetLength());
  } else {
    // Nothing to negotiate for this type.
    ++m_nStep;
    return;
  }
  if (!SendAll(request.data(), static_cast<int>(request.size()))) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  ++m_nStep;
}

int CAsyncProxySocket::Collect(int length)
{
  if (static_cast<int>(m_negotiationBuffer.size()) < length)
    m_negotiationBuffer.resize(static_cast<size_t>(length));
  m_nReplyLength = length;
  while (m_nRecvCount < length) {
    int n = CSocket::Receive(m_negotiationBuffer.data() + m_nRecvCount, length - m_nRecvCount);
    if (n == SOCKET_ERROR)
      return CAsyncSocket::GetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    if (n == 0)
      return -1;
    m_nRecvCount += n;
  }
  return 1;
}

void CAsyncProxySocket::OnReceive(int nErrorCode)
{
  CSocket::OnReceive(nErrorCode);
  if (m_nOperation == PROXYOP_NONE)
    return;
  if (m_nStep == 0) {
    // The proxy spoke before it was asked anything; an owner that polls may
    // call in before data arrived, which is no fault.
    char probe;
    if (CSocket::Receive(&probe, 1, MSG_PEEK) == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
      return;
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  if (m_nProxyType == PROXY_SOCKS4 || m_nProxyType == PROXY_SOCKS4A)
    OnReceiveSocks4();
  else if (m_nProxyType == PROXY_SOCKS5)
    OnReceiveSocks5();
  else if (m_nProxyType == PROXY_HTTP_CONNECT)
    OnReceiveHttp();
}

void CAsyncProxySocket::OnReceiveSocks4()
{
  const int got = Collect(8);
  if (got == 0)
    return;
  if (got < 0) {
    Fail(PROXYERROR_REQUESTFAILED);
    ClearBuffer();
    return;
  }
  const BYTE* reply = m_negotiationBuffer.data();
  if (reply[0] != 0 || reply[1] != 90) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  if (m_nStep == 2) {
    // The second reply of a BIND: the expected peer has connected.
    ClearBuffer();
    Reset();
    OnAccept(0);
    return;
  }
  if (m_nOperation == PROXYOP_CONNECT) {
    ClearBuffer();
    Reset();
    OnSend(0);
    return;
  }
  m_nStep = 2;
  ULONG address;
  CopyMemory(&address, reply + 4, 4);
  if (address == 0) {
    sockaddr_in proxy{};
    int length = sizeof(proxy);
    if (!GetPeerName(reinterpret_cast<sockaddr*>(&proxy), &length)) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    address = proxy.sin_addr.s_addr;
  }
  int port = (reply[2] << 8) | reply[3];
  OnListenFinished(address, port);
  ClearBuffer();
}

void CAsyncProxySocket::SendSocks5Request()
{
  std::vector<BYTE> request = {5, static_cast<BYTE>(m_nOperation == PROXYOP_CONNECT ? 1 : 2), 0};
  if (m_nPeerAddress != 0) {
    request.push_back(1);
    const BYTE* address = reinterpret_cast<const BYTE*>(&m_nPeerAddress);
    request.insert(request.end(), address, address + 4);
  } else {
    CStringA name = Narrow(m_strPeerHost).Left(255);
    request.push_back(3);
    request.push_back(static_cast<BYTE>(name.GetLength()));
    request.insert(request.end(), name.GetString(), name.GetString() + name.GetLength());
  }
  request.push_back(static_cast<BYTE>(m_nPeerPort & 0xFF));
  request.push_back(static_cast<BYTE>((m_nPeerPort >> 8) & 0xFF));
  if (!SendAll(request.data(), static_cast<int>(request.size()))) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  ClearBuffer();
}

void CAsyncProxySocket::OnReceiveSocks5()
{
  if (m_nStep == 1) {
    const int got = Collect(2);
    if (got == 0)
      return;
    if (got < 0) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    const BYTE version = m_negotiationBuffer[0];
    const BYTE method = m_negotiationBuffer[1];
    if (version != 5 || method == 0xFF) {
      Fail(PROXYERROR_AUTHTYPEUNKNOWN);
      return;
    }
    if (method == 0) {
      m_nStep += 2;
      SendSocks5Request();
      return;
    }
    if (method != 2) {
      Fail(PROXYERROR_AUTHFAILED);
      return;
    }
    if (!m_bUseAuthentication) {
      Fail(PROXYERROR_AUTHREQUIRED);
      return;
    }
    // RFC 1929: version 1, then the user name and the password, each after
    // its length byte.
    CStringA user = Narrow(m_strProxyUser).Left(255);
    CStringA pass = Narrow(m_strProxyPass).Left(255);
    std::vector<BYTE> request = {1, static_cast<BYTE>(user.GetLength())};
    request.insert(request.end(), user.GetString(), user.GetString() + user.GetLength());
    request.push_back(static_cast<BYTE>(pass.GetLength()));
    request.insert(request.end(), pass.GetString(), pass.GetString() + pass.GetLength());
    if (!SendAll(request.data(), static_cast<int>(request.size()))) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    ClearBuffer();
    ++m_nStep;
    return;
  }
  if (m_nStep == 2) {
    const int got = Collect(2);
    if (got == 0)
      return;
    if (got < 0 || m_negotiationBuffer[1] != 0) {
      Fail(PROXYERROR_AUTHNOLOGON);
      return;
    }
    ++m_nStep;
    SendSocks5Request();
    return;
  }
  OnReceiveSocks5Reply();
}

void CAsyncProxySocket::OnReceiveSocks5Reply()
{
  // Steps 3 and 4 read replies of one layout: version, status, reserved,
  // address type, address, port.
  int got = Collect(5);
  if (got == 0)
    return;
  if (got < 0) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  const BYTE* head = m_negotiationBuffer.data();
  if (head[0] != 5 || head[1] != 0) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  // An IPv6 address is 16 bytes; a name is its length byte and the name.
  int length = 10;
  if (head[3] == 4)
    length = 22;
  else if (head[3] != 1)
    length = 7 + head[4];
  got = Collect(length);
  if (got == 0)
    return;
  if (got < 0) {
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
  if (m_nStep == 4) {
    ClearBuffer();
    Reset();
    OnAccept(0);
    return;
  }
  if (m_nOperation == PROXYOP_CONNECT) {
    Reset();
    OnSend(0);
    ClearBuffer();
    return;
  }
  m_nStep = 4;
  ULONG address = 0;
  int port = 0;
  if (m_negotiationBuffer[3] == 1) {
    CopyMemory(&address, m_negotiationBuffer.data() + 4, 4);
    port = (m_negotiationBuffer[8] << 8) | m_negotiationBuffer[9];
  }
  OnListenFinished(address, port);
  ClearBuffer();
}

void CAsyncProxySocket::TunnelStands()
{
  Reset();
  ClearBuffer();
}

void CAsyncProxySocket::OnReceiveHttp()
{
  static const WCHAR kPrefix[] = L"HTTP/";
  for (;;) {
    char byte;
    int n = CSocket::Receive(&byte, 1);
    if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
      return;
    if (n != 1) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    m_strReplyText += static_cast<WCHAR>(static_cast<BYTE>(byte));
    const int have = m_strReplyText.GetLength();
    if (have > kMaxProxyHead) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    if (have <= 5 && m_strReplyText[have - 1] != kPrefix[have - 1]) {
      Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    if (have < 4 || m_strReplyText.Right(4) != L"\r\n\r\n")
      continue;

    CString firstLine = m_strReplyText.Left(m_strReplyText.Find(L"\r\n"));
    const int space = firstLine.Find(L' ');
    if (space >= 0 && space + 1 < firstLine.GetLength() && firstLine[space + 1] == L'2') {
      TunnelStands();
      return;
    }
    CString upper = m_strReplyText;
    upper.MakeUpper();
    if (upper.Find(L"PROXY-AUTHENTICATE: NTLM") > 0) {
      if (NegotiateHttpNTLM(CString(), CString()))
        TunnelStands();
      else
        Fail(PROXYERROR_REQUESTFAILED);
      return;
    }
    Fail(PROXYERROR_REQUESTFAILED);
    return;
  }
}

int CAsyncProxySocket::NegotiateHttpNTLM(const CString& host, const CString& path)
{
  // The proxy may have closed the connection that carried its demand.
  Close();
  if (!Create())
    return 0;
  bool connected = false;
  if (!Connect(m_strDestHost, static_cast<UINT>(m_nDestPort)) && CAsyncSocket::GetLastError() == WSAEISCONN)
    connected = true;
  for (int i = 0; i < kNtlmReconnectPolls && !connected; ++i) {
    Sleep(kProxyPollMs);
    if (!Connect(m_strDestHost, static_cast<UINT>(m_nDestPort)) && CAsyncSocket::GetLastError() == WSAEISCONN)
      connected = true;
  }
  if (!connected)
    return 0;

  SspiData* token = nullptr;
  SspiClient* client = nullptr;
  int result = 0;
  try {
    SspiPackageInfo package(L"NTLM");
    client = new SspiClient(package, nullptr);
    client->AcquireDefaultCredentials();
    token = client->NextToken(nullptr);
    for (int exchange = 0; exchange < kNtlmExchanges; ++exchange) {
      if (!NTLMSendMessage(token, host, path))
        break;
      CString reply;
      if (!GetHTTPResponse(reply))
        break;
      CString upper = reply;
      upper.MakeUpper();
      if (upper.Find(L"502 PROXY ERROR") >= 0 && m_bUseHttpTunnelling) {
        // The proxy refuses the tunnel: start again with a plain request.
        SspiData::Release(token);
        token = nullptr;
        delete client;
        client = nullptr;
        client = new SspiClient(package, nullptr);
        client->AcquireDefaultCredentials();
        token = client->NextToken(nullptr);
        m_bUseHttpTunnelling = false;
        continue;
      }
      if (upper.Find(L"200 CONNECTION ESTABLISHED") >= 0 || upper.Find(L"200 OK") >= 0) {
        result = 1;
        break;
      }
      // The NTLM challenge line; a proxy may offer other schemes first.
      int at = upper.Find(L"PROXY-AUTHENTICATE: NTLM ");
      if (at < 0)
        break;
      int end = upper.Find(L"\r\n", at);
      if (end < 0)
        break;
      CString line = reply.Mid(at, end - at);
      line.TrimRight();
      int space = line.ReverseFind(L' ');
      if (space < 0)
        break;
      CByteArray encoded, challenge;
      LowBytes(line.Mid(space + 1), encoded);
      CBase64Coding base64;
      if (!base64.Decode(encoded, challenge))
        break;
      SspiData* input = SspiData::FromBytes(challenge.GetData(), static_cast<DWORD>(challenge.GetSize()));
      if (input == nullptr)
        break;
      SspiData::Release(token);
      token = nullptr;
      try {
        token = client->NextToken(input);
      } catch (...) {
        SspiData::Release(input);
        throw;
      }
      SspiData::Release(input);
    }
  } catch (SspiException* e) {
    delete e;
    result = 0;
  }
  SspiData::Release(token);
  delete client;
  return result;
}

int CAsyncProxySocket::NTLMSendMessage(SspiData* token, const CString& host, const CString& path)
{
  if (token == nullptr)
    return 0;
  CString message;
  if (!m_bUseHttpTunnelling) {
    if (!path.IsEmpty()) {
      // The host carries its port when it is not 80.
      CString hostField = host.Find(L':') >= 0 ? host : host + L":80";
      message.Format(L"GET %s HTTP/1.1\r\nHost: %s\r\n", path.GetString(), hostField.GetString());
      message += CString(kUserAgent);
      message += L"Proxy-Connection: Keep-Alive\r\n";
    }
  } else {
    message.Format(L"CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n", m_strPeerHost.GetString(),
                   ntohs(static_cast<u_short>(m_nPeerPort)), m_strDestHost.GetString(), m_nDestPort);
    message += CString(kUserAgent);
    message += L"Proxy-Connection: Keep-Alive\r\n";
  }
  CByteArray bytes;
  bytes.SetSize(token->length);
  if (token->length > 0)
    CopyMemory(bytes.GetData(), token->Bytes(), token->length);
  CString encoded;
  CBase64Coding base64;
  if (!base64.Encode(bytes, encoded))
    return 0;
  int lineBreak = encoded.Find(L"\r\n");
  if (lineBreak > 0)
    encoded.Delete(lineBreak, 2);
  message += L"Proxy-Authorization: NTLM " + encoded + L"\r\n\r\n";
  return SendText(message) ? 1 : 0;
}

int CAsyncProxySocket::GetHTTPResponse(CString& text)
{
  text.Empty();
  m_lastHttpResponse.assign(1, '\0');
  m_nLastHttpResponseLength = 0;
  DWORD waited = 0;
  int headEnd = -1;
  int bodyLength = -1;
  bool accepted = false;
  for (;;) {
    if (headEnd >= 0 &&
        (bodyLength < 0 || m_nLastHttpResponseLength >= static_cast<long long>(headEnd) + bodyLength))
      return 1;
    if (waited >= kProxyReplyTimeoutMs)
      return 0;
    Sleep(kProxyPollMs);
    waited += kProxyPollMs;
    char chunk[2048];
    int n = CSocket::Receive(chunk, sizeof(chunk));
    if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
      continue;
    // A proxy that closes the connection has no more to say.
    if (n <= 0)
      return 0;
    waited = 0;
    if (m_nLastHttpResponseLength + n > (headEnd < 0 ? kMaxProxyHead : kMaxProxyReply) && !accepted)
      return 0;
    m_lastHttpResponse.insert(m_lastHttpResponse.end() - 1, chunk, chunk + n);
    m_nLastHttpResponseLength += n;
    text = CString(CStringA(m_lastHttpResponse.data(), m_nLastHttpResponseLength));
    if (headEnd < 0) {
      int blank = text.Find(L"\r\n\r\n");
      if (blank < 0)
        continue;
      headEnd = blank + 4;
      CString upper = text.Left(headEnd);
      upper.MakeUpper();
      // A body announced by the reply is read with it, so the next exchange
      // on this connection starts at its own reply.
      bodyLength = HeadContentLength(upper);
      const int space = upper.Find(L' ');
      accepted = space > 0 && space < upper.Find(L"\r\n") && upper[space + 1] == L'2';
      if (!accepted && bodyLength > kMaxProxyReply - headEnd)
        return 0;
    }
  }
}
