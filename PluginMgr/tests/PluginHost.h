// What the plug-in manager's tests share: the real controller, Tessik,
// TavuroUtils and Plugin on a temporary application folder, the UI, XMPP and
// web-service layers as stand-ins, test plug-ins copied into its plug-ins
// folder, and the plug-in journal. The scenario of a test runs on the UI
// thread inside the UI stand-in's Run (RunScenario); the XMPP stand-in
// signs in and out, the UI stand-in sends the plug-in commands, and the
// web-service stand-in answers web requests.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Controller/tests/ControllerHost.h"
#include "Shared/IPlugin.h"
#include "Shared/ReleaseRef.h"
#include "TavuroGTest.h"
#include "testing/plugins/PluginJournal.h"

namespace plugin_test {

using controller_test::CAppFolder;
using controller_test::CControllerPtr;
using controller_test::Shell;
using tavuro_test::Narrow;
using tavuro_test::W;
using tavuro_test::Widen;

constexpr DWORD kWaitMs = 10000;

inline std::string TestPluginDirUnix()
{
  return tavuro_test::Env("TAVURO_BINARY_DIR") + "/testing/plugins/modules";
}

inline std::string Text(const PLUGIN_JOURNAL_ENTRY& entry)
{
  return Narrow(entry.text);
}

// The entries of one plug-in (or of every plug-in with an empty name).
class CPluginLog {
public:
  CPluginLog() { m_journal.Open(); }

  CPluginJournal& Journal() { return m_journal; }

  std::vector<PLUGIN_JOURNAL_ENTRY> Of(const char* plugin) const
  {
    std::vector<PLUGIN_JOURNAL_ENTRY> out;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_journal.Read())
      if (plugin[0] == '\0' || Narrow(entry.plugin) == plugin)
        out.push_back(entry);
    return out;
  }
  std::vector<PLUGIN_JOURNAL_ENTRY> Calls(const char* plugin, tagPLUGIN_CALL call) const
  {
    std::vector<PLUGIN_JOURNAL_ENTRY> out;
    for (const PLUGIN_JOURNAL_ENTRY& entry : Of(plugin))
      if (entry.call == call)
        out.push_back(entry);
    return out;
  }
  size_t Count(const char* plugin, tagPLUGIN_CALL call) const { return Calls(plugin, call).size(); }
  // The plug-in's calls in order, without its library's load and unload.
  std::vector<LONG> Sequence(const char* plugin) const
  {
    std::vector<LONG> out;
    for (const PLUGIN_JOURNAL_ENTRY& entry : Of(plugin))
      if (entry.call != PJC_LOAD && entry.call != PJC_UNLOAD)
        out.push_back(entry.call);
    return out;
  }
  // Waits until the plug-in has made count calls of call.
  bool WaitFor(const char* plugin, tagPLUGIN_CALL call, size_t count = 1, DWORD timeout = kWaitMs) const
  {
    DWORD start = GetTickCount();
    while (Count(plugin, call) < count) {
      if (GetTickCount() - start >= timeout)
        return false;
      Sleep(10);
    }
    return true;
  }
  // The id the manager gave the plug-in at its last Initialize (0: none).
  LONG IdOf(const char* plugin) const
  {
    std::vector<PLUGIN_JOURNAL_ENTRY> calls = Calls(plugin, PJC_INITIALIZE);
    return calls.empty() ? 0 : calls.back().value;
  }

private:
  CPluginJournal m_journal;
};

// Whether a module of that name is loaded in the process.
inline bool IsLoaded(const char* plugin)
{
  return GetModuleHandleW(W(Widen(std::string(plugin) + ".dll"))) != nullptr;
}

// Waits until the plug-in's library is gone: libraries are freed by the
// outbound worker once the events before are delivered.
inline bool WaitUnloaded(const char* plugin, DWORD timeout = kWaitMs)
{
  DWORD start = GetTickCount();
  while (IsLoaded(plugin)) {
    if (GetTickCount() - start >= timeout)
      return false;
    Sleep(10);
  }
  return true;
}

class PluginTest : public ::testing::Test {
protected:
  PluginTest() : m_folder(controller_test::FILE_EVERYTHING & ~controller_test::FILE_PLUGIN) {}

  void SetUp() override
  {
    m_log.Journal().Clear();
    m_log.Journal().SetOptions(0);
    m_log.Journal().SetThrowMask(0);
    // The brand key in other letter case: the comparison ignores it.
    std::string key = m_folder.BrandName();
    for (char& c : key)
      c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    m_log.Journal().SetBrandKey(W(Widen(key)));
    ASSERT_TRUE(controller_test::CopyModuleFiles(tavuro_test::AppDirUnix(), "Plugin", m_folder.Unix()));
    Shell("mkdir -p '" + PluginFolder() + "'");
    m_controller = controller_test::NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
    for (tagAPPCOM_ID key : {APPCOM_VIEW, APPCOM_XMPP, APPCOM_WS})
      ASSERT_NE(Layer(key), nullptr) << key;
  }

  void TearDown() override
  {
    if (!m_stopped)
      Stop();
  }

  HRESULT Stop()
  {
    m_stopped = true;
    return m_controller->StopApplication();
  }

  std::string PluginFolder() const { return m_folder.Unix() + "/Plugins"; }

  // Puts the stubs of the named test plug-ins into the plug-ins folder.
  void UsePlugins(const std::vector<const char*>& plugins)
  {
    for (const char* plugin : plugins)
      ASSERT_EQ(Shell("cp '" + TestPluginDirUnix() + "/" + plugin + ".dll' '" + PluginFolder() + "/'"), 0) << plugin;
  }

  IStandInControl* Layer(tagAPPCOM_ID key) { return controller_test::StandIn(*m_controller, key); }
  IStandInControl* View() { return Layer(APPCOM_VIEW); }
  IStandInControl* Xmpp() { return Layer(APPCOM_XMPP); }
  IStandInControl* WebService() { return Layer(APPCOM_WS); }

  HRESULT RunScenario(const std::function<void()>& scenario)
  {
    return controller_test::RunWithScript(*m_controller, scenario);
  }

  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code) { return controller_test::NewRecord(*m_controller, code); }
  template <class Part>
  Part* NewPart(tagCONTAINER_DATATYPE code)
  {
    TReleaseRef<IDataContainer> record(NewRecord(code));
    return RecordPart<Part>(record.Get(), code);
  }

  IBuddyProfile* NewBuddy(const char* id)
  {
    IBuddyProfile* buddy = NewPart<IBuddyProfile>(CDT_BUDDY_PROFILE);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(buddy, CDT_USER_PROFILE));
    if (user)
      user->setTavuroID(CString(W(Widen(id))));
    return buddy;
  }

  // The XMPP layer's sign-in: the own profile (with the account's
  // passwords), then the buddy list.
  void SignIn(const char* id = "alice", const std::vector<const char*>& buddies = {"bob", "carol"})
  {
    FireProfile(id);
    TReleaseRef<IBuddyList> list(NewPart<IBuddyList>(CDT_BUDDY_LIST));
    ASSERT_TRUE(list);
    for (const char* buddy : buddies) {
      TReleaseRef<IBuddyProfile> profile(NewBuddy(buddy));
      list->addBuddyRecord(profile.Get());
    }
    EXPECT_EQ(Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get()), S_OK);
  }
  void FireProfile(const char* id)
  {
    TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
    ASSERT_TRUE(profile);
    profile->setTavuroID(CString(W(Widen(id))));
    profile->setPassword(L"account-secret");
    profile->setOldPassword(L"old-secret");
    profile->SetWalletPassword(L"wallet-secret");
    EXPECT_EQ(Xmpp()->Fire(EVT_USER_PROFILE_RECEIVED, APPCOM_XMPP, profile.Get()), S_OK);
  }
  void SignOut() { EXPECT_EQ(Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr), S_OK); }

  // An action on a plug-in's element, as the UI sends it.
  void SendAction(DWORD eventId, LONG pluginId, int command, IDataContainer* data = nullptr,
                  const wchar_t* label = L"clicked")
  {
    TReleaseRef<IPluginUIElement> element(NewPart<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
    TReleaseRef<IPluginUIElementAction> action(NewPart<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
    ASSERT_TRUE(element && action);
    element->SetPluginId(pluginId);
    element->SetCommandId(command);
    element->SetLabel(label);
    action->SetPluginUIElement(element.Get());
    action->SetPluginEvent(PE_UI_ELEMENT_CLICK);
    if (data != nullptr) {
      TReleaseRef<IDataSource> source(NewPart<IDataSource>(CDT_DATA_SOURCE));
      source->SetDataType(data->GetType());
      source->SetData(data);
      action->SetData(source.Get());
    }
    EXPECT_EQ(View()->Fire(eventId, APPCOM_VIEW, action.Get()), S_OK);
  }

  // The data of the next event of eventId offered to a stand-in (which
  // must keep it: IStandInControl::KeepData), as its record part.
  template <class Part>
  Part* Taken(tagAPPCOM_ID layer, DWORD eventId, tagCONTAINER_DATATYPE code)
  {
    TReleaseRef<IDataContainer> data(Layer(layer)->TakeData(eventId, kWaitMs));
    return RecordPart<Part>(data.Get(), code);
  }

  // The records of a collection, lent while the collection lives.
  static std::vector<IDataContainer*> Records(ITvDataCollection* collection)
  {
    std::vector<IDataContainer*> out;
    for (POSITION pos = collection != nullptr ? collection->GetHeadPosition() : nullptr; pos != nullptr;)
      out.push_back(collection->GetNext(pos));
    return out;
  }

  CAppFolder m_folder;
  CPluginLog m_log;
  controller_test::CBoxRecorder m_boxes;
  CControllerPtr m_controller;
  bool m_stopped = false;
};

} // namespace plugin_test
