// The buddy profile dialog in the whole client against Prosody: a contact
// renamed and seen so after a new sign-in, a gateway contact shown by its
// short id and renamed under its full one, the name's length limit.
#include "ContactsTestHost.h"
#include "UI/Dialogs/CDlgBuddyProfile.h"

using namespace contacts_test;

namespace {

const char* const kGatewayJid = "12345@icq.gateway.tavuro.net";

class ProfileTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4915550102", "4934000001"};
    setup.stores.emplace_back("roster", "4934000001",
                              std::string("{ [false] = { version = 1; pending = {} };"
                                          " [\"4915550102@localhost\"] = { subscription = \"both\"; name = \"Bert\"; groups = {} };"
                                          " [\"") + kGatewayJid + "\"] = { subscription = \"both\"; name = \"Ike\"; groups = {} }; }");
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  // The recorded contact whose id begins so.
  static IBuddyProfile* Contact(CScenarioContext& ctx, const std::string& prefix)
  {
    for (const std::string& id : ctx.Recorded())
      if (id.compare(0, prefix.size(), prefix) == 0)
        return ctx.view->GetBuddyList()->getBuddyProfileRecord(Wide(id));
    return nullptr;
  }
  static CDlgBuddyProfile* Show(CScenarioContext& ctx, IBuddyProfile* contact)
  {
    return ctx.Open<CDlgBuddyProfile>(DLG_BUDDY_PROFILE, static_cast<IDataContainer*>(contact));
  }
};

} // namespace

TEST_F(ProfileTest, ARenamedContactKeepsItsNameOnTheServerAndAGatewayContactIsRenamedToo)
{
  const std::string owner = "4934000001";
  Run(owner, [&](CScenarioContext& ctx) {
    ASSERT_TRUE(PumpUntil([&] { return ctx.Recorded().size() == 2u; }, 15000)) << Joined(ctx.Recorded());
    IBuddyProfile* bert = Contact(ctx, "4915550102");
    ASSERT_NE(bert, nullptr);
    auto* dialog = Show(ctx, bert);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME), "Bert");
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_ID), "4915550102");
    ctx.Shoot("contacts-buddy-profile");
    // At most 30 characters are taken.
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    CScenarioContext::Type(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME, forty);
    // The keys arrive through the input queue: the field is read once they
    // have all been taken.
    EXPECT_TRUE(PumpUntil([&] { return CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME) == forty.substr(0, 30); },
                          5000))
      << CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME);
    PumpUntil([] { return false; }, 300);  // keys past the limit would show by now
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME), forty.substr(0, 30));
    CScenarioContext::Type(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME, "Bertie");
    CScenarioContext::Click(dialog, CDlgBuddyProfile::IDC_OK_PROFILE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(PumpUntil([&] { return Store("roster", owner).find("[\"name\"] = \"Bertie\"") != std::string::npos; }, 10000))
      << Store("roster", owner);

    // The gateway contact shows the id of its network, and is renamed
    // under its full id.
    IBuddyProfile* ike = Contact(ctx, "12345");
    ASSERT_NE(ike, nullptr) << Joined(ctx.Recorded());
    Show(ctx, ike);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME), "Ike");
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_ID), "12345");
    EXPECT_EQ(U8(dialog->GetContactId()), U8(ike->getTavuroID()));
    CScenarioContext::Type(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME, "Ike Two");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(PumpUntil([&] { return Store("roster", owner).find("[\"name\"] = \"Ike Two\"") != std::string::npos; }, 10000))
      << Store("roster", owner);
  });
  // Signed in anew, the contact comes with its new name.
  TearDown();
  SetUp();
  Run(owner, [&](CScenarioContext& ctx) {
    ASSERT_TRUE(PumpUntil([&] { return ctx.Recorded().size() == 2u; }, 15000)) << Joined(ctx.Recorded());
    IBuddyProfile* bert = Contact(ctx, "4915550102");
    ASSERT_NE(bert, nullptr);
    EXPECT_EQ(U8(bert->getScreenName()), "Bertie");
    auto* dialog = Show(ctx, bert);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgBuddyProfile::IDC_SCREEN_NAME), "Bertie");
  });
}
