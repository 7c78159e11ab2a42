// CFile: the class library's binary file over a Win32 file handle. Open
// reports failure through an optional CFileException; the constructor that
// opens, Read, Write, Seek and the other operations throw CFileException*
// (with the platform's error code and the file's path) when they fail.
#pragma once
#include <windows.h>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CTime.h"

struct CFileStatus {
  CTime m_ctime;           // creation
  CTime m_mtime;           // last write
  CTime m_atime;           // last access
  ULONGLONG m_size;        // bytes
  BYTE m_attribute;        // CFile::Attribute bits
  WCHAR m_szFullName[MAX_PATH];
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,  // text mode is CStdioFile's; CFile reads bytes either way
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);
  // Opens the file or throws CFileException*.
  CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
  virtual ~CFile();

  operator HANDLE() const { return m_hFile; }

  // FALSE on failure, with *pError (when given) describing it.
  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  // The bytes read: fewer than nCount at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  // Closes the file; throws when the platform reports a failure.
  virtual void Close();
  // Closes the file and ignores any failure.
  virtual void Abort();

  virtual CString GetFileName() const;   // the name with its extension
  virtual CString GetFileTitle() const;  // the name without its extension
  virtual CString GetFilePath() const;   // the full path
  virtual void SetFilePath(LPCWSTR lpszNewName);

  BOOL GetStatus(CFileStatus& rStatus) const;
  static BOOL PASCAL GetStatus(LPCWSTR lpszFileName, CFileStatus& rStatus);
  // Throw CFileException* on failure.
  static void PASCAL Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);
  static void PASCAL Remove(LPCWSTR lpszFileName);

  HANDLE m_hFile;

protected:
  // Throws a CFileException for the calling thread's last error.
  [[noreturn]] void ThrowLastError() const;

  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};
