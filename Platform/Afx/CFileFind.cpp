// CFileFind: the search keeps the entry found next beside the current one,
// so FindNextFile can say whether another follows.
#include "Platform/Afx/CFileFind.h"
#include "Platform/Afx/AfxPath.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

BOOL TimeFrom(const WIN32_FIND_DATAW* pInfo, FILETIME WIN32_FIND_DATAW::*member, FILETIME* pTimeStamp)
{
  if (pInfo == nullptr || pTimeStamp == nullptr)
    return FALSE;
  *pTimeStamp = pInfo->*member;
  return TRUE;
}

BOOL TimeFrom(const WIN32_FIND_DATAW* pInfo, FILETIME WIN32_FIND_DATAW::*member, CTime& refTime)
{
  if (pInfo == nullptr || !CTime::IsValidFILETIME(pInfo->*member))
    return FALSE;
  refTime = CTime(pInfo->*member);
  return TRUE;
}

} // namespace

CFileFind::CFileFind() : m_pFoundInfo(nullptr), m_pNextInfo(nullptr), m_hContext(nullptr) {}

CFileFind::~CFileFind()
{
  Close();
}

void CFileFind::Close()
{
  delete m_pFoundInfo;
  m_pFoundInfo = nullptr;
  delete m_pNextInfo;
  m_pNextInfo = nullptr;
  if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE)
    ::FindClose(m_hContext);
  m_hContext = nullptr;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCWSTR pstrName, DWORD)
{
  Close();
  LPCWSTR pattern = pstrName != nullptr ? pstrName : L"*.*";
  m_pNextInfo = new WIN32_FIND_DATAW();
  m_hContext = ::FindFirstFileW(pattern, m_pNextInfo);
  if (m_hContext == INVALID_HANDLE_VALUE) {
    DWORD err = ::GetLastError();
    Close();
    ::SetLastError(err);
    return FALSE;
  }
  // The root is the full path of the pattern without its last part, however
  // long it is.
  CString path = AfxFullPath(pattern);
  if (!path.IsEmpty())
    m_strRoot = path.Left(AfxPathNameStart(path) - 1);
  return TRUE;
}

BOOL CFileFind::FindNextFile()
{
  if (m_hContext == nullptr || m_pNextInfo == nullptr)
    return FALSE;
  if (m_pFoundInfo == nullptr)
    m_pFoundInfo = new WIN32_FIND_DATAW();
  WIN32_FIND_DATAW* pTemp = m_pFoundInfo;
  m_pFoundInfo = m_pNextInfo;
  m_pNextInfo = pTemp;
  return ::FindNextFileW(m_hContext, m_pNextInfo);
}

ULONGLONG CFileFind::GetLength() const
{
  if (m_pFoundInfo == nullptr)
    return 0;
  return (static_cast<ULONGLONG>(m_pFoundInfo->nFileSizeHigh) << 32) | m_pFoundInfo->nFileSizeLow;
}

CString CFileFind::GetFileName() const
{
  return m_pFoundInfo != nullptr ? CString(m_pFoundInfo->cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
  if (m_pFoundInfo == nullptr)
    return CString();
  CString path = m_strRoot;
  if (path.IsEmpty() || (path[path.GetLength() - 1] != L'\\' && path[path.GetLength() - 1] != L'/'))
    path += L'\\';
  return path + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
  return AfxPathTitle(GetFileName());
}

CString CFileFind::GetRoot() const
{
  return m_strRoot;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftLastWriteTime, pTimeStamp);
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftLastAccessTime, pTimeStamp);
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftCreationTime, pTimeStamp);
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftLastWriteTime, refTime);
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftLastAccessTime, refTime);
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
  return TimeFrom(m_pFoundInfo, &WIN32_FIND_DATAW::ftCreationTime, refTime);
}

BOOL CFileFind::IsDots() const
{
  if (m_pFoundInfo == nullptr || !IsDirectory())
    return FALSE;
  const WCHAR* name = m_pFoundInfo->cFileName;
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
  return m_pFoundInfo != nullptr && (m_pFoundInfo->dwFileAttributes & dwMask) != 0;
}
