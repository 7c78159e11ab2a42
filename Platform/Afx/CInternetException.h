// CInternetException: a failure of the platform's internet functions, thrown
// as a pointer by the class library's internet session, connection and file
// classes. m_dwError is the platform's error number (12000 and above for the
// internet library's own errors).
#pragma once
#include <windows.h>
#include "Platform/Afx/AfxExceptions.h"

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
public:
  explicit CInternetException(DWORD dwError);

  // The platform's text for the error, or for an extended error the text
  // that the server's last response left; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

  DWORD_PTR m_dwContext;
  DWORD m_dwError;
};

// Throws a CInternetException for dwError, or for the calling thread's last
// error when dwError is 0.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);
