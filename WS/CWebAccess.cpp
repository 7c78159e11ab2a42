// CWebAccess: URL splitting, query composition and one request through
// CHttpConnection and CHttpFile.
#include "WS/CWebAccess.h"
#include <algorithm>
#include <memory>
#include <string>
#include "Shared/HostPort.h"
#include "Shared/TextNumbers.h"
#include "WS/CFormParser.h"

namespace {

const wchar_t* const s_internetSettingsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr DWORD s_proxyTextChars = 128;
// WSAETIMEDOUT: what the platform reports when a read waits past its time-out.
constexpr DWORD s_socketTimedOut = 10060;

CString ReadRegistryText(HKEY key, LPCWSTR name)
{
  WCHAR buffer[s_proxyTextChars] = {};
  DWORD type = 0;
  DWORD size = sizeof(buffer) - sizeof(WCHAR);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return CString();
  return CString(buffer);
}

// Splits "host[:port]" (an IPv6 address in brackets); false when the host
// is empty or the port is not valid.
bool SplitAuthority(const CString& authority, CWebUrl& parts)
{
  CString host;
  CString port;
  bool hasPort = false;
  if (!SplitHostPort(authority, host, port, hasPort) || host.IsEmpty())
    return false;
  parts.host = host;
  parts.port = INTERNET_DEFAULT_HTTP_PORT;
  if (hasPort) {
    int number = PortNumber(port);
    if (number == 0)
      return false;
    parts.port = static_cast<INTERNET_PORT>(number);
  }
  return true;
}

} // namespace

CWebAccess::CWebAccess() : CInternetSession(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS), m_proxyEnabled(0)
{
  ReadProxySettings();
}

void CWebAccess::ReadProxySettings()
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, s_internetSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return;
  DWORD enabled = 0;
  DWORD type = 0;
  DWORD size = sizeof(enabled);
  if (RegQueryValueExW(key, L"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enabled), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    enabled = 0;
  m_proxyEnabled = enabled != 0 ? 1 : 0;
  if (m_proxyEnabled) {
    m_proxyOverride = ReadRegistryText(key, L"ProxyOverride");
    m_proxyServer = ReadRegistryText(key, L"ProxyServer");
  }
  RegCloseKey(key);
}

bool CWebAccess::SplitUrl(const CString& url, CWebUrl& parts)
{
  CString rest = url;
  rest.Trim();
  int schemeEnd = rest.Find(L"://");
  int firstSlash = rest.Find(L'/');
  if (schemeEnd >= 0 && (firstSlash < 0 || schemeEnd < firstSlash)) {
    if (rest.Left(schemeEnd).CompareNoCase(L"http") != 0)
      return false;
    rest = rest.Mid(schemeEnd + 3);
  }
  int fragment = rest.Find(L'#');
  if (fragment >= 0)
    rest = rest.Left(fragment);
  int pathStart = rest.FindOneOf(L"/?");
  CString authority = pathStart >= 0 ? rest.Left(pathStart) : rest;
  CString path = pathStart >= 0 ? rest.Mid(pathStart) : CString();
  if (!SplitAuthority(authority, parts))
    return false;
  if (path.IsEmpty() || path[0] != L'/')
    path = L"/" + path;
  parts.path = path;
  return true;
}

CString CWebAccess::AppendQuery(const CString& path, const CMapStringToString& params)
{
  if (params.GetCount() == 0)
    return path;
  CString query = CFormParser::EncodePairs(params);
  return path + (path.Find(L'?') >= 0 ? L"&" : L"?") + query;
}

int CWebAccess::Get(const CString& url, std::string& reply, const CStringArray& headers,
                    const CMapStringToString* params)
{
  return Exchange(CHttpConnection::HTTP_VERB_GET, url, reply, headers, params, nullptr);
}

int CWebAccess::Delete(const CString& url, std::string& reply, const CStringArray& headers,
                       const CMapStringToString* params)
{
  return Exchange(CHttpConnection::HTTP_VERB_DELETE, url, reply, headers, params, nullptr);
}

int CWebAccess::Post(const CString& url, std::string& reply, const CStringArray& headers, const CString& body)
{
  return Exchange(CHttpConnection::HTTP_VERB_POST, url, reply, headers, nullptr, &body);
}

int CWebAccess::Put(const CString& url, std::string& reply, const CStringArray& headers, const CString& body)
{
  return Exchange(CHttpConnection::HTTP_VERB_PUT, url, reply, headers, nullptr, &body);
}

bool CWebAccess::SameOriginTarget(const CWebUrl& from, const CString& location, CString& object)
{
  CString target = location;
  target.Trim();
  if (target.Left(1) == L"/" && target.Left(2) != L"//") {
    int fragment = target.Find(L'#');
    object = fragment >= 0 ? target.Left(fragment) : target;
    return true;
  }
  // Only an absolute URL of the same server; a relative path or one without
  // a scheme is not followed.
  CWebUrl parts;
  if (target.Find(L"://") < 0 || !SplitUrl(target, parts) || parts.host.CompareNoCase(from.host) != 0 ||
      parts.port != from.port)
    return false;
  object = parts.path;
  return true;
}

int CWebAccess::Exchange(int verb, const CString& url, std::string& reply, const CStringArray& headers,
                         const CMapStringToString* params, const CString* body)
{
  reply.clear();
  CWebUrl server;
  if (!SplitUrl(url, server))
    return WEBACCESS_E_NO_REQUEST;
  CString object = params != nullptr ? AppendQuery(server.path, *params) : server.path;
  CString headerText;
  for (INT_PTR i = 0; i < headers.GetSize(); ++i) {
    // A line break inside a header (a token or value from outside) would
    // start a header of its own, so such a line is not sent.
    if (headers[i].FindOneOf(L"\r\n") >= 0)
      continue;
    headerText += headers[i] + L"\r\n";
  }
  // The body goes as UTF-8 and its stated length is its length in bytes.
  std::string bytes = body != nullptr ? ToUtf8String(*body) : std::string();
  DWORD started = GetTickCount();
  for (int redirects = 0;; ++redirects) {
    CString location;
    int status = ExchangeOnce(verb, server, object, headerText, bytes, started, reply, location);
    bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect elsewhere would carry the authorization there: it is the
    // answer, with its status.
    if (!redirect || redirects == s_maxRedirects || !SameOriginTarget(server, location, object))
      return status;
    // As the platform does: a 303, and a 301 or 302 of a POST, go on as a GET
    // without the body.
    if (status == 303 || ((status == 301 || status == 302) && verb == CHttpConnection::HTTP_VERB_POST)) {
      verb = CHttpConnection::HTTP_VERB_GET;
      bytes.clear();
    }
  }
}

int CWebAccess::ExchangeOnce(int verb, const CWebUrl& server, const CString& object, const CString& headerText,
                             const std::string& body, DWORD started, std::string& reply, CString& location)
{
  DWORD elapsed = GetTickCount() - started;
  if (elapsed >= m_limits.callTimeoutMs)
    return WEBACCESS_E_TIMEOUT;
  DWORD timeout = std::min(m_limits.connectionTimeoutMs, m_limits.callTimeoutMs - elapsed);
  try {
    std::unique_ptr<CHttpConnection> connection(GetHttpConnection(server.host, server.port));
    std::unique_ptr<CHttpFile> request(connection->OpenRequest(
        verb, object, nullptr, 1, nullptr, nullptr, INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT));
    // Set on the request: the platform takes them from there when it
    // connects (a session's own are not applied).
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
      InternetSetOptionW(*request, option, &timeout, sizeof(timeout));
    if (!request->SendRequest(headerText.IsEmpty() ? nullptr : headerText.GetString(),
                              static_cast<DWORD>(headerText.GetLength()),
                              body.empty() ? nullptr : const_cast<char*>(body.data()),
                              static_cast<DWORD>(body.size())))
      return WEBACCESS_E_NO_REQUEST;
    DWORD status = 0;
    // A status line whose code is not three digits is no reply: its number
    // could pass for one of this class's own results or an error number.
    if (!request->QueryInfoStatusCode(status) || status < 100 || status > 999)
      return WEBACCESS_E_NO_STATUS;
    if (status >= 300 && status < 400)
      request->QueryInfo(HTTP_QUERY_LOCATION, location);
    if (status == HTTP_STATUS_OK) {
      int result = ReadBody(*request, started, reply);
      if (result != 0)
        return result;
    }
    return static_cast<int>(status);
  } catch (CInternetException* e) {
    // The internet library's own errors are the result, a socket's time-out
    // is the time-out; anything else the platform reports counts as a
    // failed send, so no error number can pass for an HTTP status.
    int error = e->m_dwError == s_socketTimedOut        ? WEBACCESS_E_TIMEOUT
                : e->m_dwError >= INTERNET_ERROR_BASE ? static_cast<int>(e->m_dwError)
                                                      : WEBACCESS_E_NO_REQUEST;
    e->Delete();
    std::string().swap(reply);
    return error;
  } catch (CException* e) {
    e->Delete();
    std::string().swap(reply);
    return WEBACCESS_E_NO_REQUEST;
  }
}

// The body of a 200 reply into reply, one copy read in place; 0, or the
// failure that ends the exchange (the reply is then let go).
int CWebAccess::ReadBody(CHttpFile& request, DWORD started, std::string& reply) const
{
  reply.clear();
  CString lengthText;
  long long length =
      request.QueryInfo(HTTP_QUERY_CONTENT_LENGTH, lengthText) ? WholeNumber<long long>(lengthText.Trim()) : -1;
  // A reply that says it is too large is refused before it is read.
  if (length > static_cast<long long>(m_limits.maxReplyBytes))
    return WEBACCESS_E_TOO_LARGE;
  if (length > 0)
    reply.reserve(static_cast<size_t>(length));
  constexpr size_t s_readBytes = 64 * 1024;
  int result = 0;
  for (;;) {
    // Each wait for bytes lasts at most the connection time-out; the call's
    // deadline ends a reply that keeps trickling in. A read takes only what
    // has come, since the platform's read waits until its buffer is full.
    if (GetTickCount() - started >= m_limits.callTimeoutMs) {
      result = WEBACCESS_E_TIMEOUT;
      break;
    }
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      DWORD error = GetLastError();
      result = error == s_socketTimedOut ? WEBACCESS_E_TIMEOUT
               : error >= INTERNET_ERROR_BASE ? static_cast<int>(error)
                                              : WEBACCESS_E_NO_REQUEST;
      break;
    }
    if (available == 0)
      break;
    size_t used = reply.size();
    // One byte more than the limit allows tells a reply that passes it.
    size_t room = std::min<size_t>({s_readBytes, available, m_limits.maxReplyBytes + 1 - used});
    // A reply of unknown length grows by doubling, but never past the limit.
    if (used + room > reply.capacity())
      reply.reserve(std::min(std::max(reply.capacity() * 2, used + room), m_limits.maxReplyBytes + 1));
    reply.resize(used + room);
    UINT read = request.Read(&reply[used], static_cast<UINT>(room));
    reply.resize(used + read);
    if (read == 0)
      break;
    if (reply.size() > m_limits.maxReplyBytes) {
      result = WEBACCESS_E_TOO_LARGE;
      break;
    }
  }
  if (result == 0 && length >= 0 && static_cast<long long>(reply.size()) != length)
    result = WEBACCESS_E_CUT_SHORT;
  if (result != 0)
    std::string().swap(reply);
  return result;
}
