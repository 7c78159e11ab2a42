// Folder operations of the utilities library, exported for the other
// libraries and used by the system service's folder slots.
#pragma once
#include <windows.h>
#include "Platform/Afx/CString.h"

class CDirectory {
public:
  // Creates every missing folder of the path; TRUE when the whole path
  // exists afterwards as a new or an already existing folder.
  BOOL CreateDir(LPCWSTR path, SECURITY_ATTRIBUTES* sa);
  // The same for a path in the thread's ANSI code page.
  BOOL CreateDir(LPCSTR path, SECURITY_ATTRIBUTES* sa);
  BOOL IsDir(LPCWSTR path);
  // Deletes the folder and everything in it through the shell, silently and
  // without the recycle bin.
  BOOL DeleteDir(LPCWSTR path);
  // Copies through the shell, silently and without confirmation.
  BOOL CopyDir(const CString& from, const CString& to);
  CDirectory& operator=(const CDirectory&) { return *this; }
};
