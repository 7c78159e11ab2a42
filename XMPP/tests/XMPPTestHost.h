// A test host of the XMPP layer: the real configuration (with the real
// Tessik and TavuroUtils) whose settings file points the port list at a
// Prosody started by the test, the TavuroXMPP module loaded by path as the
// controller loads it, and a recording listener in place of the controller:
// every event the layer fires is kept as its id, source and a clone of its
// data, in order, and tests wait for them.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "ComponentModule.h"
#include "Controller/tests/ConfigHost.h"
#include "ProsodyServer.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IMessage.h"
#include "Shared/IPekTokens.h"
#include "Shared/ISystemMessage.h"

namespace xmpp_test {

using tavuro_test::CProsodyServer;
using tavuro_test::CXmppPeer;
using tavuro_test::JsonQuote;
using tavuro_test::WaitUntil;

inline std::string U8(const CString& text)
{
  return tavuro_test::Narrow(text);
}

inline CString W16(const std::string& text)
{
  return CString::FromUtf8(text.c_str());
}

// One recorded event.
struct CRecordedEvent {
  DWORD id = 0;
  tagAPPCOM_ID source = APPCOM_UNSET;
  IDataContainer* data = nullptr;  // the host's clone, or null
  DWORD threadId = 0;

  template <class T>
  T* Part(tagCONTAINER_DATATYPE code) const
  {
    void* part = nullptr;
    if (data == nullptr || !data->GetDataInterface(code, &part))
      return nullptr;
    static_cast<T*>(part)->Release();  // the record outlives the caller's use
    return static_cast<T*>(part);
  }
  IUserProfile* User() const { return Part<IUserProfile>(CDT_USER_PROFILE); }
  IBuddyProfile* Buddy() const { return Part<IBuddyProfile>(CDT_BUDDY_PROFILE); }
  IBuddyList* List() const { return Part<IBuddyList>(CDT_BUDDY_LIST); }
  IMessage* Message() const { return Part<IMessage>(CDT_MESSAGE); }
  ISystemMessage* System() const { return Part<ISystemMessage>(CDT_SYSTEM_MESSAGE); }
  IPekTokens* Tokens() const { return Part<IPekTokens>(CDT_PEK_TOKENS); }
  std::string Id() const { return User() != nullptr ? U8(User()->getTavuroID()) : std::string(); }
  std::string SystemKey() const { return System() != nullptr ? U8(System()->getEventId()) : std::string("?"); }
};

typedef std::function<bool(const CRecordedEvent&)> EventMatch;

// The controller's place: records every event and can run a hook on the
// firing thread (as the UI's intake runs its cross-thread send there).
class CRecordingListener : public IEventListener {
public:
  ~CRecordingListener() { Clear(); }

  HRESULT OnEvent(IApplicationEvent* evt) override
  {
    CRecordedEvent recorded;
    recorded.id = evt->GetEventId();
    recorded.source = evt->GetSource();
    recorded.data = evt->GetData() != nullptr ? evt->GetData()->Clone() : nullptr;
    recorded.threadId = GetCurrentThreadId();
    std::function<void(const CRecordedEvent&)> hook;
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_events.push_back(recorded);
      hook = m_hook;
    }
    m_changed.notify_all();
    if (hook)
      hook(recorded);
    return S_OK;
  }

  void SetHook(std::function<void(const CRecordedEvent&)> hook)
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_hook = std::move(hook);
  }

  // Waits for an event recorded at or after index from that matches; its
  // index, or -1 after the time-out.
  int WaitFor(const EventMatch& match, size_t from = 0, int timeoutMs = 15000)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    int found = -1;
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      for (size_t i = from; i < m_events.size(); ++i)
        if (match(m_events[i])) {
          found = static_cast<int>(i);
          return true;
        }
      return false;
    });
    return found;
  }
  int WaitFor(DWORD id, size_t from = 0, int timeoutMs = 15000)
  {
    return WaitFor([id](const CRecordedEvent& e) { return e.id == id; }, from, timeoutMs);
  }

  size_t Count() const
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_events.size();
  }
  // A copy of the entry (its data stays owned by the listener).
  CRecordedEvent At(size_t index) const
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_events.at(index);
  }
  // How many events from index on match.
  int CountFrom(size_t from, const EventMatch& match) const
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    int n = 0;
    for (size_t i = from; i < m_events.size(); ++i)
      n += match(m_events[i]) ? 1 : 0;
    return n;
  }
  int CountFrom(size_t from, DWORD id) const
  {
    return CountFrom(from, [id](const CRecordedEvent& e) { return e.id == id; });
  }
  std::string Names(size_t from = 0) const
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    std::string names;
    for (size_t i = from; i < m_events.size(); ++i) {
      const char* name = GetAppEventName(m_events[i].id);
      names += std::string(name != nullptr ? name : "?") + " ";
    }
    return names;
  }

  void Clear()
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    for (CRecordedEvent& e : m_events)
      if (e.data != nullptr)
        e.data->Release();
    m_events.clear();
  }

private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<CRecordedEvent> m_events;
  std::function<void(const CRecordedEvent&)> m_hook;
};

inline EventMatch SystemMessageWithKey(const std::string& key)
{
  return [key](const CRecordedEvent& e) { return e.id == EVT_SYSTEM_MESSAGE && e.SystemKey() == key; };
}

inline EventMatch EventAbout(DWORD id, const std::string& contactId)
{
  return [id, contactId](const CRecordedEvent& e) { return e.id == id && e.Id() == contactId; };
}

// Where the layer's connection goes.
struct CConnectionSetup {
  std::string portList;  // e.g. "5222,80"; 80 stands for BOSH
  int boshPort = 0;      // 0: no BOSH host port (port 80)
  bool web = false;
  std::string boshServer;  // the whole BOSH setting, in place of the address and boshPort
};

class CXMPPTestHost {
public:
  CXMPPTestHost(const CProsodyServer& server, const CConnectionSetup& setup)
  {
    WriteSettings(server, setup);
    m_module.reset(new tavuro_test::CComponentModule("TavuroXMPP"));
    m_layer = m_module->Query<IXMPPLayer>(IID_IXMPPLayer);
    if (m_layer == nullptr)
      return;
    m_layer->SetGlobalConfig(m_config.Config());
    m_layer->SetEventListener(&m_listener);
    m_layer->Initialize(m_config.Config());
    m_layer->Run();
  }
  // The standard setup: TCP on the server's port, then BOSH.
  explicit CXMPPTestHost(const CProsodyServer& server)
    : CXMPPTestHost(server, CConnectionSetup{std::to_string(server.C2sPort()) + ",80", server.HttpPort()})
  {
  }

  ~CXMPPTestHost()
  {
    if (m_layer != nullptr) {
      m_layer->Stop();
      m_layer->Uninitialize();
      m_layer->Release();
    }
    m_module.reset();
  }
  CXMPPTestHost(const CXMPPTestHost&) = delete;
  CXMPPTestHost& operator=(const CXMPPTestHost&) = delete;

  IXMPPLayer* Layer() const { return m_layer; }
  CRecordingListener& Events() { return m_listener; }
  CGlobalConfig* Config() const { return m_config.Config(); }

  // A record of the data factory, released by the caller.
  template <class T>
  T* New(tagCONTAINER_DATATYPE code)
  {
    IDataFactory2* factory = m_config.Config()->GetDataFactory();
    IDataContainer* record = nullptr;
    factory->CreateInstance(code, &record);
    factory->Release();
    void* part = nullptr;
    if (record == nullptr || !record->GetDataInterface(code, &part)) {
      if (record != nullptr)
        record->Release();
      return nullptr;
    }
    record->Release();
    return static_cast<T*>(part);
  }

  // A UI command (source APPCOM_VIEW) or another source's event, handed to
  // the layer as the controller hands it; the layer's answer is returned.
  HRESULT Fire(DWORD id, IDataContainer* data = nullptr, tagAPPCOM_ID source = APPCOM_VIEW)
  {
    IApplicationEvent* evt = New<IApplicationEvent>(CDT_APPLICATION_EVENT);
    evt->SetParameters(id, source, data);
    HRESULT hr = m_layer->HandleEvent(evt);
    evt->Release();
    return hr;
  }

  void Login(const std::string& user, const std::string& password, tagSTATUS status = STATUS_AVAILABLE)
  {
    IUserProfile* profile = New<IUserProfile>(CDT_USER_PROFILE);
    profile->setTavuroID(W16(user));
    profile->setPassword(W16(password));
    profile->setStatus(status);
    Fire(EVT_LOGIN, profile);
    profile->Release();
  }

  // Signs in and waits for the roster; false when it did not come.
  bool LoginAndWaitRoster(const std::string& user, const std::string& password, int timeoutMs = 20000)
  {
    size_t from = m_listener.Count();
    Login(user, password);
    return m_listener.WaitFor(EVT_BUDDY_LIST_RECEIVED, from, timeoutMs) >= 0;
  }

  IBuddyProfile* NewContact(const std::string& id, const std::string& screenName = std::string())
  {
    IBuddyProfile* contact = New<IBuddyProfile>(CDT_BUDDY_PROFILE);
    void* user = nullptr;
    contact->GetDataInterface(CDT_USER_PROFILE, &user);
    static_cast<IUserProfile*>(user)->setTavuroID(W16(id));
    static_cast<IUserProfile*>(user)->Release();
    contact->setScreenName(W16(screenName));
    return contact;
  }

  std::string LogFilePath() const
  {
    CString path;
    m_config.Config()->GetFolderPath(FOLDER_LOGS, path);
    std::string dos = U8(path) + "\\TavuroXMPP.log";
    std::string unixPath = dos.size() > 2 && dos[1] == ':' ? dos.substr(2) : dos;
    for (char& c : unixPath)
      if (c == '\\')
        c = '/';
    return unixPath;
  }

private:
  void WriteSettings(const CProsodyServer& server, const CConnectionSetup& setup)
  {
    std::string bosh = !setup.boshServer.empty() ? setup.boshServer
                       : "127.0.0.1" + (setup.boshPort != 0 ? ":" + std::to_string(setup.boshPort) : std::string());
    std::string json = "{\"v\":\"6.0\",\"c\":{\"d\":\"localhost\",\"s\":\"127.0.0.1\",\"bosh\":\"" + bosh +
                       "\",\"p\":\"" + setup.portList + "\",\"_w\":" + (setup.web ? "true" : "false") +
                       "},\"s\":{}}";
    m_config.Start();
    std::string encrypted = config_test::EncryptedSettings(m_config, json);
    m_config.Stop();
    m_config.WriteSettings(encrypted);
    m_config.Start();
  }

  config_test::CConfigHost m_config;
  CRecordingListener m_listener;
  std::unique_ptr<tavuro_test::CComponentModule> m_module;
  IXMPPLayer* m_layer = nullptr;
};

} // namespace xmpp_test
