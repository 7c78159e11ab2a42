// The main window through the real controller and the real TavuroUI, driven
// with real keys and mouse: how it signs in (and what never signs in), what
// it stores of the account, its three views, its own status, its
// notification-area icon and where it goes when closed, minimised or left
// with Escape, the buddy list's search and double click, and screenshots of
// each view in both shipped skins and both languages.
#include "Platform/Afx/AfxNotifyIcon.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/IdleDetection.h"
#include "UI/Shell/tests/MainWindowTestHost.h"

namespace {

using namespace main_window_test;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

// What a timer does while a menu's own loop runs: the keys it presses, and
// the screenshot it takes first (none when the name is empty).
int s_menuDowns = 0;
std::string s_menuShot;

void CALLBACK ChooseInMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
  KillTimer(nullptr, timer);
  if (!s_menuShot.empty()) {
    tavuro_test::CScreenshot shot(s_menuShot, 0);
    tavuro_test::PressKey(VK_ESCAPE, 0);
    return;
  }
  for (int i = 0; i < s_menuDowns; ++i)
    tavuro_test::PressKey(VK_DOWN, 0);
  tavuro_test::PressKey(VK_RETURN, 0);
}

const char* const kId = "dana";
const char* const kPassword = "secret1";

// The Run value the configuration writes for the brand, or empty.
std::string RunValue(const std::string& brand)
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return std::string();
  WCHAR data[1024] = {};
  DWORD size = sizeof(data) - sizeof(WCHAR);
  DWORD type = 0;
  LONG found = RegQueryValueExW(key, W(Widen(brand)), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  return found == ERROR_SUCCESS ? U8(CString(data)) : std::string();
}

TEST_F(MainWindowTest, OnlyTheSignInButtonAndEnterSignInAndEscapeOnlyHides)
{
  struct CASE {
    const char* what;
    std::function<void(MainWindowTest*)> act;
    bool signsIn;
    bool staysOnScreen;
  };
  const CASE cases[] = {
    {"Escape in the password field", [](MainWindowTest*) { tavuro_test::PressKey(VK_ESCAPE); }, false, false},
    {"the cancel command", [](MainWindowTest* t) { t->Main()->SendMessage(WM_COMMAND, IDCANCEL, 0); }, false, false},
    {"commands 3 to 8",
     [](MainWindowTest* t) {
       for (WPARAM command = 3; command <= 8; ++command)
         t->Main()->SendMessage(WM_COMMAND, command, 0);
     },
     false, true},
    {"Enter in the password field", [](MainWindowTest*) { tavuro_test::PressKey(VK_RETURN); }, true, true},
    {"a click on the sign-in button", [](MainWindowTest* t) { t->ClickControl(IDC_MAIN_SIGN_IN); }, true, true},
  };
  Run([&](CViewContext* context) {
    m_context = context;
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(Main()->GetTrayState(), 1) << "the icon files of the images folder were not shown";
    for (const CASE& c : cases) {
      Main()->ShowWindow(SW_SHOW);
      Main()->SetForegroundWindow();
      PumpFor(100);
      TypeInto(IDC_MAIN_ID, kId);
      TypeInto(IDC_MAIN_PASSWORD, kPassword);
      c.act(this);
      PumpFor(200);
      TReleaseRef<IUserProfile> login(TakeLogin(c.signsIn ? 2000 : 300));
      EXPECT_EQ(login.Get() != nullptr, c.signsIn) << c.what;
      if (login) {
        EXPECT_EQ(U8(login->getTavuroID()), kId) << c.what;
        EXPECT_EQ(U8(login->getPassword()), kPassword) << c.what;
        EXPECT_EQ(login->getStatus(), STATUS_AVAILABLE) << c.what;
        EXPECT_EQ(State(), VIEW_STATE_CONNECTING) << c.what;
        EXPECT_TRUE(Shown(IDC_MAIN_CANCEL)) << c.what;
        // The server's refusal brings the sign-in view back.
        Xmpp()->Fire(EVT_LOGIN_FAILED, APPCOM_XMPP, nullptr);
        PumpFor(100);
        Main()->CloseChildWindows();
      } else {
        EXPECT_NE(State(), VIEW_STATE_CONNECTING) << c.what;
      }
      EXPECT_EQ(Main()->IsWindowVisible() != FALSE, c.staysOnScreen) << c.what;
      EXPECT_TRUE(Shown(IDC_MAIN_SIGN_IN)) << c.what;
    }
  });
}

TEST_F(MainWindowTest, WhatSignsInAndWhatIsRefused)
{
  struct CASE {
    const char* what;
    const char* id;
    const char* password;
    bool hidden;
    const char* sentId;  // null: nothing is sent
    int status;
    bool box;            // the empty-field message
  };
  const CASE cases[] = {
    {"a name, @ and a dotted domain", "dana@mail.example", kPassword, false, "dana+mail.example", STATUS_AVAILABLE,
     false},
    {"an id that starts with @", "@mail.example", kPassword, false, "@mail.example", STATUS_AVAILABLE, false},
    {"no dot after the @", "dana@host", kPassword, false, "dana@host", STATUS_AVAILABLE, false},
    {"signed in hidden", kId, kPassword, true, kId, STATUS_OFFLINE, false},
    {"a password shorter than ui.ini's least", kId, "abc", false, nullptr, 0, false},
    {"no password", kId, "", false, nullptr, 0, true},
    {"no id", "", kPassword, false, nullptr, 0, true},
  };
  Run([&](CViewContext* context) {
    m_context = context;
    for (const CASE& c : cases) {
      m_boxes.Clear();
      TypeInto(IDC_MAIN_ID, c.id);
      TypeInto(IDC_MAIN_PASSWORD, c.password);
      if ((::SendMessageW(Item(IDC_MAIN_HIDDEN), BM_GETCHECK, 0, 0) == BST_CHECKED) != c.hidden)
        ClickControl(IDC_MAIN_HIDDEN);
      ClickControl(IDC_MAIN_SIGN_IN);
      TReleaseRef<IUserProfile> login(TakeLogin(c.sentId != nullptr ? 2000 : 300));
      ASSERT_EQ(login.Get() != nullptr, c.sentId != nullptr) << c.what;
      if (login) {
        EXPECT_EQ(U8(login->getTavuroID()), c.sentId) << c.what;
        EXPECT_EQ(login->getStatus(), c.status) << c.what;
        // The fields are emptied for the next sign-in.
        EXPECT_EQ(Text(IDC_MAIN_ID), "") << c.what;
        EXPECT_EQ(Text(IDC_MAIN_PASSWORD), "") << c.what;
        Xmpp()->Fire(EVT_LOGIN_FAILED, APPCOM_XMPP, nullptr);
        PumpFor(100);
        Main()->CloseChildWindows();
      }
      std::vector<std::string> texts = BoxTexts();
      const std::string wanted = U8(context->GetCurrentLanguage()->GetMessageBoxString(15));
      EXPECT_EQ(!texts.empty() && texts.back() == wanted, c.box) << c.what;
      if (c.sentId == nullptr && !c.box)
        EXPECT_EQ(::GetFocus(), Item(IDC_MAIN_PASSWORD)) << c.what;
    }
    if (::SendMessageW(Item(IDC_MAIN_HIDDEN), BM_GETCHECK, 0, 0) == BST_CHECKED)
      ClickControl(IDC_MAIN_HIDDEN);
  });
}

TEST_F(MainWindowTest, ThePasswordIsStoredOnlyWithRememberAndUncheckingItForgetsIt)
{
  Run([&](CViewContext* context) {
    m_context = context;
    IGlobalConfig2* config = Config();
    auto signIn = [&](bool remember, bool autoStart) {
      TypeInto(IDC_MAIN_ID, kId);
      TypeInto(IDC_MAIN_PASSWORD, kPassword);
      // Auto sign-in checks remember; unchecking remember unchecks it.
      const bool autoNow = ::SendMessageW(Item(IDC_MAIN_AUTO_SIGN_IN), BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (autoNow != autoStart)
        ClickControl(IDC_MAIN_AUTO_SIGN_IN);
      if (autoStart)
        EXPECT_EQ(::SendMessageW(Item(IDC_MAIN_REMEMBER), BM_GETCHECK, 0, 0), BST_CHECKED);
      const bool rememberNow = ::SendMessageW(Item(IDC_MAIN_REMEMBER), BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (rememberNow != remember)
        ClickControl(IDC_MAIN_REMEMBER);
      if (!remember)
        EXPECT_NE(::SendMessageW(Item(IDC_MAIN_AUTO_SIGN_IN), BM_GETCHECK, 0, 0), BST_CHECKED);
      ClickControl(IDC_MAIN_SIGN_IN);
      TReleaseRef<IUserProfile> login(TakeLogin());
      EXPECT_TRUE(login);
      Xmpp()->Fire(EVT_LOGIN_FAILED, APPCOM_XMPP, nullptr);
      PumpFor(100);
      Main()->CloseChildWindows();
    };
    auto defaultAccount = [&](std::string& password) {
      TReleaseRef<IUserProfile> account(NewPart<IUserProfile>(CDT_USER_PROFILE));
      if (!config->LoadDefaultAccount(account.Get()))
        return std::string();
      password = U8(account->getPassword());
      return U8(account->getTavuroID());
    };

    signIn(true, true);
    std::string password;
    EXPECT_EQ(defaultAccount(password), kId);
    EXPECT_EQ(password, kPassword);
    // The sign-in view shows the remembered account again.
    EXPECT_EQ(Text(IDC_MAIN_ID), kId);
    EXPECT_EQ(Text(IDC_MAIN_PASSWORD), kPassword);
    // The Run value is the configuration's own, quoted form, and only it.
    const std::string launcher = "\"" + Narrow(CString(m_folder.Dos())) + "TavuroLauncher.exe\"";
    EXPECT_EQ(RunValue(m_folder.BrandName()), launcher);

    signIn(false, false);
    EXPECT_EQ(defaultAccount(password), "") << "the account is no longer remembered, and its password is gone";
    EXPECT_EQ(RunValue(m_folder.BrandName()), "");
    EXPECT_EQ(Text(IDC_MAIN_PASSWORD), "");
  });
}

TEST_F(MainWindowTest, TheViewsFollowTheSession)
{
  struct VIEW {
    const char* what;
    std::vector<UINT> shown;
    std::vector<UINT> hidden;
  };
  const std::vector<UINT> signIn = {IDC_MAIN_ID_LABEL, IDC_MAIN_ID, IDC_MAIN_PASSWORD, IDC_MAIN_REMEMBER,
                                    IDC_MAIN_AUTO_SIGN_IN, IDC_MAIN_HIDDEN, IDC_MAIN_SIGN_IN, IDC_MAIN_FORGOT,
                                    IDC_MAIN_REGISTER};
  const std::vector<UINT> connecting = {IDC_MAIN_LOADER, IDC_MAIN_CONNECTING, IDC_MAIN_CANCEL};
  const std::vector<UINT> signedIn = {IDC_MAIN_BUDDY_LIST, IDC_MAIN_STATUS, IDC_MAIN_SEARCH, IDC_MAIN_NAME,
                                      IDC_MAIN_CREDITS, IDC_MAIN_TOOLBAR};
  auto check = [&](const char* what, const std::vector<UINT>& shown, std::vector<std::vector<UINT>> others) {
    for (UINT id : shown)
      EXPECT_TRUE(Shown(id)) << what << ": control " << id;
    for (const auto& group : others)
      for (UINT id : group)
        EXPECT_FALSE(Shown(id)) << what << ": control " << id;
    EXPECT_TRUE(Shown(IDC_MAIN_ADS)) << what;
    EXPECT_FALSE(Shown(IDC_MAIN_CONNECTING_ID)) << what;
  };
  Run([&](CViewContext* context) {
    m_context = context;
    CDlgMain* main = Main();
    check("at start", signIn, {connecting, signedIn});
    EXPECT_EQ(main->GetTrayData().hIcon, main->GetTrayStateIcon(0));
    EXPECT_EQ(U8(CString(main->GetTrayData().szTip)), "Tavuro Talk");

    Xmpp()->Fire(EVT_SHOW_CONNECTING, APPCOM_XMPP, nullptr);
    PumpFor(100);
    check("connecting", connecting, {signIn, signedIn});
    EXPECT_EQ(State(), VIEW_STATE_CONNECTING);
    EXPECT_EQ(::GetFocus(), Item(IDC_MAIN_CANCEL));

    SignInWith("dana@example.com", {{"bob", "Bob", STATUS_AVAILABLE, ""}, {"carol", "Carol", STATUS_AWAY, ""}});
    check("signed in", signedIn, {signIn, connecting});
    EXPECT_EQ(State(), VIEW_STATE_SIGNED_IN);
    EXPECT_EQ(Text(IDC_MAIN_NAME), "Dana Demo");
    EXPECT_EQ(Text(IDC_MAIN_STATUS), "Available");
    EXPECT_EQ(main->GetTrayData().hIcon, main->GetTrayStateIcon(1));
    EXPECT_EQ(main->GetMenu(), Menus()->GetMenu(MENU_MAIN));
    // The contacts' presence puts their rows on screen by itself.
    CBuddyList& list = main->GetBuddyList();
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetRowsDrawn(); ++row)
      if (CSkinnableButton* button = list.GetButton(static_cast<UINT>(row)))
        if (button->m_hWnd != nullptr && button->IsWindowVisible())
          rows.push_back(tavuro_test::WindowText(button->m_hWnd));
    EXPECT_EQ(rows, (std::vector<std::string>{"Bob", "Carol"}));
    // The wallet link belongs to wallet brands only.
    EXPECT_FALSE(Shown(IDC_MAIN_WALLET));

    Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr);
    PumpFor(200);
    main->CloseChildWindows();
    check("signed out", signIn, {connecting, signedIn});
    EXPECT_EQ(State(), VIEW_STATE_SIGNED_OUT);
    EXPECT_EQ(main->GetTrayData().hIcon, main->GetTrayStateIcon(0));
    EXPECT_EQ(Text(IDC_MAIN_NAME), "");
  });
}

TEST_F(MainWindowTest, OutOfSightIsTheNotificationAreaOnlyWhileTheIconIsThere)
{
  struct CASE {
    const char* what;
    std::function<void(MainWindowTest*)> act;
  };
  const CASE ways[] = {
    {"closed", [](MainWindowTest* t) { t->Main()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"left with Escape", [](MainWindowTest* t) {
       t->ClickControl(IDC_MAIN_ID);
       tavuro_test::PressKey(VK_ESCAPE);
     }},
    {"minimised", [](MainWindowTest* t) { t->Main()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
  };
  Run([&](CViewContext* context) {
    m_context = context;
    CDlgMain* main = Main();
    // Minimising goes into the notification area by the settings word.
    SetNumber(SETTING_FLAGS, 11 | SETTINGS_FLAG_MINIMIZE_TO_TRAY);
    for (bool iconThere : {true, false}) {
      if (!iconThere)
        main->SendMessage(WM_COMMAND, ID_TRAY_REMOVE, 0);
      ASSERT_EQ(main->GetTrayState(), iconThere ? 1 : 0);
      for (const CASE& way : ways) {
        const std::string what = std::string(way.what) + (iconThere ? " with the icon" : " without the icon");
        main->ShowWindow(SW_RESTORE);
        main->ShowWindow(SW_SHOW);
        main->SetForegroundWindow();
        PumpFor(150);
        way.act(this);
        PumpFor(300);
        if (iconThere) {
          EXPECT_FALSE(main->IsWindowVisible()) << what;
          // The icon brings the window back.
          main->SendMessage(WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_LBUTTONDOWN);
          PumpFor(200);
          EXPECT_TRUE(main->IsWindowVisible()) << what;
          EXPECT_FALSE(main->IsIconic()) << what;
        } else {
          EXPECT_TRUE(main->IsWindowVisible() && main->IsIconic()) << what << ": a minimised window, never a hidden one";
        }
      }
    }
    main->ShowWindow(SW_RESTORE);
  });
}

TEST_F(MainWindowTest, AlwaysOnTopFollowsTheSettingsWordEachTimeItIsApplied)
{
  Run([&](CViewContext* context) {
    m_context = context;
    CDlgMain* main = Main();
    for (bool onTop : {true, false, true, false}) {
      SetNumber(SETTING_FLAGS, (11 & ~SETTINGS_FLAG_ON_TOP) | (onTop ? SETTINGS_FLAG_ON_TOP : 0));
      main->SendMessage(WM_APPLY_WINDOW_FLAGS, 0, 0);
      PumpFor(50);
      EXPECT_EQ((::GetWindowLongW(main->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop) << onTop;
      // A chat window's owner is the main window only while it is on top.
      EXPECT_EQ(context->GetDialogManager()->GetChatWindowParent() == main, onTop) << onTop;
    }
  });
}

TEST_F(MainWindowTest, WithoutIconFilesThereIsNoIconAndClosingMinimises)
{
  controller_test::Shell("rm -rf '" + m_folder.Unix() + "/Images/Tray'");
  Run([&](CViewContext* context) {
    m_context = context;
    CDlgMain* main = Main();
    EXPECT_EQ(main->GetTrayState(), 0);
    main->SendMessage(WM_CLOSE, 0, 0);
    PumpFor(300);
    EXPECT_TRUE(main->IsWindowVisible());
    EXPECT_TRUE(main->IsIconic());
    main->ShowWindow(SW_RESTORE);
  });
}

TEST_F(MainWindowTest, TheStatusButtonsMenuSetsTheOwnStatus)
{
  Run([&](CViewContext* context) {
    m_context = context;
    SignInWith("dana@example.com", {{"bob", "Bob", STATUS_AVAILABLE, ""}});
    DropKeptData();
    // The menu opens under the status button; its second item is "Busy".
    struct ITEM {
      int downs;
      int status;
      const char* label;
    };
    for (const ITEM& item : {ITEM{2, STATUS_BUSY, "Busy"}, ITEM{3, STATUS_AWAY, "Away"}, ITEM{1, STATUS_AVAILABLE, "Available"}}) {
      // The keys go in while the menu's own loop runs.
      s_menuShot.clear();
      s_menuDowns = item.downs;
      SetTimer(nullptr, 0, 400, &ChooseInMenu);
      ClickControl(IDC_MAIN_STATUS);
      PumpFor(300);
      TReleaseRef<IUserProfile> sent(TakeStatus());
      ASSERT_TRUE(sent) << item.label;
      EXPECT_EQ(sent->getStatus(), item.status) << item.label;
      EXPECT_EQ(U8(sent->getStatusMessage()), "") << item.label;
      EXPECT_EQ(Text(IDC_MAIN_STATUS), item.label);
    }
  });
}

TEST_F(MainWindowTest, EveryCustomItemOfAStatusSetsThatStatus)
{
  Run([&](CViewContext* context) {
    m_context = context;
    SignInWith("dana@example.com", {});
    CMenuStatusMgr* menus = Menus();
    struct CASE {
      int status;
      std::vector<const char*> texts;
    };
    // Four texts of one status: the ids run past the third custom id.
    for (const CASE& c : {CASE{STATUS_AWAY, {"lunch", "walk", "train", "doctor"}},
                          CASE{STATUS_BUSY, {"call", "meeting", "deadline", "review"}},
                          CASE{STATUS_AVAILABLE, {"hi", "ask me", "free", "around"}}}) {
      for (const char* text : c.texts)
        menus->SetCustomStatusText(c.status, Wide(text));
      CMenu* statusMenu = menus->GetMenu(MENU_STATUS);
      ASSERT_LE(statusMenu->GetMenuItemCount(), STATUS_MENU_MOST_ITEMS);
      for (int pos = 0; pos < static_cast<int>(statusMenu->GetMenuItemCount()); ++pos) {
        const UINT id = statusMenu->GetMenuItemID(pos);
        if (!CMenuStatusMgr::IsCustomStatusItem(static_cast<int>(id)))
          continue;
        DropKeptData();
        Main()->SendMessage(WM_COMMAND, id, 0);
        TReleaseRef<IUserProfile> sent(TakeStatus());
        ASSERT_TRUE(sent) << id;
        EXPECT_EQ(sent->getStatus(), CMenuStatusMgr::GetStatusOfItem(static_cast<int>(id))) << id;
        EXPECT_EQ(U8(sent->getStatusMessage()), U8(menus->StatusItemText(id))) << id;
        const int wanted = id >= STATUS_ITEM_AWAY ? STATUS_AWAY : id >= STATUS_ITEM_BUSY ? STATUS_BUSY : STATUS_AVAILABLE;
        EXPECT_EQ(sent->getStatus(), wanted) << "item " << id;
      }
    }
  });
}

TEST_F(MainWindowTest, TheSearchFiltersTheListAndADoubleClickReachesTheRegistry)
{
  // A chat window behind its key, so the registry's answer can be seen.
  CViewDlgMgr::RegisterDialogClass(DLG_CHAT, &NewTestDlg<DLG_CHAT>, FALSE);
  Run([&](CViewContext* context) {
    m_context = context;
    SignInWith("dana@example.com", {{"bob", "Bob Baker", STATUS_AVAILABLE, ""},
                                    {"carol", "Carol Clark", STATUS_AWAY, ""},
                                    {"cecil", "Cecil Cole", STATUS_BUSY, ""}});
    CBuddyList& list = Main()->GetBuddyList();
    auto shownRows = [&]() {
      std::vector<std::string> names;
      for (int row = 0; row < list.GetRowsDrawn(); ++row)
        if (CSkinnableButton* button = list.GetButton(static_cast<UINT>(row)))
          if (button->m_hWnd != nullptr && button->IsWindowVisible())
            names.push_back(tavuro_test::WindowText(button->m_hWnd));
      return names;
    };
    list.UpdateLayout();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Bob Baker", "Carol Clark", "Cecil Cole"}));
    ClickControl(IDC_MAIN_SEARCH);
    tavuro_test::TypeText("c");
    PumpFor(300);
    list.UpdateLayout();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"Carol Clark", "Cecil Cole"}));
    // A double click on a row asks the registry for the contact's chat
    // window, and the search is over.
    CSkinnableButton* cecil = list.GetButton(1);
    ASSERT_NE(cecil, nullptr);
    RECT rect = {};
    ::GetWindowRect(cecil->m_hWnd, &rect);
    tavuro_test::DoubleClick(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    PumpFor(300);
    EXPECT_NE(context->GetDialogManager()->FindChatWindow(L"cecil"), nullptr);
    EXPECT_EQ(context->GetDialogManager()->GetChatWindowCount(), 1);
    list.UpdateLayout();
    EXPECT_EQ(shownRows().size(), 3u);
  });
  UnregisterTestDialog(DLG_CHAT);
}

TEST_F(MainWindowTest, TheCardShowsBesideTheWindowWhenTheMouseRestsOnARow)
{
  Run([&](CViewContext* context) {
    m_context = context;
    SignInWith("dana@example.com", {{"bob", "Bob Baker", STATUS_AVAILABLE, "on the road"}});
    CBuddyList& list = Main()->GetBuddyList();
    list.UpdateLayout();
    CSkinnableButton* bob = list.GetButton(0);
    ASSERT_NE(bob, nullptr);
    RECT row = {};
    ::GetWindowRect(bob->m_hWnd, &row);
    tavuro_test::MoveMouse(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    CWnd* card = reinterpret_cast<CWnd*>(list.GetToolTip());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return card->m_hWnd != nullptr && card->IsWindowVisible(); }, 3000));
    RECT cardRect = {};
    RECT mainRect = {};
    ::GetWindowRect(card->m_hWnd, &cardRect);
    Main()->CWnd::GetWindowRect(&mainRect);
    // Left of the main window, overlapping it by 5 pixels, 5 above the row.
    EXPECT_EQ(cardRect.right, mainRect.left + 5);
    EXPECT_EQ(cardRect.top, row.top - 5);
    tavuro_test::CScreenshot shot("main-window-buddy-card");
    EXPECT_TRUE(shot.Ok()) << shot.Error();
    // Away from both, the card goes at the window's next timer tick.
    tavuro_test::MoveMouse(POINT{mainRect.left - 400, mainRect.top + 10});
    EXPECT_TRUE(PumpUntil([&] { return !card->IsWindowVisible(); }, 3000));
  });
}

TEST_F(MainWindowTest, IdleHooksSeeOnlyTheUIsOwnInput)
{
  Run([&](CViewContext* context) {
    m_context = context;
    RemoveIdleHooks();
    RemoveIdleHooks();  // nothing installed: nothing happens
    EXPECT_FALSE(AreIdleHooksInstalled());
    InstallIdleHooks(CSkinManager::GetInstanceHandle());
    EXPECT_TRUE(AreIdleHooksInstalled());
    EXPECT_LE(GetIdleSeconds(), 1u);
    PumpFor(2100);
    EXPECT_GE(GetIdleSeconds(), 2u);
    EXPECT_TRUE(IsIdleLongerThan(1));
    // Keys typed into one of the UI's windows are input.
    ClickControl(IDC_MAIN_ID);
    tavuro_test::TypeText("x");
    EXPECT_LE(GetIdleSeconds(), 1u);
    RemoveIdleHooks();
    EXPECT_FALSE(AreIdleHooksInstalled());
  });
}

// Every view of the main window in both shipped skins and both languages,
// kept as screenshots to be looked at.
class MainWindowScreenshots : public MainWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowScreenshots, EveryViewInBothSkins)
{
  const std::string language = kShippedLanguages[GetParam()];
  SetText(SETTING_LANGUAGE, language);
  Run([&](CViewContext* context) {
    m_context = context;
    EXPECT_EQ(U8(context->GetCurrentLanguage()->GetName()), language);
    const std::string tag = GetParam() == 0 ? "en" : "de";
    for (int skin = 0; skin < 2; ++skin) {
      context->GetDialogManager()->SelectSkin(Wide(kShippedSkins[skin]));
      const std::string prefix = "main-window-" + tag + "-" + (skin == 0 ? "default" : "graphite") + "-";
      Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr);
      Main()->CloseChildWindows();
      Main()->ShowWindow(SW_SHOW);
      PumpFor(300);
      CRect window;
      Main()->CWnd::GetWindowRect(&window);
      // Never smaller than the least size, whatever the skin.
      EXPECT_GE(window.Width(), 255);
      EXPECT_GE(window.Height(), 415);
      EXPECT_TRUE(tavuro_test::CScreenshot(prefix + "sign-in").Ok());
      Xmpp()->Fire(EVT_SHOW_CONNECTING, APPCOM_XMPP, nullptr);
      EXPECT_TRUE(tavuro_test::CScreenshot(prefix + "connecting").Ok());
      SignInWith("dana@example.com", {{"bob", "Bob Baker", STATUS_AVAILABLE, ""},
                                      {"carol", "Carol Clark", STATUS_AWAY, "Out for lunch"},
                                      {"dave", "Dave Dunn", STATUS_BUSY, ""},
                                      {"erin", "Erin Evans", STATUS_IDLE, ""},
                                      {"frank", "Frank Fisher", STATUS_OFFLINE, ""}});
      EXPECT_TRUE(tavuro_test::CScreenshot(prefix + "signed-in").Ok());
      // The own status and the search's cue in the pack's language.
      EXPECT_EQ(Text(IDC_MAIN_STATUS), U8(context->GetCurrentLanguage()->GetDialogStrings(DLG_LEGEND)->GetAt(1)));
      const std::string cue = U8(context->GetCurrentLanguage()->GetDialogStrings(DLG_MAIN)->GetAt(7));
      bool cueShown = false;
      for (HWND child = ::GetWindow(Item(IDC_MAIN_SEARCH), GW_CHILD); child != nullptr;
           child = ::GetWindow(child, GW_HWNDNEXT))
        cueShown = cueShown || tavuro_test::WindowText(child) == cue;
      EXPECT_TRUE(cueShown) << cue;
      // Only the signed-in view's own controls show after the skin change.
      EXPECT_FALSE(Shown(IDC_MAIN_CONNECTING_ID));
      EXPECT_FALSE(Shown(IDC_MAIN_SIGN_IN));
      // The status menu open under its button.
      s_menuShot = prefix + "status-menu";
      SetTimer(nullptr, 0, 600, &ChooseInMenu);
      ClickControl(IDC_MAIN_STATUS);
      PumpFor(300);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowScreenshots, ::testing::Values(0, 1));

} // namespace
