// The menus built from each shipped language pack, their enabling by
// sign-in state, the status menu's custom texts, and the saved statuses
// brought back at sign-in in either language.
#include <algorithm>
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/tests/MainWindowTestHost.h"

namespace {

using namespace main_window_test;
using tavuro_test::PumpFor;

// The ids of a menu's items in order (popups as -1).
std::vector<int> ItemIds(CMenu* menu)
{
  std::vector<int> ids;
  for (int pos = 0; pos < static_cast<int>(menu->GetMenuItemCount()); ++pos)
    ids.push_back(static_cast<int>(menu->GetMenuItemID(pos)));
  return ids;
}

bool Grayed(CMenu* menu, UINT id)
{
  return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

class MenuStatusTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenuStatusTest, EveryMenuIsBuiltFromThePackAndEnabledBySignInState)
{
  SetText(SETTING_LANGUAGE, kShippedLanguages[GetParam()]);
  Run([&](CViewContext* context) {
    m_context = context;
    CMenuStatusMgr* menus = Menus();
    for (UINT id : {MENU_MAIN, MENU_MAIN_BAR, MENU_TAVURO, MENU_STATUS, MENU_MESSAGES, MENU_ACCOUNT, MENU_NETWORKS,
                    MENU_TOOLS, MENU_BUDDIES, MENU_HELP, MENU_BUDDY_LIST, MENU_TRAY})
      EXPECT_NE(menus->GetMenu(id), nullptr) << "menu " << id;
    // The bar while signed out holds the Tavuro and Help popups, the main
    // menu all seven.
    EXPECT_EQ(menus->GetMenu(MENU_MAIN_BAR)->GetMenuItemCount(), 2u);
    EXPECT_EQ(menus->GetMenu(MENU_MAIN)->GetMenuItemCount(), 7u);
    EXPECT_EQ(ItemIds(menus->GetMenu(MENU_STATUS)),
              (std::vector<int>{11100, 11106, 11112, 11119, 11118}));
    // Items carry the dialog they open; the buddy-list items are found in
    // their own menu.
    struct ITEM {
      UINT command;
      int dialog;
      UINT menu;
    };
    for (const ITEM& item : {ITEM{11118, DLG_STATUS_MESSAGE, MENU_STATUS}, ITEM{12001, DLG_ADD_BUDDY, MENU_BUDDIES},
                             ITEM{11302, DLG_CREDITS, MENU_ACCOUNT}, ITEM{20001, DLG_CHAT, MENU_BUDDY_LIST},
                             ITEM{20007, 0, MENU_BUDDY_LIST}, ITEM{30004, 0, MENU_TRAY}, ITEM{1160, 0, MENU_TAVURO}}) {
      int dialog = -1;
      UINT menu = 0;
      EXPECT_NE(menus->FindMenuItem(item.command, &dialog, &menu), nullptr) << item.command;
      EXPECT_EQ(dialog, item.dialog) << item.command;
      EXPECT_EQ(menu, item.menu) << item.command;
    }
    int dialog = -1;
    UINT menu = 7;
    EXPECT_EQ(menus->FindMenuItem(54321, &dialog, &menu), nullptr);
    EXPECT_EQ(dialog, 0);
    EXPECT_EQ(menu, 0u);

    struct STATE {
      const char* what;
      int signedIn;
      int second;
    };
    CMenu* tavuro = menus->GetMenu(MENU_TAVURO);
    CMenu* buddies = menus->GetMenu(MENU_BUDDIES);
    CMenu* account = menus->GetMenu(MENU_ACCOUNT);
    for (const STATE& s : {STATE{"signed out", 0, 1}, STATE{"signed in", 1, 0}, STATE{"signed in, unified", 1, 1}}) {
      menus->EnableMenus(s.signedIn, s.second);
      EXPECT_EQ(Grayed(tavuro, 1160), s.signedIn == 0) << s.what;
      EXPECT_EQ(Grayed(buddies, 12001), s.signedIn == 0) << s.what;
      EXPECT_EQ(Grayed(buddies, 12013), s.signedIn == 0) << s.what;
      // Always off: group send, the avatar choice.
      EXPECT_TRUE(Grayed(buddies, 12005)) << s.what;
      EXPECT_TRUE(Grayed(account, 11305)) << s.what;
      // The own profile waits for its fetch.
      EXPECT_TRUE(Grayed(account, 11301)) << s.what;
      // Exit is never held back.
      EXPECT_FALSE(Grayed(tavuro, 1170)) << s.what;
    }
    menus->EnableProfileItem();
    EXPECT_FALSE(Grayed(account, 11301));
  });
}

TEST_P(MenuStatusTest, CustomTextsKeepTheStatusMenuInBounds)
{
  SetText(SETTING_LANGUAGE, kShippedLanguages[GetParam()]);
  Run([&](CViewContext* context) {
    m_context = context;
    SignInWith("dana@example.com", {});
    CMenuStatusMgr* menus = Menus();
    CMenu* status = menus->GetMenu(MENU_STATUS);
    struct CASE {
      const char* what;
      int status;
      std::string text;
      int result;
      int selected;           // the checked item afterwards (0: unchanged)
      std::string itemText;   // its text
    };
    const std::string longText(51, 'x');
    const CASE cases[] = {
      {"an idle status adds nothing", STATUS_IDLE, "out", 0, 0, ""},
      {"the text idle adds nothing", STATUS_AWAY, "Idle", 0, 0, ""},
      {"an empty text adds nothing", STATUS_BUSY, "", 0, 0, ""},
      {"a mobile status adds nothing", STATUS_MOBILE, "on the go", 0, 0, ""},
      {"a first away text", STATUS_AWAY, "lunch", 1, 11113, "lunch"},
      {"the same text again selects it", STATUS_AWAY, "lunch", 1, 11113, "lunch"},
      {"a long text is cut", STATUS_BUSY, longText, 1, 11107, std::string(50, 'x') + "..."},
      {"an available text", STATUS_AVAILABLE, "ask me", 1, 11101, "ask me"},
      {"a fourth text drops the oldest", STATUS_AWAY, "walk", 1, 11114, "walk"},
    };
    for (const CASE& c : cases) {
      const int before = menus->GetCurrentStatusItem();
      EXPECT_EQ(menus->SetCustomStatusText(c.status, Wide(c.text)), c.result) << c.what;
      const int selected = c.selected != 0 ? c.selected : before;
      EXPECT_EQ(menus->GetCurrentStatusItem(), selected) << c.what;
      if (c.selected != 0) {
        EXPECT_EQ(U8(menus->StatusItemText(static_cast<UINT>(c.selected))), c.itemText) << c.what;
        EXPECT_EQ(status->GetMenuState(static_cast<UINT>(c.selected), MF_BYCOMMAND) & MF_CHECKED,
                  static_cast<UINT>(MF_CHECKED)) << c.what;
      }
      EXPECT_LE(status->GetMenuItemCount(), STATUS_MENU_MOST_ITEMS) << c.what;
    }
    // The newest custom text first, the oldest gone; the fixed items stay
    // in their places.
    EXPECT_EQ(ItemIds(status), (std::vector<int>{11100, 11106, 11112, 11119, 11114, 11101, 11107, 11118}));
  });
}

TEST_P(MenuStatusTest, SavedStatusesComeBackAtSignInInEitherLanguage)
{
  SetText(SETTING_LANGUAGE, kShippedLanguages[GetParam()]);
  const std::string id = "dana@example.com";
  struct CASE {
    const char* what;
    std::vector<std::pair<int, const char*>> saved;  // item id, text
    int selectedItem;                                // saved as selected (0: none)
    int lastStatus;
    std::vector<int> items;
    int checked;
  };
  const CASE cases[] = {
    // With no custom text selected, the fixed item of the last status is
    // checked by its id, whatever the pack calls it; nothing is added.
    {"no custom texts, last available", {}, 0, STATUS_AVAILABLE, {11100, 11106, 11112, 11119, 11118}, 11100},
    {"no custom texts, last busy", {}, 0, STATUS_BUSY, {11100, 11106, 11112, 11119, 11118}, 11106},
    {"a selected available text", {{11101, "at my desk"}}, 11101, STATUS_AVAILABLE,
     {11100, 11106, 11112, 11119, 11101, 11118}, 11101},
    {"an away text not selected", {{11113, "lunch"}}, 0, STATUS_AWAY, {11100, 11106, 11112, 11119, 11113, 11118},
     11112},
  };
  // Each case is a sign-in of its own within one run.
  Run([&](CViewContext* context) {
    m_context = context;
    for (const CASE& c : cases) {
      TReleaseRef<IUserProfile> account(NewPart<IUserProfile>(CDT_USER_PROFILE));
      account->setTavuroID(Wide(id));
      account->setStatus(static_cast<tagSTATUS>(c.lastStatus));
      TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(account.Get(), CDT_USER_PROFILE_01));
      for (const auto& entry : c.saved)
        part->AddStatus(new eSAVED_STATUS(static_cast<tagSTATUS>(CMenuStatusMgr::GetStatusOfItem(entry.first)),
                                          Wide(entry.second), entry.first, entry.first == c.selectedItem));
      Config()->SaveAccount(account.Get(), 0, 1);
      SignInWith(id, {});
      CMenu* status = Menus()->GetMenu(MENU_STATUS);
      EXPECT_EQ(ItemIds(status), c.items) << c.what;
      EXPECT_EQ(Menus()->GetCurrentStatusItem(), c.checked) << c.what;
      Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr);
      PumpFor(100);
      Main()->CloseChildWindows();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuStatusTest, ::testing::Values(0, 1));

TEST(MenuStatusItems, EachStatusOwnsItsFixedAndCustomItems)
{
  struct CASE {
    int first;
    int last;
    int status;
  };
  for (const CASE& c : {CASE{11100, 11105, STATUS_AVAILABLE}, CASE{11106, 11111, STATUS_BUSY},
                        CASE{11112, 11117, STATUS_AWAY}, CASE{11119, 11119, STATUS_INVISIBLE},
                        CASE{11118, 11118, STATUS_AVAILABLE}, CASE{11099, 11099, STATUS_AVAILABLE},
                        CASE{11120, 11120, STATUS_AVAILABLE}})
    for (int id = c.first; id <= c.last; ++id)
      EXPECT_EQ(CMenuStatusMgr::GetStatusOfItem(id), c.status) << id;
}

} // namespace
