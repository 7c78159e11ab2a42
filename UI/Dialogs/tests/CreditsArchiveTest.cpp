// The credits and message archive dialogs in the whole client against the
// gateway stand-in: each opened by the reply of its call, filled from the
// service's demo data, emptied when hidden, the archive sorted by a click on
// each column heading and cleared; failed replies open nothing and show the
// error.
#include "AccountTestHost.h"
#include "UI/Dialogs/CDlgCredits.h"
#include "UI/Dialogs/CDlgMsgArchive.h"

using namespace account_test;

namespace {

const char* const kOwner = "4933000001";

class CreditsArchiveTest : public AccountTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {kOwner, "4933000002"};
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  // The rows of a list control, each its columns' texts joined by "|".
  static Strings Rows(CListCtrl& list)
  {
    Strings rows;
    const int columns = list.GetHeaderCtrl() != nullptr ? list.GetHeaderCtrl()->GetItemCount() : 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      std::string line;
      for (int column = 0; column < columns; ++column)
        line += (column > 0 ? "|" : "") + U8(list.GetItemText(row, column));
      rows.push_back(line);
    }
    return rows;
  }
  // A real click on a column heading of a list control.
  static void ClickHeading(CListCtrl& list, int column)
  {
    CHeaderCtrl* header = list.GetHeaderCtrl();
    RECT rect = {};
    header->GetItemRect(column, &rect);
    CScenarioContext::ClickAt(header->GetSafeHwnd(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    tavuro_test::PumpFor(100);
  }
};

} // namespace

TEST_F(CreditsArchiveTest, CreditsAreShownPerProviderAndNeverAccumulate)
{
  Run(kOwner, [&](CScenarioContext& ctx) {
    m_gateway->SetReply("credits_get", 200,
                        "{\"sms\":{\"long_name\":\"SMS\",\"used\":20,\"balance\":80},"
                        "\"voice\":{\"long_name\":\"Voice minutes\",\"used\":0,\"balance\":5}}");
    ctx.Send("credits_get");
    auto* dialog = ctx.WaitShown<CDlgCredits>(DLG_CREDITS);
    ASSERT_NE(dialog, nullptr);
    Strings rows = Rows(dialog->GetList());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, Strings({"SMS|100|20|80", "Voice minutes|5|0|5"}));
    CHeaderCtrl* header = dialog->GetList().GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->IsWindowEnabled()) << "the table cannot be sorted";
    const char* headings[] = {"Service", "Total", "Used", "Left"};
    for (int i = 0; i < 4; ++i) {
      wchar_t text[64] = {};
      HDITEMW item = {};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = 64;
      header->GetItem(i, &item);
      EXPECT_EQ(U8(text), headings[i]);
    }
    tavuro_test::CScreenshot("credits");
    // Hidden, the table empties; the next reply fills it anew.
    CScenarioContext::Click(dialog, CDlgCredits::IDC_OK_CREDITS);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
    ctx.Send("credits_get");
    EXPECT_TRUE(PumpUntil([&] { return CScenarioContext::Visible(dialog); }));
    EXPECT_EQ(dialog->GetList().GetItemCount(), 2);
    // Asked again while shown: the rows are replaced, not added.
    ctx.Send("credits_get");
    EXPECT_EQ(Calls("credits_get", 3).size(), 3u);
    tavuro_test::PumpFor(500);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 2);
    // A failed call shows the error and leaves the dialog alone.
    tavuro_test::PressKey(VK_ESCAPE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    for (int status : {500, 403, 302}) {
      m_gateway->SetReply("credits_get", status, "{}");
      const size_t before = BoxCount();
      ctx.Send("credits_get");
      EXPECT_EQ(NextBox(before), MessageText("PC-ERROR")) << status;
      EXPECT_FALSE(CScenarioContext::Visible(dialog)) << status;
    }
  });
}

TEST_F(CreditsArchiveTest, TheArchiveIsListedSortedByEachColumnAndCleared)
{
  Run("4933000002", [&](CScenarioContext& ctx) {
    const std::string own = U8(ctx.Own()->getTavuroID());
    // The own id in capitals still marks a sent message.
    std::string ownUpper = own;
    for (char& c : ownUpper)
      c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    m_gateway->SetReply(
      "archive_get_all", 200,
      "{\"4915550001\":["
      "{\"date\":\"2011-02-25\",\"time\":\"14:05:09\",\"sender\":\"4915550001@tavuro.example\",\"recipient\":\"" + own +
        "\",\"message\":\"beta\"},"
      "{\"date\":\"2011-02-26\",\"time\":\"09:00:00\",\"sender\":\"" + ownUpper +
        "\",\"recipient\":\"4915550001@tavuro.example\",\"message\":\"Alpha\"}],"
      "\"4915550002\":["
      "{\"date\":\"2010-12-31\",\"time\":\"23:59:59\",\"sender\":\"4915550002@tavuro.example\",\"recipient\":\"" + own +
        "\",\"message\":\"gamma\"}]}");
    ctx.Send("archive_get_all");
    auto* dialog = ctx.WaitShown<CDlgMsgArchive>(DLG_MSG_ARCHIVE);
    ASSERT_NE(dialog, nullptr);
    CListCtrl& list = dialog->GetList();
    // Newest first; the sent message shows its recipient.
    EXPECT_EQ(Rows(list), Strings({"|02/26/11 09:00:00AM|4915550001|Alpha", "|02/25/11 02:05:09PM|4915550001|beta",
                                   "|12/31/10 11:59:59PM|4915550002|gamma"}));
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    list.GetItem(&item);
    EXPECT_EQ(item.iImage, 1) << "the sent row has the sent image";
    item.iItem = 1;
    list.GetItem(&item);
    EXPECT_EQ(item.iImage, 0);
    EXPECT_TRUE(CScenarioContext::ItemEnabled(dialog, CDlgMsgArchive::IDC_CLEAR));
    tavuro_test::CScreenshot("archive");

    // A click on a heading sorts by it, a second click the other way.
    auto column = [&](int index) {
      Strings values;
      for (int row = 0; row < list.GetItemCount(); ++row)
        values.push_back(index >= 0 ? U8(list.GetItemText(row, index))
                                    : U8(reinterpret_cast<CDlgMsgArchive::ROW_RECORD*>(list.GetItemData(row))->direction));
      return values;
    };
    struct Case {
      int column;
      int shown;  // the column whose texts show the order (-1 the direction)
      Strings first, second;
    } cases[] = {
      {3, 3, {"Alpha", "beta", "gamma"}, {"gamma", "beta", "Alpha"}},
      {2, 2, {"4915550001", "4915550001", "4915550002"}, {"4915550002", "4915550001", "4915550001"}},
      {1, 3, {"Alpha", "beta", "gamma"}, {"gamma", "beta", "Alpha"}},
      {0, -1, {"Received", "Received", "Sent"}, {"Sent", "Received", "Received"}},
    };
    for (const Case& c : cases) {
      ClickHeading(list, c.column);
      Strings once = column(c.shown);
      ClickHeading(list, c.column);
      Strings twice = column(c.shown);
      // The header's own direction decides which comes first; both orders
      // must appear.
      EXPECT_TRUE((once == c.first && twice == c.second) || (once == c.second && twice == c.first))
        << c.column << ": " << Joined(once) << "/" << Joined(twice);
    }

    // Clear: the rows go at once, the call goes out.
    CScenarioContext::Click(dialog, CDlgMsgArchive::IDC_CLEAR);
    EXPECT_EQ(list.GetItemCount(), 0);
    CGatewayJson clears = Calls("archive_clear_all");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]["method"], "DELETE");
    // A failing clear empties the list too and the error is shown.
    ctx.Send("archive_get_all");
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3; }));
    m_gateway->SetReply("archive_clear_all", 500, "{}");
    const size_t before = BoxCount();
    CScenarioContext::Click(dialog, CDlgMsgArchive::IDC_CLEAR);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(NextBox(before), MessageText("PC-ERROR"));
    // Hidden, the list empties; each showing starts from the next reply.
    ctx.Send("archive_get_all");
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3; }));
    CScenarioContext::Click(dialog, CDlgMsgArchive::IDC_CANCEL_ARCHIVE);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_EQ(list.GetItemCount(), 0);
    ctx.Send("archive_get_all");
    EXPECT_TRUE(PumpUntil([&] { return CScenarioContext::Visible(dialog) && list.GetItemCount() == 3; }));
  });
}
