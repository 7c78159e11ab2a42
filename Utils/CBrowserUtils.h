// CBrowserUtils: finds a proxy the user has already set up elsewhere: the
// platform's automatic configuration (a PAC script or detection, evaluated
// by WinHTTP), the current user's Internet Settings, and the prefs.js files
// of Firefox and Netscape profiles. Each query answers for one proxy type
// with a host and a port, or false.
#pragma once
#include "Platform/Afx/Afx.h"

enum BROWSER_TYPE {
  BROWSER_IE = 0,
  BROWSER_NETSCAPE = 1,
  BROWSER_FIREFOX = 2,
  BROWSER_NONE = 3,
};

class CBrowserUtils {
public:
  CBrowserUtils() {}
  ~CBrowserUtils() {}

  // The proxy that the automatic configuration names for url (the server's
  // own address): true with its host and port; false for a DIRECT answer,
  // an answer without a port, or no configuration (host empty, port -1
  // when WinHTTP was asked and failed). A single proxy set by hand in the
  // user's settings is answered as it stands.
  bool getPACProxySettings(const CString& url, CString& host, int& port);
  // "ProxyServer" of the Internet Settings, when "ProxyEnable" is on.
  bool getIEProxySetting(int type, CString& host, int& port);
  bool getFirefoxProxySetting(int type, CString& host, int& port);
  bool getNetscapeProxySetting(int type, CString& host, int& port);
  // Whether the Internet Settings name a configuration script; the outputs
  // are not touched.
  bool getIEBrowserScriptProxySetting(int type, CString& host, int& port);
  bool getBrowserProxySettings(BROWSER_TYPE browser, int type, CString& host, int& port);

private:
  bool getProfileProxySetting(const CString& profilesFolder, int type, CString& host, int& port);
  CString getProfilesFolder(LPCWSTR below, LPCWSTR fallback);
};
