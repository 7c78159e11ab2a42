// The blocked buddies, unblock buddy and block buddy dialogs in the whole
// client against Prosody: the blocked contacts listed and unblocked one at
// a time and several at once, blocking from the buddy list's menu, an
// unblock by id, and the block dialog's list, each change checked in the
// server's block list. Driven with the real keyboard and mouse.
#include "ContactsTestHost.h"
#include "UI/Dialogs/CDlgBlockBuddy.h"
#include "UI/Dialogs/CDlgBlockedBuddies.h"
#include "UI/Dialogs/CDlgUnblockBuddy.h"
#include "UI/Shell/CXMLData.h"

using namespace contacts_test;

namespace {

const char* const kRoster =
  "{ [false] = { version = 1; pending = {} };"
  " [\"4915550102@localhost\"] = { subscription = \"both\"; name = \"Bert\"; groups = {} };"
  " [\"4915550103@localhost\"] = { subscription = \"both\"; name = \"Cleo\"; groups = {} };"
  " [\"4915550105@localhost\"] = { subscription = \"both\"; name = \"Dora\"; groups = {} };"
  " }";
const char* const kBlocked =
  "{ [false] = { created = 0 }; [\"4915550103@localhost\"] = true; [\"4915550105@localhost\"] = true }";

class BlockTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.moduleOptions = "tavuro_generated_vcards = true\n";
    setup.accounts = {"4915550102", "4915550103", "4915550105"};
    for (int i = 1; i <= 3; ++i) {
      std::string owner = "493100000" + std::to_string(i);
      setup.accounts.push_back(owner);
      setup.stores.emplace_back("roster", owner, kRoster);
      setup.stores.emplace_back("blocklist", owner, kBlocked);
    }
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  static std::string BoxString(CScenarioContext& ctx, int index)
  {
    return U8(ctx.view->GetCurrentLanguage()->GetMessageBoxString(index));
  }
  // Waits until the main window's blocked contacts are these.
  static bool WaitBlocked(CScenarioContext& ctx, Strings ids)
  {
    std::sort(ids.begin(), ids.end());
    return PumpUntil([&] { return ctx.Blocked() == ids; }, 10000);
  }
  // Ticks (or unticks) an entry of the blocked list with a click.
  static void ClickEntry(CDlgBlockedBuddies* dialog, const char* id)
  {
    CBtnListData entry;
    CSkinnableButton* button = dialog->GetList().GetButton(0, Wide(id), entry);
    ASSERT_NE(button, nullptr) << id;
    RECT rect = {};
    button->GetClientRect(&rect);
    tavuro_test::ClickClient(button->GetSafeHwnd(), 12, rect.bottom / 2);
    // The next click is no double click.
    tavuro_test::PumpFor(::GetDoubleClickTime() + 100);
  }
  static Strings Entries(CDlgBlockedBuddies* dialog, const Strings& candidates)
  {
    Strings listed;
    for (const std::string& id : candidates) {
      CBtnListData entry;
      if (dialog->GetList().GetButton(0, Wide(id), entry) != nullptr)
        listed.push_back(id);
    }
    return listed;
  }
};

} // namespace

TEST_F(BlockTest, BlockedContactsAreListedAndUnblockedOneAtATimeOrSeveralAtOnce)
{
  const std::string owner = "4931000001";
  const Strings all = {"4915550102", "4915550103", "4915550105"};
  Run(owner, [&](CScenarioContext& ctx) {
    ASSERT_TRUE(WaitBlocked(ctx, {"4915550103", "4915550105"})) << Joined(ctx.Blocked());
    ASSERT_TRUE(PumpUntil([&] { return ctx.Recorded().size() == 3u; }, 10000)) << Joined(ctx.Recorded());
    auto* dialog = ctx.Open<CDlgBlockedBuddies>(DLG_BLOCKED_BUDDIES);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(CScenarioContext::ItemVisible(dialog, CDlgBlockedBuddies::IDC_LIST));
    EXPECT_FALSE(CScenarioContext::ItemVisible(dialog, CDlgBlockedBuddies::IDC_NONE_TEXT));
    EXPECT_EQ(Entries(dialog, all), Strings({"4915550103", "4915550105"}));
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, CDlgBlockedBuddies::IDC_UNBLOCK));

    // Ticking enables Unblock, unticking disables it again.
    ClickEntry(dialog, "4915550103");
    EXPECT_TRUE(CScenarioContext::ItemEnabled(dialog, CDlgBlockedBuddies::IDC_UNBLOCK));
    ClickEntry(dialog, "4915550103");
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, CDlgBlockedBuddies::IDC_UNBLOCK));
    ClickEntry(dialog, "4915550103");
    ASSERT_TRUE(CScenarioContext::ItemEnabled(dialog, CDlgBlockedBuddies::IDC_UNBLOCK));
    ctx.Shoot("contacts-blocked-buddies");
    CScenarioContext::Click(dialog, CDlgBlockedBuddies::IDC_UNBLOCK);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(WaitServerBlocks(owner, {"4915550103"}, false)) << Store("blocklist", owner);
    EXPECT_TRUE(ServerBlocks(owner, "4915550105"));
    ASSERT_TRUE(WaitBlocked(ctx, {"4915550105"})) << Joined(ctx.Blocked());

    // Blocked from the buddy list's menu, the contact joins the list; the
    // button is off again each time the dialog is shown.
    ctx.Block("4915550102");
    EXPECT_TRUE(WaitServerBlocks(owner, {"4915550102"}, true)) << Store("blocklist", owner);
    ASSERT_TRUE(WaitBlocked(ctx, {"4915550102", "4915550105"})) << Joined(ctx.Blocked());
    ctx.Open<CDlgBlockedBuddies>(DLG_BLOCKED_BUDDIES);
    EXPECT_EQ(Entries(dialog, all), Strings({"4915550102", "4915550105"}));
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, CDlgBlockedBuddies::IDC_UNBLOCK));
    ClickEntry(dialog, "4915550102");
    ClickEntry(dialog, "4915550105");
    const size_t unblocks = s_server->JournalLines("unblock").size();
    CScenarioContext::Click(dialog, CDlgBlockedBuddies::IDC_UNBLOCK);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(WaitServerBlocks(owner, {"4915550102", "4915550105"}, false)) << Store("blocklist", owner);
    EXPECT_EQ(s_server->JournalLines("unblock").size(), unblocks + 1) << "one request for both\n" << s_server->Journal();
    ASSERT_TRUE(WaitBlocked(ctx, {})) << Joined(ctx.Blocked());

    // With nobody blocked the note stands in place of the list.
    ctx.Open<CDlgBlockedBuddies>(DLG_BLOCKED_BUDDIES);
    EXPECT_FALSE(CScenarioContext::ItemVisible(dialog, CDlgBlockedBuddies::IDC_LIST));
    EXPECT_TRUE(CScenarioContext::ItemVisible(dialog, CDlgBlockedBuddies::IDC_NONE_TEXT));
    EXPECT_TRUE(CScenarioContext::ItemVisible(dialog, CDlgBlockedBuddies::IDC_NONE_NOTE));
    ctx.Shoot("contacts-blocked-buddies-none");
    CScenarioContext::Click(dialog, CDlgBlockedBuddies::IDC_CANCEL_BLOCKED);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
  });
}

TEST_F(BlockTest, AnIdTypedIntoTheUnblockDialogIsUnblockedOnTheServer)
{
  const std::string owner = "4931000002";
  Run(owner, [&](CScenarioContext& ctx) {
    ASSERT_TRUE(WaitBlocked(ctx, {"4915550103", "4915550105"})) << Joined(ctx.Blocked());
    auto* dialog = ctx.Open<CDlgUnblockBuddy>(DLG_UNBLOCK_BUDDY);
    ASSERT_NE(dialog, nullptr);
    ctx.Shoot("contacts-unblock-buddy");
    tavuro_test::PumpFor(500);
    m_boxes.Clear();
    // Nothing entered: OK and Return say so, and the dialog stays.
    CScenarioContext::Click(dialog, CDlgUnblockBuddy::IDC_OK_UNBLOCK);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(LastBox(), BoxString(ctx, 12));
    CScenarioContext::Click(dialog, CDlgUnblockBuddy::IDC_ID);
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_TRUE(CScenarioContext::Visible(dialog));
    // A click with Shift and Control held carries 13 as well: it is no Return.
    CScenarioContext::Type(dialog, CDlgUnblockBuddy::IDC_ID, "4915550103");
    {
      HWND field = ::GetDlgItem(dialog->GetSafeHwnd(), CDlgUnblockBuddy::IDC_ID);
      INPUT keys[2] = {};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = VK_SHIFT;
      keys[1].ki.wVk = VK_CONTROL;
      ::SendInput(2, keys, sizeof(INPUT));
      tavuro_test::ClickClient(field, 4, 4);
      keys[0].ki.dwFlags = keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(2, keys, sizeof(INPUT));
      tavuro_test::PumpFor(100);
    }
    EXPECT_TRUE(CScenarioContext::Visible(dialog));
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgUnblockBuddy::IDC_ID), "4915550103");
    EXPECT_TRUE(ServerBlocks(owner, "4915550103"));

    // Entries that name nobody are refused as the add dialog refuses them.
    CScenarioContext::Type(dialog, CDlgUnblockBuddy::IDC_ID, "49155abc");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_EQ(LastBox(), MessageText("PC-ADD-SRC-ERR", "49155abc"));
    EXPECT_TRUE(CScenarioContext::Visible(dialog));

    // A typed id is unblocked on the server, and the dialog closes empty.
    CScenarioContext::Type(dialog, CDlgUnblockBuddy::IDC_ID, " 4915550103 ");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(WaitServerBlocks(owner, {"4915550103"}, false)) << Store("blocklist", owner);
    EXPECT_TRUE(ServerBlocks(owner, "4915550105"));
    EXPECT_TRUE(WaitBlocked(ctx, {"4915550105"})) << Joined(ctx.Blocked());
    ctx.Open<CDlgUnblockBuddy>(DLG_UNBLOCK_BUDDY);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgUnblockBuddy::IDC_ID), "");
  });
}

TEST_F(BlockTest, TheBlockDialogListsTheBlockedOnceAndSaysHowToBlock)
{
  const std::string owner = "4931000003";
  Run(owner, [&](CScenarioContext& ctx) {
    ASSERT_TRUE(WaitBlocked(ctx, {"4915550103", "4915550105"})) << Joined(ctx.Blocked());
    auto* dialog = ctx.Open<CDlgBlockBuddy>(DLG_BLOCK_BUDDY);
    ASSERT_NE(dialog, nullptr);
    ctx.Open<CDlgBlockBuddy>(DLG_BLOCK_BUDDY);
    Strings rows;
    for (int i = 0; i < dialog->GetList().GetItemCount(); ++i)
      rows.push_back(U8(dialog->GetList().GetItemText(i, 0)));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, Strings({"Cleo", "Dora"})) << "each once, after showing twice";
    ctx.Shoot("contacts-block-buddy");
    tavuro_test::PumpFor(500);
    m_boxes.Clear();

    // Return does nothing; OK says where blocking is done and stays open.
    const size_t requests = s_server->JournalLines("block").size();
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(CScenarioContext::Visible(dialog));
    CScenarioContext::Click(dialog, CDlgBlockBuddy::IDC_OK_BLOCK);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(LastBox(), BoxString(ctx, 6));
    EXPECT_TRUE(CScenarioContext::Visible(dialog));
    tavuro_test::PumpFor(300);
    EXPECT_EQ(s_server->JournalLines("block").size(), requests);
    CScenarioContext::Click(dialog, CDlgBlockBuddy::IDC_CANCEL_BLOCK);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
  });
}
