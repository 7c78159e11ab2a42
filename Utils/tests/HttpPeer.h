// A network peer of testing/peers/peers.py for a test: started on a free
// loopback port, its log of requests and handshakes read back as JSON, and
// stopped with the object. Also the files the peers serve.
#pragma once
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "TestPaths.h"

namespace tavuro_test {

class CHttpPeer {
public:
  // kind and options as peers.py takes them, e.g. ("socks", "--mode s5-auth").
  CHttpPeer(const std::string& kind, const std::string& options = std::string())
    : m_portFile(m_folder.Unix() + "/port.json"), m_log(m_folder.Unix() + "/log.jsonl")
  {
    const std::string script = SourceDirUnix() + "/testing/peers/peers.py";
    const std::string command = "python3 '" + script + "' " + kind + " --port-file '" + m_portFile + "' --log '" +
                                m_log + "' --parent $PPID " + options + " > '" + m_folder.Unix() +
                                "/peer.out' 2>&1 &";
    if (std::system(command.c_str()) != 0)
      return;
    for (int i = 0; i < 300 && m_port == 0; ++i) {
      Sleep(50);
      ReadPortFile();
    }
  }
  ~CHttpPeer()
  {
    if (m_pid != 0)
      std::system(("kill " + std::to_string(m_pid) + " 2>/dev/null").c_str());
    for (int i = 0; i < 100 && m_pid != 0 && Alive(); ++i)
      Sleep(50);
  }
  CHttpPeer(const CHttpPeer&) = delete;
  CHttpPeer& operator=(const CHttpPeer&) = delete;

  int Port() const { return m_port; }
  bool Running() const { return m_port != 0; }
  // What the peer printed, for failure messages.
  std::string Output() const { return ReadText(m_folder.Unix() + "/peer.out"); }

  // Every record logged so far, oldest first; of one kind when kind is set.
  // The peer logs a request after it has replied, so a test that has just had
  // its reply names how many records it expects and waits for them (5 s).
  std::vector<nlohmann::json> Records(const std::string& kind = std::string(), size_t atLeast = 0) const
  {
    std::vector<nlohmann::json> records = ReadRecords(kind);
    for (int i = 0; i < 100 && records.size() < atLeast; ++i) {
      Sleep(50);
      records = ReadRecords(kind);
    }
    return records;
  }

  static std::string ReadText(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  std::vector<nlohmann::json> ReadRecords(const std::string& kind) const
  {
    std::vector<nlohmann::json> records;
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty())
        continue;
      nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (!record.is_discarded() && (kind.empty() || record.value("kind", "") == kind))
        records.push_back(record);
    }
    return records;
  }

  void ReadPortFile()
  {
    std::ifstream in(m_portFile);
    if (!in)
      return;
    nlohmann::json info = nlohmann::json::parse(in, nullptr, false);
    if (info.is_discarded())
      return;
    m_pid = info.value("pid", 0);
    m_port = info.value("port", 0);
  }
  bool Alive() const { return std::system(("kill -0 " + std::to_string(m_pid) + " 2>/dev/null").c_str()) == 0; }

  CTempFolder m_folder;
  std::string m_portFile;
  std::string m_log;
  int m_port = 0;
  int m_pid = 0;
};

// The number a shell command prints (a count from wc -l, say).
inline int CommandCount(const std::string& command)
{
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return -1;
  int value = -1;
  if (fscanf(pipe, "%d", &value) != 1)
    value = -1;
  pclose(pipe);
  return value;
}

// Files for the HTTP peer to serve, in a temporary folder.
class CServedFiles {
public:
  CServedFiles()
  {
    // Zero bytes, CR LF pairs and lines that look like chunk sizes, so that
    // only a decoder that honours sizes and lengths returns them intact.
    std::string binary;
    for (int i = 0; i < 9000; ++i)
      binary += static_cast<char>((i * 131 + i / 7) & 0xFF);
    binary.insert(100, std::string("\0\0\r\n0\r\n\r\n", 9));
    binary.insert(4000, "\r\n0;\r\n1f\r\n");
    binary.insert(binary.size(), std::string("\r\n\0", 3));
    Write("binary.bin", binary);
    Write("five.txt", "hello");
  }

  void Write(const std::string& name, const std::string& bytes) const
  {
    const std::string path = m_folder.Unix() + "/" + name;
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const { return CHttpPeer::ReadText(m_folder.Unix() + "/" + name); }
  const std::string& Unix() const { return m_folder.Unix(); }
  std::string RootOption() const { return "--root '" + m_folder.Unix() + "'"; }

private:
  CTempFolder m_folder;
};

} // namespace tavuro_test
