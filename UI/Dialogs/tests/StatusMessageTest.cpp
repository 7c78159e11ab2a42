// The custom status message dialog and the gateway transport form in the
// whole client against Prosody: a status set with the keyboard and mouse
// reaches a peer, the characters-left count and its limit, the state icons
// of each skin, and the transport form's states and refusals.
#include "AccountTestHost.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/SkinKeys.h"
#include "UI/Dialogs/CDlgStatusMessage.h"
#include "UI/Dialogs/CDlgTransport.h"

using namespace account_test;

namespace {

const char* const kOwner = "4931000001";
const char* const kPeer = "4931000002";

std::string Roster(const std::string& contact)
{
  return "{ [false] = { version = 1; pending = {} }; [\"" + contact +
         "@localhost\"] = { subscription = \"both\"; name = \"Peer\"; groups = {} }; }";
}

class StatusMessageTest : public AccountTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {kOwner, kPeer, "4931000003"};
    setup.stores.emplace_back("roster", kOwner, Roster(kPeer));
    setup.stores.emplace_back("roster", kPeer, Roster(kOwner));
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }
};

typedef CDlgStatusMessage S;

} // namespace

TEST_F(StatusMessageTest, AStatusChosenWithTheMouseAndTypedReachesAPeer)
{
  CXmppPeer peer(*s_server, std::string(kPeer) + "@localhost", "pw");
  ASSERT_TRUE(peer.WaitStarted());
  Run(kOwner, [&](CScenarioContext& ctx) {
    // The sign-in entered the profile's own status.
    CustomStatuses().clear();
    auto* dialog = ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "100");
    EXPECT_TRUE(CScenarioContext::Checked(dialog, S::IDC_MARK_AVAILABLE)) << "available is chosen at first";
    tavuro_test::CScreenshot("status-message-default");

    // An empty text only hides the dialog.
    CScenarioContext::Click(dialog, S::IDC_CONFIRM);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_TRUE(CustomStatuses().empty());

    ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    CScenarioContext::Type(dialog, S::IDC_TEXT, "Out for lunch");
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "87");
    // Each icon checks its own mark and clears the others.
    struct Choice {
      UINT icon;
      UINT mark;
    } choices[] = {{S::IDC_ICON_AWAY, S::IDC_MARK_AWAY}, {S::IDC_ICON_AVAILABLE, S::IDC_MARK_AVAILABLE},
                   {S::IDC_ICON_BUSY, S::IDC_MARK_BUSY}};
    for (const Choice& c : choices) {
      CScenarioContext::Click(dialog, c.icon);
      for (UINT mark : {S::IDC_MARK_AVAILABLE, S::IDC_MARK_BUSY, S::IDC_MARK_AWAY})
        EXPECT_EQ(CScenarioContext::Checked(dialog, mark), mark == c.mark) << c.icon << " " << mark;
    }
    // The broadcast box toggles and changes nothing.
    CScenarioContext::Click(dialog, S::IDC_BROADCAST);
    EXPECT_TRUE(CScenarioContext::Checked(dialog, S::IDC_BROADCAST));
    tavuro_test::CScreenshot("status-message-busy");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    ASSERT_FALSE(CustomStatuses().empty());
    EXPECT_EQ(CustomStatuses()[0], std::make_pair(static_cast<int>(STATUS_BUSY), std::string("Out for lunch")));
    EXPECT_EQ(ctx.Own()->getStatus(), STATUS_BUSY);
    EXPECT_EQ(U8(ctx.Own()->getStatusMessage()), "Out for lunch");
    EXPECT_TRUE(PumpUntil([&] { return peer.FindLine({"\"presence\"", "Out for lunch", "dnd"}); }, 10000))
      << peer.Events();

    // Cancel keeps the text; the close box empties it.
    tavuro_test::PumpFor(300);
    const size_t statuses = CustomStatuses().size();
    ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_TEXT), "Out for lunch");
    CScenarioContext::Click(dialog, S::IDC_CANCEL_STATUS);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_TEXT), "Out for lunch");
    dialog->SendMessage(WM_CLOSE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_TEXT), "");
    tavuro_test::PumpFor(300);
    EXPECT_EQ(CustomStatuses().size(), statuses) << "neither cancel nor close set a status";
  });
}

TEST_F(StatusMessageTest, TheHundredthCharacterLeavesNoneAndTheNextIsRefused)
{
  Run("4931000003", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    ASSERT_NE(dialog, nullptr);
    CScenarioContext::Type(dialog, S::IDC_TEXT, std::string(99, 'a'));
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "1");
    CScenarioContext::TypeSlowly("b");
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "0");
    CScenarioContext::TypeSlowly("c");
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_TEXT), std::string(99, 'a') + "b");
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "0");
    // Shown again, the count starts at 100 whatever the field holds.
    dialog->ShowWindow(SW_HIDE);
    ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    EXPECT_EQ(CScenarioContext::Text(dialog, S::IDC_CHARS_LEFT), "100");
  });
}

TEST_F(StatusMessageTest, EachStateIconShowsItsOwnImageOfTheCurrentSkin)
{
  Run("4931000003", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgStatusMessage>(DLG_STATUS_MESSAGE);
    ASSERT_NE(dialog, nullptr);
    const struct {
      UINT id;
      const wchar_t* key;
    } icons[] = {{S::IDC_ICON_AVAILABLE, STATE_AVAILABLE_IMAGE},
                 {S::IDC_ICON_BUSY, STATE_BUSY_IMAGE},
                 {S::IDC_ICON_AWAY, STATE_AWAY_IMAGE}};
    for (const char* skin : {"Graphite", "Default"}) {
      ctx.Dialogs()->SelectSkin(Wide(skin));
      tavuro_test::PumpFor(300);
      CSkinData* data = CSkinManager::GetInstance()->GetSkinData();
      ASSERT_NE(data, nullptr);
      for (const auto& icon : icons) {
        auto* button = dynamic_cast<CSkinnableButton*>(CWnd::FromHandlePermanent(CScenarioContext::Item(dialog, icon.id)));
        ASSERT_NE(button, nullptr);
        HBITMAP* image = data->GetImage(icon.key, nullptr);
        ASSERT_NE(image, nullptr) << skin;
        EXPECT_EQ(button->GetImage(), *image) << skin << " " << icon.id;
      }
      tavuro_test::CScreenshot(std::string("status-message-") + skin);
    }
  });
}

typedef CDlgTransport T;

TEST_F(StatusMessageTest, TheTransportFormShowsWhatARecordHoldsAndRefusesEmptyFields)
{
  Run("4931000003", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgTransport>(DLG_TRANSPORT);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(::GetWindowLongW(CScenarioContext::Item(dialog, T::IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0)
      << "the password is never shown in clear";
    EXPECT_EQ(CScenarioContext::Text(dialog, T::IDC_DISCLAIMER).empty(), false);
    tavuro_test::CScreenshot("transport");

    TRANSPORT_ENTRY signingIn;
    signingIn.userId = L"ann@other.example";
    signingIn.password = L"secret";
    signingIn.state = TRANSPORT_ENTRY::SIGNING_IN;
    TRANSPORT_ENTRY signedIn = signingIn;
    signedIn.state = TRANSPORT_ENTRY::SIGNED_IN;
    signedIn.mobileForwarding = 1;
    TRANSPORT_ENTRY autoLogin = signingIn;
    autoLogin.state = TRANSPORT_ENTRY::SIGNED_OUT;
    autoLogin.autoLogin = 1;
    dialog->SetTransport(T::BuddyTypeOfCommand(5350), signingIn);
    dialog->SetTransport(T::BuddyTypeOfCommand(5351), signedIn);
    dialog->SetTransport(T::BuddyTypeOfCommand(5352), autoLogin);
    struct Case {
      const char* what;
      UINT command;
      const char* user;
      const char* password;
      bool login, loginEnabled, logout;
      const char* loginText;
      bool autoChecked, mobileChecked;
    } cases[] = {
      {"no record", 5353, "", "", false, false, false, nullptr, false, false},
      {"signing in", 5350, "ann@other.example", "", true, false, false, "Signing in...", false, false},
      {"signed in", 5351, "ann@other.example", "secret", false, false, true, nullptr, false, true},
      {"auto login", 5352, "ann@other.example", "secret", true, true, false, "LOGIN", true, false},
      {"no record again", 5354, "", "", false, false, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
      dialog->SendMessage(WM_COMMAND, c.command);
      EXPECT_EQ(CScenarioContext::Text(dialog, T::IDC_USER_ID), c.user) << c.what;
      EXPECT_EQ(CScenarioContext::Text(dialog, T::IDC_PASSWORD), c.password) << c.what;
      EXPECT_EQ(CScenarioContext::ItemVisible(dialog, T::IDC_LOGIN), c.login) << c.what;
      EXPECT_EQ(CScenarioContext::ItemVisible(dialog, T::IDC_LOGOUT), c.logout) << c.what;
      if (c.login) {
        EXPECT_EQ(CScenarioContext::ItemEnabled(dialog, T::IDC_LOGIN), c.loginEnabled) << c.what;
      }
      if (c.loginText != nullptr) {
        EXPECT_EQ(CScenarioContext::Text(dialog, T::IDC_LOGIN), c.loginText) << c.what;
      }
      EXPECT_EQ(CScenarioContext::Checked(dialog, T::IDC_AUTO_LOGIN), c.autoChecked) << c.what;
      EXPECT_EQ(CScenarioContext::Checked(dialog, T::IDC_MOBILE_FORWARDING), c.mobileChecked) << c.what;
      EXPECT_EQ(dialog->GetCurrentNetwork(), c.command) << c.what;
    }
    // An id of no network changes nothing.
    dialog->SendMessage(WM_COMMAND, 5355);
    EXPECT_EQ(dialog->GetCurrentNetwork(), 5354u);

    // Auto Login clicked: Mobile Forwarding takes its opposite.
    dialog->SendMessage(WM_COMMAND, 5352);
    CScenarioContext::Click(dialog, T::IDC_AUTO_LOGIN);
    EXPECT_FALSE(CScenarioContext::Checked(dialog, T::IDC_AUTO_LOGIN));
    EXPECT_TRUE(CScenarioContext::Checked(dialog, T::IDC_MOBILE_FORWARDING));

    // Login with an empty field: the message box of string 15.
    CScenarioContext::Type(dialog, T::IDC_PASSWORD, "");
    const size_t before = BoxCount();
    CScenarioContext::Click(dialog, T::IDC_LOGIN);
    ASSERT_EQ(BoxCount(), before + 1);
    EXPECT_EQ(m_boxes.Calls().back().text, U8(ctx.view->GetCurrentLanguage()->GetMessageBoxString(15)));
    EXPECT_EQ(m_boxes.Calls().back().caption, "transport registration & login");
    // Filled, Login takes the entries into the record and shows nothing.
    CScenarioContext::Type(dialog, T::IDC_PASSWORD, "n3w");
    CScenarioContext::Click(dialog, T::IDC_LOGIN);
    EXPECT_EQ(BoxCount(), before + 1);
    dialog->SendMessage(WM_COMMAND, 5351);
    dialog->SendMessage(WM_COMMAND, 5352);
    EXPECT_EQ(CScenarioContext::Text(dialog, T::IDC_PASSWORD), "n3w");
    tavuro_test::PressKey(VK_ESCAPE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
  });
}
