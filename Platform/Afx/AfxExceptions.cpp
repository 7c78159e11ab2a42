// The exception classes: their messages, Delete, ReportError and the
// AfxThrow functions.
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxMessageBox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete()
{
  if (m_bAutoDelete)
    delete this;
}

BOOL CException::CopyErrorMessage(LPCWSTR text, LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
  if (pnHelpContext != nullptr)
    *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0)
    return FALSE;
  lpszError[0] = 0;
  if (text == nullptr)
    return FALSE;
  UINT n = 0;
  for (; n + 1 < nMaxError && text[n] != 0; ++n)
    lpszError[n] = text[n];
  lpszError[n] = 0;
  return TRUE;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
  return CopyErrorMessage(nullptr, lpszError, nMaxError, pnHelpContext);
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
  WCHAR text[512];
  if (GetErrorMessage(text, 512))
    return AfxMessageBox(text, nType, 0);
  CString fallback;
  if (nMessageID == 0 || !fallback.LoadString(nMessageID))
    fallback = L"No error message is available.";
  return AfxMessageBox(fallback, nType, 0);
}

BOOL CSimpleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
  return CopyErrorMessage(GetMessageText(), lpszError, nMaxError, pnHelpContext);
}

LPCWSTR CMemoryException::GetMessageText() const
{
  return L"Out of memory.";
}

LPCWSTR CInvalidArgException::GetMessageText() const
{
  return L"An invalid argument was encountered.";
}

LPCWSTR CNotSupportedException::GetMessageText() const
{
  return L"An unsupported operation was attempted.";
}

LPCWSTR CResourceException::GetMessageText() const
{
  return L"A required resource was unavailable.";
}

CFileException::CFileException(int cause, LONG lOsError, LPCWSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
  switch (static_cast<DWORD>(lOsError)) {
  case NO_ERROR:
    return none;
  case ERROR_FILE_NOT_FOUND:
  case ERROR_MOD_NOT_FOUND:
    return fileNotFound;
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
  case ERROR_INVALID_NAME:
  case ERROR_BAD_PATHNAME:
  case ERROR_BAD_NETPATH:
  case ERROR_FILENAME_EXCED_RANGE:
  case ERROR_DIRECTORY:
    return badPath;
  case ERROR_TOO_MANY_OPEN_FILES:
    return tooManyOpenFiles;
  case ERROR_ACCESS_DENIED:
  case ERROR_WRITE_PROTECT:
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS:
  case ERROR_CANNOT_MAKE:
  case ERROR_NETWORK_ACCESS_DENIED:
    return accessDenied;
  case ERROR_INVALID_HANDLE:
  case ERROR_INVALID_ACCESS:
    return invalidFile;
  case ERROR_CURRENT_DIRECTORY:
  case ERROR_DIR_NOT_EMPTY:
    return removeCurrentDir;
  case ERROR_NO_MORE_FILES:
    return directoryFull;
  case ERROR_SEEK:
  case ERROR_NEGATIVE_SEEK:
  case ERROR_SEEK_ON_DEVICE:
    return badSeek;
  case ERROR_WRITE_FAULT:
  case ERROR_READ_FAULT:
  case ERROR_CRC:
  case ERROR_GEN_FAILURE:
  case ERROR_IO_DEVICE:
    return hardIO;
  case ERROR_SHARING_VIOLATION:
  case ERROR_SHARING_BUFFER_EXCEEDED:
    return sharingViolation;
  case ERROR_LOCK_VIOLATION:
  case ERROR_DRIVE_LOCKED:
  case ERROR_LOCK_FAILED:
    return lockViolation;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return diskFull;
  case ERROR_HANDLE_EOF:
    return endOfFile;
  default:
    return genericException;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName)
{
  if (lOsError != 0)
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
  static const LPCWSTR s_texts[] = {
      L"No error occurred.",
      L"An unexpected error occurred while accessing %1.",
      L"%1 was not found.",
      L"%1 contains an invalid path.",
      L"%1 could not be opened because too many files are open.",
      L"Access to %1 was denied.",
      L"An invalid file handle was associated with %1.",
      L"%1 could not be removed because it is the current folder.",
      L"%1 could not be created because the folder is full.",
      L"Seeking failed on %1.",
      L"A hardware input/output error was reported while accessing %1.",
      L"A sharing violation occurred while accessing %1.",
      L"A locking violation occurred while accessing %1.",
      L"The disk is full while accessing %1.",
      L"An attempt was made to access %1 past its end.",
  };
  int cause = m_cause >= none && m_cause <= endOfFile ? m_cause : genericException;
  CString text(s_texts[cause]);
  text.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
  return CopyErrorMessage(text, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
  // Shared and never deleted: throwing it needs no memory.
  static CMemoryException s_memoryException(FALSE);
  throw &s_memoryException;
}

void AfxThrowInvalidArgException()
{
  throw new CInvalidArgException();
}

void AfxThrowNotSupportedException()
{
  throw new CNotSupportedException();
}

void AfxThrowResourceException()
{
  throw new CResourceException();
}

void AfxThrowUserException()
{
  throw new CUserException();
}

void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
{
  throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxReportEntryException(LPCSTR lpszEntry, LPCWSTR lpszMessage)
{
  CString line(L"Afx: exception stopped at ");
  line += CString(lpszEntry != nullptr ? lpszEntry : "a Win32 entry");
  line += L": ";
  line += lpszMessage != nullptr ? lpszMessage : L"";
  line += L"\n";
  OutputDebugStringW(line);
}
