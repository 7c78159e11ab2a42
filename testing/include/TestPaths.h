// Paths and temporary application folders for Winelib tests. Wide texts are
// std::u16string here: the C library's wide functions are 32-bit under
// Winelib and unusable with the platform's 16-bit WCHAR.
#pragma once
#include <windows.h>
#include <cstdlib>
#include <cstdio>
#include <ftw.h>
#include <string>

namespace tavuro_test {

using WString = std::u16string;

inline LPCWSTR W(const WString& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

inline WString Widen(const std::string& utf8)
{
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()), nullptr, 0);
  WString out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()),
                      reinterpret_cast<LPWSTR>(&out[0]), n);
  return out;
}

inline std::string Narrow(LPCWSTR text)
{
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1)
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

// A Unix path as the Windows path Wine maps it to (drive Z: is "/").
inline WString DosPath(const std::string& unixPath)
{
  std::string p = "Z:" + unixPath;
  for (char& c : p)
    if (c == '/')
      c = '\\';
  return Widen(p);
}

inline std::string Env(const char* name)
{
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The build's application folder (Unix form), set by the test runner.
inline std::string AppDirUnix() { return Env("TAVURO_APP_DIR"); }
inline WString AppDir() { return DosPath(AppDirUnix()); }
inline std::string SourceDirUnix() { return Env("TAVURO_SOURCE_DIR"); }

// A fresh, empty folder that is removed with the object.
class CTempFolder {
public:
  CTempFolder()
  {
    char templ[] = "/tmp/tavuro-test-XXXXXX";
    const char* made = mkdtemp(templ);
    m_unix = made != nullptr ? made : "";
  }
  ~CTempFolder()
  {
    // Removed with plain file calls: these objects may die at process exit,
    // and Wine kills a program that is slow to end (a shell started from
    // there is).
    if (!m_unix.empty())
      nftw(m_unix.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Unix() const { return m_unix; }
  WString Dos() const { return DosPath(m_unix); }
  WString Dos(const std::string& name) const { return DosPath(m_unix + "/" + name); }

  // Copies a component module (stub and ELF part) from the application
  // folder, as the controller finds it in its own folder.
  bool CopyModule(const std::string& name) const
  {
    std::string lower;
    for (char c : name)
      lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    std::string cmd = "cp '" + AppDirUnix() + "/" + name + ".dll' '" + AppDirUnix() + "/" + lower +
                      ".dll.so' '" + m_unix + "/'";
    return std::system(cmd.c_str()) == 0;
  }

private:
  static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
  {
    ::remove(path);
    return 0;
  }

  std::string m_unix;
};

} // namespace tavuro_test
