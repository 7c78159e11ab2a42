// The stand-in updater: appends one record of how it was started to
// "launches.txt" beside itself (the command line, then the current folder,
// each in UTF-8 ending in a line feed) and exits, so tests can see exactly
// what the client handed the updater.
#include <windows.h>
#include <string>

namespace {

std::string Utf8(LPCWSTR text)
{
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1)
    return std::string();
  std::string bytes(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
  return bytes;
}

constexpr DWORD kPathSize = MAX_PATH * 4;

// The path of the record file: this program's folder and "launches.txt".
void RecordPath(WCHAR* path)
{
  DWORD length = GetModuleFileNameW(nullptr, path, kPathSize - 16);
  while (length > 0 && path[length - 1] != L'\\')
    --length;
  path[length] = 0;
  lstrcatW(path, L"launches.txt");
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
  WCHAR current[kPathSize] = {0};
  GetCurrentDirectoryW(kPathSize, current);
  std::string record = Utf8(GetCommandLineW()) + "\n" + Utf8(current) + "\n";
  WCHAR file[kPathSize] = {0};
  RecordPath(file);
  // Appended in one write, so records of several launches never mix.
  HANDLE out = CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE)
    return 1;
  DWORD written = 0;
  WriteFile(out, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(out);
  return written == record.size() ? 0 : 1;
}
