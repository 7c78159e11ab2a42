// The main window as the plug-ins' host, through the real controller, the
// real plug-in manager with the test plug-ins in its plug-ins folder and the
// real TavuroUI (the XMPP and web-service layers as stand-ins): the
// recording plug-in's main-toolbar button, its item of the Tavuro menu, its
// chat-toolbar button in chat windows and its dialog, each used with the
// real mouse (the menu opened with its key) and heard by the plug-in; an
// element the plug-in takes back; sign-out while its dialog is open and its
// buttons shown, which must drop them before the plug-in is taken down; a
// second session with the plug-ins loaded again and no container left from
// the first; and the throwing plug-in.
#include <algorithm>
#include "DynamicUI/CDynamicUIBuilder.h"
#include "DynamicUI/tests/DynamicUITestHelpers.h"
#include "PluginMgr/tests/PluginHost.h"
#include "UI/Dialogs/CDlgSendMsg.h"
#include "UI/Shell/tests/MainWindowTestHost.h"

namespace {

using namespace main_window_test;
using dynui_test::MenuTexts;
using dynui_test::PluginItems;
using plugin_test::CPluginLog;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

constexpr DWORD kPluginWaitMs = 10000;
const char* const kId = "dana";

// What was gone, and what had happened to the plug-in, when each watched
// window was destroyed.
struct DESTROYED {
  HWND window;
  size_t uninitializeCalls;
  bool libraryLoaded;
};
std::vector<HWND> s_watched;
std::vector<DESTROYED> s_destroyed;
const CPluginLog* s_log = nullptr;
const char* s_plugin = "";

LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam)
{
  if (code == HCBT_DESTROYWND) {
    HWND window = reinterpret_cast<HWND>(wParam);
    for (HWND watched : s_watched)
      if (watched == window && s_log != nullptr)
        s_destroyed.push_back({window, s_log->Count(s_plugin, PJC_UNINITIALIZE), plugin_test::IsLoaded(s_plugin)});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK FindStartDialog(HWND window, LPARAM param)
{
  HWND start = ::GetDlgItem(window, 2001);
  if (start == nullptr || tavuro_test::WindowText(start) != "Start")
    return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

class MainWindowPluginTest : public MainWindowTest {
public:
  MainWindowPluginTest()
    : MainWindowTest(controller_test::FILE_EVERYTHING & ~controller_test::FILE_UI & ~controller_test::FILE_PLUGIN)
  {
  }

  void SetUp() override
  {
    m_log.Journal().Clear();
    m_log.Journal().SetOptions(PJO_UI_ELEMENTS | PJO_WINDOW);
    m_log.Journal().SetThrowMask(0);
    MainWindowTest::SetUp();
  }

  void UsePlugin(const char* plugin)
  {
    ASSERT_EQ(controller_test::Shell("cp '" + plugin_test::TestPluginDirUnix() + "/" + plugin + ".dll' '" +
                                     m_folder.Unix() + "/Plugins/'"),
              0);
  }

  CSkinnableToolbar& Toolbar() { return Main()->GetToolbar(); }
  CMenu& TavuroMenu() { return *Menus()->GetMenu(MENU_TAVURO); }
  int PluginDialogCount()
  {
    CDynamicUIBuilder* builder = static_cast<CDynamicUIBuilder*>(Main()->GetUIBuilder());
    return builder != nullptr ? builder->GetWindowElementCount() : 0;
  }
  // The plug-in's dialog: the top-level window of this thread with its
  // "Start" button 2001; null when there is none.
  static HWND PluginDialog()
  {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindStartDialog, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // Signs in and waits until the plug-in's button and dialog are there.
  bool SignInWithPlugin(const char* plugin)
  {
    const size_t ready = m_log.Count(plugin, PJC_SESSION_READY);
    SignInWith(kId, {{"bob", "Bob", STATUS_AVAILABLE, ""}, {"hidden-eve", "Eve", STATUS_AVAILABLE, ""}});
    if (!PumpUntil([&] { return m_log.Count(plugin, PJC_SESSION_READY) > ready; }, kPluginWaitMs)) {
      ADD_FAILURE() << "the plug-in's session did not start; its calls: " << ::testing::PrintToString(m_log.Sequence(plugin));
      return false;
    }
    if (!PumpUntil([&] { return PluginItems(Toolbar()).size() == 1 && PluginDialog() != nullptr; }, kPluginWaitMs)) {
      ADD_FAILURE() << "buttons " << PluginItems(Toolbar()).size() << " of " << Toolbar().GetItemCount() << ", dialog "
                    << (PluginDialog() != nullptr) << ", builder " << (Main()->GetUIBuilder() != nullptr) << ", calls "
                    << ::testing::PrintToString(m_log.Sequence(plugin)) << ", menu "
                    << ::testing::PrintToString(MenuTexts(TavuroMenu()));
      return false;
    }
    return true;
  }
  void SignOut() { Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr); }
  // The chat window of a contact, opened as a double click on its row
  // opens it.
  CDlgSendMsg* OpenChat(const wchar_t* contact)
  {
    CViewDlgMgr* dialogs = m_context->GetDialogManager();
    dialogs->PopupChatWindow(0, contact, nullptr);
    PumpFor(200);
    return dynamic_cast<CDlgSendMsg*>(dialogs->FindChatWindow(contact));
  }
  static INT_PTR ChatContainers() { return CToolbarUICreator::GetChatToolbarCreator()->GetContainers().GetCount(); }

  // The plug-in's UI actions by command, in order.
  std::vector<LONG> Actions(const char* plugin) const
  {
    std::vector<LONG> commands;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls(plugin, PJC_UI_ACTION))
      commands.push_back(entry.value);
    return commands;
  }
  bool WaitForCalls(const char* plugin, tagPLUGIN_CALL call, size_t count)
  {
    return PumpUntil([&] { return m_log.Count(plugin, call) >= count; }, kPluginWaitMs);
  }
  static void ClickWindow(HWND window)
  {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    tavuro_test::Click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    PumpFor(200);
  }
  // Opens the Tavuro menu of the menu bar with its key (Alt+T) and clicks
  // its first item with the real mouse.
  void ChooseFirstTavuroItem()
  {
    HMENU tavuro = TavuroMenu().GetSafeHmenu();
    Main()->SetForegroundWindow();
    PumpFor(100);
    bool opened = false;
    EXPECT_TRUE(tavuro_test::RunScript([&] {
      tavuro_test::KeyChord({VK_MENU, 'T'});
      opened = tavuro_test::WaitFor([&] { return tavuro_test::OpenPopupMenu() == tavuro; });
      if (!opened)
        return;
      // The first item's row starts below the popup's top border.
      RECT popup = {};
      ::GetWindowRect(::FindWindowW(L"#32768", nullptr), &popup);
      tavuro_test::Click(POINT{(popup.left + popup.right) / 2, popup.top + 12});
      if (!tavuro_test::WaitFor([&] { return tavuro_test::OpenPopupMenu() == nullptr; }))
        for (int i = 0; i < 3; ++i)
          tavuro_test::PressKey(VK_ESCAPE);
    }));
    EXPECT_TRUE(opened) << "Alt+T opened the Tavuro menu";
    PumpFor(100);
  }
  // An action on one of the plug-in's commands, sent as the main window
  // sends a click.
  void SendCommand(LONG pluginId, int command)
  {
    TReleaseRef<IPluginUIElement> element(NewPart<IPluginUIElement>(CDT_PLUGIN_UI_ELEMENT));
    TReleaseRef<IPluginUIElementAction> action(NewPart<IPluginUIElementAction>(CDT_PLUGIN_UI_ELEMENT_ACTION));
    ASSERT_TRUE(element && action);
    element->SetPluginId(pluginId);
    element->SetCommandId(command);
    action->SetPluginUIElement(element.Get());
    action->SetPluginEvent(PE_UI_ELEMENT_CLICK);
    Main()->SendUIAction(action.Get());
  }

  CPluginLog m_log;
};

TEST_F(MainWindowPluginTest, TheRecordingPluginsButtonMenuItemAndDialogWorkAndGoBeforeThePluginAtSignOut)
{
  UsePlugin("RecorderPlugin");
  Run([&](CViewContext* context) {
    m_context = context;
    ASSERT_TRUE(SignInWithPlugin("RecorderPlugin"));
    const LONG id = m_log.IdOf("RecorderPlugin");

    // Location 1 is the main toolbar, location 21 the top of the Tavuro
    // menu; the dialog shows as the plug-in asked.
    std::vector<const tagTOOLBAR_BUTTON*> buttons = PluginItems(Toolbar());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(Narrow(buttons[0]->szName), "Record");
    HWND button = buttons[0]->pWindow->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(button));
    RECT buttonRect = {};
    ::GetWindowRect(button, &buttonRect);
    const POINT buttonCentre = {(buttonRect.left + buttonRect.right) / 2, (buttonRect.top + buttonRect.bottom) / 2};
    ASSERT_FALSE(MenuTexts(TavuroMenu()).empty());
    EXPECT_EQ(MenuTexts(TavuroMenu())[0], "Recorder settings");
    HWND dialog = PluginDialog();
    EXPECT_EQ(PluginDialogCount(), 1);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    ::SetWindowPos(dialog, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Main()->SetForegroundWindow();
    PumpFor(300);
    {
      tavuro_test::CScreenshot shot("main-window-plugin-button");
      EXPECT_TRUE(shot.Ok()) << shot.Error();
    }

    // The button and the menu item, clicked with the real mouse, reach the
    // plug-in as clicks of their commands; so does the dialog's button.
    ClickWindow(button);
    ASSERT_TRUE(WaitForCalls("RecorderPlugin", PJC_UI_ACTION, 1));
    ChooseFirstTavuroItem();
    ASSERT_TRUE(WaitForCalls("RecorderPlugin", PJC_UI_ACTION, 2));
    EXPECT_EQ(Actions("RecorderPlugin"), (std::vector<LONG>{PTC_MAIN_TOOLBAR_BUTTON, PTC_MENU_ITEM}));
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_UI_ACTION))
      EXPECT_EQ(entry.value2, PE_UI_ELEMENT_CLICK);
    const size_t dialogEvents = m_log.Count("RecorderPlugin", PJC_WINDOW_EVENT);
    ClickWindow(::GetDlgItem(dialog, 2001));
    std::vector<PLUGIN_JOURNAL_ENTRY> events = m_log.Calls("RecorderPlugin", PJC_WINDOW_EVENT);
    ASSERT_EQ(events.size(), dialogEvents + 1);
    EXPECT_EQ(events.back().value, 2001);
    EXPECT_EQ(events.back().value2, 0);
    EXPECT_TRUE(::IsWindowVisible(dialog));

    // Chat windows opened now get the chat button, hidden where the
    // plug-in's filter says; a click on it reaches the plug-in.
    CDlgSendMsg* bob = OpenChat(L"bob");
    CDlgSendMsg* eve = OpenChat(L"hidden-eve");
    ASSERT_TRUE(bob != nullptr && eve != nullptr);
    EXPECT_EQ(ChatContainers(), 2);
    std::vector<const tagTOOLBAR_BUTTON*> bobButtons = PluginItems(bob->GetToolbar());
    ASSERT_EQ(bobButtons.size(), 1u);
    EXPECT_TRUE(bobButtons[0]->bVisible);
    ASSERT_EQ(PluginItems(eve->GetToolbar()).size(), 1u);
    EXPECT_FALSE(PluginItems(eve->GetToolbar())[0]->bVisible) << "the plug-in's filter hides it for eve";
    HWND chatButton = bobButtons[0]->pWindow->GetSafeHwnd();
    bob->ShowWindow(SW_SHOW);
    bob->SetForegroundWindow();
    PumpFor(300);
    {
      tavuro_test::CScreenshot shot("chat-window-plugin-button");
      EXPECT_TRUE(shot.Ok()) << shot.Error();
    }
    ClickWindow(chatButton);
    ASSERT_TRUE(WaitForCalls("RecorderPlugin", PJC_UI_ACTION, 3));
    EXPECT_EQ(m_log.Calls("RecorderPlugin", PJC_UI_ACTION).back().value, PTC_CHAT_TOOLBAR_BUTTON);

    // The plug-in takes its menu item back; its button stays.
    SendCommand(id, PTC_REMOVE_MENU_ITEM);
    EXPECT_TRUE(PumpUntil([&] {
      std::vector<std::string> texts = MenuTexts(TavuroMenu());
      return texts.empty() || texts[0] != "Recorder settings";
    }, kPluginWaitMs));
    EXPECT_EQ(PluginItems(Toolbar()).size(), 1u);

    // Sign-out with the dialog open and the button shown: both are gone
    // before the plug-in is taken down, and nothing calls it afterwards.
    s_log = &m_log;
    s_plugin = "RecorderPlugin";
    s_watched = {dialog, button, chatButton};
    s_destroyed.clear();
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, &WatchDestroy, nullptr, ::GetCurrentThreadId());
    SignOut();
    ::UnhookWindowsHookEx(hook);
    s_log = nullptr;
    ASSERT_EQ(s_destroyed.size(), 3u) << "the dialog and the buttons were destroyed";
    for (const DESTROYED& gone : s_destroyed) {
      EXPECT_EQ(gone.uninitializeCalls, 0u) << "destroyed before the plug-in was taken down";
      EXPECT_TRUE(gone.libraryLoaded);
    }
    EXPECT_TRUE(plugin_test::WaitUnloaded("RecorderPlugin"));
    EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_UNINITIALIZE), 1u);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_FALSE(::IsWindow(button));
    EXPECT_TRUE(PluginItems(Toolbar()).empty());
    EXPECT_EQ(ChatContainers(), 0) << "the closed chat windows left the creator";
    const size_t calls = m_log.Of("RecorderPlugin").size();
    tavuro_test::Click(buttonCentre);
    SendCommand(id, PTC_MAIN_TOOLBAR_BUTTON);
    PumpFor(300);
    EXPECT_EQ(m_log.Of("RecorderPlugin").size(), calls) << "nothing called the plug-in after its unload";

    // A second session: the plug-in is loaded again and its items come
    // once, into the same containers, and work.
    ASSERT_TRUE(SignInWithPlugin("RecorderPlugin"));
    EXPECT_EQ(PluginItems(Toolbar()).size(), 1u);
    std::vector<std::string> texts = MenuTexts(TavuroMenu());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Recorder settings")), 1);
    CDlgSendMsg* again = OpenChat(L"bob");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ChatContainers(), 1);
    EXPECT_EQ(PluginItems(again->GetToolbar()).size(), 1u);
    const size_t actions = m_log.Count("RecorderPlugin", PJC_UI_ACTION);
    ClickWindow(PluginItems(Toolbar())[0]->pWindow->GetSafeHwnd());
    ASSERT_TRUE(WaitForCalls("RecorderPlugin", PJC_UI_ACTION, actions + 1));
    EXPECT_EQ(m_log.Calls("RecorderPlugin", PJC_UI_ACTION).back().value, PTC_MAIN_TOOLBAR_BUTTON);
    SignOut();
    EXPECT_TRUE(plugin_test::WaitUnloaded("RecorderPlugin"));
    EXPECT_TRUE(PluginItems(Toolbar()).empty());
    EXPECT_EQ(PluginDialogCount(), 0);
    EXPECT_EQ(PluginDialog(), nullptr);
  });
}

TEST_F(MainWindowPluginTest, APluginThatThrowsInItsClickAndDialogHandlersLeavesTheClientGoingOn)
{
  UsePlugin("ThrowingPlugin");
  m_log.Journal().SetThrowMask((1 << PJC_UI_ACTION) | (1 << PJC_WINDOW_EVENT));
  Run([&](CViewContext* context) {
    m_context = context;
    ASSERT_TRUE(SignInWithPlugin("ThrowingPlugin"));
    HWND button = PluginItems(Toolbar())[0]->pWindow->GetSafeHwnd();
    ClickWindow(button);
    PumpFor(600);
    ClickWindow(button);
    EXPECT_TRUE(WaitForCalls("ThrowingPlugin", PJC_UI_ACTION, 2)) << "each click reached it though it threw";
    HWND dialog = PluginDialog();
    const size_t dialogEvents = m_log.Count("ThrowingPlugin", PJC_WINDOW_EVENT);
    ClickWindow(::GetDlgItem(dialog, 2001));
    PumpFor(600);
    ClickWindow(::GetDlgItem(dialog, 2001));
    EXPECT_EQ(m_log.Count("ThrowingPlugin", PJC_WINDOW_EVENT), dialogEvents + 2);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_TRUE(::IsWindowVisible(Main()->GetSafeHwnd()));
    SignOut();
    EXPECT_TRUE(plugin_test::WaitUnloaded("ThrowingPlugin"));
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_TRUE(PluginItems(Toolbar()).empty());
  });
}

} // namespace
