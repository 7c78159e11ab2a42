// CWebAccess: URL splitting, query composition and one request through
// CHttpConnection and CHttpFile.
#include "WS/CWebAccess.h"
#include <memory>
#include <string>
#include "Shared/HostPort.h"
#include "Shared/TextNumbers.h"
#include "WS/CFormParser.h"

namespace {

const wchar_t* const s_internetSettingsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr DWORD s_proxyTextChars = 128;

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

int CWebAccess::Get(const CString& url, CString& reply, const CStringArray& headers,
                    const CMapStringToString* params)
{
  return Exchange(CHttpConnection::HTTP_VERB_GET, url, reply, headers, params, nullptr);
}

int CWebAccess::Delete(const CString& url, CString& reply, const CStringArray& headers,
                       const CMapStringToString* params)
{
  return Exchange(CHttpConnection::HTTP_VERB_DELETE, url, reply, headers, params, nullptr);
}

int CWebAccess::Post(const CString& url, CString& reply, const CStringArray& headers, const CString& body)
{
  return Exchange(CHttpConnection::HTTP_VERB_POST, url, reply, headers, nullptr, &body);
}

int CWebAccess::Put(const CString& url, CString& reply, const CStringArray& headers, const CString& body)
{
  return Exchange(CHttpConnection::HTTP_VERB_PUT, url, reply, headers, nullptr, &body);
}

int CWebAccess::Exchange(int verb, const CString& url, CString& reply, const CStringArray& headers,
                         const CMapStringToString* params, const CString* body)
{
  CWebUrl parts;
  if (!SplitUrl(url, parts))
    return WEBACCESS_E_NO_REQUEST;
  CString object = params != nullptr ? AppendQuery(parts.path, *params) : parts.path;
  try {
    std::unique_ptr<CHttpConnection> connection(GetHttpConnection(parts.host, parts.port));
    std::unique_ptr<CHttpFile> request(
        connection->OpenRequest(verb, object, nullptr, 1, nullptr, nullptr, INTERNET_FLAG_EXISTING_CONNECT));
    return SendAndRead(*request, headers, body, reply);
  } catch (CInternetException* e) {
    // The internet library's own errors are the result; anything else the
    // platform reports counts as a failed send, so no error number can pass
    // for an HTTP status.
    int error = e->m_dwError >= INTERNET_ERROR_BASE ? static_cast<int>(e->m_dwError) : WEBACCESS_E_NO_REQUEST;
    e->Delete();
    return error;
  } catch (CException* e) {
    e->Delete();
    return WEBACCESS_E_NO_REQUEST;
  }
}

int CWebAccess::SendAndRead(CHttpFile& request, const CStringArray& headers, const CString* body, CString& reply)
{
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
  if (!request.SendRequest(headerText.IsEmpty() ? nullptr : headerText.GetString(),
                           static_cast<DWORD>(headerText.GetLength()),
                           bytes.empty() ? nullptr : const_cast<char*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())))
    return WEBACCESS_E_NO_REQUEST;
  DWORD status = 0;
  if (!request.QueryInfoStatusCode(status) || status == 0)
    return WEBACCESS_E_NO_STATUS;
  if (status == HTTP_STATUS_OK) {
    std::string received;
    char buffer[4096];
    for (UINT n = request.Read(buffer, sizeof(buffer)); n > 0; n = request.Read(buffer, sizeof(buffer)))
      received.append(buffer, n);
    reply = FromUtf8(received);
  }
  return static_cast<int>(status);
}
