// The test host of the web-service layer: it plays the controller around
// TavuroWS. A configuration host (the real global configuration with the
// real Tessik and TavuroUtils in a temporary application folder) gets the
// shipped ws.ini pointed at a gateway stand-in that this host starts on a
// free loopback port; TavuroWS is loaded from that folder by path and driven
// as the controller drives a layer. A recording listener keeps every event
// the layer fires and, like the XMPP layer, answers token requests with
// fresh tokens from another thread unless told not to.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include "Controller/tests/ConfigHost.h"
#include "GatewayStandIn.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IPekTokens.h"
#include "Shared/IWebRequest.h"

namespace ws_test {

using config_test::Utf8;
using tavuro_test::CGatewayJson;
using tavuro_test::CGatewayStandIn;

// One event the layer fired: id, source, a clone of its data and when it
// came (QueryPerformanceCounter).
struct CFiredEvent {
  DWORD id = 0;
  tagAPPCOM_ID source = APPCOM_UNSET;
  IDataContainer* data = nullptr;
  LONGLONG tick = 0;
};

// What the controller is to the layer: its listener.
class CRecordingListener : public IEventListener {
public:
  CRecordingListener() : m_signal(CreateEventW(nullptr, FALSE, FALSE, nullptr)) { InitializeCriticalSection(&m_lock); }
  ~CRecordingListener()
  {
    CloseHandle(m_signal);
    for (CFiredEvent& event : m_events)
      if (event.data != nullptr)
        event.data->Release();
    DeleteCriticalSection(&m_lock);
  }

  HRESULT OnEvent(IApplicationEvent* evt) override
  {
    CFiredEvent fired;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    fired.tick = now.QuadPart;
    fired.id = evt->GetEventId();
    fired.source = evt->GetSource();
    fired.data = evt->GetData() != nullptr ? evt->GetData()->Clone() : nullptr;
    int tokenCount = 0;
    if (fired.id == EVT_TOKEN_REQUEST && fired.data != nullptr) {
      IPekTokens* tokens = nullptr;
      if (fired.data->GetDataInterface(CDT_PEK_TOKENS, reinterpret_cast<void**>(&tokens))) {
        tokenCount = tokens->GetTokenCount();
        tokens->Release();
      }
    }
    EnterCriticalSection(&m_lock);
    m_events.push_back(fired);
    if (fired.id == EVT_WEB_RESPONSE)
      m_responseTicks.push_back({RequestIdOf(fired.data), fired.tick});
    std::function<void(int)> answer = m_tokenAnswer;
    LeaveCriticalSection(&m_lock);
    SetEvent(m_signal);
    if (fired.id == EVT_TOKEN_REQUEST && answer)
      answer(tokenCount);
    return S_OK;
  }

  // Called with the wanted count for every token request, on the firing
  // thread; empty: token requests stay unanswered.
  void SetTokenAnswer(std::function<void(int)> answer)
  {
    EnterCriticalSection(&m_lock);
    m_tokenAnswer = answer;
    LeaveCriticalSection(&m_lock);
  }

  std::vector<CFiredEvent> Events(DWORD id)
  {
    std::vector<CFiredEvent> found;
    EnterCriticalSection(&m_lock);
    for (const CFiredEvent& event : m_events)
      if (event.id == id)
        found.push_back(event);
    LeaveCriticalSection(&m_lock);
    return found;
  }

  // The answered requests that carry this request id (borrowed).
  std::vector<IWebRequest*> Responses(int requestId)
  {
    std::vector<IWebRequest*> found;
    for (const CFiredEvent& event : Events(EVT_WEB_RESPONSE)) {
      IWebRequest* request = nullptr;
      if (event.data != nullptr &&
          event.data->GetDataInterface(CDT_WEB_REQUEST, reinterpret_cast<void**>(&request))) {
        if (request->GetRequestId() == requestId)
          found.push_back(request);
        request->Release();
      }
    }
    return found;
  }

  // The wanted counts of the token requests so far.
  std::vector<int> TokenRequests()
  {
    std::vector<int> counts;
    for (const CFiredEvent& event : Events(EVT_TOKEN_REQUEST)) {
      IPekTokens* tokens = nullptr;
      if (event.data != nullptr && event.data->GetDataInterface(CDT_PEK_TOKENS, reinterpret_cast<void**>(&tokens))) {
        counts.push_back(tokens->GetTokenCount());
        tokens->Release();
      }
    }
    return counts;
  }

  // Set whenever an event comes.
  HANDLE Signal() const { return m_signal; }
  // The number of answers so far, and when the answer to a request came
  // (0 when none did).
  size_t ResponseCount()
  {
    EnterCriticalSection(&m_lock);
    size_t count = m_responseTicks.size();
    LeaveCriticalSection(&m_lock);
    return count;
  }
  LONGLONG ResponseTick(int requestId)
  {
    LONGLONG tick = 0;
    EnterCriticalSection(&m_lock);
    for (const auto& response : m_responseTicks)
      if (response.first == requestId && tick == 0)
        tick = response.second;
    LeaveCriticalSection(&m_lock);
    return tick;
  }

private:
  static int RequestIdOf(IDataContainer* data)
  {
    IWebRequest* request = nullptr;
    if (data == nullptr || !data->GetDataInterface(CDT_WEB_REQUEST, reinterpret_cast<void**>(&request)))
      return 0;
    int id = request->GetRequestId();
    request->Release();
    return id;
  }

  CRITICAL_SECTION m_lock;
  HANDLE m_signal;
  std::vector<std::pair<int, long long>> m_responseTicks;
  std::vector<CFiredEvent> m_events;
  std::function<void(int)> m_tokenAnswer;
};

// Polls until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
  DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeoutMs)
      return false;
    Sleep(20);
  }
  return true;
}

inline std::string ReadText(const std::string& unixPath)
{
  return config_test::ReadBytes(unixPath);
}

// Options of a host's ws.ini.
struct CWsIniOptions {
  int retryWaitSeconds = 1;
  std::string extraSections;  // appended to the shipped file
  bool deadGateway = false;   // every address points at a closed port
  // The bounds of a call; 0 keeps the shipped value.
  int connectionTimeoutSeconds = 0;
  int callTimeoutSeconds = 0;
  int maxReplyBytes = 0;
};

class CWSLayerHost {
public:
  explicit CWSLayerHost(const CWsIniOptions& options = CWsIniOptions())
      : m_gateway(m_config.AppPath("ws.ini"))
  {
    WriteWsIni(options);
    if (!m_config.Start())
      return;
    m_module = LoadWSLibrary();
    auto create = GetModuleExport<PFN_CreateAppComInstance>(m_module, TAVURO_CREATE_APPCOM_EXPORT);
    void* object = nullptr;
    if (create == nullptr || create(&object) != S_OK)
      return;
    IApplicationCom* component = static_cast<IApplicationCom*>(object);
    component->QueryInterface(IID_IWSLayer, reinterpret_cast<void**>(&m_layer));
    component->Release();
    AnswerTokenRequests(true);
    // As the controller runs a layer.
    m_layer->SetGlobalConfig(Config());
    m_layer->SetEventListener(&m_listener);
    m_initialized = m_layer->Initialize(Config()) == S_OK;
    m_layer->Run();
  }

  ~CWSLayerHost()
  {
    AnswerTokenRequests(false);
    WaitUntil([this] { return m_pendingDeliveries == 0; }, 5000);
    if (m_layer != nullptr) {
      Uninitialize();
      m_layer->Release();
    }
    m_config.Stop();
  }

  CWSLayerHost(const CWSLayerHost&) = delete;
  CWSLayerHost& operator=(const CWSLayerHost&) = delete;

  bool Ready() const { return m_layer != nullptr && m_initialized && m_gateway.Port() != 0; }
  IWSLayer* Layer() const { return m_layer; }
  CGlobalConfig* Config() const { return m_config.Config(); }
  config_test::CConfigHost& ConfigHost() { return m_config; }
  CGatewayStandIn& Gateway() { return m_gateway; }
  CRecordingListener& Listener() { return m_listener; }
  const std::vector<std::string>& Boxes() const { return m_config.Boxes(); }

  void Uninitialize()
  {
    if (m_initialized) {
      m_layer->Uninitialize();
      m_initialized = false;
    }
  }

  // Token requests are answered with as many fresh tokens as asked for,
  // from a thread of their own as the XMPP layer would; or not at all.
  void AnswerTokenRequests(bool on)
  {
    if (!on) {
      m_listener.SetTokenAnswer(nullptr);
      return;
    }
    m_listener.SetTokenAnswer([this](int count) { DeliverTokensLater(count); });
  }

  // Hands tokens to the layer as EVT_TOKENS_RECEIVED from the XMPP layer;
  // the result of its HandleEvent.
  HRESULT DeliverTokens(const std::vector<std::string>& tokens)
  {
    IDataContainer* record = NewRecord(CDT_PEK_TOKENS);
    IPekTokens* list = nullptr;
    record->GetDataInterface(CDT_PEK_TOKENS, reinterpret_cast<void**>(&list));
    for (const std::string& token : tokens)
      list->AddToken(FromUtf8(token));
    list->Release();
    HRESULT result = Fire(EVT_TOKENS_RECEIVED, APPCOM_XMPP, record);
    record->Release();
    return result;
  }
  std::vector<std::string> FreshTokens(int count)
  {
    std::vector<std::string> tokens;
    for (int i = 0; i < count; ++i)
      tokens.push_back("tok-" + std::to_string(++m_tokenSerial));
    return tokens;
  }

  // A new request of the call with the parameters, as the UI makes one;
  // the caller releases it.
  IWebRequest* NewRequest(const std::string& call,
                          const std::vector<std::pair<std::string, std::string>>& params = {})
  {
    IDataContainer* record = NewRecord(CDT_WEB_REQUEST);
    IWebRequest* request = nullptr;
    record->GetDataInterface(CDT_WEB_REQUEST, reinterpret_cast<void**>(&request));
    record->Release();
    request->SetName(FromUtf8(call));
    request->SetParameterValue(8);
    for (const auto& param : params)
      request->SetParam(FromUtf8(param.first), FromUtf8(param.second));
    return request;
  }

  // An event as another layer fires it at this one; HandleEvent's result.
  HRESULT Fire(DWORD id, tagAPPCOM_ID source, IDataContainer* data)
  {
    IDataContainer* record = NewRecord(CDT_APPLICATION_EVENT);
    IApplicationEvent* event = nullptr;
    record->GetDataInterface(CDT_APPLICATION_EVENT, reinterpret_cast<void**>(&event));
    record->Release();
    event->SetParameters(id, source, data);
    HRESULT result = m_layer->HandleEvent(event);
    event->Release();
    return result;
  }

  // Sends the request from the UI; its request id.
  int Send(IWebRequest* request, DWORD id = EVT_WEB_REQUEST, tagAPPCOM_ID source = APPCOM_VIEW)
  {
    Fire(id, source, request);
    return request->GetRequestId();
  }
  int Send(const std::string& call, const std::vector<std::pair<std::string, std::string>>& params = {})
  {
    IWebRequest* request = NewRequest(call, params);
    int id = Send(request);
    request->Release();
    return id;
  }

  // The answer to a request, waited for; null when none came in time
  // (borrowed from the listener).
  IWebRequest* WaitForResponse(int requestId, DWORD timeoutMs = 10000)
  {
    IWebRequest* found = nullptr;
    WaitUntil([&] {
      std::vector<IWebRequest*> responses = m_listener.Responses(requestId);
      found = responses.empty() ? nullptr : responses.front();
      return found != nullptr;
    }, timeoutMs);
    return found;
  }

  // The gateway's requests for the call, waited for until there are count.
  CGatewayJson WaitForGatewayRequests(const std::string& call, size_t count, DWORD timeoutMs = 10000)
  {
    CGatewayJson found;
    WaitUntil([&] {
      found = m_gateway.RequestsFor(call);
      return found.size() >= count;
    }, timeoutMs);
    return found;
  }

  // The ws.ini path of the application folder (Unix form).
  std::string WsIniPath() { return m_config.AppPath("ws.ini"); }

  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code)
  {
    IDataFactory2* factory = Config()->GetDataFactory();
    IDataContainer* record = nullptr;
    factory->CreateInstance(code, &record);
    factory->Release();
    return record;
  }

private:
  // Copied once, for the reason the configuration host gives for Tessik:
  // Wine knows a loaded module by its file's identity.
  static HMODULE LoadWSLibrary()
  {
    static tavuro_test::CTempFolder s_modules;
    static bool s_copied = s_modules.CopyModule("TavuroWS");
    return s_copied ? LoadLibraryW(tavuro_test::W(s_modules.Dos("TavuroWS.dll"))) : nullptr;
  }

  void WriteWsIni(const CWsIniOptions& options)
  {
    std::string text = ReadText(tavuro_test::SourceDirUnix() + "/data/ws.ini");
    // Nothing listens on port 1 of the loopback address: connections fail.
    std::string origin = options.deadGateway ? "http://127.0.0.1:1" : m_gateway.Origin();
    ReplaceAll(text, "http://127.0.0.1:18480", origin);
    ReplaceAll(text, "retry_wait_seconds=203", "retry_wait_seconds=" + std::to_string(options.retryWaitSeconds));
    if (options.connectionTimeoutSeconds != 0)
      ReplaceSetting(text, "connection_timeout_seconds", options.connectionTimeoutSeconds);
    if (options.callTimeoutSeconds != 0)
      ReplaceSetting(text, "call_timeout_seconds", options.callTimeoutSeconds);
    if (options.maxReplyBytes != 0)
      ReplaceSetting(text, "max_reply_bytes", options.maxReplyBytes);
    config_test::WriteBytes(m_config.AppPath("ws.ini"), text + "\n" + options.extraSections);
  }

  // The value of a [config] line "key=..." of the shipped file.
  static void ReplaceSetting(std::string& text, const std::string& key, int value)
  {
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
      return;
    size_t end = text.find('\n', at + 1);
    text.replace(at + 1, (end == std::string::npos ? text.size() : end) - at - 1, key + "=" + std::to_string(value));
  }

  static void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
  {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }

  void DeliverTokensLater(int count)
  {
    struct CDelivery {
      CWSLayerHost* host;
      std::vector<std::string> tokens;
    };
    CDelivery* delivery = new CDelivery{this, FreshTokens(count)};
    m_pendingDeliveries++;
    AfxBeginThread([](LPVOID param) -> UINT {
      CDelivery* work = static_cast<CDelivery*>(param);
      work->host->DeliverTokens(work->tokens);
      work->host->m_pendingDeliveries--;
      delete work;
      return 0;
    }, delivery);
  }

  config_test::CConfigHost m_config;
  CGatewayStandIn m_gateway;
  CRecordingListener m_listener;
  HMODULE m_module = nullptr;
  IWSLayer* m_layer = nullptr;
  bool m_initialized = false;
  std::atomic<int> m_tokenSerial{0};
  std::atomic<int> m_pendingDeliveries{0};
};

} // namespace ws_test
