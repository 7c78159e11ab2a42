// Plug-in loading through the real ring: which libraries of the plug-ins
// folder become plug-ins (by type, load option and brand), which are
// refused, the ids they get, and that signing out unloads every library.
#include <algorithm>
#include <set>
#include "PluginMgr/tests/PluginHost.h"

using namespace plugin_test;

namespace {

TEST_F(PluginTest, EachLibraryIsLoadedRegisteredOrRefusedByItsDescriptionAndUnloadedAtSignOut)
{
  struct FATE {
    const char* plugin;
    bool described;    // its description export ran
    LONG createdType;  // what its create export was asked for (0: none)
    bool loaded;
    bool freed;        // its free export ran at sign-out
  };
  const FATE fates[] = {
    {"VoicePlugin", true, PT_VOICE, true, true},
    {"PromoPlugin", true, PT_PROMO, true, false},
    {"VoiceRecorderPlugin", true, PT_VOICE_RECORDER, true, true},
    {"RecorderPlugin", true, PT_PLUGIN2, true, true},
    // A newer type is an IPlugin2 without a free call, though it exports one.
    {"NewerPlugin", true, PT_PLUGIN2, true, false},
    // Registered, but nothing creates a kind no loader knows, nor a voice
    // plug-in without its create export.
    {"UnknownTypePlugin", true, 0, false, false},
    {"NoCreatePlugin", true, 0, false, false},
    {"DisabledPlugin", true, 0, false, false},
    // Brand only: the journal gives the brand's name in upper case.
    {"BrandPlugin", true, PT_VOICE, true, true},
    {"WrongBrandPlugin", true, 0, false, false},
    // With no registered list, a registered-only plug-in loads at start.
    {"RegisteredPlugin", true, PT_PLUGIN2, true, true},
    {"NoExportsPlugin", false, 0, false, false},
    {"NegativePlugin", true, 0, false, false},
  };
  std::vector<const char*> plugins;
  for (const FATE& fate : fates)
    plugins.push_back(fate.plugin);
  UsePlugins(plugins);
  View()->KeepData(EVT_PLUGIN_LIST);
  const DWORD testThread = GetCurrentThreadId();

  RunScenario([&] {
    SignIn();
    for (const FATE& fate : fates) {
      if (fate.loaded) {
        ASSERT_TRUE(m_log.WaitFor(fate.plugin, PJC_SESSION_READY)) << fate.plugin;
      }
    }

    std::set<LONG> ids;
    for (const FATE& fate : fates) {
      SCOPED_TRACE(fate.plugin);
      EXPECT_EQ(m_log.Count(fate.plugin, PJC_LOAD), 1u) << "every library of the folder is tried once";
      EXPECT_EQ(m_log.Count(fate.plugin, PJC_INFO), fate.described ? 1u : 0u);
      std::vector<PLUGIN_JOURNAL_ENTRY> created = m_log.Calls(fate.plugin, PJC_CREATE);
      ASSERT_EQ(created.size(), fate.createdType != 0 ? 1u : 0u);
      if (!created.empty()) {
        EXPECT_EQ(created[0].value, fate.createdType);
      }
      EXPECT_EQ(IsLoaded(fate.plugin), fate.loaded) << "what is not loaded is freed at once";
      if (!fate.loaded) {
        EXPECT_EQ(m_log.Count(fate.plugin, PJC_INITIALIZE), 0u);
        continue;
      }
      LONG id = m_log.IdOf(fate.plugin);
      EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
      // Started, its elements gathered, then told the session is ready.
      EXPECT_EQ(m_log.Sequence(fate.plugin),
                (std::vector<LONG>{PJC_INFO, PJC_CREATE, PJC_INITIALIZE, PJC_ON_INITIALIZE, PJC_GET_WINDOW_ELEMENTS,
                                   PJC_GET_UI_ELEMENTS, PJC_GET_WINDOW_ELEMENTS, PJC_SESSION_READY}));
    }
    // Nine libraries are registered (seven loaded, two not), so ids run
    // from 1 to 9; the refused ones take none.
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_GE(*ids.begin(), 1);
    EXPECT_LE(*ids.rbegin(), 9);

    // The plug-ins' calls all ran on one thread, the inbound thread.
    std::set<DWORD> threads;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Of(""))
      if (entry.call != PJC_LOAD && entry.call != PJC_UNLOAD)
        threads.insert(entry.threadId);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(testThread), 0u);

    // Only the registered-only plug-in is offered for loading.
    TReleaseRef<ITvDataCollection> list(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_LIST, CDT_DATA_COLLECTION));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetDataType(), CDT_PLUGIN_INFO);
    std::vector<IDataContainer*> offered = Records(list.Get());
    ASSERT_EQ(offered.size(), 1u);
    TReleaseRef<IPluginInfo> info(RecordPart<IPluginInfo>(offered[0], CDT_PLUGIN_INFO));
    ASSERT_TRUE(info);
    EXPECT_EQ(Narrow(info->GetDescription()), "RegisteredPlugin");
    EXPECT_EQ(static_cast<LONG>(info->GetPluginId()), m_log.IdOf("RegisteredPlugin"));
    EXPECT_EQ(info->GetLoadOption(), PLO_REGISTERED_ONLY);
    EXPECT_TRUE(info->GetStatus());
    CString pluginsFolder;
    m_controller->GetConfig().GetFolderPath(FOLDER_PLUGINS, pluginsFolder);
    EXPECT_EQ(Narrow(info->GetPluginPath()), Narrow(pluginsFolder) + "\\RegisteredPlugin.dll");

    m_log.Journal().Clear();
    SignOut();
    // The sign-out returns once the plug-ins are down and their libraries
    // freed.
    for (const FATE& fate : fates) {
      SCOPED_TRACE(fate.plugin);
      EXPECT_FALSE(IsLoaded(fate.plugin));
      if (!fate.loaded) {
        EXPECT_TRUE(m_log.Of(fate.plugin).empty());
        continue;
      }
      std::vector<LONG> expected = {PJC_GET_WINDOW_ELEMENTS, PJC_UNINITIALIZE};
      if (fate.freed)
        expected.push_back(PJC_FREE);
      EXPECT_EQ(m_log.Sequence(fate.plugin), expected);
      EXPECT_EQ(m_log.Count(fate.plugin, PJC_UNLOAD), 1u);
    }
  });
}

TEST_F(PluginTest, IdsFollowTheFileSearchAndStartAgainAtOneInTheNextSession)
{
  UsePlugins({"VoicePlugin", "PromoPlugin"});
  RunScenario([&] {
    for (int session = 1; session <= 2; ++session) {
      SCOPED_TRACE(session);
      m_log.Journal().Clear();
      SignIn();
      ASSERT_TRUE(m_log.WaitFor("VoicePlugin", PJC_SESSION_READY));
      ASSERT_TRUE(m_log.WaitFor("PromoPlugin", PJC_SESSION_READY));
      std::set<LONG> ids = {m_log.IdOf("VoicePlugin"), m_log.IdOf("PromoPlugin")};
      EXPECT_EQ(ids, (std::set<LONG>{1, 2}));
      // Each session loads the library anew.
      EXPECT_EQ(m_log.Count("VoicePlugin", PJC_LOAD), 1u);
      SignOut();
      EXPECT_FALSE(IsLoaded("VoicePlugin"));
      EXPECT_FALSE(IsLoaded("PromoPlugin"));
    }
  });
}

TEST_F(PluginTest, NothingIsLoadedBeforeTheBuddyListAndTheStopUnloadsWhatIsLoaded)
{
  UsePlugins({"RecorderPlugin"});
  RunScenario([&] {
    // The own profile starts the session; the buddy list makes it ready.
    FireProfile("alice");
    Sleep(200);
    EXPECT_TRUE(m_log.Of("RecorderPlugin").empty());
    EXPECT_FALSE(IsLoaded("RecorderPlugin"));
    TReleaseRef<IBuddyList> list(NewPart<IBuddyList>(CDT_BUDDY_LIST));
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get());
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_SESSION_READY));
    EXPECT_TRUE(IsLoaded("RecorderPlugin"));
  });
  // The user's exit without a sign-out: the controller's stop takes the
  // plug-in down.
  EXPECT_EQ(Stop(), S_OK);
  EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_UNINITIALIZE), 1u);
  EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_FREE), 1u);
  EXPECT_FALSE(IsLoaded("RecorderPlugin"));
}

} // namespace
