// The sub-folders of a folder (without "." and ".."), sorted by name without
// regard to case, as the platform's own file systems list them; Wine lists
// them in the order of the host's directory, which differs from one machine
// to the next. Readers that let a later folder win (language packs, system
// messages) thus give the same answer everywhere.
#pragma once
#include <algorithm>
#include <vector>
#include "Platform/Afx/Afx.h"

inline std::vector<CString> SortedSubFolders(const CString& folder)
{
  std::vector<CString> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(folder + L"\\*", &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    CString name(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..")
      names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
    int order = CompareStringOrdinal(a, a.GetLength(), b, b.GetLength(), TRUE);
    if (order == CSTR_EQUAL)
      order = CompareStringOrdinal(a, a.GetLength(), b, b.GetLength(), FALSE);
    return order == CSTR_LESS_THAN;
  });
  return names;
}
