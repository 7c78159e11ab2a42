// CHttpConnection: a connection of a CInternetSession to one HTTP server,
// from which requests (CHttpFile) are opened. It also carries what the class
// library keeps in the connection base class (session, server, context), as
// HTTP is the only kind of connection the system opens.
#pragma once
#include "Platform/Afx/CInternetSession.h"

class CHttpFile;

class CHttpConnection : public CObject {
  DECLARE_DYNAMIC(CHttpConnection)
public:
  // Verbs of OpenRequest by number.
  enum {
    HTTP_VERB_MIN = 0,
    HTTP_VERB_POST = 0,
    HTTP_VERB_GET = 1,
    HTTP_VERB_HEAD = 2,
    HTTP_VERB_PUT = 3,
    HTTP_VERB_LINK = 4,
    HTTP_VERB_DELETE = 5,
    HTTP_VERB_UNLINK = 6,
    HTTP_VERB_MAX = 6,
  };

  // Each connects or throws CInternetException*. No handshake takes place
  // yet: the platform connects when the first request is sent.
  CHttpConnection(CInternetSession* pSession, LPCWSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                  LPCWSTR pstrUserName = nullptr, LPCWSTR pstrPassword = nullptr, DWORD_PTR dwContext = 1);
  CHttpConnection(CInternetSession* pSession, LPCWSTR pstrServer, DWORD dwFlags,
                  INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, LPCWSTR pstrUserName = nullptr,
                  LPCWSTR pstrPassword = nullptr, DWORD_PTR dwContext = 1);
  // Takes over a connection handle made elsewhere.
  CHttpConnection(CInternetSession* pSession, HINTERNET hConnected, LPCWSTR pstrServer, DWORD_PTR dwContext);
  virtual ~CHttpConnection();

  virtual void Close();

  // A new request (the caller deletes it) for the object path; throws
  // CInternetException* when the platform refuses it. ppstrAcceptTypes is a
  // null-terminated list or null; a null version is the platform's default.
  CHttpFile* OpenRequest(LPCWSTR pstrVerb, LPCWSTR pstrObjectName, LPCWSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCWSTR* ppstrAcceptTypes = nullptr,
                         LPCWSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
  // The same with a verb number (HTTP_VERB_*); an unknown number throws the
  // invalid-argument exception.
  CHttpFile* OpenRequest(int nVerb, LPCWSTR pstrObjectName, LPCWSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCWSTR* ppstrAcceptTypes = nullptr,
                         LPCWSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);

  CInternetSession* GetSession() const { return m_pSession; }
  CString GetServerName() const { return m_strServerName; }
  INTERNET_PORT GetPort() const { return m_nPort; }
  DWORD_PTR GetContext() const { return m_dwContext; }
  operator HINTERNET() const { return m_hConnection; }

  static const LPCWSTR szHtmlVerbs[];

protected:
  void Connect(LPCWSTR pstrUserName, LPCWSTR pstrPassword, DWORD dwFlags);

  CInternetSession* m_pSession;
  HINTERNET m_hConnection;
  CString m_strServerName;
  INTERNET_PORT m_nPort;
  DWORD_PTR m_dwContext;
};
