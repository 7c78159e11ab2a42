// The builder with real plug-ins: the recording test plug-in loaded by the
// real plug-in manager in the real ring (the other layers stand-ins), its
// elements and dialog handed to the builder as the UI hands them on, clicks
// with the real mouse reaching the plug-in as EVT_PLUGIN_UI_ACTION, its
// dialog's commands reaching it, and sign-out, after which the plug-in is
// gone and the builder drops everything without calling it. The throwing
// plug-in's filter and dialog handler throw and the client goes on.
#include <set>
#include "DynamicUI/CDynamicUIBuilder.h"
#include "DynamicUI/tests/DynamicUITestHelpers.h"
#include "Platform/HtmlView/HtmlView.h"
#include "PluginMgr/tests/PluginHost.h"

using namespace dynui_test;
using plugin_test::CPluginLog;

namespace {

constexpr DWORD kPluginWaitMs = 10000;

// What the main window and the chat windows set up, and the road the UI
// takes for the plug-in events: element collections to the builder, window
// collections to plug-in dialogs, clicks back as EVT_PLUGIN_UI_ACTION.
class CPluginUI {
public:
  CPluginUI(IDataFactory2* factory, IStandInControl* view) : m_records(factory), m_view(view)
  {
    UseShippedSkin();
    m_host = std::make_unique<CTestHost>();
    m_source.Reset(m_records.Source("000"));
    m_host->forward = [this](IDataContainer* action) {
      m_view->Fire(EVT_PLUGIN_UI_ACTION, APPCOM_VIEW, action);
    };
    m_builder = IDynamicUIBuilder::CreateInstance(m_host.get(), factory);
    m_toolbarContainer = std::make_unique<CTestContainer<CSkinnableToolbar>>("000", m_source.Get(), &m_host->Toolbar());
    m_builder->RegisterCreator(&m_toolbarCreator);
    m_builder->RegisterCreator(CToolbarUICreator::GetChatToolbarCreator());
    m_toolbarCreator.RegisterControl(m_toolbarContainer.get());
    m_menuContainer = std::make_unique<CTestContainer<CMenu>>("000", m_source.Get(), &m_host->StatusMenu());
    m_builder->RegisterCreator(&m_statusCreator);
    m_statusCreator.RegisterControl(m_menuContainer.get());
  }
  ~CPluginUI()
  {
    m_chats.clear();
    m_statusCreator.UnregisterControl(m_menuContainer.get());
    m_toolbarCreator.UnregisterControl(m_toolbarContainer.get());
    m_builder->UnregisterCreator(&m_toolbarCreator);
    m_builder->UnregisterCreator(CToolbarUICreator::GetChatToolbarCreator());
    m_builder->UnregisterCreator(&m_statusCreator);
    IDynamicUIBuilder::DestroyInstance();
  }

  // EVT_PLUGIN_UI_ELEMENTS_ADD and EVT_PLUGIN_WINDOWS as the view takes
  // them: every element to the builder, every window element a dialog,
  // shown as its element asks.
  void TakeElements(IDataContainer* data)
  {
    TReleaseRef<ITvDataCollection> collection(RecordPart<ITvDataCollection>(data, CDT_DATA_COLLECTION));
    for (POSITION pos = collection ? collection->GetHeadPosition() : nullptr; pos != nullptr;) {
      TReleaseRef<IPluginUIElement> element(RecordPart<IPluginUIElement>(collection->GetNext(pos), CDT_PLUGIN_UI_ELEMENT));
      m_builder->AddUIElement(element.Get());
    }
  }
  void TakeWindows(IDataContainer* data)
  {
    TReleaseRef<ITvDataCollection> collection(RecordPart<ITvDataCollection>(data, CDT_DATA_COLLECTION));
    for (POSITION pos = collection ? collection->GetHeadPosition() : nullptr; pos != nullptr;) {
      TReleaseRef<IPluginWindowElement> window(
          RecordPart<IPluginWindowElement>(collection->GetNext(pos), CDT_PLUGIN_WINDOW_ELEMENT));
      if (!window)
        continue;
      m_builder->CreateWindowElement(window.Get());
      m_windowIds.push_back(window->GetID());
      if (CSkinnableDialog* dialog = Dialog())
        dialog->SetWindowPos(nullptr, 40, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      m_builder->ShowWindowElement(window.Get());
    }
    PumpFor(200);
  }

  CTestChat& OpenChat(const char* contact)
  {
    const int n = static_cast<int>(m_chats.size());
    m_chats.push_back(std::make_unique<CTestChat>(m_records, contact, 560, 20 + 150 * n));
    return *m_chats.back();
  }
  // The first plug-in dialog, or null.
  CSkinnableDialog* Dialog() const
  {
    return m_windowIds.empty() ? nullptr
                               : static_cast<CDynamicUIBuilder*>(m_builder)->GetWindowElementDialog(m_windowIds[0]);
  }

  CTestHost& Host() { return *m_host; }
  IDynamicUIBuilder* Builder() { return m_builder; }

private:
  CRecordMaker m_records;
  IStandInControl* m_view;
  std::unique_ptr<CTestHost> m_host;
  TReleaseRef<IDataSource> m_source;
  IDynamicUIBuilder* m_builder = nullptr;
  CToolbarUICreator m_toolbarCreator{PUL_MAIN_TOOLBAR};
  CMenuUICreator m_statusCreator{static_cast<PluginUILocation>(PLUGIN_TEST_MENU_LOCATION), 0};
  std::unique_ptr<CTestContainer<CSkinnableToolbar>> m_toolbarContainer;
  std::unique_ptr<CTestContainer<CMenu>> m_menuContainer;
  std::vector<std::unique_ptr<CTestChat>> m_chats;
  std::vector<int> m_windowIds;
};

class RecorderPluginTest : public plugin_test::PluginTest {
protected:
  void SetUp() override
  {
    PluginTest::SetUp();
    m_log.Journal().SetOptions(PJO_UI_ELEMENTS | PJO_WINDOW);
    View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_ADD);
    View()->KeepData(EVT_PLUGIN_WINDOWS);
  }

  IDataFactory2* Factory() { return m_controller->GetConfig().GetDataFactory(); }

  // Signs in with the plug-in in place and hands what it offers to the UI.
  void SignInAndTake(CPluginUI& ui, const char* plugin)
  {
    SignIn("alice", {"bob", "hidden-eve"});
    ASSERT_TRUE(m_log.WaitFor(plugin, PJC_SESSION_READY));
    TReleaseRef<IDataContainer> elements(View()->TakeData(EVT_PLUGIN_UI_ELEMENTS_ADD, kPluginWaitMs));
    TReleaseRef<IDataContainer> windows(View()->TakeData(EVT_PLUGIN_WINDOWS, kPluginWaitMs));
    ASSERT_TRUE(elements && windows);
    ui.TakeElements(elements.Get());
    ui.TakeWindows(windows.Get());
  }

  // The plug-in's UI actions by command, in order.
  std::vector<LONG> Actions(const char* plugin) const
  {
    std::vector<LONG> commands;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls(plugin, PJC_UI_ACTION))
      commands.push_back(entry.value);
    return commands;
  }
  // Clicks the middle of a window with the real mouse.
  static void ClickWindow(HWND hWnd)
  {
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    Click(rc.CenterPoint(), MOUSE_LEFT, 200);
  }
  static void ChooseMenuItem(CTestHost& host, CMenu& menu, int position)
  {
    const POINT bar = host.BarItemCentre("&Status");
    HMENU hMenu = menu.GetSafeHmenu();
    EXPECT_TRUE(RunScript([&] {
      Click(bar);
      WaitFor([&] { return OpenPopupMenu() == hMenu; });
      RECT item = {};
      ::GetMenuItemRect(host.m_hWnd, hMenu, static_cast<UINT>(position), &item);
      Click(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
      WaitFor([&] { return OpenPopupMenu() == nullptr; });
    }));
    PumpFor(100);
  }
};

TEST_F(RecorderPluginTest, TheRecordingPluginsItemsAndDialogWorkUntilSignOutDropsThem)
{
  UsePlugins({"RecorderPlugin"});
  TReleaseRef<IDataFactory2> factory(Factory());
  ASSERT_TRUE(factory);
  RunScenario([&] {
    CPluginUI ui(factory.Get(), View());
    CTestChat& bob = ui.OpenChat("bob");
    CTestChat& eve = ui.OpenChat("hidden-eve");
    SignInAndTake(ui, "RecorderPlugin");
    const LONG id = m_log.IdOf("RecorderPlugin");

    // The main-toolbar button and the chat button where the filter lets it.
    std::vector<const tagTOOLBAR_BUTTON*> main = PluginItems(ui.Host().Toolbar());
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(Narrow(main[0]->szName), "Record");
    ASSERT_EQ(PluginItems(bob.Toolbar()).size(), 1u);
    ASSERT_EQ(PluginItems(eve.Toolbar()).size(), 1u);
    EXPECT_TRUE(PluginItems(bob.Toolbar())[0]->bVisible);
    EXPECT_FALSE(PluginItems(eve.Toolbar())[0]->bVisible) << "the plug-in's filter hides it for eve";
    CTestChat& carol = ui.OpenChat("carol");
    ASSERT_EQ(PluginItems(carol.Toolbar()).size(), 1u) << "a chat window opened later gets it too";
    std::set<std::string> filtered;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_FILTER))
      filtered.insert(plugin_test::Text(entry));
    EXPECT_EQ(filtered, (std::set<std::string>{"bob", "hidden-eve", "carol"}));
    EXPECT_EQ(MenuTexts(ui.Host().StatusMenu()), (std::vector<std::string>{"Recorder settings", "Available"}));
    ASSERT_NE(ui.Dialog(), nullptr);
    EXPECT_TRUE(ui.Dialog()->IsWindowVisible()) << "the plug-in asked for SW_SHOW";
    PumpFor(300);
    CScreenshot shot("recorder-plugin-ui");
    EXPECT_TRUE(shot.Ok()) << shot.Error();

    // Clicks with the real mouse reach the plug-in's OnUIAction.
    ClickWindow(main[0]->pWindow->GetSafeHwnd());
    ClickWindow(PluginItems(carol.Toolbar())[0]->pWindow->GetSafeHwnd());
    ChooseMenuItem(ui.Host(), ui.Host().StatusMenu(), 0);
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_UI_ACTION, 3));
    EXPECT_EQ(Actions("RecorderPlugin"),
              (std::vector<LONG>{PTC_MAIN_TOOLBAR_BUTTON, PTC_CHAT_TOOLBAR_BUTTON, PTC_MENU_ITEM}));
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_UI_ACTION))
      EXPECT_EQ(entry.value2, PE_UI_ELEMENT_CLICK);
    ASSERT_EQ(ui.Host().actions.size(), 3u);
    EXPECT_EQ(ui.Host().actions[1].source, "carol");
    EXPECT_EQ(ui.Host().actions[0].plugin, id);

    // The dialog: its controls as the plug-in's records say, its button's
    // click at the plug-in.
    HWND dialog = ui.Dialog()->GetSafeHwnd();
    HWND start = ::GetDlgItem(dialog, 2001);
    EXPECT_EQ(WindowText(start), "Start");
    BSTR url = nullptr;
    IHtmlView* browser = HtmlViewFromWindow(::GetDlgItem(dialog, 2004));
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->get_LocationURL(&url), S_OK);
    EXPECT_EQ(Narrow(url), "about:blank") << "the browser is at the plug-in's page";
    ::SysFreeString(url);
    const size_t before = m_log.Count("RecorderPlugin", PJC_WINDOW_EVENT);
    ClickWindow(start);
    std::vector<PLUGIN_JOURNAL_ENTRY> events = m_log.Calls("RecorderPlugin", PJC_WINDOW_EVENT);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().value, 2001);
    EXPECT_EQ(events.back().value2, 0);
    EXPECT_EQ(plugin_test::Text(events.back()), "Start");
    EXPECT_EQ(events.back().threadId, ::GetCurrentThreadId()) << "dialog events come on the UI thread";
    EXPECT_TRUE(::IsWindowVisible(dialog));

    // Sign-out: the plug-in is unloaded before the UI hears of it; the UI
    // then drops everything, and no call reaches the gone plug-in.
    SignOut();
    EXPECT_FALSE(plugin_test::IsLoaded("RecorderPlugin"));
    const size_t calls = m_log.Of("RecorderPlugin").size();
    EXPECT_EQ(ui.Builder()->DestroyAll(), 0);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_TRUE(PluginItems(ui.Host().Toolbar()).empty());
    EXPECT_TRUE(PluginItems(bob.Toolbar()).empty());
    EXPECT_EQ(MenuTexts(ui.Host().StatusMenu()), std::vector<std::string>{"Available"});
    ui.OpenChat("dave");
    EXPECT_EQ(m_log.Of("RecorderPlugin").size(), calls) << "nothing called the plug-in after its unload";
  });
}

TEST_F(RecorderPluginTest, APluginThatThrowsInItsFilterAndDialogHandlerLeavesTheClientGoingOn)
{
  UsePlugins({"ThrowingPlugin"});
  m_log.Journal().SetThrowMask((1 << PJC_FILTER) | (1 << PJC_WINDOW_EVENT));
  TReleaseRef<IDataFactory2> factory(Factory());
  ASSERT_TRUE(factory);
  RunScenario([&] {
    CPluginUI ui(factory.Get(), View());
    CTestChat& bob = ui.OpenChat("bob");
    SignInAndTake(ui, "ThrowingPlugin");
    EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_FILTER), 1u);
    ASSERT_EQ(PluginItems(bob.Toolbar()).size(), 1u);
    EXPECT_FALSE(PluginItems(bob.Toolbar())[0]->bVisible) << "a filter that threw shows nothing";
    ASSERT_NE(ui.Dialog(), nullptr);
    HWND dialog = ui.Dialog()->GetSafeHwnd();
    ClickWindow(::GetDlgItem(dialog, 2001));
    ClickWindow(::GetDlgItem(dialog, 2001));
    EXPECT_GE(m_log.Count("ThrowingPlugin", PJC_WINDOW_EVENT), 3u) << "its initialisation and both clicks";
    EXPECT_TRUE(::IsWindowVisible(dialog));

    std::vector<const tagTOOLBAR_BUTTON*> main = PluginItems(ui.Host().Toolbar());
    ASSERT_EQ(main.size(), 1u);
    ClickWindow(main[0]->pWindow->GetSafeHwnd());
    EXPECT_TRUE(m_log.WaitFor("ThrowingPlugin", PJC_UI_ACTION)) << "the client and the plug-in go on";
    SignOut();
    ui.Builder()->DestroyAll();
    EXPECT_FALSE(::IsWindow(dialog));
  });
}

} // namespace
