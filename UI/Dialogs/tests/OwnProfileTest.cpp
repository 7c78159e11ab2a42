// The own profile dialog and the profile page dialog in the whole client
// against the gateway stand-in: the profile as the service gives it, a
// birthday before 1970, the day list of each month and year, the calls a
// save and a verification send, the entry rules' refusals and the
// service's answers, chosen and typed with the real keyboard and mouse.
#include "AccountTestHost.h"
#include "UI/Dialogs/CDlgMyProfile.h"
#include "UI/Dialogs/CDlgUserProfile.h"

using namespace account_test;

namespace {

typedef CDlgMyProfile P;

const char* const kProfile =
  "{\"first_name\":\"Demo\",\"last_name\":\"User\",\"email\":\"demo@mail.example\","
  "\"birthday\":\"1965-02-28\",\"is_listed\":false,\"is_verified\":false}";

class OwnProfileTest : public AccountTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4934000001", "4934000002", "4934000003"};
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  void SetUp() override
  {
    AccountTest::SetUp();
    m_gateway->SetReply("profile_get_userprofile", 200, kProfile);
  }

  // Drops a combo's list with a click (which removes its placeholder) and
  // moves from the chosen item to the one at index with the arrow keys;
  // Return closes the list.
  static void Choose(CWnd* dialog, UINT id, int index)
  {
    CScenarioContext::Click(dialog, id);
    tavuro_test::PumpFor(50);
    int at = static_cast<int>(::SendMessageW(CScenarioContext::Item(dialog, id), CB_GETCURSEL, 0, 0));
    if (at < 0) {
      tavuro_test::PressKey(VK_HOME);
      at = 0;
    }
    for (; at < index; ++at)
      tavuro_test::PressKey(VK_DOWN, 5);
    for (; at > index; --at)
      tavuro_test::PressKey(VK_UP, 5);
    tavuro_test::PressKey(VK_RETURN);
    tavuro_test::PumpFor(100);
  }
  static int Count(CWnd* dialog, UINT id)
  {
    return static_cast<int>(::SendMessageW(CScenarioContext::Item(dialog, id), CB_GETCOUNT, 0, 0));
  }
  static std::string ItemText(CWnd* dialog, UINT id, int index)
  {
    wchar_t text[64] = {};
    ::SendMessageW(CScenarioContext::Item(dialog, id), CB_GETLBTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text));
    return U8(text);
  }
  // Waits until the start-up's profile reply reached the own profile.
  static bool ProfileArrived(CScenarioContext& ctx)
  {
    return PumpUntil([&] { return U8(ctx.Own()->getFirstName()) == "Demo"; }, 10000);
  }
};

} // namespace

TEST_F(OwnProfileTest, TheProfileIsShownWithABirthdayBefore1970AndItsDayListsFollowMonthAndYear)
{
  Run("4934000001", [&](CScenarioContext& ctx) {
    ASSERT_TRUE(ProfileArrived(ctx));
    auto* dialog = ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_ID), "4934000001");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_EMAIL), "demo@mail.example");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_FIRST_NAME), "Demo");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_LAST_NAME), "User");
    EXPECT_TRUE(CScenarioContext::Checked(dialog, P::IDC_UNLISTED)) << "not listed";
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_VERIFY_STATE), "Your e-mail address is not verified yet.");
    EXPECT_TRUE(CScenarioContext::ItemVisible(dialog, P::IDC_VERIFY_LINK));
    EXPECT_EQ(dialog->ChosenYear(), 1965);
    EXPECT_EQ(dialog->ChosenMonth(), 2);
    EXPECT_EQ(dialog->ChosenDay(), 28);
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_YEAR), "1965");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_DAY), "28");
    const int years = Count(dialog, P::IDC_YEAR);
    EXPECT_EQ(ItemText(dialog, P::IDC_YEAR, 0), "1900");
    EXPECT_EQ(ItemText(dialog, P::IDC_YEAR, years - 1), std::to_string(CTime::GetCurrentTime().GetYear() - 1));
    EXPECT_EQ(Count(dialog, P::IDC_MONTH), 12);
    EXPECT_EQ(Count(dialog, P::IDC_DAY), 28) << "February of 1965";
    tavuro_test::CScreenshot("my-profile");

    // The day list of each month and year, chosen with the mouse and keys.
    struct Case {
      const char* what;
      UINT combo;
      int index;
      int days;
      int day;  // the day still chosen
    } cases[] = {
      {"a leap year", P::IDC_YEAR, 2000 - 1900, 29, 28},
      {"the 29th", P::IDC_DAY, 28, 29, 29},
      {"a year divisible by 100", P::IDC_YEAR, 0, 28, 0},
      {"a year divisible by 400", P::IDC_YEAR, 2000 - 1900, 29, 0},
      {"April", P::IDC_MONTH, 3, 30, 0},
      {"the 30th", P::IDC_DAY, 29, 30, 30},
      {"May", P::IDC_MONTH, 4, 31, 30},
      {"February again", P::IDC_MONTH, 1, 29, 0},
      {"1999", P::IDC_YEAR, 1999 - 1900, 28, 0},
    };
    for (const Case& c : cases) {
      Choose(dialog, c.combo, c.index);
      EXPECT_EQ(Count(dialog, P::IDC_DAY) - (dialog->ChosenDay() == 0 ? 1 : 0), c.days) << c.what;
      EXPECT_EQ(dialog->ChosenDay(), c.day) << c.what;
    }
    tavuro_test::CScreenshot("my-profile-chosen");
  });
}

TEST_F(OwnProfileTest, ASaveSendsWhatChangedAndTheServiceAnswersAreShown)
{
  Run("4934000002", [&](CScenarioContext& ctx) {
    ASSERT_TRUE(ProfileArrived(ctx));
    auto* dialog = ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    ASSERT_NE(dialog, nullptr);
    // Nothing changed: "is_listed" still goes.
    CScenarioContext::Click(dialog, P::IDC_SAVE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    CGatewayJson sets = Calls("profile_set_userprofile");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["path_params"]["{msisdn}"], "4934000002");
    EXPECT_EQ(Fields(sets[0]), nlohmann::json({{"is_listed", "false"}}));
    EXPECT_TRUE(m_gateway->RequestsFor("settings_set").empty());

    // Names, a birthday of 1950 and the choices changed.
    ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    CScenarioContext::Type(dialog, P::IDC_FIRST_NAME, "Dana");
    CScenarioContext::Type(dialog, P::IDC_EMAIL, "DEMO@mail.example");
    Choose(dialog, P::IDC_YEAR, 1950 - 1900);
    Choose(dialog, P::IDC_MONTH, 2);
    Choose(dialog, P::IDC_DAY, 3);
    CScenarioContext::Click(dialog, P::IDC_UNLISTED);
    const bool updates = CScenarioContext::Checked(dialog, P::IDC_EMAIL_UPDATES);
    CScenarioContext::Click(dialog, P::IDC_EMAIL_UPDATES);
    m_gateway->SetReply("profile_set_userprofile", 200, "{}");
    CScenarioContext::Click(dialog, P::IDC_SAVE);
    sets = Calls("profile_set_userprofile", 2);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(Fields(sets[1]), nlohmann::json({{"birthday", "1950-03-04"}, {"first_name", "Dana"}, {"is_listed", "true"}}))
      << "an address in other capitals is no change";
    CGatewayJson settings = Calls("settings_set");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(Fields(settings[0]), nlohmann::json({{"email_updates", updates ? "false" : "true"}}));
    // The success applies the sent values, the birthday as its date.
    EXPECT_TRUE(PumpUntil([&] { return U8(ctx.Own()->getFirstName()) == "Dana"; }));
    ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    EXPECT_EQ(dialog->ChosenYear(), 1950);
    EXPECT_EQ(dialog->ChosenMonth(), 3);
    EXPECT_EQ(dialog->ChosenDay(), 4);

    // An address already used by another account.
    m_gateway->SetReply("profile_set_userprofile", 409, "{}");
    CScenarioContext::Type(dialog, P::IDC_EMAIL, "taken@mail.example");
    size_t before = BoxCount();
    CScenarioContext::Click(dialog, P::IDC_SAVE);
    EXPECT_EQ(NextBox(before), MessageText("PC-PROFILE-EMAIL-USED"));
    EXPECT_EQ(U8(ctx.Own()->getEmail()), "demo@mail.example") << "a refused address is not taken";
    // Any other failure shows the error and changes nothing.
    m_gateway->SetReply("profile_set_userprofile", 500, "{}");
    ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    CScenarioContext::Type(dialog, P::IDC_LAST_NAME, "Failed");
    before = BoxCount();
    CScenarioContext::Click(dialog, P::IDC_SAVE);
    EXPECT_EQ(NextBox(before), MessageText("PC-ERROR"));
    EXPECT_EQ(U8(ctx.Own()->getLastName()), "User");
  });
}

TEST_F(OwnProfileTest, EntriesThatBreakARuleAreRefusedAndVerificationChecksTheAddress)
{
  Run("4934000003", [&](CScenarioContext& ctx) {
    ASSERT_TRUE(ProfileArrived(ctx));
    auto* dialog = ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    ASSERT_NE(dialog, nullptr);
    struct Case {
      const char* what;
      UINT field;
      const char* entry;
      const char* key;
    } cases[] = {
      {"no first name", P::IDC_FIRST_NAME, "", "PC-PROFILE-NAME-ERR1"},
      {"no last name", P::IDC_LAST_NAME, "", "PC-PROFILE-NAME-ERR2"},
      // A unified account may have no address of its own, but an empty
      // one is no address to change to either.
      {"no address", P::IDC_EMAIL, "", ctx.Own()->isUnifiedAccount() ? "PC-PROFILE-EMAIL-INV" : "PC-PROFILE-EMAIL-BLANK"},
      {"an @ first", P::IDC_EMAIL, "@mail.example", "PC-PROFILE-EMAIL-INV"},
      {"no @", P::IDC_EMAIL, "mail.example", "PC-PROFILE-EMAIL-INV"},
    };
    for (const Case& c : cases) {
      ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
      CScenarioContext::Type(dialog, c.field, c.entry);
      const size_t before = BoxCount();
      CScenarioContext::Click(dialog, P::IDC_SAVE);
      ASSERT_EQ(BoxCount(), before + 1) << c.what;
      EXPECT_EQ(LastBox(), MessageText(c.key)) << c.what;
      EXPECT_TRUE(CScenarioContext::Visible(dialog)) << c.what;
      dialog->CloseChildWindows();
      dialog->ShowWindow(SW_HIDE);
    }
    // Without a known birthday the placeholders show; only the month
    // chosen, no birthday goes.
    TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(ctx.Own(), CDT_USER_PROFILE_01));
    part->setBirthdate(CTime());
    ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_MONTH), "Month");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_DAY), "Day");
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_YEAR), "Year");
    EXPECT_EQ(Count(dialog, P::IDC_YEAR), CTime::GetCurrentTime().GetYear() - 1900 + 1);
    Choose(dialog, P::IDC_MONTH, 6);
    EXPECT_EQ(Count(dialog, P::IDC_MONTH), 12) << "the dropped list lost its placeholder";
    EXPECT_EQ(dialog->ChosenMonth(), 7);
    EXPECT_EQ(dialog->ChosenYear(), 0);
    CScenarioContext::Click(dialog, P::IDC_SAVE);
    CGatewayJson sets = Calls("profile_set_userprofile");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_FALSE(Fields(sets[0]).contains("birthday")) << Fields(sets[0]).dump();

    // Verify: an address the client's check refuses, then one it takes.
    ctx.Open<CDlgMyProfile>(DLG_MY_PROFILE);
    CScenarioContext::Type(dialog, P::IDC_EMAIL, "ann@nodot");
    size_t before = BoxCount();
    CScenarioContext::Click(dialog, P::IDC_VERIFY_LINK);
    ASSERT_EQ(BoxCount(), before + 1);
    EXPECT_EQ(LastBox(), MessageText("PC-PROFILE-EMAIL-INV"));
    dialog->CloseChildWindows();
    EXPECT_EQ(m_gateway->RequestsFor("profile_set_userprofile").size(), 1u);
    CScenarioContext::Type(dialog, P::IDC_EMAIL, "ann@mail.example");
    m_gateway->SetReply("profile_set_userprofile", 204, "");
    before = BoxCount();
    CScenarioContext::Click(dialog, P::IDC_VERIFY_LINK);
    sets = Calls("profile_set_userprofile", 2);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(Fields(sets[1]), nlohmann::json({{"email", "ann@mail.example"}}));
    EXPECT_EQ(NextBox(before), MessageText("PC-PROFILE-EMAIL-OK"));
    // The verified state shows its text and hides the link.
    part->setEmailVerified(1);
    dialog->SetDialogParam(part.Get());
    EXPECT_EQ(CScenarioContext::Text(dialog, P::IDC_VERIFY_STATE), "Your e-mail address is verified.");
    EXPECT_FALSE(CScenarioContext::ItemVisible(dialog, P::IDC_VERIFY_LINK));

    // The profile page dialog: its sheet in place of the placeholder;
    // cancel hides it.
    auto* pages = ctx.Open<CDlgUserProfile>(DLG_USER_PROFILE);
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(CScenarioContext::ItemVisible(pages, CDlgUserProfile::IDC_SHEET_PLACE));
    tavuro_test::CScreenshot("user-profile");
    CScenarioContext::Click(pages, CDlgUserProfile::IDC_OK_PAGES);
    EXPECT_TRUE(CScenarioContext::Visible(pages));
    CScenarioContext::Click(pages, CDlgUserProfile::IDC_CANCEL_PAGES);
    EXPECT_FALSE(CScenarioContext::Visible(pages));
  });
}
