// CInternetException: the error number of a failed internet call and its
// message from the internet library's message table.
#include "Platform/Afx/CInternetException.h"
#include <wininet.h>

IMPLEMENT_DYNAMIC(CInternetException, CException)

CInternetException::CInternetException(DWORD dwError) : m_dwContext(0), m_dwError(dwError) {}

BOOL CInternetException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
  if (m_dwError == ERROR_INTERNET_EXTENDED_ERROR) {
    DWORD dwCode = 0;
    DWORD dwLength = 0;
    InternetGetLastResponseInfoW(&dwCode, nullptr, &dwLength);
    CString text;
    if (dwLength > 0 &&
        InternetGetLastResponseInfoW(&dwCode, text.GetBuffer(static_cast<int>(dwLength)), &dwLength)) {
      text.ReleaseBuffer(static_cast<int>(dwLength));
      return CopyErrorMessage(text, lpszError, nMaxError, pnHelpContext);
    }
  }
  WCHAR buffer[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           GetModuleHandleW(L"wininet.dll"), m_dwError, 0, buffer, 512, nullptr);
  if (n == 0)
    return CopyErrorMessage(nullptr, lpszError, nMaxError, pnHelpContext);
  // The message table's texts end with a line break.
  while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n'))
    buffer[--n] = 0;
  return CopyErrorMessage(buffer, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
  if (dwError == 0)
    dwError = ::GetLastError();
  CInternetException* e = new CInternetException(dwError);
  e->m_dwContext = dwContext;
  throw e;
}
