// Folder creation, testing, copying and deletion.
#include "Utils/CDirectory.h"
#include <shellapi.h>

namespace {

// The shell's path lists hold one entry in a buffer of this many characters,
// so a path must leave room for the list's two terminating zeros.
constexpr int kShellPathChars = 260;

// The shell expands "*" and "?", which no file name can hold: a path with
// one names no file of its own, and expanding it would delete or copy files
// that nobody named.
bool HasWildcard(LPCWSTR path)
{
  for (LPCWSTR p = path; p != nullptr && *p != 0; ++p)
    if (*p == L'*' || *p == L'?')
      return true;
  return false;
}

// One shell file operation on single-entry lists. A path too long for its
// buffer is refused rather than cut: a cut path names another folder, and
// deleting or overwriting that one would be far worse than failing.
BOOL RunShellOperation(UINT operation, LPCWSTR from, LPCWSTR to)
{
  WCHAR fromList[kShellPathChars + 1] = {};
  WCHAR toList[kShellPathChars + 1] = {};
  int fromLength = from != nullptr ? lstrlenW(from) : 0;
  int toLength = to != nullptr ? lstrlenW(to) : 0;
  if (from == nullptr || fromLength >= kShellPathChars || toLength >= kShellPathChars)
    return FALSE;
  if (HasWildcard(from) || HasWildcard(to))
    return FALSE;
  memcpy(fromList, from, fromLength * sizeof(WCHAR));
  if (to != nullptr)
    memcpy(toList, to, toLength * sizeof(WCHAR));

  SHFILEOPSTRUCTW op = {};
  op.wFunc = operation;
  op.pFrom = fromList;
  op.pTo = to != nullptr ? toList : nullptr;
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  return SHFileOperationW(&op) == 0 ? TRUE : FALSE;
}

} // namespace

BOOL CDirectory::CreateDir(LPCWSTR path, SECURITY_ATTRIBUTES* sa)
{
  if (path == nullptr)
    return FALSE;
  // Each prefix up to a backslash is created in turn; a backslash in the
  // first position does not split. Only "\" separates folders.
  CString full(path);
  for (int i = full.Find(L'\\', 1); i >= 0; i = full.Find(L'\\', i + 1))
    CreateDirectoryW(full.Left(i), sa);
  if (CreateDirectoryW(full, sa))
    return TRUE;
  return GetLastError() == ERROR_ALREADY_EXISTS ? TRUE : FALSE;
}

BOOL CDirectory::CreateDir(LPCSTR path, SECURITY_ATTRIBUTES* sa)
{
  if (path == nullptr)
    return FALSE;
  return CreateDir(FromAnsi(path).GetString(), sa);
}

BOOL CDirectory::IsDir(LPCWSTR path)
{
  if (path == nullptr)
    return FALSE;
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL CDirectory::DeleteDir(LPCWSTR path)
{
  return RunShellOperation(FO_DELETE, path, nullptr);
}

BOOL CDirectory::CopyDir(const CString& from, const CString& to)
{
  return RunShellOperation(FO_COPY, from, to);
}
