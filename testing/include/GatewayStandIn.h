// The web-service gateway stand-in (testing/ws_gateway/gateway.py) for a
// test: started on a free loopback port with the ws.ini it serves, driven
// through its control interface, and stopped with the object. The gateway
// also ends by itself when the test process does.
#pragma once
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/CHttpFile.h"
#include "TestPaths.h"

namespace tavuro_test {

typedef nlohmann::ordered_json CGatewayJson;

class CGatewayStandIn {
public:
  // wsIniUnix: the ws.ini whose calls the gateway serves; it may be written
  // after the start (the gateway reads it again whenever it changes).
  explicit CGatewayStandIn(const std::string& wsIniUnix) : m_portFile(m_folder.Unix() + "/gateway.json")
  {
    std::string script = SourceDirUnix() + "/testing/ws_gateway/gateway.py";
    std::string command = "python3 '" + script + "' --ws-ini '" + wsIniUnix + "' --port-file '" + m_portFile +
                          "' --parent $PPID > '" + m_folder.Unix() + "/gateway.log' 2>&1 &";
    if (std::system(command.c_str()) != 0)
      return;
    for (int i = 0; i < 200 && m_port == 0; ++i) {
      Sleep(50);
      ReadPortFile();
    }
  }

  ~CGatewayStandIn()
  {
    if (m_port == 0)
      return;
    Post("shutdown", CGatewayJson::object());
    for (int i = 0; i < 40 && Alive(); ++i)
      Sleep(50);
    if (Alive())
      std::system(("kill " + std::to_string(m_pid)).c_str());
  }

  CGatewayStandIn(const CGatewayStandIn&) = delete;
  CGatewayStandIn& operator=(const CGatewayStandIn&) = delete;

  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>"
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }

  // Every request received so far, oldest first.
  CGatewayJson Requests() { return Post("requests", CGatewayJson::object(), L"GET"); }
  // The requests received for one call.
  CGatewayJson RequestsFor(const std::string& call)
  {
    CGatewayJson all = Requests();
    CGatewayJson found = CGatewayJson::array();
    for (const auto& request : all)
      if (request["call"].is_string() && request["call"] == call)
        found.push_back(request);
    return found;
  }
  void Reset() { Post("reset", CGatewayJson::object()); }
  // The answer to a call from now on: a status and a body text, sent in
  // UTF-8 or the encoding given (a Python codec name, e.g. "latin-1").
  void SetReply(const std::string& call, int status, const std::string& body, const std::string& encoding = "utf-8")
  {
    Post("reply", {{"call", call}, {"status", status}, {"body", body}, {"encoding", encoding}});
  }
  // A fault of the call: "401_once", "401", "500", "delay" (seconds) or
  // "hang" (no answer until Release); times -1 is every time.
  void SetFault(const std::string& call, const std::string& kind, int times = -1, double seconds = 0)
  {
    Post("fault", {{"call", call}, {"kind", kind}, {"times", times}, {"seconds", seconds}});
  }
  // A reply of a hostile gateway for the call, with its settings:
  //   "redirect" (location, status: 302 unless given),
  //   "stall"    (the head, then no body until Release or seconds),
  //   "trickle"  (a long body, one byte every seconds),
  //   "short"    (the reply under a Content-Length missing bytes more),
  //   "chunked"  (the reply in chunks; cut: only the first half, unended),
  //   "huge"     (an archive reply of bytes bytes; chunked: without length).
  void SetHostileReply(const std::string& call, const std::string& kind, CGatewayJson settings = CGatewayJson::object(),
                       int times = -1)
  {
    settings["call"] = call;
    settings["kind"] = kind;
    settings["times"] = times;
    Post("fault", settings);
  }
  // Hanging requests end: their connections close without an answer.
  void Release() { Post("release", CGatewayJson::object()); }

  // The value of a request's header (names compared without case), or "".
  static std::string Header(const CGatewayJson& request, const std::string& name)
  {
    for (const auto& header : request["headers"]) {
      std::string key = header[0];
      if (key.size() == name.size() &&
          CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, key.c_str(), -1, name.c_str(), -1) == CSTR_EQUAL)
        return header[1];
    }
    return std::string();
  }
  // A request's query or form pairs as an object of name -> value (members
  // sorted by name, so that two such objects compare without regard to
  // their order).
  static nlohmann::json Pairs(const CGatewayJson& list)
  {
    nlohmann::json pairs = nlohmann::json::object();
    for (const auto& pair : list)
      pairs[pair[0].get<std::string>()] = pair[1];
    return pairs;
  }

private:
  void ReadPortFile()
  {
    std::ifstream in(m_portFile);
    if (!in.good())
      return;
    std::stringstream text;
    text << in.rdbuf();
    CGatewayJson value = CGatewayJson::parse(text.str(), nullptr, false);
    if (value.is_object() && value.contains("port")) {
      m_pid = value["pid"];
      m_port = value["port"];
    }
  }

  // Running, and not merely left for its parent to reap.
  bool Alive() const
  {
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    return stat.good() && state != "Z" && state != "X";
  }

  CGatewayJson Post(const std::string& action, const CGatewayJson& data, LPCWSTR verb = L"POST")
  {
    std::string body = data.dump();
    std::string reply;
    try {
      CInternetSession session(L"GatewayControl");
      std::unique_ptr<CHttpConnection> connection(
          session.GetHttpConnection(L"127.0.0.1", static_cast<INTERNET_PORT>(m_port)));
      CString path = CString(L"/_control/") + FromUtf8(action);
      std::unique_ptr<CHttpFile> file(
          connection->OpenRequest(verb, path, nullptr, 1, nullptr, nullptr, INTERNET_FLAG_RELOAD));
      // Control connections are not kept: the platform would hand a kept
      // one to the client under test, and resend on its own any request
      // whose reused connection closed without an answer.
      CString headers(L"Content-Type: application/json\r\nConnection: close\r\n");
      file->SendRequest(headers, const_cast<char*>(body.data()), static_cast<DWORD>(body.size()));
      char buffer[4096];
      for (UINT n = file->Read(buffer, sizeof(buffer)); n > 0; n = file->Read(buffer, sizeof(buffer)))
        reply.append(buffer, n);
    } catch (CException* e) {
      e->Delete();
      return CGatewayJson();
    }
    return CGatewayJson::parse(reply, nullptr, false);
  }

  CTempFolder m_folder;
  std::string m_portFile;
  int m_port = 0;
  int m_pid = 0;
};

} // namespace tavuro_test
