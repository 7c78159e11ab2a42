// CFileFind: the class library's folder search over FindFirstFileW. After
// FindFile, each FindNextFile makes the next entry current and returns
// FALSE when that entry is the last one (which is still current):
//   CFileFind finder;
//   BOOL bMore = finder.FindFile(L"C:\\folder\\*.*");
//   while (bMore) { bMore = finder.FindNextFile(); ... finder.GetFilePath() ... }
// Before the first FindNextFile there is no current entry: names are empty,
// times and flags FALSE.
#pragma once
#include <windows.h>
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CTime.h"

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)
public:
  CFileFind();
  virtual ~CFileFind();

  // pstrName is a path with wildcards in its last part; "*.*" in the
  // current folder when null.
  virtual BOOL FindFile(LPCWSTR pstrName = nullptr, DWORD dwUnused = 0);
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;   // name with extension
  virtual CString GetFilePath() const;   // folder of the search + name
  virtual CString GetFileTitle() const;  // name without extension
  virtual CString GetRoot() const;       // folder of the search

  virtual BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetCreationTime(FILETIME* pTimeStamp) const;
  virtual BOOL GetLastWriteTime(CTime& refTime) const;
  virtual BOOL GetLastAccessTime(CTime& refTime) const;
  virtual BOOL GetCreationTime(CTime& refTime) const;

  // "." or "..".
  virtual BOOL IsDots() const;
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
  virtual BOOL MatchesMask(DWORD dwMask) const;

protected:
  WIN32_FIND_DATAW* m_pFoundInfo;
  WIN32_FIND_DATAW* m_pNextInfo;
  HANDLE m_hContext;
  CString m_strRoot;
};
