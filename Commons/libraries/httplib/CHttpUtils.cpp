// The HTTP client: connection and proxy discovery, GET requests, the reply
// readers and URL encoding.
#include <winsock2.h>
#include <memory>
#include "Commons/libraries/httplib/CHttpUtils.h"
#include "Shared/TextNumbers.h"
#include "Utils/CBrowserUtils.h"

int CHttpUtils::m_proxyType = PROXY_NONE;
CString CHttpUtils::m_proxyHost;
int CHttpUtils::m_proxyPort = 0;
CString CHttpUtils::m_proxyUsername;
CString CHttpUtils::m_proxyPassword;
bool CHttpUtils::useProxy = false;
bool CHttpUtils::bFoundConnectSetting = false;
const CString CHttpUtils::csUnsafeString = L"\"<>%\\^[]`+$,@:;/!#?=&";

namespace {

constexpr int kReadSize = 2048;
constexpr int kSendTries = 300;
constexpr DWORD kConnectPollMs = 100;
constexpr DWORD kSendPollMs = 100;
constexpr DWORD kReplyStartPollMs = 200;
constexpr DWORD kPiecePollMs = 100;
constexpr DWORD kDownloadPieceMs = 50;
constexpr DWORD kStringReplyDelayMs = 1000;
// A reply that does not start, or stalls, for this long has failed.
constexpr DWORD kReplyTimeoutMs = 20000;
constexpr DWORD kInitialBodyBuffer = 0x7F800;

} // namespace

CHttpUtils::CHttpUtils(int retries)
  : m_finished(false), m_error(false), m_retries(retries), m_serverPort(0), m_resultCode(0),
    m_receiveBuffer(1, '\0'), m_receiveLength(0), m_finalFailure(false)
{
  m_proxyHost.Empty();
  m_proxyPort = 0;
  m_proxyUsername.Empty();
  m_proxyPassword.Empty();
  m_body.reserve(kInitialBodyBuffer);
}

CHttpUtils::CHttpUtils(const CString& server, int port, int retries)
  : m_finished(false), m_error(false), m_retries(retries), m_serverHost(server), m_serverPort(port),
    m_resultCode(0), m_receiveBuffer(1, '\0'), m_receiveLength(0), m_finalFailure(false)
{
  m_body.reserve(kInitialBodyBuffer);
}

CHttpUtils::~CHttpUtils() {}

void CHttpUtils::SetServer(const CString& host, int port)
{
  m_serverHost = host;
  m_serverPort = port;
}

bool CHttpUtils::SetProxyInfo(int type, const CString& host, int port, const CString& user, const CString& password)
{
  m_proxyType = type;
  m_proxyHost = host;
  m_proxyPort = port;
  m_proxyUsername = user;
  m_proxyPassword = password;
  return true;
}

CString CHttpUtils::ServerAuthority() const
{
  if (m_serverPort == 80 || m_serverPort == 0)
    return m_serverHost;
  CString authority;
  authority.Format(L"%s:%d", m_serverHost.GetString(), m_serverPort);
  return authority;
}

CString CHttpUtils::ServerUrl() const
{
  return L"http://" + ServerAuthority() + L"/";
}

// ---------------------------------------------------------------------------
// Connection

bool CHttpUtils::Connect()
{
  try {
    return ConnectOnce();
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
    return false;
  }
}

void CHttpUtils::ApplyProxySettings()
{
  if (m_proxyType == PROXY_NONE || m_proxyType == PROXY_HTTP)
    SetProxy(PROXY_NONE);
  else if (!m_proxyHost.IsEmpty() && !m_proxyUsername.IsEmpty())
    SetProxy(m_proxyType, m_proxyHost, m_proxyPort, m_proxyUsername, m_proxyPassword);
  else
    SetProxy(m_proxyType, m_proxyHost, m_proxyPort);
  // A plain proxy is spoken to directly (an NTLM exchange with it sends GET
  // requests); the CONNECT type opens a tunnel.
  SetHTTPTunnelling(m_proxyType != PROXY_HTTP);
}

bool CHttpUtils::ConnectOnce()
{
  AfxSocketInit();
  m_finished = false;
  m_error = false;
  int position = 0;
  for (;;) {
    ApplyProxySettings();
    if (m_hSocket != INVALID_SOCKET)
      Close();
    if (!Create(0, AFX_SOCK_STREAM, AFX_SOCKET_ALL_EVENTS))
      return false;
    const bool toProxy = m_proxyType == PROXY_HTTP;
    const CString target = toProxy ? m_proxyHost : m_serverHost;
    const UINT targetPort = static_cast<UINT>(toProxy ? m_proxyPort : m_serverPort);
    CAsyncProxySocket::Connect(target, targetPort);
    Sleep(kConnectPollMs);
    for (int i = 0; i < m_retries; ++i) {
      if (m_finished)
        return false;
      if (!CAsyncProxySocket::Connect(target, targetPort) && CAsyncSocket::GetLastError() == WSAEISCONN) {
        m_error = false;
        OnConnect(0);
        bFoundConnectSetting = GetLastProxyError() == PROXYERROR_NONE;
        return bFoundConnectSetting;
      }
      Sleep(kConnectPollMs);
    }
    if (!DiscoverProxy(position))
      return false;
  }
}

bool CHttpUtils::DiscoverProxy(int& position)
{
  Close();
  for (int type = position + 1; type <= PROXY_SOCKS5; ++type) {
    if (m_finished)
      return false;
    CBrowserUtils browser;
    CString host;
    int port = 0;
    if (browser.getPACProxySettings(ServerUrl(), host, port) || browser.getIEProxySetting(type, host, port) ||
        browser.getFirefoxProxySetting(type, host, port) || browser.getNetscapeProxySetting(type, host, port)) {
      m_proxyType = type;
      useProxy = true;
      m_proxyHost = host;
      m_proxyPort = port;
      position = type;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Sending

bool CHttpUtils::SendWhole(const std::string& message, int tries)
{
  size_t sent = 0;
  int idle = 0;
  while (sent < message.size()) {
    if (m_finished || idle >= tries)
      return false;
    Sleep(kSendPollMs);
    // Advances a proxy negotiation that is still under way.
    OnReceive(0);
    int n = Send(message.data() + sent, static_cast<int>(message.size() - sent));
    if (n > 0) {
      sent += static_cast<size_t>(n);
      idle = 0;
      continue;
    }
    if (n == SOCKET_ERROR && CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
      return false;
    ++idle;
  }
  return true;
}

bool CHttpUtils::SendHttpGetRequest(const CString& path, bool http11)
{
  const CString authority = ServerAuthority();
  CString text;
  if (http11)
    text.Format(L"GET http://%s/%s HTTP/1.1\r\nHost: %s\r\nFrom: DEDO4\r\nKeep-Alive: 300\r\nConnection: Keep-Alive\r\n\r\n",
                authority.GetString(), path.GetString(), authority.GetString());
  else
    text.Format(L"GET http://%s/%s HTTP/1.0\r\nHost: %s\r\nFrom: DEDO4\r\n\r\n", authority.GetString(),
                path.GetString(), authority.GetString());
  CStringA bytes = ToAnsi(text);
  if (SendWhole(std::string(bytes.GetString(), bytes.GetLength()), kSendTries)) {
    m_error = false;
    return true;
  }
  m_error = true;
  if (!m_finished)
    m_resultCode = 1;
  return false;
}

CString CHttpUtils::DownloadToString(const CString& path, bool http11)
{
  m_finished = false;
  SendHttpGetRequest(path, http11);
  if (m_error)
    return CString();
  Sleep(kStringReplyDelayMs);
  return GetServerResponseContent(true);
}

// ---------------------------------------------------------------------------
// Reading replies

int CHttpUtils::ReceiveSome(char* buffer, int size, int& received)
{
  received = Receive(buffer, size);
  if (received > 0)
    return 1;
  if (received == SOCKET_ERROR && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK)
    return 0;
  return -1;
}

void CHttpUtils::StoreHead(const std::string& head)
{
  m_responseHeader = FromAnsi(head.data(), static_cast<int>(head.size()));
}

void CHttpUtils::StartBody()
{
  m_receiveBuffer.assign(1, '\0');
  m_receiveLength = 0;
}

void CHttpUtils::AppendBody(const std::string& bytes)
{
  m_receiveBuffer.insert(m_receiveBuffer.end() - 1, bytes.begin(), bytes.end());
  m_receiveLength += static_cast<int>(bytes.size());
}

void CHttpUtils::ReadFailed()
{
  m_finished = true;
  m_error = true;
  m_resultCode = 1;
  Close();
}

namespace {

enum tagREAD_END { READ_DONE, READ_NOTHING_YET, READ_FAILED, READ_NOT_OK, READ_STOPPED, READ_FILE_FAILED };

// Writes a download's body to its file, or keeps it.
class CBodySink {
public:
  ~CBodySink() { CloseFile(); }
  // A file path opens the file anew; false (after the error box) when that
  // fails.
  bool Open(const CString& path)
  {
    if (path.IsEmpty())
      return true;
    try {
      m_file.reset(new CFile(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
      return true;
    } catch (CException* e) {
      e->ReportError();
      e->Delete();
      return false;
    }
  }
  bool ToFile() const { return m_file != nullptr; }
  bool Write(const std::string& bytes)
  {
    try {
      m_file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
      return true;
    } catch (CException* e) {
      e->ReportError();
      e->Delete();
      return false;
    }
  }
  void CloseFile()
  {
    if (m_file == nullptr)
      return;
    try {
      m_file->Close();
    } catch (CException* e) {
      e->Delete();
    }
    m_file.reset();
  }

private:
  std::unique_ptr<CFile> m_file;
};

} // namespace

int CHttpUtils::FeedReply(std::string& pending, bool& started, int& state)
{
  bool closed = false;
  if (pending.empty()) {
    char buffer[kReadSize + 1] = {};
    int n = 0;
    const int got = ReceiveSome(buffer, kReadSize, n);
    if (got == 0)
      return FEED_WAIT;
    if (got < 0)
      closed = true;
    else
      pending.assign(buffer, static_cast<size_t>(n));
  }
  if (closed) {
    if (!started)
      return FEED_LOST;
    state = m_reply.PeerClosed();
    return FEED_CLOSED;
  }
  started = true;
  state = m_reply.Feed(pending.data(), pending.size());
  pending.clear();
  return FEED_DATA;
}

CString CHttpUtils::GetServerResponseContent(bool keep)
{
  OnReceive(0);
  if (m_finished)
    return CString();
  StartBody();
  m_reply.Reset();
  bool started = false;
  bool headSeen = false;
  DWORD idle = 0;
  tagREAD_END end = READ_DONE;
  std::string pending;
  for (;;) {
    if (m_finished) {
      end = READ_STOPPED;
      break;
    }
    int state = CHttpResponseParser::STATE_HEAD;
    const int fed = FeedReply(pending, started, state);
    if (fed == FEED_WAIT) {
      if (idle >= kReplyTimeoutMs) {
        end = READ_FAILED;
        break;
      }
      const DWORD pause = started ? kPiecePollMs : kReplyStartPollMs;
      Sleep(pause);
      idle += pause;
      if (!started)
        m_error = false;
      continue;
    }
    idle = 0;
    if (fed == FEED_LOST) {
      end = READ_FAILED;
      break;
    }
    if (!headSeen && m_reply.HeadComplete()) {
      headSeen = true;
      StoreHead(m_reply.Head());
      if (m_reply.StatusCode() != 200)
        end = READ_NOT_OK;
    }
    std::string body = m_reply.TakeBody();
    if (end != READ_NOT_OK)
      AppendBody(body);
    if (state == CHttpResponseParser::STATE_DONE)
      break;
    if (state == CHttpResponseParser::STATE_ERROR || fed == FEED_CLOSED) {
      // A reply that breaks off is a failure, whatever its status said.
      end = READ_FAILED;
      break;
    }
  }

  m_finished = true;
  if (end == READ_FAILED || end == READ_NOT_OK) {
    if (end == READ_FAILED) {
      ReadFailed();
    } else {
      m_error = true;
      m_resultCode = 2;
    }
    StartBody();
    if (keep)
      m_responseContent.Empty();
    return CString();
  }
  m_error = false;
  CString content = FromAnsi(m_receiveBuffer.data(), m_receiveLength);
  const int lineEnd = content.Find(L"\r\n");
  CString result;
  if (keep) {
    result = lineEnd >= 0 ? content.Left(lineEnd) : content;
    m_responseContent = result;
  } else {
    result = lineEnd > 0 ? content.Left(lineEnd) : content;
  }
  return result;
}

void CHttpUtils::OnReceiveBlocking(int)
{
  StartBody();
  m_reply.Reset();
  CBodySink sink;
  bool started = false;
  bool headSeen = false;
  DWORD idle = 0;
  tagREAD_END end = READ_DONE;
  std::string pending;
  for (;;) {
    if (m_finished) {
      end = READ_STOPPED;
      break;
    }
    int state = CHttpResponseParser::STATE_HEAD;
    const int fed = FeedReply(pending, started, state);
    if (fed == FEED_WAIT) {
      if (!started) {
        // Nothing yet: the caller asks again.
        Sleep(kReplyStartPollMs);
        return;
      }
      if (idle >= kReplyTimeoutMs) {
        end = READ_FAILED;
        break;
      }
      Sleep(kPiecePollMs);
      idle += kPiecePollMs;
      continue;
    }
    idle = 0;
    if (fed == FEED_LOST) {
      end = READ_FAILED;
      break;
    }

    if (!headSeen && m_reply.HeadComplete()) {
      headSeen = true;
      StoreHead(m_reply.Head());
      CString upper = m_responseHeader;
      upper.MakeUpper();
      if (m_reply.StatusCode() == 407 && upper.Find(L"PROXY-AUTHENTICATE: NTLM") > 0) {
        // The proxy demands NTLM: authenticate, then read the reply that the
        // authenticated request brought instead of this one.
        if (!NegotiateHttpNTLM(ServerAuthority(), m_requestURL)) {
          // The proxy would refuse the same credentials again.
          m_finalFailure = true;
          end = READ_FAILED;
          break;
        }
        m_reply.Reset();
        headSeen = false;
        pending.assign(GetLastHTTPResponse(), static_cast<size_t>(GetLastHTTPResponseLength()));
        continue;
      }
      if (m_reply.StatusCode() != 200)
        end = READ_NOT_OK;
      else if (!sink.Open(m_downloadFile)) {
        end = READ_FILE_FAILED;
        break;
      }
    }

    std::string body = m_reply.TakeBody();
    if (!body.empty() && end != READ_NOT_OK) {
      Sleep(kDownloadPieceMs);
      if (sink.ToFile()) {
        if (!sink.Write(body)) {
          end = READ_FILE_FAILED;
          break;
        }
      } else {
        AppendBody(body);
      }
    }
    if (state == CHttpResponseParser::STATE_DONE)
      break;
    if (state == CHttpResponseParser::STATE_ERROR || fed == FEED_CLOSED) {
      end = READ_FAILED;
      break;
    }
  }

  sink.CloseFile();
  m_finished = true;
  switch (end) {
  case READ_DONE:
  case READ_STOPPED:
    m_error = false;
    break;
  case READ_NOT_OK:
    m_error = true;
    m_resultCode = 2;
    StartBody();
    break;
  case READ_FILE_FAILED:
    // The file cannot take the body: a new request would not help.
    m_error = true;
    m_resultCode = 1;
    m_finalFailure = true;
    Close();
    break;
  default:
    ReadFailed();
    break;
  }
}

DWORD CHttpUtils::GetResultCode()
{
  CString upper = m_responseHeader;
  upper.MakeUpper();
  const int at = upper.Find(L"HTTP/");
  if (upper.IsEmpty() || at < 0)
    return 0xFFFFFFFF;
  const int end = upper.Find(L"\r\n", at);
  CString code = end >= 0 ? upper.Mid(at + 8, end - at - 8) : upper.Mid(at + 8);
  code.TrimLeft(L' ');
  const int space = code.Find(L' ');
  if (space > 0)
    code = code.Left(space);
  if (code.IsEmpty())
    return 0xFFFFFFFF;
  return static_cast<DWORD>(LeadingDigits(code));
}

// ---------------------------------------------------------------------------
// URL encoding and form text

CString CHttpUtils::URLEncode(const CString& text)
{
  static const char kHex[] = "0123456789ABCDEF";
  CStringA utf8 = ToUtf8(text);
  CString encoded;
  for (int i = 0; i < utf8.GetLength(); ++i) {
    const BYTE c = static_cast<BYTE>(utf8[i]);
    if (c < 33 || c > 122 || csUnsafeString.Find(static_cast<WCHAR>(c)) >= 0) {
      encoded += L'%';
      encoded += static_cast<WCHAR>(kHex[c >> 4]);
      encoded += static_cast<WCHAR>(kHex[c & 0x0F]);
    } else {
      encoded += static_cast<WCHAR>(c);
    }
  }
  return encoded;
}

CString CHttpUtils::URLEncode(const char* text)
{
  return URLEncode(FromAnsi(text != nullptr ? text : ""));
}

bool CHttpUtils::AddPostParam(const CString& name, const CString& value)
{
  if (!m_formText.IsEmpty())
    m_formText += "&";
  m_formText += ToAnsi(URLEncode(name));
  m_formText += "=";
  m_formText += ToAnsi(URLEncode(value));
  return true;
}

// ---------------------------------------------------------------------------
// Socket notifications

void CHttpUtils::OnReceive(int nErrorCode)
{
  CAsyncProxySocket::OnReceive(nErrorCode);
}

void CHttpUtils::OnClose(int) {}

void CHttpUtils::OnProxyOperationFailed(int)
{
  m_resultCode = 1;
  m_error = true;
}

void CHttpUtils::OnListenFinished(ULONG&, int&) {}
