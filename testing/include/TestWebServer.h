// A web server for tests of HTML views (testing/peers/web_folder_server.py):
// serves a folder on a free loopback port, started by the test and stopped
// by its process id when the object goes. Pages may name a local image as
// [LOCAL_IMAGE], which the server replaces by the address given.
#pragma once
#include <windows.h>
#include <cstdlib>
#include <string>
#include "TestPaths.h"

namespace tavuro_test {

class CTestWebServer {
public:
  // folderUnix: the folder served; localImage: what [LOCAL_IMAGE] becomes.
  CTestWebServer(const std::string& folderUnix, const std::string& localImage)
  {
    std::string portFile = m_folder.Unix() + "/port";
    std::string command = "python3 '" + SourceDirUnix() + "/testing/peers/web_folder_server.py' '" + portFile + "' '" +
                          folderUnix + "' '" + localImage + "' >/dev/null 2>&1 & echo $! > '" + m_folder.Unix() +
                          "/pid'";
    std::system(command.c_str());
    for (int i = 0; i < 200 && m_port.empty(); ++i) {
      Sleep(25);
      m_port = ReadText(portFile);
    }
  }
  ~CTestWebServer()
  {
    std::string pid = ReadText(m_folder.Unix() + "/pid");
    if (!pid.empty())
      std::system(("kill " + pid + " 2>/dev/null").c_str());
  }
  CTestWebServer(const CTestWebServer&) = delete;
  CTestWebServer& operator=(const CTestWebServer&) = delete;

  bool Ok() const { return !m_port.empty(); }
  // "http://127.0.0.1:<port>/<path>".
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + m_port + "/" + path; }

private:
  static std::string ReadText(const std::string& unixPath)
  {
    std::string text;
    HANDLE file = CreateFileW(W(DosPath(unixPath)), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return text;
    char buffer[64];
    DWORD read = 0;
    if (ReadFile(file, buffer, sizeof(buffer), &read, nullptr))
      text.assign(buffer, read);
    CloseHandle(file);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
      text.pop_back();
    return text;
  }

  CTempFolder m_folder;
  std::string m_port;
};

} // namespace tavuro_test
