// The search dialog in the whole client against the gateway stand-in: by
// id, e-mail address and name, replies that are empty, broken or name the
// own account, the stop button, and a chat opened with a result, driven
// with the real keyboard and mouse.
#include "ContactsTestHost.h"
#include "UI/Dialogs/CDlgSearch.h"
#include "UI/Shell/CXMLData.h"

using namespace contacts_test;

namespace {

class SearchTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4932000001", "4932000002", "4932000003", "4932000004", "4932000005", "4932000006"};
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  static Strings Column(CDlgSearch* dialog, int column)
  {
    Strings texts;
    for (int row = 0; row < dialog->GetResults().GetItemCount(); ++row)
      texts.push_back(U8(dialog->GetResults().GetItemText(row, column)));
    return texts;
  }
  // Clicks Search and waits for the reply's rows.
  static bool SearchAndWait(CDlgSearch* dialog, DWORD ms = 10000)
  {
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    return PumpUntil([&] { return !dialog->IsSearching(); }, ms);
  }
  // Picks a mode with the keyboard: the list opens, the arrows move, Return.
  static void PickMode(CDlgSearch* dialog, int from, int to)
  {
    CScenarioContext::Click(dialog, CDlgSearch::IDC_MODE);
    for (int i = from; i < to; ++i)
      tavuro_test::PressKey(VK_DOWN);
    tavuro_test::PressKey(VK_RETURN);
    tavuro_test::PumpFor(150);
  }
  struct NO_RESULT_CASE {
    const char* what;
    int status;
    const char* body;
  };
  void CheckNoResults(const std::string& user, const std::vector<NO_RESULT_CASE>& cases)
  {
    Run(user, [&](CScenarioContext& ctx) {
      auto* dialog = ctx.Open<CDlgSearch>(DLG_SEARCH);
      ASSERT_NE(dialog, nullptr);
      CXMLData* language = ctx.view->GetCurrentLanguage();
      const Strings noResult = {U8(dialog->GetDialogString(6))};
      for (const NO_RESULT_CASE& c : cases) {
        m_gateway->SetReply("search_tavuroid", c.status, c.body);
        CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "4915");
        // Every reply ends the wait, one that cannot be read as well.
        ASSERT_TRUE(SearchAndWait(dialog)) << c.what;
        EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_SEARCH), U8(language->GetButtonText(8))) << c.what;
        EXPECT_EQ(Column(dialog, 0), noResult) << c.what;
        DoubleClickRow(dialog, 0);
        EXPECT_EQ(LastBox(), U8(language->GetMessageBoxString(26))) << c.what;
        EXPECT_EQ(ctx.Dialogs()->GetChatWindowCount(), 0) << c.what;
      }
    });
  }
  static void DoubleClickRow(CDlgSearch* dialog, int row)
  {
    RECT rect = {};
    ListView_GetItemRect(dialog->GetResults().GetSafeHwnd(), row, &rect, LVIR_BOUNDS);
    tavuro_test::DoubleClick(tavuro_test::ClientToScreenPoint(dialog->GetResults().GetSafeHwnd(), 20, (rect.top + rect.bottom) / 2));
    tavuro_test::PumpFor(200);
  }
};

} // namespace

TEST_F(SearchTest, UsersAreFoundByIdAddressAndNameAndAChatOpensWithOne)
{
  Run("4932000001", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgSearch>(DLG_SEARCH);
    ASSERT_NE(dialog, nullptr);
    CXMLData* language = ctx.view->GetCurrentLanguage();
    const std::string placeholder = U8(dialog->GetDialogString(9));
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_TEXT), placeholder);
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, CDlgSearch::IDC_SEND));

    // A letter in an id is refused.
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "49155abc");
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    EXPECT_EQ(LastBox(), MessageText("PC-SEARCH-INV"));
    EXPECT_EQ(m_gateway->RequestsFor("search_tavuroid").size(), 0u);

    // By id: every user whose id begins so, sent as "phone".
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "491555000");
    tavuro_test::PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsSearching(); }, 10000));
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_SEARCH), U8(language->GetButtonText(8)));
    ASSERT_EQ(m_gateway->RequestsFor("search_tavuroid").size(), 1u);
    EXPECT_NE(m_gateway->RequestsFor("search_tavuroid")[0].dump().find("491555000"), std::string::npos);
    Strings ids = Column(dialog, 0);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, Strings({"4915550001", "4915550002", "4915550003", "4915550004"}));
    ctx.Shoot("contacts-search");

    // A result double-clicked opens its chat window in mobile mode; the
    // medium is set after the contact was handed over.
    const Strings column = Column(dialog, 0);
    const int bob = static_cast<int>(std::find(column.begin(), column.end(), "4915550002") - column.begin());
    ChatCalls().clear();
    DoubleClickRow(dialog, bob);
    ASSERT_NE(ctx.Dialogs()->FindChatWindow(L"4915550002"), nullptr);
    auto* chat = dynamic_cast<CTestChatDlg*>(ctx.Dialogs()->FindChatWindow(L"4915550002"));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(ChatCalls(), Strings({"AttachPluginToolbar 4915550002", "SetContactState 2", "SetBuddyInfo 4915550002",
                                    "SetSendMedium 2"}));
    EXPECT_EQ(chat->Medium(), SEND_MEDIUM_MOBILE);
    EXPECT_EQ(U8(chat->Contact()->getFirstName()), "Bob");
    EXPECT_TRUE(CScenarioContext::Visible(chat));
    EXPECT_TRUE(CScenarioContext::Visible(dialog)) << "the search stays open";
  });
}

// A sign-in's first tokens run out after five calls: the searches after that
// go out with new ones and find their users like the first.
TEST_F(SearchTest, EverySearchOfALongSignInIsAnswered)
{
  Run("4932000006", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgSearch>(DLG_SEARCH);
    ASSERT_NE(dialog, nullptr);
    const Strings all = {"4915550001", "4915550002", "4915550003", "4915550004"};
    const struct {
      const char* text;
      Strings ids;
    } cases[] = {{"4915550001", {"4915550001"}}, {"4915550002", {"4915550002"}}, {"4915550003", {"4915550003"}},
                 {"4915550004", {"4915550004"}}, {"491555000", all},          {"4915550002", {"4915550002"}},
                 {"4915550003", {"4915550003"}}, {"491555000", all},          {"4915550001", {"4915550001"}}};
    int search = 0;
    for (const auto& c : cases) {
      ++search;
      CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, c.text);
      ASSERT_TRUE(SearchAndWait(dialog)) << "search " << search;
      Strings ids = Column(dialog, 0);
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(ids, c.ids) << "search " << search;
    }
    // Each went out once, with a token the gateway had not seen.
    const tavuro_test::CGatewayJson sent = m_gateway->RequestsFor("search_tavuroid");
    EXPECT_EQ(sent.size(), std::size(cases)) << sent.dump();
    for (const auto& request : sent)
      EXPECT_EQ(request["status"], 200) << request.dump();
  });
}

TEST_F(SearchTest, AddressesAndNamesAreSearchedForAsTyped)
{
  Run("4932000003", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgSearch>(DLG_SEARCH);
    ASSERT_NE(dialog, nullptr);

    // By e-mail address: the shape test lets two characters pass and
    // refuses a second "@" further on.
    PickMode(dialog, 0, 1);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_TEXT), U8(dialog->GetDialogString(10)));
    // The placeholder alone is nothing to search for; entering the field
    // empties it.
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    EXPECT_EQ(LastBox(), U8(ctx.view->GetCurrentLanguage()->GetMessageBoxString(24)));
    CScenarioContext::Click(dialog, CDlgSearch::IDC_TEXT);
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_TEXT), "");
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "ann@x@y.test");
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    EXPECT_EQ(LastBox(), MessageText("PC-SEARCH-INV"));
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "CARLA@mail.example");
    ASSERT_TRUE(SearchAndWait(dialog));
    EXPECT_EQ(Column(dialog, 0), Strings({"4915550003"}));
    EXPECT_EQ(Column(dialog, 1), Strings({"carla@mail.example"}));
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "ab");
    ASSERT_TRUE(SearchAndWait(dialog));
    EXPECT_EQ(Column(dialog, 0), Strings({U8(dialog->GetDialogString(6))})) << "one row saying nothing was found";

    // By name: the last name alone.
    PickMode(dialog, 1, 2);
    EXPECT_TRUE(CScenarioContext::ItemVisible(dialog, CDlgSearch::IDC_FIRST_NAME));
    EXPECT_FALSE(CScenarioContext::ItemVisible(dialog, CDlgSearch::IDC_TEXT));
    CScenarioContext::Type(dialog, CDlgSearch::IDC_LAST_NAME, "Archer");
    ASSERT_TRUE(SearchAndWait(dialog));
    Strings firstNames = Column(dialog, 2);
    std::sort(firstNames.begin(), firstNames.end());
    EXPECT_EQ(firstNames, Strings({"Alice", "Carla"})) << m_gateway->RequestsFor("search_name").dump();
    const std::string sent = m_gateway->RequestsFor("search_name")[0].dump();
    EXPECT_NE(sent.find("last_name"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("first_name"), std::string::npos) << sent;
    ctx.Shoot("contacts-search-name");
  });
}

// Replies that are empty, broken or of another kind leave one row saying
// that nothing was found, which opens no chat.
TEST_F(SearchTest, EmptyAndBrokenRepliesShowTheNoResultRow)
{
  CheckNoResults("4932000002", {{"no JSON", 200, "<html>oops"},
                                {"a list that stops short", 200, "{\"4915550001\": {\"first_name\": \"Al"},
                                {"nothing at all", 200, ""},
                                {"an empty list", 200, "{}"}});
}

TEST_F(SearchTest, FailedAndOddlyShapedRepliesShowTheNoResultRow)
{
  CheckNoResults("4932000004",
                 {{"a server error", 500, "{\"4915550001\": {}}"}, {"a list of the wrong kind", 200, "[1, 2, [3]]"}});
}

TEST_F(SearchTest, TheOwnAccountOpensNoChatAndASecondClickStopsTheWait)
{
  Run("4932000005", [&](CScenarioContext& ctx) {
    auto* dialog = ctx.Open<CDlgSearch>(DLG_SEARCH);
    ASSERT_NE(dialog, nullptr);
    CXMLData* language = ctx.view->GetCurrentLanguage();
    m_gateway->SetReply("search_tavuroid", 200, "{\"4932000005\": {\"first_name\": \"Me\"}}");
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "4932");
    ASSERT_TRUE(SearchAndWait(dialog));
    DoubleClickRow(dialog, 0);
    EXPECT_EQ(LastBox(), MessageText("PC-ADD-SELF"));
    EXPECT_EQ(ctx.Dialogs()->GetChatWindowCount(), 0);

    // A second click stops the wait; the late reply still fills the list.
    m_gateway->SetReply("search_tavuroid", 200, "{\"4915550009\": {\"first_name\": \"Late\"}}");
    m_gateway->SetFault("search_tavuroid", "delay", 1, 1.5);
    CScenarioContext::Type(dialog, CDlgSearch::IDC_TEXT, "4915");
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    EXPECT_TRUE(dialog->IsSearching());
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_SEARCH), U8(language->GetButtonText(27)));
    tavuro_test::PumpFor(500);
    EXPECT_EQ(Column(dialog, 0).size(), 1u) << "the waiting row";
    CScenarioContext::Click(dialog, CDlgSearch::IDC_SEARCH);
    EXPECT_FALSE(dialog->IsSearching());
    EXPECT_EQ(CScenarioContext::Text(dialog, CDlgSearch::IDC_SEARCH), U8(language->GetButtonText(8)));
    EXPECT_TRUE(Column(dialog, 0).empty());
    EXPECT_TRUE(PumpUntil([&] { return Column(dialog, 0) == Strings({"4915550009"}); }, 5000)) << Joined(Column(dialog, 0));
  });
}
