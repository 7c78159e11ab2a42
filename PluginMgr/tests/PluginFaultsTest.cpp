// A plug-in that throws: wherever it throws, the call is caught, the client
// goes on, the other plug-ins are served, and the thrower keeps receiving
// what comes after (or, when it throws while it is started, is not loaded).
#include "PluginMgr/tests/PluginHost.h"

using namespace plugin_test;

namespace {

class ThrowingTest : public PluginTest {
protected:
  void SetUp() override
  {
    PluginTest::SetUp();
    m_log.Journal().SetOptions(PJO_UI_ELEMENTS);
    UsePlugins({"ThrowingPlugin", "VoicePlugin"});
  }

  void ThrowIn(tagPLUGIN_CALL call) { m_log.Journal().SetThrowMask(call != 0 ? 1 << call : 0); }

  void FireReply(LONG pluginId)
  {
    TReleaseRef<IWebRequest> request(NewPart<IWebRequest>(CDT_WEB_REQUEST));
    request->SetName(L"plugin_echo");
    request->SetParameters(PLUGIN_REQUESTER_KEY, CString(), 0);
    request->SetRequesterPluginId(pluginId);
    WebService()->Fire(EVT_WEB_RESPONSE, APPCOM_WS, request.Get());
  }
};

TEST_F(ThrowingTest, APluginThatThrowsLosesOnlyThatCall)
{
  struct THROW_CASE {
    const char* what;
    tagPLUGIN_CALL call;
    bool started;  // false: it threw while it was being started
    size_t filtered;  // its filter's calls for one buddy added
  };
  const THROW_CASE cases[] = {
    {"describing itself", PJC_INFO, false, 0},
    {"Initialize", PJC_INITIALIZE, false, 0},
    {"OnInitialize", PJC_ON_INITIALIZE, false, 0},
    {"GetWindowElements at the start", PJC_GET_WINDOW_ELEMENTS, false, 0},
    // The filters are reached through GetUIElements.
    {"GetUIElements", PJC_GET_UI_ELEMENTS, true, 0},
    {"OnSessionReady", PJC_SESSION_READY, true, 1},
    {"OnUIAction", PJC_UI_ACTION, true, 1},
    {"its UI filter", PJC_FILTER, true, 1},
    {"OnWebResponse", PJC_WEB_RESPONSE, true, 1},
  };
  RunScenario([&] {
    for (const THROW_CASE& c : cases) {
      SCOPED_TRACE(c.what);
      m_log.Journal().Clear();
      ThrowIn(c.call);
      SignIn();
      ASSERT_TRUE(m_log.WaitFor("VoicePlugin", PJC_SESSION_READY)) << "the other plug-in is served";
      if (!c.started) {
        // Not loaded; its library goes once its instance (if any) is freed.
        EXPECT_TRUE(WaitUnloaded("ThrowingPlugin"));
        EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_SESSION_READY), 0u);
        EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_FREE), c.call == PJC_INFO ? 0u : 1u);
        SignOut();
        EXPECT_FALSE(IsLoaded("VoicePlugin"));
        continue;
      }
      ASSERT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_SESSION_READY));
      LONG thrower = m_log.IdOf("ThrowingPlugin");
      // Everything after the throw still reaches it, and the others.
      TReleaseRef<IBuddyProfile> buddy(NewBuddy("dave"));
      Xmpp()->Fire(EVT_BUDDY_ADDED, APPCOM_XMPP, buddy.Get());
      SendAction(EVT_PLUGIN_UI_ACTION, thrower, 1);
      SendAction(EVT_PLUGIN_UI_ACTION, thrower, 2);
      FireReply(thrower);
      FireReply(thrower);
      SendAction(EVT_PLUGIN_UI_BROADCAST_21, 0, 3);
      ASSERT_TRUE(m_log.WaitFor("VoicePlugin", PJC_UI_ACTION)) << "the broadcast reaches the other plug-in";
      ASSERT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_UI_ACTION, 3));
      EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_FILTER), c.filtered);
      EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_WEB_RESPONSE), 2u);
      SignOut();
      EXPECT_FALSE(IsLoaded("ThrowingPlugin"));
      EXPECT_FALSE(IsLoaded("VoicePlugin"));
    }
  });
}

TEST_F(ThrowingTest, APluginThatThrowsWhileItIsTakenDownKeepsItsLibraryAndTheNextSessionWorks)
{
  struct THROW_CASE {
    const char* what;
    tagPLUGIN_CALL call;
  };
  const THROW_CASE cases[] = {
    {"Uninitialize", PJC_UNINITIALIZE},
    {"the free export", PJC_FREE},
  };
  RunScenario([&] {
    for (const THROW_CASE& c : cases) {
      SCOPED_TRACE(c.what);
      m_log.Journal().Clear();
      ThrowIn(c.call);
      SignIn();
      ASSERT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_SESSION_READY));
      SignOut();
      EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_UNINITIALIZE), 1u);
      EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_FREE), 1u) << "the free export runs after a throwing Uninitialize";
      EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_UNLOAD), 0u) << "code that may still run stays loaded";
      EXPECT_EQ(m_log.Count("VoicePlugin", PJC_UNLOAD), 1u);

      ThrowIn(static_cast<tagPLUGIN_CALL>(0));
      SignIn();
      ASSERT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_SESSION_READY, 2));
      SendAction(EVT_PLUGIN_UI_ACTION, m_log.IdOf("ThrowingPlugin"), 1);
      EXPECT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_UI_ACTION));
      SignOut();
    }
  });
}

} // namespace
