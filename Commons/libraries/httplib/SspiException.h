// SspiException: the error of the SSPI layer, thrown as a pointer and
// deleted by whoever catches it. It names the kind of failure, the SSPI
// status of the failing call (or 0) and where it was thrown.
#pragma once
#include <windows.h>
#include "Platform/Afx/CString.h"

class SspiException {
public:
  enum ErrorKind {
    ErrorSuccess = 0,
    ErrorNotInitialized,
    ErrorNoLibrary,
    ErrorNoPackage,
    ErrorPackageEnumerationFailed,
    ErrorNoSecurityInterface,
    ErrorNoCredentials,
    ErrorNoMemory,
    ErrorNullPointer,
    ErrorAuthFailed,
    ErrorImpersonationFailed,
    ErrorRevertToSelfFailed,
    ErrorInvalidArrayIndex,
    ErrorUnknown,
  };

  // A kind above ErrorUnknown is stored as ErrorUnknown.
  SspiException(LPCWSTR file, int line, int kind, DWORD status = 0);

  const CString& GetFile() const { return m_file; }
  int GetLine() const { return m_line; }
  int GetKind() const { return m_kind; }
  DWORD GetStatus() const { return m_status; }

  // Throws a new exception for the SSPI layer's own source file.
  [[noreturn]] static void Throw(int line, int kind, DWORD status = 0);

private:
  CString m_file;
  int m_line;
  int m_kind;
  DWORD m_status;
};
