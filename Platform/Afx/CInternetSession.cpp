// CInternetSession over InternetOpenW and the session options.
#include "Platform/Afx/CInternetSession.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/CHttpConnection.h"

IMPLEMENT_DYNAMIC(CInternetSession, CObject)

CInternetSession::CInternetSession(LPCWSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCWSTR pstrProxyName, LPCWSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext), m_hSession(nullptr)
{
  if (pstrAgent == nullptr)
    pstrAgent = AfxGetAppName();
  m_hSession = InternetOpenW(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
  if (m_hSession == nullptr)
    AfxThrowInternetException(m_dwContext);
}

CInternetSession::~CInternetSession()
{
  Close();
}

void CInternetSession::Close()
{
  if (m_hSession != nullptr) {
    InternetCloseHandle(m_hSession);
    m_hSession = nullptr;
  }
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCWSTR pstrServer, INTERNET_PORT nPort,
                                                     LPCWSTR pstrUserName, LPCWSTR pstrPassword)
{
  return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCWSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCWSTR pstrUserName, LPCWSTR pstrPassword)
{
  return new CHttpConnection(this, pstrServer, dwFlags, nPort, pstrUserName, pstrPassword, m_dwContext);
}

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags)
{
  return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
}

BOOL CInternetSession::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD /*dwFlags*/)
{
  return InternetSetOptionW(m_hSession, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const
{
  DWORD dwLength = sizeof(dwValue);
  return QueryOption(dwOption, &dwValue, &dwLength);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const
{
  return InternetQueryOptionW(m_hSession, dwOption, lpBuffer, lpdwBufLen);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, CString& refString) const
{
  refString.Empty();
  DWORD dwLength = 0;
  InternetQueryOptionW(m_hSession, dwOption, nullptr, &dwLength);
  if (dwLength == 0)
    return FALSE;
  int nChars = static_cast<int>(dwLength / sizeof(WCHAR));
  BOOL ok = InternetQueryOptionW(m_hSession, dwOption, refString.GetBuffer(nChars), &dwLength);
  refString.ReleaseBuffer(ok ? -1 : 0);
  return ok;
}
