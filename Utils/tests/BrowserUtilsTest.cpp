// Proxy discovery from each source: the current user's Internet Settings,
// the automatic configuration (a PAC script served over HTTP and named in
// the Internet Settings), and prefs.js of Firefox and Netscape profiles;
// and the HTTP client finding its way to a server through them.
#include <windows.h>
#include <shlobj.h>
#include "Commons/libraries/httplib/CHttpUtils.h"
#include "HttpPeer.h"
#include "HttpTestHelpers.h"
#include "TavuroGTest.h"
#include "Utils/CBrowserUtils.h"

using tavuro_test::Utf8;
using tavuro_test::CHttpPeer;
using tavuro_test::CServedFiles;

namespace {

const WCHAR kInternetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// The Internet Settings of the test's prefix, restored when the object goes.
class CInternetSettings {
public:
  CInternetSettings()
  {
    RegCreateKeyExW(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    for (const WCHAR* name : {L"ProxyServer", L"ProxyEnable", L"AutoConfigURL", L"ProxyOverride"})
      Save(name);
    SaveConnections();
    Clear();
  }
  ~CInternetSettings()
  {
    Clear();
    for (const Saved& saved : m_saved)
      RegSetValueExW(m_key, saved.name, 0, saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
    if (!m_connections.empty())
      SetConnections(m_connections);
    RegCloseKey(m_key);
  }

  void Clear()
  {
    for (const WCHAR* name : {L"ProxyServer", L"ProxyEnable", L"AutoConfigURL", L"ProxyOverride"})
      RegDeleteValueW(m_key, name);
    SetConnections(ConnectionBlob(1, CString(), CString()));
  }
  void SetText(LPCWSTR name, const CString& value)
  {
    RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                   static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR)));
  }
  void SetEnable(DWORD enabled)
  {
    RegSetValueExW(m_key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), sizeof(enabled));
  }
  // A hand-set proxy, switched on or off, as the settings dialog stores it.
  void SetProxy(const CString& server, bool enabled)
  {
    SetText(L"ProxyServer", server);
    SetEnable(enabled ? 1 : 0);
    SetConnections(ConnectionBlob(enabled ? 3 : 1, server, CString()));
  }
  // A configuration script, as the settings dialog stores it.
  void SetScript(const CString& url)
  {
    SetText(L"AutoConfigURL", url);
    SetConnections(ConnectionBlob(5, CString(), url));
  }

private:
  struct Saved {
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
  };

  void Save(const WCHAR* name)
  {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return;
    Saved saved{name, type, std::vector<BYTE>(size)};
    RegQueryValueExW(m_key, name, nullptr, &type, saved.data.data(), &size);
    m_saved.push_back(saved);
  }
  void SaveConnections()
  {
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_key, L"Connections", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return;
    DWORD size = 0;
    if (RegQueryValueExW(key, L"DefaultConnectionSettings", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      m_connections.resize(size);
      RegQueryValueExW(key, L"DefaultConnectionSettings", nullptr, nullptr, m_connections.data(), &size);
    }
    RegCloseKey(key);
  }
  void SetConnections(const std::vector<BYTE>& blob)
  {
    HKEY key = nullptr;
    RegCreateKeyExW(m_key, L"Connections", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, L"DefaultConnectionSettings", 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
    RegCloseKey(key);
  }
  // The connection settings record: version, counter, flags (1 direct,
  // 2 hand-set proxy, 4 script), then the proxy, bypass and script texts.
  static std::vector<BYTE> ConnectionBlob(DWORD flags, const CString& proxy, const CString& script)
  {
    std::vector<BYTE> blob;
    auto addDword = [&blob](DWORD value) {
      for (int i = 0; i < 4; ++i)
        blob.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    auto addText = [&](const CString& text) {
      CStringA narrow = ToAnsi(text);
      addDword(static_cast<DWORD>(narrow.GetLength()));
      blob.insert(blob.end(), narrow.GetString(), narrow.GetString() + narrow.GetLength());
    };
    addDword(0x46);
    addDword(1);
    addDword(flags);
    addText(proxy);
    addText(CString());
    addText(script);
    for (int i = 0; i < 8; ++i)
      addDword(0);
    return blob;
  }

  HKEY m_key = nullptr;
  std::vector<Saved> m_saved;
  std::vector<BYTE> m_connections;
};

struct IECase {
  const wchar_t* value;
  bool enabled;
  int type;
  bool found;
  const char* host;
  int port;
  const char* what;
};

TEST(BrowserUtils, InternetSettingsGiveTheProxyOfEachType)
{
  CInternetSettings settings;
  const CString tooLong(L'x', 200);
  const IECase cases[] = {
    {L"proxy.lan:3128", true, PROXY_HTTP, true, "proxy.lan", 3128, "one proxy for every type"},
    {L"proxy.lan:3128", true, PROXY_SOCKS4A, true, "proxy.lan", 3128, "one proxy for every type"},
    {L"http=h1:80;https=h2:443;socks=s1:1080", true, PROXY_HTTP_CONNECT, true, "h1", 80, "the first entry that fits"},
    {L"http=h1:80;https=h2:443;socks=s1:1080", true, PROXY_SOCKS4, true, "s1", 1080, "socks"},
    {L"http=h1:80;https=h2:443;socks=s1:1080", true, PROXY_SOCKS5, true, "s1", 1080, "socks"},
    {L"http=h1:80;https=h2:443;socks=s1:1080", true, PROXY_HTTP, false, "", 0, "no entry for a plain proxy"},
    {L"http=h1:80;https=h2:443;socks=s1:1080", true, PROXY_SOCKS4A, false, "", 0, "no entry for SOCKS4A"},
    {L"socks=s1", true, PROXY_SOCKS5, true, "s1", 1080, "socks without a port"},
    {L"HTTP=p", true, PROXY_HTTP_CONNECT, true, "p", 8080, "http without a port, any letter case"},
    {tooLong.GetString(), true, PROXY_HTTP, false, "", 0, "a value too long to read"},
    {L"proxy.lan:3128", false, PROXY_HTTP, false, "", 0, "a proxy switched off"},
  };
  for (const IECase& c : cases) {
    settings.Clear();
    settings.SetText(L"ProxyServer", CString(c.value));
    settings.SetEnable(c.enabled ? 1 : 0);
    CString host = L"untouched";
    int port = -7;
    EXPECT_EQ(CBrowserUtils().getIEProxySetting(c.type, host, port), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(Utf8(host), c.host) << c.what;
      EXPECT_EQ(port, c.port) << c.what;
    }
  }
  settings.Clear();
  CString host;
  int port = 0;
  EXPECT_FALSE(CBrowserUtils().getIEProxySetting(PROXY_HTTP, host, port)) << "no value at all";
}

TEST(BrowserUtils, TheDispatcherAndTheScriptQuery)
{
  CInternetSettings settings;
  settings.SetProxy(L"proxy.lan:3128", true);
  CString host = L"before";
  int port = 5;
  EXPECT_TRUE(CBrowserUtils().getBrowserProxySettings(BROWSER_NONE, PROXY_HTTP, host, port));
  EXPECT_EQ(Utf8(host), "before");
  EXPECT_EQ(port, 5);
  EXPECT_FALSE(CBrowserUtils().getBrowserProxySettings(static_cast<BROWSER_TYPE>(7), PROXY_HTTP, host, port));
  EXPECT_TRUE(CBrowserUtils().getBrowserProxySettings(BROWSER_IE, PROXY_HTTP, host, port));
  EXPECT_EQ(Utf8(host), "proxy.lan");
  EXPECT_EQ(port, 3128);

  EXPECT_FALSE(CBrowserUtils().getIEBrowserScriptProxySetting(PROXY_HTTP, host, port));
  settings.SetScript(L"http://127.0.0.1:1/proxy.pac");
  EXPECT_TRUE(CBrowserUtils().getIEBrowserScriptProxySetting(PROXY_HTTP, host, port));
  EXPECT_EQ(Utf8(host), "proxy.lan") << "outputs untouched";
}

// The Firefox or Netscape profile folder of the prefix's user, with one
// profile in it, removed with the object.
class CProfile {
public:
  CProfile(LPCWSTR below, const std::string& prefs)
  {
    WCHAR documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents);
    CString folder = documents;
    m_root = folder.Left(folder.ReverseFind(L'\\')) + below;
    SHCreateDirectoryExW(nullptr, m_root + L"\\abc123.default", nullptr);
    HANDLE file = CreateFileW(m_root + L"\\abc123.default\\prefs.js", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    DWORD written = 0;
    WriteFile(file, prefs.data(), static_cast<DWORD>(prefs.size()), &written, nullptr);
    CloseHandle(file);
  }
  ~CProfile()
  {
    DeleteFileW(m_root + L"\\abc123.default\\prefs.js");
    RemoveDirectoryW(m_root + L"\\abc123.default");
  }

private:
  CString m_root;
};

struct ProfileCase {
  const char* prefs;
  int type;
  bool found;
  const char* host;
  int port;
  const char* what;
};

TEST(BrowserUtils, ProfilePreferencesGiveTheProxyOfEachType)
{
  const char* httpOnly = "user_pref(\"network.proxy.http\", \"web.proxy\");\nuser_pref(\"network.proxy.type\", 1);\n";
  const char* full = "# Mozilla User Preferences\n"
                     "user_pref(\"network.proxy.http\", \"web.proxy\");\n"
                     "user_pref(\"network.proxy.http_port\", 3128);\n"
                     "user_pref(\"network.proxy.socks\", \"socks.proxy\");\n"
                     "user_pref(\"network.proxy.socks_port\", 1085);\n";
  const char* zeroPort = "user_pref(\"network.proxy.socks\", \"socks.proxy\");\nuser_pref(\"network.proxy.socks_port\", 0);\n";
  const char* bigPort = "user_pref(\"network.proxy.socks\", \"socks.proxy\");\nuser_pref(\"network.proxy.socks_port\", 99999);\n";
  const char* hugePort = "user_pref(\"network.proxy.http\", \"web.proxy\");\n"
                         "user_pref(\"network.proxy.http_port\", 4294970376);\n";
  const ProfileCase cases[] = {
    {httpOnly, PROXY_HTTP_CONNECT, true, "web.proxy", 8080, "host without port: 8080 for CONNECT"},
    {httpOnly, PROXY_HTTP, true, "web.proxy", 1080, "host without port: 1080 otherwise"},
    {httpOnly, PROXY_SOCKS5, false, "", 0, "no SOCKS host"},
    {full, PROXY_HTTP, true, "web.proxy", 3128, "HTTP host and port"},
    {full, PROXY_SOCKS4A, true, "web.proxy", 3128, "SOCKS4A reads the HTTP keys"},
    {full, PROXY_SOCKS4, true, "socks.proxy", 1085, "SOCKS host and port"},
    {zeroPort, PROXY_SOCKS5, true, "socks.proxy", 1080, "a port below 1 is the default"},
    {bigPort, PROXY_SOCKS5, true, "socks.proxy", 1080, "a port above 65535 is the default"},
    {hugePort, PROXY_HTTP_CONNECT, true, "web.proxy", 8080, "a port past any integer is the default"},
  };
  for (const ProfileCase& c : cases) {
    CProfile profile(L"\\Application Data\\Mozilla\\Firefox\\Profiles", c.prefs);
    CString host;
    int port = 0;
    EXPECT_EQ(CBrowserUtils().getFirefoxProxySetting(c.type, host, port), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(Utf8(host), c.host) << c.what;
      EXPECT_EQ(port, c.port) << c.what;
    }
    EXPECT_FALSE(CBrowserUtils().getNetscapeProxySetting(c.type, host, port)) << "no Netscape profile";
  }
  CProfile netscape(L"\\Application Data\\Netscape\\NSB\\Profiles", full);
  CString host;
  int port = 0;
  EXPECT_TRUE(CBrowserUtils().getNetscapeProxySetting(PROXY_SOCKS5, host, port));
  EXPECT_EQ(Utf8(host), "socks.proxy");
  EXPECT_EQ(port, 1085);
}

// The script answers a proxy for the real server only, and DIRECT for the
// loopback address that discovery used to ask about.
const char kPac[] =
  "function FindProxyForURL(url, host) { if (host == 'server.test') return 'PROXY 127.0.0.1:%d; DIRECT';"
  " return 'DIRECT'; }";

std::string PacOption(int proxyPort)
{
  char script[512];
  std::snprintf(script, sizeof(script), kPac, proxyPort);
  return std::string("--pac \"") + script + "\"";
}

TEST(BrowserUtils, TheAutomaticConfigurationIsAskedAboutTheRealServer)
{
  CServedFiles files;
  CHttpPeer pacServer("http", files.RootOption() + " " + PacOption(3128));
  ASSERT_TRUE(pacServer.Running()) << pacServer.Output();
  CInternetSettings settings;
  CString url;
  url.Format(L"http://127.0.0.1:%d/proxy.pac", pacServer.Port());
  settings.SetScript(url);

  CString host;
  int port = 0;
  ASSERT_TRUE(CBrowserUtils().getPACProxySettings(L"http://server.test:8080/", host, port));
  EXPECT_EQ(Utf8(host), "127.0.0.1");
  EXPECT_EQ(port, 3128);
  host = L"untouched";
  EXPECT_FALSE(CBrowserUtils().getPACProxySettings(L"http://127.0.0.1/", host, port)) << "DIRECT is no proxy";

  // A hand-set proxy is answered as a proxy, not fetched as a script.
  settings.Clear();
  settings.SetProxy(L"hand.set:8081", true);
  ASSERT_TRUE(CBrowserUtils().getPACProxySettings(L"http://server.test/", host, port));
  EXPECT_EQ(Utf8(host), "hand.set");
  EXPECT_EQ(port, 8081);
  const auto fetched = pacServer.Records("http");
  EXPECT_FALSE(fetched.empty());
  for (const auto& request : fetched)
    EXPECT_EQ(request["path"], "/proxy.pac") << "only the script is fetched";
}

TEST(BrowserUtils, TheClientFindsItsWayThroughADiscoveredProxy)
{
  CServedFiles files;
  // The plain proxy is an HTTP server that answers absolute requests.
  CHttpPeer proxy("http", files.RootOption());
  ASSERT_TRUE(proxy.Running());
  CHttpPeer pacServer("http", files.RootOption() + " " + PacOption(proxy.Port()));
  ASSERT_TRUE(pacServer.Running());
  CInternetSettings settings;
  CString url;
  url.Format(L"http://127.0.0.1:%d/proxy.pac", pacServer.Port());
  settings.SetScript(url);

  CHttpUtils::SetProxyInfo(PROXY_NONE, CString(), 0, CString(), CString());
  CHttpUtils::useProxy = false;
  // The server's name resolves nowhere here: only the proxy reaches it.
  CHttpUtils client(L"server.test", 8080);
  ASSERT_TRUE(client.Connect());
  EXPECT_TRUE(CHttpUtils::useProxy);
  EXPECT_EQ(CHttpUtils::m_proxyType, PROXY_HTTP);
  EXPECT_EQ(CHttpUtils::m_proxyPort, proxy.Port());
  EXPECT_EQ(Utf8(client.DownloadToString(L"echo", true)).find("GET http://server.test:8080/echo HTTP/1.1|"), 0u);

  // From the Internet Settings: a per-protocol list has no plain proxy, so
  // the CONNECT type is the first that fits.
  CHttpPeer tunnel("connect", "--mode ok");
  ASSERT_TRUE(tunnel.Running());
  settings.Clear();
  CString list;
  list.Format(L"http=127.0.0.1:%d", tunnel.Port());
  settings.SetProxy(list, true);
  CHttpUtils::SetProxyInfo(PROXY_NONE, CString(), 0, CString(), CString());
  CHttpUtils second(L"server.test", 8080);
  ASSERT_TRUE(second.Connect());
  EXPECT_EQ(CHttpUtils::m_proxyType, PROXY_HTTP_CONNECT);
  EXPECT_EQ(Utf8(second.DownloadToString(L"any", true)), "through the tunnel");
  CHttpUtils::SetProxyInfo(PROXY_NONE, CString(), 0, CString(), CString());
  CHttpUtils::useProxy = false;
}

} // namespace
