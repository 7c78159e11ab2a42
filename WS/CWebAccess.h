// CWebAccess: one HTTP exchange of the request engine over the class
// library's internet session (WinInet with the user's configured proxy):
// GET, DELETE, POST or PUT of a URL with extra header lines and, for POST
// and PUT, a body. Each engine owns one; its call threads share it, each
// with a connection and a request of its own.
//
// The gateway is not trusted to behave: a redirect is followed only to the
// same scheme, host and port (a request carries the API key or a token), a
// call has time-outs and a deadline, a body that ends before its length is
// a failure, and a reply is taken only up to a size limit.
#pragma once
#include <string>
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/CHttpFile.h"

// Results other than an HTTP status.
constexpr int WEBACCESS_E_NO_REQUEST = -20;  // no connection or request, or sending failed unreported
constexpr int WEBACCESS_E_NO_STATUS = -21;   // the reply had no status, or one without a three-digit code
constexpr int WEBACCESS_E_CUT_SHORT = -22;   // the body ended before its Content-Length
constexpr int WEBACCESS_E_TOO_LARGE = -23;   // the reply is larger than the limit
// A call that ran out of time: the platform's own number for a time-out.
constexpr int WEBACCESS_E_TIMEOUT = ERROR_INTERNET_TIMEOUT;

// The bounds of one exchange.
struct CWebLimits {
  DWORD connectionTimeoutMs = 30000;  // connecting, sending, and each wait for reply bytes
  DWORD callTimeoutMs = 60000;        // the whole exchange, redirects included
  size_t maxReplyBytes = 8u << 20;    // the largest reply body taken
};

// The parts of an http URL.
struct CWebUrl {
  CString host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  CString path;  // begins with "/"; holds the query when the URL has one
};

class CWebAccess : public CInternetSession {
public:
  CWebAccess();

  // Set before the first exchange; the call threads only read them.
  void SetLimits(const CWebLimits& limits) { m_limits = limits; }
  const CWebLimits& GetLimits() const { return m_limits; }

  // Each returns the HTTP status (a redirect that is not followed is
  // answered with its own), one of the WEBACCESS_E_ results or the
  // platform's error number. reply receives the body bytes (UTF-8) of a
  // 200 reply and is emptied otherwise. headers are lines without their
  // line end; a line that holds a line break is left out. The parameters of
  // Get and Delete (may be null) go into the query; the body of Post and Put
  // is sent as UTF-8.
  int Get(const CString& url, std::string& reply, const CStringArray& headers, const CMapStringToString* params);
  int Delete(const CString& url, std::string& reply, const CStringArray& headers,
             const CMapStringToString* params);
  int Post(const CString& url, std::string& reply, const CStringArray& headers, const CString& body);
  int Put(const CString& url, std::string& reply, const CStringArray& headers, const CString& body);

  // Redirects followed within one exchange.
  static constexpr int s_maxRedirects = 5;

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

  // The object path that a redirect's Location names when it stays on the
  // same scheme, host and port as from (an absolute path, or an absolute
  // http URL of that host and port); false for anywhere else.
  static bool SameOriginTarget(const CWebUrl& from, const CString& location, CString& object);

private:
  int Exchange(int verb, const CString& url, std::string& reply, const CStringArray& headers,
               const CMapStringToString* params, const CString* body);
  int ExchangeOnce(int verb, const CWebUrl& server, const CString& object, const CString& headerText,
                   const std::string& body, DWORD started, std::string& reply, CString& location);
  int ReadBody(CHttpFile& request, DWORD started, std::string& reply) const;
  void ReadProxySettings();

  CString m_proxyServer;
  CString m_proxyOverride;
  int m_proxyEnabled;
  CWebLimits m_limits;
};
