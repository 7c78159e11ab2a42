// Whole-file helpers of the configuration.
#include "Controller/CConfigFiles.h"
#include <cstring>
#include <string>

bool CConfigFiles::ReadAll(LPCWSTR path, std::string& bytes, DWORD& error)
{
  error = ERROR_SUCCESS;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() ||
         (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size());
  }
  if (!ok)
    error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_READ_FAULT;
  CloseHandle(file);
  return ok;
}

bool CConfigFiles::WriteAll(LPCWSTR path, const void* data, DWORD length, DWORD& error)
{
  error = ERROR_SUCCESS;
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  DWORD written = 0;
  bool ok = length == 0 || (WriteFile(file, data, length, &written, nullptr) && written == length);
  if (!ok)
    error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
  CloseHandle(file);
  return ok;
}

void CConfigFiles::Report(LPCWSTR path, DWORD error)
{
  CFileException failure(CFileException::OsErrorToException(static_cast<LONG>(error)),
                         static_cast<LONG>(error), path);
  failure.ReportError();
}

int CConfigFiles::ReadBytes(LPCWSTR path, BYTE** data)
{
  std::string bytes;
  DWORD error = ERROR_SUCCESS;
  if (path == nullptr || data == nullptr)
    return -1;
  if (!ReadAll(path, bytes, error)) {
    Report(path, error);
    return -1;
  }
  if (bytes.empty())
    return -1;
  BYTE* copy = new BYTE[bytes.size() + 1];
  memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = 0;
  *data = copy;
  return static_cast<int>(bytes.size());
}

BOOL CConfigFiles::ReadText(LPCWSTR path, wchar_t** text)
{
  std::string bytes;
  DWORD error = ERROR_SUCCESS;
  if (path == nullptr || text == nullptr)
    return FALSE;
  if (!ReadAll(path, bytes, error)) {
    Report(path, error);
    return FALSE;
  }
  if (bytes.empty())
    return FALSE;
  int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), size, nullptr, 0);
  wchar_t* chars = new wchar_t[static_cast<size_t>(n) + 1];
  MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), size, chars, n);
  chars[n] = 0;
  *text = chars;
  return TRUE;
}

BOOL CConfigFiles::WriteBytes(LPCWSTR path, const BYTE* data, DWORD length)
{
  DWORD error = ERROR_SUCCESS;
  if (path == nullptr || (data == nullptr && length != 0))
    return FALSE;
  if (!WriteAll(path, data, length, error)) {
    Report(path, error);
    return FALSE;
  }
  return TRUE;
}

BOOL CConfigFiles::WriteText(LPCWSTR path, LPCWSTR text)
{
  if (text == nullptr)
    text = L"";
  int n = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(n > 1 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1)
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &bytes[0], n, nullptr, nullptr);
  return WriteBytes(path, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

bool CConfigFiles::ReadUtf16File(const CString& path, CString& text)
{
  std::string bytes;
  DWORD error = ERROR_SUCCESS;
  if (!ReadAll(path, bytes, error))
    return false;
  int chars = static_cast<int>(bytes.size() / 2);
  text.Empty();
  if (chars > 0) {
    // The file is little-endian, as the platform's 16-bit characters are.
    memcpy(text.GetBuffer(chars), bytes.data(), static_cast<size_t>(chars) * 2);
    text.ReleaseBuffer(chars);
  }
  return true;
}

bool CConfigFiles::WriteUtf16File(const CString& path, const CString& text)
{
  std::string bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char*>(text.GetString()), static_cast<size_t>(text.GetLength()) * 2);
  // Written beside the file and then put in its place, so that a write that
  // fails (a full disk) leaves the previous file whole.
  CString written = path + L".new";
  DWORD error = ERROR_SUCCESS;
  if (WriteAll(written, bytes.data(), static_cast<DWORD>(bytes.size()), error) &&
      MoveFileExW(written, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  DeleteFileW(written);
  return false;
}
