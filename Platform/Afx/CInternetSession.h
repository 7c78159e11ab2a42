// CInternetSession: the class library's session of the platform's internet
// library (WinInet). It opens the session handle at construction and hands
// out HTTP connections; failures of the platform throw CInternetException*.
#pragma once
#include <windows.h>
#include <wininet.h>
#include "Platform/Afx/CInternetException.h"
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"

class CHttpConnection;

// The access type that takes the user's configured proxy settings.
#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)
public:
  // A null agent is the application's name. Throws CInternetException* when
  // the platform gives no session.
  explicit CInternetSession(LPCWSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                            DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCWSTR pstrProxyName = nullptr,
                            LPCWSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
  virtual ~CInternetSession();

  // Closes the session handle; connections made from it stop working.
  virtual void Close();

  // A new connection (the caller deletes it) to the server; throws
  // CInternetException* when the platform refuses it.
  CHttpConnection* GetHttpConnection(LPCWSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     LPCWSTR pstrUserName = nullptr, LPCWSTR pstrPassword = nullptr);
  // The same with connection flags (INTERNET_FLAG_SECURE and the others
  // that the platform takes for a request).
  CHttpConnection* GetHttpConnection(LPCWSTR pstrServer, DWORD dwFlags,
                                     INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     LPCWSTR pstrUserName = nullptr, LPCWSTR pstrPassword = nullptr);

  // Options of the session handle (INTERNET_OPTION_*).
  BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
  BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
  BOOL QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const;
  BOOL QueryOption(DWORD dwOption, CString& refString) const;

  DWORD_PTR GetContext() const { return m_dwContext; }
  operator HINTERNET() const { return m_hSession; }

protected:
  DWORD_PTR m_dwContext;
  HINTERNET m_hSession;
};
