// Helpers of the logging tests: the log module's state is per module, so
// each test starts it on a file of its own and closes it again.
#pragma once
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "Logging/Log.h"
#include "TavuroGTest.h"
#include "TestPaths.h"

// The bytes of a file as the Linux side sees them.
inline std::string FileBytes(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a log file, each without its line feed.
inline std::vector<std::string> FileLines(const std::string& unixPath)
{
  std::vector<std::string> lines;
  std::istringstream in(FileBytes(unixPath));
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// The message of a default line "[name-time][LEVEL]=message".
inline std::string MessageOf(const std::string& line)
{
  size_t at = line.find("]=");
  return at == std::string::npos ? std::string() : line.substr(at + 2);
}

// The level name of a default line.
inline std::string LevelOf(const std::string& line)
{
  size_t open = line.find("][");
  size_t close = line.find("]=");
  if (open == std::string::npos || close == std::string::npos || close < open)
    return std::string();
  return line.substr(open + 2, close - open - 2);
}

// A log started in a temporary folder, closed with the object.
class CTestLog {
public:
  explicit CTestLog(unsigned int mask, const char* file = "test.log", ILogFormatter* formatter = nullptr)
      : m_unix(m_folder.Unix() + "/" + file)
  {
    m_started = LogInit(mask, CString(L"TestLog"), Dos(file), formatter);
  }
  ~CTestLog() { LogClose(); }
  CTestLog(const CTestLog&) = delete;
  CTestLog& operator=(const CTestLog&) = delete;

  int Started() const { return m_started; }
  const std::string& Unix() const { return m_unix; }
  CString Dos(const char* name) const { return CString(tavuro_test::W(m_folder.Dos(name))); }
  const tavuro_test::CTempFolder& Folder() const { return m_folder; }
  std::vector<std::string> Lines() const { return FileLines(m_unix); }

private:
  tavuro_test::CTempFolder m_folder;
  std::string m_unix;
  int m_started = 0;
};
