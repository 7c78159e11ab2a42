// A real XMPP server for tests: Debian's Prosody with a configuration that
// the test writes into a temporary folder (a virtual host "localhost", a
// second one "elsewhere.localhost", the service's wallet and premium-SMS
// hosts, BOSH on its own port at /http-bind, plain authentication without
// TLS, the service's test module of testing/xmpp), accounts made with
// prosodyctl, on free loopback ports. And slixmpp peers as other users.
#pragma once
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "LoopbackPorts.h"
#include "TestPaths.h"

namespace tavuro_test {

inline std::string ReadWholeFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until the predicate holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done())
      return true;
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A host name as Prosody's internal storage names its folder.
inline std::string ProsodyStoreName(const std::string& text)
{
  std::string out;
  for (unsigned char c : text) {
    if (isalnum(c) || c == '_') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      snprintf(escaped, sizeof(escaped), "%%%02x", c);
      out += escaped;
    }
  }
  return out;
}

class CProsodyServer {
public:
  // moduleOptions: Lua lines for the service's test module (see
  // testing/xmpp/mod_tavuro_service.lua), written at global scope.
  explicit CProsodyServer(const std::string& moduleOptions = std::string())
    : m_moduleOptions(moduleOptions)
  {
    m_c2sPort = FreeLoopbackPort();
    m_httpPort = FreeLoopbackPort();
    WriteConfig();
  }
  ~CProsodyServer() { Stop(); }
  CProsodyServer(const CProsodyServer&) = delete;
  CProsodyServer& operator=(const CProsodyServer&) = delete;

  int C2sPort() const { return m_c2sPort; }
  int HttpPort() const { return m_httpPort; }
  const std::string& Dir() const { return m_dir.Unix(); }
  std::string ConfigPath() const { return Dir() + "/prosody.cfg.lua"; }
  std::string JournalPath() const { return Dir() + "/journal.txt"; }
  std::string DataDir() const { return Dir() + "/data"; }

  bool Register(const std::string& user, const std::string& password, const std::string& host = "localhost")
  {
    return Run("prosodyctl --config '" + ConfigPath() + "' register '" + user + "' '" + host + "' '" + password +
               "' >>'" + Dir() + "/prosodyctl.log' 2>&1") == 0;
  }

  // A file of Prosody's internal storage, written before the start (large
  // rosters and account sets for benchmarks).
  void WriteStore(const std::string& host, const std::string& store, const std::string& user,
                  const std::string& luaTable)
  {
    std::string folder = DataDir() + "/" + ProsodyStoreName(host) + "/" + store;
    Run("mkdir -p '" + folder + "'");
    std::ofstream out(folder + "/" + ProsodyStoreName(user) + ".dat", std::ios::binary | std::ios::trunc);
    out << "return " << luaTable << ";\n";
  }

  bool Start()
  {
    std::string pidFile = Dir() + "/prosody.pid.txt";
    // In a process group of its own, and ended by a time limit even when the
    // test dies without stopping it.
    Run("setsid timeout 1800 prosody --config '" + ConfigPath() + "' -F >>'" + Dir() +
        "/prosody.out' 2>&1 </dev/null & echo $! >'" + pidFile + "'");
    m_pid = atoi(ReadWholeFile(pidFile).c_str());
    return m_pid > 0 && WaitUntil([this] { return LoopbackPortAccepts(m_c2sPort) && LoopbackPortAccepts(m_httpPort); },
                                  30000);
  }

  // Ends the server at once, as a crash would.
  void Kill()
  {
    if (m_pid > 0)
      Run("kill -KILL -" + std::to_string(m_pid) + " 2>/dev/null");
    WaitGone();
  }

  void Stop()
  {
    if (m_pid <= 0)
      return;
    Run("kill -TERM -" + std::to_string(m_pid) + " 2>/dev/null");
    if (!WaitGone())
      Run("kill -KILL -" + std::to_string(m_pid) + " 2>/dev/null");
    WaitGone();
  }

  std::string Journal() const { return ReadWholeFile(JournalPath()); }
  bool WaitJournal(const std::string& text, int timeoutMs = 10000) const
  {
    return WaitUntil([&] { return Journal().find(text) != std::string::npos; }, timeoutMs);
  }
  // The journal lines that begin with the word.
  std::vector<std::string> JournalLines(const std::string& word) const
  {
    std::vector<std::string> lines;
    std::istringstream in(Journal());
    std::string line;
    while (std::getline(in, line))
      if (line.compare(0, word.size() + 1, word + " ") == 0)
        lines.push_back(line);
    return lines;
  }

private:
  static int Run(const std::string& command) { return std::system(command.c_str()); }

  bool WaitGone()
  {
    int pid = m_pid;
    // Ended members may stay as zombies here (nothing reaps them), so only
    // a member that is not one counts.
    bool gone = WaitUntil(
      [pid] { return Run("ps -o stat= -g " + std::to_string(pid) + " | grep -qv '^Z'") != 0; }, 10000);
    if (gone)
      m_pid = 0;
    return gone;
  }

  void WriteConfig()
  {
    Run("mkdir -p '" + DataDir() + "'");
    std::ofstream cfg(ConfigPath());
    cfg << "-- written by the test\n"
        << "run_as_root = true\n"
        << "data_path = \"" << DataDir() << "\"\n"
        << "plugin_paths = { \"" << SourceDirUnix() << "/testing/xmpp\" }\n"
        << "log = { debug = \"" << Dir() << "/prosody.log\" }\n"
        << "c2s_ports = { " << m_c2sPort << " }\n"
        << "c2s_interfaces = { \"127.0.0.1\" }\n"
        << "s2s_ports = { }\n"
        << "http_ports = { " << m_httpPort << " }\n"
        << "http_interfaces = { \"127.0.0.1\" }\n"
        << "https_ports = { }\n"
        << "c2s_require_encryption = false\n"
        << "allow_unencrypted_plain_auth = true\n"
        << "authentication = \"internal_plain\"\n"
        << "storage = \"internal\"\n"
        << "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"ping\", \"vcard_legacy\", \"blocklist\", "
           "\"bosh\", \"tavuro_service\" }\n"
        << "modules_disabled = { \"s2s\", \"tls\", \"offline\" }\n"
        << "consider_bosh_secure = true\n"
        << "tavuro_journal = \"" << JournalPath() << "\"\n"
        << m_moduleOptions << "\n"
        << "VirtualHost \"localhost\"\n"
        << "VirtualHost \"elsewhere.localhost\"\n"
        << "VirtualHost \"wallet.localhost\"\n"
        << "VirtualHost \"psms.localhost\"\n";
  }

  CTempFolder m_dir;
  std::string m_moduleOptions;
  int m_c2sPort = 0;
  int m_httpPort = 0;
  int m_pid = 0;
};

// One slixmpp user (testing/xmpp/peer.py): commands go in, events come out,
// each one JSON object per line.
class CXmppPeer {
public:
  CXmppPeer(const CProsodyServer& server, const std::string& jid, const std::string& password,
            const std::string& resource = "peer")
    : m_server(server)
  {
    static int s_count = 0;
    std::string stem = server.Dir() + "/peer" + std::to_string(++s_count);
    m_commands = stem + ".commands";
    m_events = stem + ".events";
    std::ofstream(m_commands).close();
    std::string full = resource.empty() ? jid : jid + "/" + resource;
    std::system(("setsid /usr/bin/python3 '" + SourceDirUnix() + "/testing/xmpp/peer.py' --jid '" + full +
                 "' --password '" + password + "' --port " + std::to_string(server.C2sPort()) + " --commands '" +
                 m_commands + "' --events '" + m_events + "' >'" + stem + ".log' 2>&1 </dev/null & echo $! >'" +
                 stem + ".pid'")
                  .c_str());
    m_pid = atoi(ReadWholeFile(stem + ".pid").c_str());
  }
  ~CXmppPeer()
  {
    Send("{\"op\":\"quit\"}");
    if (!WaitUntil([this] { return Events().find("\"disconnected\"") != std::string::npos; }, 3000) && m_pid > 0)
      std::system(("kill " + std::to_string(m_pid) + " 2>/dev/null").c_str());
  }
  CXmppPeer(const CXmppPeer&) = delete;
  CXmppPeer& operator=(const CXmppPeer&) = delete;

  bool WaitStarted(int timeoutMs = 20000) { return WaitEvent("\"session_start\"", timeoutMs); }
  void Send(const std::string& json)
  {
    std::ofstream out(m_commands, std::ios::app);
    out << json << "\n";
  }
  std::string Events() const { return ReadWholeFile(m_events); }
  // Waits for an event line that holds every one of the texts.
  bool WaitEvent(const std::vector<std::string>& texts, int timeoutMs = 10000) const
  {
    return WaitUntil([&] { return FindLine(texts); }, timeoutMs);
  }
  bool WaitEvent(const std::string& text, int timeoutMs = 10000) const
  {
    return WaitEvent(std::vector<std::string>{text}, timeoutMs);
  }
  bool FindLine(const std::vector<std::string>& texts) const
  {
    std::istringstream in(Events());
    std::string line;
    while (std::getline(in, line)) {
      bool all = true;
      for (const std::string& t : texts)
        all = all && line.find(t) != std::string::npos;
      if (all)
        return true;
    }
    return false;
  }

private:
  const CProsodyServer& m_server;
  std::string m_commands;
  std::string m_events;
  int m_pid = 0;
};

// A JSON string literal of a text (line breaks escaped, so that a command
// stays one line).
inline std::string JsonQuote(const std::string& text)
{
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

} // namespace tavuro_test
