// Path pieces the layer's file classes share: the full form of a path,
// where the name starts in a path and a name without its extension.
#pragma once
#include "Platform/Afx/CString.h"

// The full path of lpszFileName, of any length (the platform's paths may be
// longer than MAX_PATH); empty when the platform cannot form it.
inline CString AfxFullPath(LPCWSTR lpszFileName)
{
  WCHAR buffer[MAX_PATH];
  DWORD n = ::GetFullPathNameW(lpszFileName, MAX_PATH, buffer, nullptr);
  if (n == 0)
    return CString();
  if (n < MAX_PATH)
    return CString(buffer, static_cast<int>(n));
  CString longer;
  DWORD m = ::GetFullPathNameW(lpszFileName, n, longer.GetBuffer(static_cast<int>(n)), nullptr);
  longer.ReleaseBuffer(m < n ? static_cast<int>(m) : 0);
  return longer;
}

// The index after the last '\', '/' or ':' of path (0 when it has none).
inline int AfxPathNameStart(const CString& path)
{
  int slash = path.ReverseFind(L'\\');
  int other = path.ReverseFind(L'/');
  int colon = path.ReverseFind(L':');
  int last = slash > other ? slash : other;
  return (last > colon ? last : colon) + 1;
}

// A file name without its last extension (".profile" keeps its dot).
inline CString AfxPathTitle(const CString& name)
{
  int dot = name.ReverseFind(L'.');
  return dot > 0 ? name.Left(dot) : name;
}
