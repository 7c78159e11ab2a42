// CHttpFile over HttpAddRequestHeadersW, HttpSendRequestW, HttpQueryInfoW,
// InternetReadFile and InternetWriteFile.
#include "Platform/Afx/CHttpFile.h"

IMPLEMENT_DYNAMIC(CHttpFile, CFile)

CHttpFile::CHttpFile(HINTERNET hFile, LPCWSTR pstrVerb, LPCWSTR pstrObject, CHttpConnection* pConnection)
    : m_hRequest(hFile), m_strVerb(pstrVerb), m_strObject(pstrObject), m_pConnection(pConnection)
{
}

CHttpFile::~CHttpFile()
{
  Abort();
}

DWORD_PTR CHttpFile::GetContext() const
{
  return m_pConnection != nullptr ? m_pConnection->GetContext() : 1;
}

BOOL CHttpFile::AddRequestHeaders(LPCWSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen)
{
  if (pstrHeaders == nullptr || pstrHeaders[0] == 0)
    return TRUE;
  return HttpAddRequestHeadersW(m_hRequest, pstrHeaders, static_cast<DWORD>(dwHeadersLen), dwFlags);
}

BOOL CHttpFile::AddRequestHeaders(CString& str, DWORD dwFlags)
{
  return AddRequestHeaders(str.GetString(), dwFlags, str.GetLength());
}

BOOL CHttpFile::SendRequest(LPCWSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen)
{
  // A zero length with a text means "read to the terminating zero".
  DWORD headersLength = pstrHeaders != nullptr && dwHeadersLen == 0 ? static_cast<DWORD>(-1) : dwHeadersLen;
  if (pstrHeaders != nullptr && pstrHeaders[0] == 0)
    pstrHeaders = nullptr, headersLength = 0;
  if (!HttpSendRequestW(m_hRequest, pstrHeaders, headersLength, lpOptional, dwOptionalLen))
    AfxThrowInternetException(GetContext());
  return TRUE;
}

BOOL CHttpFile::SendRequest(CString& strHeaders, LPVOID lpOptional, DWORD dwOptionalLen)
{
  return SendRequest(strHeaders.GetString(), static_cast<DWORD>(strHeaders.GetLength()), lpOptional,
                     dwOptionalLen);
}

BOOL CHttpFile::SendRequestEx(DWORD dwTotalLen, DWORD dwFlags, DWORD_PTR dwContext)
{
  INTERNET_BUFFERSW buffers = {};
  buffers.dwStructSize = sizeof(buffers);
  buffers.dwBufferTotal = dwTotalLen;
  if (!HttpSendRequestExW(m_hRequest, &buffers, nullptr, dwFlags, dwContext))
    AfxThrowInternetException(dwContext);
  return TRUE;
}

BOOL CHttpFile::EndRequest(DWORD dwFlags, DWORD_PTR dwContext)
{
  if (!HttpEndRequestW(m_hRequest, nullptr, dwFlags, dwContext))
    AfxThrowInternetException(dwContext);
  return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) const
{
  return HttpQueryInfoW(m_hRequest, dwInfoLevel, lpvBuffer, lpdwBufferLength, lpdwIndex);
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const
{
  str.Empty();
  DWORD dwLength = 0;
  DWORD dwIndex = lpdwIndex != nullptr ? *lpdwIndex : 0;
  HttpQueryInfoW(m_hRequest, dwInfoLevel, nullptr, &dwLength, &dwIndex);
  if (dwLength == 0 || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return FALSE;
  int nChars = static_cast<int>(dwLength / sizeof(WCHAR));
  BOOL ok = HttpQueryInfoW(m_hRequest, dwInfoLevel, str.GetBuffer(nChars), &dwLength, lpdwIndex);
  str.ReleaseBuffer(ok ? static_cast<int>(dwLength / sizeof(WCHAR)) : 0);
  return ok;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const
{
  DWORD dwLength = sizeof(dwResult);
  return HttpQueryInfoW(m_hRequest, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &dwLength, lpdwIndex);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const
{
  dwStatusCode = 0;
  return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

UINT CHttpFile::Read(void* lpBuf, UINT nCount)
{
  DWORD dwRead = 0;
  if (nCount == 0)
    return 0;
  if (!InternetReadFile(m_hRequest, lpBuf, nCount, &dwRead))
    AfxThrowInternetException(GetContext());
  return dwRead;
}

void CHttpFile::Write(const void* lpBuf, UINT nCount)
{
  DWORD dwWritten = 0;
  if (nCount == 0)
    return;
  if (!InternetWriteFile(m_hRequest, lpBuf, nCount, &dwWritten) || dwWritten != nCount)
    AfxThrowInternetException(GetContext());
}

ULONGLONG CHttpFile::GetLength() const
{
  DWORD dwAvailable = 0;
  if (!InternetQueryDataAvailable(m_hRequest, &dwAvailable, 0, 0))
    return 0;
  return dwAvailable;
}

ULONGLONG CHttpFile::Seek(LONGLONG, UINT)
{
  AfxThrowNotSupportedException();
}

void CHttpFile::SetLength(ULONGLONG)
{
  AfxThrowNotSupportedException();
}

void CHttpFile::Close()
{
  if (m_hRequest != nullptr) {
    HINTERNET hRequest = m_hRequest;
    m_hRequest = nullptr;
    if (!InternetCloseHandle(hRequest))
      AfxThrowInternetException(GetContext());
  }
}

void CHttpFile::Abort()
{
  if (m_hRequest != nullptr) {
    InternetCloseHandle(m_hRequest);
    m_hRequest = nullptr;
  }
}

CString CHttpFile::GetFileURL() const
{
  CString url(L"http://");
  if (m_pConnection != nullptr) {
    url += m_pConnection->GetServerName();
    INTERNET_PORT nPort = m_pConnection->GetPort();
    if (nPort != INTERNET_INVALID_PORT_NUMBER && nPort != INTERNET_DEFAULT_HTTP_PORT)
      url.AppendFormat(L":%u", static_cast<unsigned>(nPort));
  }
  if (m_strObject.IsEmpty() || m_strObject[0] != L'/')
    url += L'/';
  url += m_strObject;
  return url;
}
