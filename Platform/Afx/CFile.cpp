// CFile over CreateFileW and friends, with failures as CFileException.
#include "Platform/Afx/CFile.h"
#include "Platform/Afx/AfxPath.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

LONG LastError()
{
  DWORD err = ::GetLastError();
  return static_cast<LONG>(err != NO_ERROR ? err : ERROR_GEN_FAILURE);
}

CTime TimeOf(const FILETIME& ft)
{
  return CTime::IsValidFILETIME(ft) ? CTime(ft) : CTime();
}

BYTE AttributesOf(DWORD dwAttributes)
{
  return static_cast<BYTE>(dwAttributes & 0x3F);
}

void FillStatus(CFileStatus& rStatus, const FILETIME& created, const FILETIME& written, const FILETIME& accessed,
                ULONGLONG size, DWORD attributes, const CString& fullName)
{
  rStatus.m_ctime = TimeOf(created);
  rStatus.m_mtime = TimeOf(written);
  rStatus.m_atime = TimeOf(accessed);
  rStatus.m_size = size;
  rStatus.m_attribute = AttributesOf(attributes);
  int n = fullName.GetLength() < MAX_PATH ? fullName.GetLength() : MAX_PATH - 1;
  for (int i = 0; i < n; ++i)
    rStatus.m_szFullName[i] = fullName[i];
  rStatus.m_szFullName[n] = 0;
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
  if (m_hFile != hFileNull && m_bCloseOnDelete)
    Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
  auto fail = [&](int cause, LONG lOsError, const CString& name) {
    if (pError != nullptr) {
      pError->m_cause = cause;
      pError->m_lOsError = lOsError;
      pError->m_strFileName = name;
    }
    return FALSE;
  };
  // One object holds one file.
  if (m_hFile != hFileNull)
    return fail(CFileException::genericException, ERROR_INVALID_HANDLE, m_strFileName);
  if (lpszFileName == nullptr || lpszFileName[0] == 0)
    return fail(CFileException::badPath, ERROR_INVALID_NAME, CString());
  CString path = AfxFullPath(lpszFileName);
  if (path.IsEmpty())
    return fail(CFileException::badPath, LastError(), CString(lpszFileName));

  DWORD dwAccess = 0;
  switch (nOpenFlags & 3) {
  case modeRead: dwAccess = GENERIC_READ; break;
  case modeWrite: dwAccess = GENERIC_WRITE; break;
  case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
  default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER, path);
  }
  DWORD dwShare = 0;
  switch (nOpenFlags & 0x70) {
  case shareCompat:
  case shareExclusive: dwShare = 0; break;
  case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
  case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
  case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
  default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER, path);
  }
  DWORD dwCreate = OPEN_EXISTING;
  if (nOpenFlags & modeCreate)
    dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osNoBuffer)
    dwFlags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & osWriteThrough)
    dwFlags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess)
    dwFlags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan)
    dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0};

  HANDLE hFile = ::CreateFileW(path, dwAccess, dwShare, &sa, dwCreate, dwFlags, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    LONG err = LastError();
    return fail(CFileException::OsErrorToException(err), err, path);
  }
  m_hFile = hFile;
  m_bCloseOnDelete = TRUE;
  m_strFileName = path;
  return TRUE;
}

void CFile::ThrowLastError() const
{
  LONG err = LastError();
  AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
  if (nCount == 0)
    return 0;
  if (lpBuf == nullptr)
    AfxThrowInvalidArgException();
  DWORD dwRead = 0;
  if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr))
    ThrowLastError();
  return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
  if (nCount == 0)
    return;
  if (lpBuf == nullptr)
    AfxThrowInvalidArgException();
  DWORD dwWritten = 0;
  if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, nullptr))
    ThrowLastError();
  if (dwWritten != nCount)
    AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
  DWORD dwMethod = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : 0xFFFFFFFF;
  if (dwMethod == 0xFFFFFFFF)
    AfxThrowInvalidArgException();
  LARGE_INTEGER distance, position;
  distance.QuadPart = lOff;
  if (!::SetFilePointerEx(m_hFile, distance, &position, dwMethod))
    ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(m_hFile, &size))
    ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!::SetEndOfFile(m_hFile))
    ThrowLastError();
}

ULONGLONG CFile::GetPosition() const
{
  LARGE_INTEGER distance, position;
  distance.QuadPart = 0;
  if (!::SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
    ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

void CFile::Flush()
{
  if (m_hFile == hFileNull)
    return;
  if (!::FlushFileBuffers(m_hFile))
    ThrowLastError();
}

void CFile::Close()
{
  BOOL bError = FALSE;
  LONG err = 0;
  if (m_hFile != hFileNull) {
    bError = !::CloseHandle(m_hFile);
    if (bError)
      err = LastError();
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (bError)
    AfxThrowFileException(CFileException::OsErrorToException(err), err, name);
}

void CFile::Abort()
{
  if (m_hFile != hFileNull)
    ::CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
  return m_strFileName.Mid(AfxPathNameStart(m_strFileName));
}

CString CFile::GetFileTitle() const
{
  return AfxPathTitle(GetFileName());
}

CString CFile::GetFilePath() const
{
  return m_strFileName;
}

void CFile::SetFilePath(LPCWSTR lpszNewName)
{
  m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
  BY_HANDLE_FILE_INFORMATION info;
  if (m_hFile == hFileNull || !::GetFileInformationByHandle(m_hFile, &info))
    return FALSE;
  ULONGLONG size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  FillStatus(rStatus, info.ftCreationTime, info.ftLastWriteTime, info.ftLastAccessTime, size,
             info.dwFileAttributes, m_strFileName);
  return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus)
{
  if (lpszFileName == nullptr)
    return FALSE;
  CString path = AfxFullPath(lpszFileName);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.IsEmpty() || !::GetFileAttributesExW(path, GetFileExInfoStandard, &data))
    return FALSE;
  ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  FillStatus(rStatus, data.ftCreationTime, data.ftLastWriteTime, data.ftLastAccessTime, size, data.dwFileAttributes,
             path);
  return TRUE;
}

void PASCAL CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
  if (!::MoveFileW(lpszOldName, lpszNewName))
    CFileException::ThrowOsError(LastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCWSTR lpszFileName)
{
  if (!::DeleteFileW(lpszFileName))
    CFileException::ThrowOsError(LastError(), lpszFileName);
}
