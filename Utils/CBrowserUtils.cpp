// Proxy discovery from the user's browser settings.
#include "Utils/CBrowserUtils.h"
#include <shlobj.h>
#include <winhttp.h>
#include "Commons/libraries/httplib/CAsyncProxySocket.h"
#include "Shared/HostPort.h"
#include "Shared/TextNumbers.h"

namespace {

const WCHAR kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
// Room for 129 characters and the terminator.
constexpr DWORD kProxyValueBytes = 260;

int DefaultPort(int type)
{
  return type == PROXY_HTTP_CONNECT ? 8080 : 1080;
}

// The leading decimal number of text (after blanks), 0 when there is none.
int LeadingNumber(const CString& text)
{
  CString t = text;
  t.TrimLeft();
  return LeadingInteger(t);
}

// "host:port" as host and port (the port read as far as it has digits, up
// to a ";"); false when there is no ":" or no host.
bool SplitProxy(const CString& text, CString& host, int& port)
{
  CString portText;
  bool hasPort = false;
  if (!SplitHostPort(text, host, portText, hasPort) || !hasPort)
    return false;
  int semicolon = portText.Find(L';');
  if (semicolon >= 0)
    portText = portText.Left(semicolon);
  port = LeadingNumber(portText);
  return !host.IsEmpty();
}

// One proxy of the Internet Settings: the host before its ":" and the port
// after it, or all host with the default port when there is no ":".
void ReadProxyEntry(const CString& text, CString& host, int& port, int defaultPort)
{
  CString portText;
  bool hasPort = false;
  if (!SplitHostPort(text, host, portText, hasPort))
    host = text;
  port = hasPort ? LeadingNumber(portText) : defaultPort;
}

// The first proxy of a WinHTTP proxy list ("h1:p1;h2:p2" or
// "http=h1:p1;..."), as "host:port".
CString FirstProxy(const CString& list)
{
  CString first = list;
  int end = first.FindOneOf(L"; ");
  if (end >= 0)
    first = first.Left(end);
  int equals = first.Find(L'=');
  if (equals >= 0)
    first = first.Mid(equals + 1);
  return first;
}

bool ReadInternetSetting(LPCWSTR name, CString& value)
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  WCHAR buffer[kProxyValueBytes / sizeof(WCHAR)] = {};
  DWORD size = sizeof(buffer);
  DWORD type = 0;
  LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  buffer[kProxyValueBytes / sizeof(WCHAR) - 1] = 0;
  value = buffer;
  return true;
}

// "ProxyEnable" switches the hand-set proxy on; missing means off.
bool ProxyEnabled()
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD enabled = 0;
  DWORD size = sizeof(enabled);
  DWORD type = 0;
  LONG status = RegQueryValueExW(key, L"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enabled), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_DWORD && enabled != 0;
}

// Whether a per-protocol entry's name fits the proxy type.
bool ProtocolFits(const CString& protocol, int type)
{
  if (type == PROXY_HTTP_CONNECT)
    return protocol.CompareNoCase(L"https") == 0 || protocol.CompareNoCase(L"http") == 0;
  if (type == PROXY_SOCKS4 || type == PROXY_SOCKS5)
    return protocol.CompareNoCase(L"socks") == 0;
  return false;
}

void FreeIEConfig(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG& config)
{
  if (config.lpszAutoConfigUrl != nullptr)
    GlobalFree(config.lpszAutoConfigUrl);
  if (config.lpszProxy != nullptr)
    GlobalFree(config.lpszProxy);
  if (config.lpszProxyBypass != nullptr)
    GlobalFree(config.lpszProxyBypass);
}

bool ReadFileText(const CString& path, CString& text)
{
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
      return false;
    ULONGLONG length = file.GetLength();
    CStringA bytes;
    char* buffer = bytes.GetBuffer(static_cast<int>(length));
    UINT read = file.Read(buffer, static_cast<UINT>(length));
    bytes.ReleaseBuffer(static_cast<int>(read));
    file.Close();
    text = FromAnsi(bytes.GetString(), bytes.GetLength());
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

} // namespace

bool CBrowserUtils::getPACProxySettings(const CString& url, CString& host, int& port)
{
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
  CString configUrl;
  CString handSet;
  if (WinHttpGetIEProxyConfigForCurrentUser(&config)) {
    if (config.lpszAutoConfigUrl != nullptr && config.lpszAutoConfigUrl[0] != 0)
      configUrl = config.lpszAutoConfigUrl;
    else if (config.lpszProxy != nullptr && config.lpszProxy[0] != 0)
      handSet = config.lpszProxy;
    FreeIEConfig(config);
  }
  // A proxy set by hand is a proxy, not the address of a script. A list per
  // protocol names no proxy for every type: the Internet Settings query
  // answers it type by type.
  if (!handSet.IsEmpty())
    return handSet.Find(L'=') < 0 && SplitProxy(FirstProxy(handSet), host, port);

  HINTERNET session = WinHttpOpen(L"User", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  if (session == nullptr)
    return false;
  WINHTTP_AUTOPROXY_OPTIONS options = {};
  if (!configUrl.IsEmpty()) {
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = configUrl.GetString();
  } else {
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
  }
  options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  options.fAutoLogonIfChallenged = TRUE;
  WINHTTP_PROXY_INFO info = {};
  BOOL answered = WinHttpGetProxyForUrl(session, url.GetString(), &options, &info);
  CString proxy;
  if (answered && info.dwAccessType != WINHTTP_ACCESS_TYPE_NO_PROXY && info.lpszProxy != nullptr)
    proxy = info.lpszProxy;
  if (info.lpszProxy != nullptr)
    GlobalFree(info.lpszProxy);
  if (info.lpszProxyBypass != nullptr)
    GlobalFree(info.lpszProxyBypass);
  WinHttpCloseHandle(session);

  if (!answered) {
    host.Empty();
    port = -1;
    return false;
  }
  // DIRECT (no proxy text) is no proxy; a text without a port names none.
  proxy = FirstProxy(proxy);
  if (proxy.IsEmpty() || proxy.CompareNoCase(L"DIRECT") == 0)
    return false;
  CString foundHost;
  int foundPort = 0;
  if (!SplitProxy(proxy, foundHost, foundPort))
    return false;
  host = foundHost;
  port = foundPort;
  return true;
}

bool CBrowserUtils::getIEProxySetting(int type, CString& host, int& port)
{
  CString value;
  if (!ReadInternetSetting(L"ProxyServer", value) || value.IsEmpty())
    return false;
  // A proxy that the user switched off is not reported.
  if (!ProxyEnabled())
    return false;
  if (value.Find(L'=') < 0) {
    // Without ":" the host is empty and the whole text is the port.
    if (value.Find(L':') < 0) {
      host.Empty();
      port = LeadingNumber(value);
    } else {
      ReadProxyEntry(value, host, port, 0);
    }
    return true;
  }
  int start = 0;
  CString entry = value.Tokenize(L";", start);
  while (start >= 0) {
    int equals = entry.Find(L'=');
    if (equals >= 0 && ProtocolFits(entry.Left(equals).Trim(), type)) {
      ReadProxyEntry(entry.Mid(equals + 1), host, port, DefaultPort(type));
      return true;
    }
    entry = value.Tokenize(L";", start);
  }
  return false;
}

bool CBrowserUtils::getIEBrowserScriptProxySetting(int, CString&, int&)
{
  CString value;
  return ReadInternetSetting(L"AutoConfigURL", value);
}

CString CBrowserUtils::getProfilesFolder(LPCWSTR below, LPCWSTR fallback)
{
  WCHAR documents[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents))) {
    CString folder = documents;
    int last = folder.ReverseFind(L'\\');
    if (last >= 0)
      return folder.Left(last) + below;
  }
  return fallback;
}

bool CBrowserUtils::getFirefoxProxySetting(int type, CString& host, int& port)
{
  return getProfileProxySetting(getProfilesFolder(L"\\Application Data\\Mozilla\\Firefox\\Profiles\\",
                                                  L"C:\\Windows\\Application Data\\Mozilla\\Firefox\\Profiles\\"),
                                type, host, port);
}

bool CBrowserUtils::getNetscapeProxySetting(int type, CString& host, int& port)
{
  return getProfileProxySetting(getProfilesFolder(L"\\Application Data\\Netscape\\NSB\\Profiles\\",
                                                  L"C:\\Windows\\Application Data\\Netscape\\NSB\\Profiles\\"),
                                type, host, port);
}

bool CBrowserUtils::getProfileProxySetting(const CString& profilesFolder, int type, CString& host, int& port)
{
  const bool socks = type == PROXY_SOCKS4 || type == PROXY_SOCKS5;
  const WCHAR* hostKey = socks ? L"user_pref(\"network.proxy.socks\"," : L"user_pref(\"network.proxy.http\",";
  const WCHAR* portKey = socks ? L"user_pref(\"network.proxy.socks_port\","
                               : L"user_pref(\"network.proxy.http_port\",";
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(profilesFolder + L"*", &entry);
  if (find == INVALID_HANDLE_VALUE)
    return false;
  bool found = false;
  do {
    CString name = entry.cFileName;
    if (name.IsEmpty() || name == L"." || name == L"..")
      continue;
    CString path;
    path.Format(L"%s\\%s\\prefs.js", profilesFolder.GetString(), name.GetString());
    CString prefs;
    if (!ReadFileText(path, prefs))
      break;

    int at = prefs.Find(hostKey);
    if (at < 0)
      continue;
    int end = prefs.Find(L';', at);
    if (end <= 0)
      continue;
    CString statement = prefs.Mid(at, end - at);
    int quote = statement.Find(L", \"");
    if (quote <= 0)
      continue;
    int close = statement.Find(L"\")", quote + 3);
    CString foundHost = close >= 0 ? statement.Mid(quote + 3, close - quote - 3) : CString();
    if (foundHost.IsEmpty())
      continue;

    host = foundHost;
    port = DefaultPort(type);
    at = prefs.Find(portKey);
    if (at >= 0) {
      end = prefs.Find(L';', at);
      CString portStatement = end > 0 ? prefs.Mid(at, end - at) : CString();
      int pair = portStatement.Find(L"\",");
      if (pair > 0) {
        int paren = portStatement.Find(L')', pair + 3);
        int value = LeadingNumber(paren >= 0 ? portStatement.Mid(pair + 3, paren - pair - 3)
                                             : portStatement.Mid(pair + 3));
        // A port that no connection can use is not one.
        port = value < 1 || value > 65535 ? DefaultPort(type) : value;
      }
    }
    found = true;
    break;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return found;
}

bool CBrowserUtils::getBrowserProxySettings(BROWSER_TYPE browser, int type, CString& host, int& port)
{
  CString foundHost;
  int foundPort = 0;
  bool answered = false;
  switch (browser) {
  case BROWSER_IE:
    answered = getIEProxySetting(type, foundHost, foundPort);
    break;
  case BROWSER_NETSCAPE:
    answered = getNetscapeProxySetting(type, foundHost, foundPort);
    break;
  case BROWSER_FIREFOX:
    answered = getFirefoxProxySetting(type, foundHost, foundPort);
    break;
  case BROWSER_NONE:
    return true;
  default:
    return false;
  }
  if (answered) {
    host = foundHost;
    port = foundPort;
  }
  return answered;
}
