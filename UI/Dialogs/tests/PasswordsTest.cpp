// The change password and retrieve password dialogs in the whole client
// against the gateway stand-in: every refusal of the entry rules, the calls
// as the gateway receives them, and each outcome of the replies, typed and
// clicked with the real keyboard and mouse.
#include "AccountTestHost.h"
#include "UI/Dialogs/CDlgChangePassword.h"
#include "UI/Dialogs/CDlgRetrvPass.h"

using namespace account_test;

namespace {

class PasswordsTest : public AccountTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4932000001", "4932000002", "4932000003"};
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }
};

typedef CDlgChangePassword C;
typedef CDlgRetrvPass R;

} // namespace

TEST_F(PasswordsTest, EachRuleOfTheNewPasswordRefusesWithItsMessageAndEmptiesItsFields)
{
  Run("4932000001", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgChangePassword>(DLG_CHANGE_PASSWORD);
    ASSERT_NE(dialog, nullptr);
    for (UINT id : {C::IDC_OLD, C::IDC_NEW, C::IDC_REPEAT})
      EXPECT_NE(::GetWindowLongW(CScenarioContext::Item(dialog, id), GWL_STYLE) & ES_PASSWORD, 0) << id;
    EXPECT_EQ(::GetFocus(), CScenarioContext::Item(dialog, C::IDC_OLD));
    struct Case {
      const char* what;
      const char *old, *fresh, *repeat;
      const char* key;
      const char *oldAfter, *freshAfter;  // the fields afterwards
      UINT focus;
    } cases[] = {
      {"all empty", "", "", "", "PC-EPASS-BLANK", "", "", C::IDC_OLD},
      {"repetition empty", "pw", "abcd", "", "PC-EPASS-BLANK", "pw", "abcd", C::IDC_OLD},
      {"wrong old password", "PW", "abcd", "abcd", "PC-EPASS-ERR", "", "", C::IDC_OLD},
      {"three characters", "pw", "abc", "abc", "PC-EPASS-INV", "pw", "", C::IDC_NEW},
      {"a space", "pw", "ab cd", "ab cd", "PC-EPASS-INV", "pw", "", C::IDC_NEW},
      {"an accented letter", "pw", "abcdé", "abcdé", "PC-EPASS-INV", "pw", "", C::IDC_NEW},
      {"a punctuation mark", "pw", "abcd!", "abcd!", "PC-EPASS-INV", "pw", "", C::IDC_NEW},
      {"a different repetition", "pw", "abcd1", "abcd2", "PC-EPASS-MM", "pw", "", C::IDC_NEW},
    };
    for (const Case& c : cases) {
      CScenarioContext::Type(dialog, C::IDC_OLD, c.old);
      CScenarioContext::Type(dialog, C::IDC_NEW, c.fresh);
      CScenarioContext::Type(dialog, C::IDC_REPEAT, c.repeat);
      const size_t before = BoxCount();
      CScenarioContext::Click(dialog, C::IDC_CHANGE);
      ASSERT_EQ(BoxCount(), before + 1) << c.what;
      EXPECT_EQ(LastBox(), MessageText(c.key)) << c.what;
      EXPECT_TRUE(CScenarioContext::Visible(dialog)) << c.what;
      EXPECT_EQ(CScenarioContext::Text(dialog, C::IDC_OLD), c.oldAfter) << c.what;
      EXPECT_EQ(CScenarioContext::Text(dialog, C::IDC_NEW), c.freshAfter) << c.what;
      EXPECT_EQ(::GetFocus(), CScenarioContext::Item(dialog, c.focus)) << c.what;
      dialog->CloseChildWindows();
    }
    // Sixteen characters cannot be typed.
    CScenarioContext::Type(dialog, C::IDC_NEW, std::string(16, 'x'));
    EXPECT_EQ(CScenarioContext::Text(dialog, C::IDC_NEW), std::string(15, 'x'));
    tavuro_test::CScreenshot("change-password-filled");
    // Shown again, the three fields are empty.
    CScenarioContext::Click(dialog, C::IDC_CLOSE_CHANGE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    ctx.Open<CDlgChangePassword>(DLG_CHANGE_PASSWORD);
    for (UINT id : {C::IDC_OLD, C::IDC_NEW, C::IDC_REPEAT})
      EXPECT_EQ(CScenarioContext::Text(dialog, id), "") << id;
    EXPECT_TRUE(m_gateway->RequestsFor("password_change").empty()) << "no refused entry reached the gateway";
  });
}

TEST_F(PasswordsTest, AChangeSucceedsOnlyWithASuccessfulReplyAndTheNextChecksTheNewPassword)
{
  Run("4932000002", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgChangePassword>(DLG_CHANGE_PASSWORD);
    ASSERT_NE(dialog, nullptr);
    auto change = [&](const std::string& old, const std::string& fresh) {
      ctx.Open<CDlgChangePassword>(DLG_CHANGE_PASSWORD);
      CScenarioContext::Type(dialog, C::IDC_OLD, old);
      CScenarioContext::Type(dialog, C::IDC_NEW, fresh);
      CScenarioContext::Type(dialog, C::IDC_REPEAT, fresh);
      tavuro_test::PressKey(VK_RETURN);
    };
    // Refused by the service: the failure is shown and the password stays.
    for (int status : {403, 500, 404}) {
      m_gateway->SetReply("password_change", status, "{}");
      const size_t before = BoxCount();
      change("pw", "Refused1");
      EXPECT_FALSE(CScenarioContext::Visible(dialog)) << status;
      EXPECT_EQ(NextBox(before), MessageText("PC-ERROR")) << status;
      EXPECT_EQ(U8(ctx.Own()->getPassword()), "pw") << status;
    }
    // Accepted: the call as the gateway receives it, and the new password
    // is the one the next change is checked against.
    m_gateway->SetReply("password_change", 200, "{}");
    size_t before = BoxCount();
    change("pw", "Secret42");
    EXPECT_EQ(NextBox(before), MessageText("PC-EPASS-OK"));
    CGatewayJson calls = m_gateway->RequestsFor("password_change");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["status"], 200);
    EXPECT_EQ(calls.back()["method"], "PUT");
    EXPECT_EQ(calls.back()["path_params"]["{msisdn}"], "4932000002");
    nlohmann::json fields = Fields(calls.back());
    EXPECT_EQ(fields["old_password"], "pw");
    EXPECT_EQ(fields["new_password"], "Secret42");
    EXPECT_EQ(fields["url"], U8(ctx.Own()->getTavuroID()));
    EXPECT_EQ(U8(ctx.Own()->getPassword()), "Secret42");
    before = BoxCount();
    change("pw", "Other123");
    EXPECT_EQ(NextBox(before), MessageText("PC-EPASS-ERR")) << "the old password no longer counts";
    dialog->CloseChildWindows();
    const size_t sent = m_gateway->RequestsFor("password_change").size();
    before = BoxCount();
    change("Secret42", "Other123");
    EXPECT_EQ(NextBox(before), MessageText("PC-EPASS-OK"));
    EXPECT_EQ(Fields(m_gateway->RequestsFor("password_change").back())["old_password"], "Secret42");
    EXPECT_GT(m_gateway->RequestsFor("password_change").size(), sent);
  });
}

TEST_F(PasswordsTest, RetrieveSendsTheEntryAsIdOrAddressAndShowsEachOutcome)
{
  Run("4932000003", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgRetrvPass>(DLG_RETRIEVE_PASSWORD);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, R::IDC_RETRIEVE)) << "OK waits for an entry";
    tavuro_test::CScreenshot("retrieve-password");
    // Refused entries.
    for (const char* entry : {"49155abc", "ann@nodot", "@4915x"}) {
      CScenarioContext::Type(dialog, R::IDC_ACCOUNT, entry);
      EXPECT_TRUE(CScenarioContext::ItemEnabled(dialog, R::IDC_RETRIEVE)) << entry;
      const size_t before = BoxCount();
      tavuro_test::PressKey(VK_RETURN);
      ASSERT_EQ(BoxCount(), before + 1) << entry;
      EXPECT_EQ(LastBox(), MessageText("PC-PASS-INV")) << entry;
      EXPECT_TRUE(CScenarioContext::Visible(dialog)) << entry;
      dialog->CloseChildWindows();
    }
    EXPECT_TRUE(m_gateway->RequestsFor("password_retrieve").empty());
    // Hidden, the dialog forgets the refused entry.
    tavuro_test::PressKey(VK_ESCAPE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    // Accepted entries, with the reply the service gives for them.
    struct Case {
      const char* entry;
      int status;
      const char* body;
      const char* username;  // null: none sent
      const char* method;
      const char* key;
    } cases[] = {
      {"4915550001", 200, "{\"sent_to\":\"4915550001\"}", "4915550001", nullptr, "PC-PASS-MOB"},
      {"ann@mail.example", 200, "{\"sent_to\":\"a***@mail.example\"}", nullptr, "email", "PC-PASS-PC"},
      {"4915559999", 404, "{}", "4915559999", nullptr, "PC-PASS-NOACCT"},
    };
    size_t count = 0;
    for (const Case& c : cases) {
      m_gateway->SetReply("password_retrieve", c.status, c.body);
      ctx.Open<CDlgRetrvPass>(DLG_RETRIEVE_PASSWORD);
      EXPECT_EQ(CScenarioContext::Text(dialog, R::IDC_ACCOUNT), "") << c.entry;
      EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, R::IDC_RETRIEVE)) << c.entry;
      CScenarioContext::Type(dialog, R::IDC_ACCOUNT, c.entry);
      const size_t before = BoxCount();
      CScenarioContext::Click(dialog, R::IDC_RETRIEVE);
      EXPECT_FALSE(CScenarioContext::Visible(dialog)) << c.entry;
      CGatewayJson calls = Calls("password_retrieve", ++count);
      ASSERT_EQ(calls.size(), count) << c.entry;
      EXPECT_EQ(calls.back()["path_params"]["{msisdn}"], c.entry);
      nlohmann::json fields = Fields(calls.back());
      EXPECT_EQ(fields.contains("username"), c.username != nullptr) << c.entry << fields.dump();
      if (c.username != nullptr) {
        EXPECT_EQ(fields["username"], c.username);
      }
      EXPECT_EQ(fields.contains("method"), c.method != nullptr) << c.entry << fields.dump();
      if (c.method != nullptr) {
        EXPECT_EQ(fields["method"], c.method);
      }
      EXPECT_EQ(NextBox(before), MessageText(c.key)) << c.entry;
    }
    // Cancel and the close box empty the field.
    ctx.Open<CDlgRetrvPass>(DLG_RETRIEVE_PASSWORD);
    CScenarioContext::Type(dialog, R::IDC_ACCOUNT, "4915");
    CScenarioContext::Click(dialog, R::IDC_CANCEL_RETRIEVE);
    ctx.Open<CDlgRetrvPass>(DLG_RETRIEVE_PASSWORD);
    EXPECT_EQ(CScenarioContext::Text(dialog, R::IDC_ACCOUNT), "");
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, R::IDC_RETRIEVE));
  });
}
