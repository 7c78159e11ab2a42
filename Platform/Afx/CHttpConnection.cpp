// CHttpConnection over InternetConnectW and HttpOpenRequestW.
#include "Platform/Afx/CHttpConnection.h"
#include "Platform/Afx/CHttpFile.h"

IMPLEMENT_DYNAMIC(CHttpConnection, CObject)

const LPCWSTR CHttpConnection::szHtmlVerbs[] = {
  L"POST", L"GET", L"HEAD", L"PUT", L"LINK", L"DELETE", L"UNLINK",
};

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCWSTR pstrServer, INTERNET_PORT nPort,
                                 LPCWSTR pstrUserName, LPCWSTR pstrPassword, DWORD_PTR dwContext)
    : m_pSession(pSession), m_hConnection(nullptr), m_strServerName(pstrServer), m_nPort(nPort),
      m_dwContext(dwContext)
{
  Connect(pstrUserName, pstrPassword, 0);
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCWSTR pstrServer, DWORD dwFlags,
                                 INTERNET_PORT nPort, LPCWSTR pstrUserName, LPCWSTR pstrPassword,
                                 DWORD_PTR dwContext)
    : m_pSession(pSession), m_hConnection(nullptr), m_strServerName(pstrServer), m_nPort(nPort),
      m_dwContext(dwContext)
{
  Connect(pstrUserName, pstrPassword, dwFlags);
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, HINTERNET hConnected, LPCWSTR pstrServer,
                                 DWORD_PTR dwContext)
    : m_pSession(pSession), m_hConnection(hConnected), m_strServerName(pstrServer),
      m_nPort(INTERNET_INVALID_PORT_NUMBER), m_dwContext(dwContext)
{
}

CHttpConnection::~CHttpConnection()
{
  Close();
}

void CHttpConnection::Connect(LPCWSTR pstrUserName, LPCWSTR pstrPassword, DWORD dwFlags)
{
  HINTERNET hSession = m_pSession != nullptr ? static_cast<HINTERNET>(*m_pSession) : nullptr;
  if (hSession == nullptr)
    AfxThrowInternetException(m_dwContext, ERROR_INVALID_HANDLE);
  m_hConnection = InternetConnectW(hSession, m_strServerName, m_nPort, pstrUserName, pstrPassword,
                                   INTERNET_SERVICE_HTTP, dwFlags, m_dwContext);
  if (m_hConnection == nullptr)
    AfxThrowInternetException(m_dwContext);
}

void CHttpConnection::Close()
{
  if (m_hConnection != nullptr) {
    InternetCloseHandle(m_hConnection);
    m_hConnection = nullptr;
  }
}

CHttpFile* CHttpConnection::OpenRequest(LPCWSTR pstrVerb, LPCWSTR pstrObjectName, LPCWSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCWSTR* ppstrAcceptTypes, LPCWSTR pstrVersion,
                                        DWORD dwFlags)
{
  if (m_hConnection == nullptr)
    AfxThrowInternetException(dwContext, ERROR_INVALID_HANDLE);
  HINTERNET hFile = HttpOpenRequestW(m_hConnection, pstrVerb, pstrObjectName, pstrVersion, pstrReferer,
                                     ppstrAcceptTypes, dwFlags, dwContext);
  if (hFile == nullptr)
    AfxThrowInternetException(dwContext);
  return new CHttpFile(hFile, pstrVerb, pstrObjectName, this);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCWSTR pstrObjectName, LPCWSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCWSTR* ppstrAcceptTypes, LPCWSTR pstrVersion,
                                        DWORD dwFlags)
{
  if (nVerb < HTTP_VERB_MIN || nVerb > HTTP_VERB_MAX)
    AfxThrowInvalidArgException();
  return OpenRequest(szHtmlVerbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes,
                     pstrVersion, dwFlags);
}
