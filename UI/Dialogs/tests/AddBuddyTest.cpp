// The add buddy dialog in the whole client against Prosody: adding by id,
// mobile number and e-mail address with each answer of the server, and the
// entry rules' messages, typed and sent with the real keyboard and mouse.
#include "ContactsTestHost.h"
#include "UI/Dialogs/CDlgAddBuddy.h"

using namespace contacts_test;

namespace {

// Each test signs in as an owner of its own.
const char* const kRoster =
  "{ [false] = { version = 1; pending = {} };"
  " [\"4915550102@localhost\"] = { subscription = \"both\"; name = \"Bert\"; groups = {} };"
  " [\"4915550103@localhost\"] = { subscription = \"both\"; name = \"Cleo\"; groups = {} };"
  " }";

class AddBuddyTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.moduleOptions = "tavuro_generated_vcards = true\n"
                          "tavuro_email_accounts = { [\"erin@mail.test\"] = \"4915550104@localhost\";"
                          " [\"bert@mail.test\"] = \"4915550102@localhost\" }\n"
                          "tavuro_blocked_emails = { \"blocker@mail.test\" }\n";
    setup.accounts = {"4915550101", "4915550102", "4915550103", "4915550104"};
    for (int i = 1; i <= 4; ++i) {
      std::string owner = "493000000" + std::to_string(i);
      setup.accounts.push_back(owner);
      setup.stores.emplace_back("roster", owner, kRoster);
      setup.stores.emplace_back("blocklist", owner,
                                "{ [false] = { created = 0 }; [\"4915550103@localhost\"] = true }");
    }
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  // Types the entry into the open dialog and presses Return; the boxes
  // shown by it.
  std::vector<std::string> Enter(CDlgAddBuddy* dialog, const std::string& id, const std::string& name)
  {
    size_t before = m_boxes.Calls().size();
    CScenarioContext::Type(dialog, CDlgAddBuddy::IDC_ID, id);
    CScenarioContext::Type(dialog, CDlgAddBuddy::IDC_SCREEN_NAME, name);
    tavuro_test::PressKey(VK_RETURN);
    tavuro_test::PumpFor(100);
    Strings texts = BoxTexts();
    return Strings(texts.begin() + static_cast<long>(before), texts.end());
  }
};

} // namespace

TEST_F(AddBuddyTest, AnIdAddedAsksThePeerAndTheAcceptedContactIsListed)
{
  CXmppPeer peer(*s_server, "4915550101@localhost", "pw");
  ASSERT_TRUE(peer.WaitStarted());
  Run("4930000001", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgAddBuddy>(DLG_ADD_BUDDY);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog->GetSafeHwnd(), CDlgAddBuddy::IDC_ID)) << "the id field has the focus";
    // Spaces round both entries go; the Add button is clicked.
    CScenarioContext::Type(dialog, CDlgAddBuddy::IDC_ID, "  4915550101 ");
    CScenarioContext::Type(dialog, CDlgAddBuddy::IDC_SCREEN_NAME, " Ann ");
    CScenarioContext::Click(dialog, CDlgAddBuddy::IDC_ADD);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(PumpUntil([&] { return peer.FindLine({"\"subscribe\"", "4930000001@localhost"}); }, 10000))
      << peer.Events();
    EXPECT_TRUE(PumpUntil(
      [&] {
        Strings listed = ctx.Listed();
        return std::find(listed.begin(), listed.end(), "4915550101") != listed.end();
      },
      10000));
    Strings recorded = ctx.Recorded();
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "4915550101"), recorded.end());
    EXPECT_TRUE(PumpUntil([&] { return LastBox() == MessageText("PC-ADD-SRC-OK", "Ann"); }, 5000)) << LastBox();
    EXPECT_NE(Store("roster", "4930000001").find("[\"4915550101@localhost\"]"), std::string::npos);
    EXPECT_NE(Store("roster", "4930000001").find("[\"name\"] = \"Ann\""), std::string::npos) << Store("roster", "4930000001");
    // Shown again, the dialog is empty and the id field has the focus.
    ctx.Open<CDlgAddBuddy>(DLG_ADD_BUDDY);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgAddBuddy::IDC_ID), "");
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgAddBuddy::IDC_SCREEN_NAME), "");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog->GetSafeHwnd(), CDlgAddBuddy::IDC_ID));
  });
}

TEST_F(AddBuddyTest, NumbersAndAddressesAreAnsweredByTheServer)
{
  Run("4930000002", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgAddBuddy>(DLG_ADD_BUDDY);
    ASSERT_NE(dialog, nullptr);
    struct Case {
      const char* what;
      const char* entry;
      const char* journal;     // what the server saw, or null
      const char* key;         // the answer's message
      const char* param;
    } cases[] = {
      {"a number without an account", "4915199999", "subscribe-refused 4915199999 service-unavailable", "PC-ADD-UNSUP", ""},
      {"an address of no account", "nobody@mail.test", "add-by-email 4930000002 nobody@mail.test", "PC-ADD-SRC-INV", ""},
      {"an address that refuses", "blocker@mail.test", "add-by-email 4930000002 blocker@mail.test", "PC-ADD-BLOCK", ""},
      {"an address of a listed contact", "bert@mail.test", "add-by-email 4930000002 bert@mail.test", "PC-ADD-EXIST",
       "4915550102"},
    };
    for (const Case& c : cases) {
      size_t before = m_boxes.Calls().size();
      CScenarioContext::Type(dialog, CDlgAddBuddy::IDC_ID, c.entry);
      tavuro_test::PressKey(VK_RETURN);
      EXPECT_FALSE(CScenarioContext::Visible(dialog)) << c.what << ": the request left, the dialog closed";
      EXPECT_TRUE(PumpUntil([&] { return s_server->Journal().find(c.journal) != std::string::npos; }, 10000))
        << c.what << "\n" << s_server->Journal();
      EXPECT_TRUE(PumpUntil([&] { return m_boxes.Calls().size() > before; }, 10000)) << c.what;
      EXPECT_EQ(LastBox(), MessageText(c.key, c.param)) << c.what;
      ctx.Open<CDlgAddBuddy>(DLG_ADD_BUDDY);
    }
  });
}

TEST_F(AddBuddyTest, EntriesThatBreakARuleAreRefusedWithTheirMessageAndStay)
{
  Run("4930000003", [&](CScenarioContext& ctx) {
    IUserProfile* own = ctx.view->GetOwnProfile();
    ASSERT_NE(own, nullptr);
    // The own vCard's address, and the contacts' ones, arrive after the roster.
    EXPECT_TRUE(PumpUntil([&] { return !ctx.view->GetOwnProfile()->getEmail().IsEmpty(); }, 10000));
    EXPECT_TRUE(PumpUntil(
      [&] {
        IBuddyProfile* bert = ctx.Main()->GetBuddies()->getBuddyProfileRecord(L"4915550102");
        return bert != nullptr && !bert->getEmail().IsEmpty();
      },
      10000));
    auto* dialog = ctx.Open<CDlgAddBuddy>(DLG_ADD_BUDDY);
    ASSERT_NE(dialog, nullptr);
    // The own address (the service's profile gives it) in capitals.
    std::string ownEmail = U8(ctx.view->GetOwnProfile()->getEmail());
    std::transform(ownEmail.begin(), ownEmail.end(), ownEmail.begin(), [](unsigned char c) { return static_cast<char>(toupper(c)); });
    const size_t requests = s_server->JournalLines("add-by-email").size();
    const size_t refusals = s_server->JournalLines("subscribe-refused").size();
    struct Case {
      const char* what;
      const char* entry;
      const char* key;
      const char* param;
    } cases[] = {
      {"nothing", "", "PC-ADD-SRC-INV", ""},
      {"only spaces", "   ", "PC-ADD-SRC-INV", ""},
      {"the own id", "4930000003", "PC-ADD-SELF", ""},
      {"the own address in capitals", ownEmail.c_str(), "PC-ADD-SELF", ""},
      {"a listed contact", "4915550102", "PC-ADD-EXIST", "Bert"},
      {"a listed contact's address", "4915550102@mail.test", "PC-ADD-EXIST", "Bert"},
      {"digits and letters", "49155abc", "PC-ADD-SRC-ERR", "49155abc"},
      {"digits after a leading @", "@4915", "PC-ADD-SRC-ERR", "@4915"},
      {"an address without a dot", "ann@nodot", "PC-ADD-SRC-INV", ""},
    };
    for (const Case& c : cases) {
      Strings shown = Enter(dialog, c.entry, "Screen");
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0], MessageText(c.key, c.param)) << c.what;
      EXPECT_TRUE(CScenarioContext::Visible(dialog)) << c.what;
      EXPECT_EQ(CScenarioContext::Text(dialog, CDlgAddBuddy::IDC_SCREEN_NAME), "Screen") << c.what;
    }
    // An account without an address: an empty entry is still no own id.
    own = ctx.view->GetOwnProfile();
    own->setEmail(L"");
    Strings shown = Enter(dialog, "", "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], MessageText("PC-ADD-SRC-INV"));

    // A blocked contact is unblocked, not added.
    EXPECT_TRUE(ServerBlocks("4930000003", "4915550103"));
    ASSERT_TRUE(Enter(dialog, "4915550103", "").empty());
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(WaitServerBlocks("4930000003", {"4915550103"}, false)) << Store("blocklist", "4930000003");
    EXPECT_TRUE(PumpUntil([&] { return ctx.Blocked().empty(); }, 10000));
    tavuro_test::PumpFor(300);
    EXPECT_EQ(s_server->JournalLines("add-by-email").size(), requests) << "no entry reached the server";
    EXPECT_EQ(s_server->JournalLines("subscribe-refused").size(), refusals);
  });
}
