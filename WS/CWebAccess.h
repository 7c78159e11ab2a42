// CWebAccess: one HTTP exchange of the request engine over the class
// library's internet session (WinInet with the user's configured proxy):
// GET, DELETE, POST or PUT of a URL with extra header lines and, for POST
// and PUT, a body. Each engine owns one; its call threads share it, each
// with a connection and a request of its own.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/CHttpFile.h"

// Results other than an HTTP status.
constexpr int WEBACCESS_E_NO_REQUEST = -20;  // no connection or request, or sending failed unreported
constexpr int WEBACCESS_E_NO_STATUS = -21;   // the reply had no status

// The parts of an http URL.
struct CWebUrl {
  CString host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  CString path;  // begins with "/"; holds the query when the URL has one
};

class CWebAccess : public CInternetSession {
public:
  CWebAccess();

  // Each returns the HTTP status, WEBACCESS_E_NO_REQUEST, WEBACCESS_E_NO_STATUS
  // or the platform's error number. reply receives the body of a 200 reply
  // (decoded from UTF-8) and is left alone otherwise. headers are lines
  // without their line end; a line that holds a line break is left out. The parameters of Get and Delete (may be null)
  // go into the query; the body of Post and Put is sent as UTF-8.
  int Get(const CString& url, CString& reply, const CStringArray& headers, const CMapStringToString* params);
  int Delete(const CString& url, CString& reply, const CStringArray& headers, const CMapStringToString* params);
  int Post(const CString& url, CString& reply, const CStringArray& headers, const CString& body);
  int Put(const CString& url, CString& reply, const CStringArray& headers, const CString& body);

  // Splits "http://host[:port][/path]" (the scheme in any letter case; a
  // URL without a scheme is taken as http). False for another scheme, an
  // empty host or a port that is not a number from 1 to 65535. A fragment
  // is dropped; the path is "/" when the URL has none.
  static bool SplitUrl(const CString& url, CWebUrl& parts);
  // The path with the parameters as a query: "?" (or "&" when the path has
  // a query already) and encoded key=value pairs joined by "&", leaving out
  // values that are "null" (any letter case). A map without pairs adds
  // nothing.
  static CString AppendQuery(const CString& path, const CMapStringToString& params);

  // The user's proxy settings as read at creation; the requests go through
  // the platform's own proxy configuration and do not use them.
  const CString& GetProxyServer() const { return m_proxyServer; }
  const CString& GetProxyOverride() const { return m_proxyOverride; }
  int IsProxyEnabled() const { return m_proxyEnabled; }

private:
  int Exchange(int verb, const CString& url, CString& reply, const CStringArray& headers,
               const CMapStringToString* params, const CString* body);
  int SendAndRead(CHttpFile& request, const CStringArray& headers, const CString* body, CString& reply);
  void ReadProxySettings();

  CString m_proxyServer;
  CString m_proxyOverride;
  int m_proxyEnabled;
};
