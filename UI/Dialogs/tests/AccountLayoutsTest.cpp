// The account dialogs in each shipped skin: every control they show lies
// inside the dialog and clear of the others, and each is kept as a
// screenshot of each skin to be looked at.
#include "AccountTestHost.h"

using namespace account_test;

namespace {

class AccountLayoutsTest : public AccountTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4935000001"};
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }
};

// The visible child windows of a dialog with their rectangles in its client
// coordinates.
std::vector<std::pair<HWND, RECT>> ShownControls(HWND dialog)
{
  std::vector<std::pair<HWND, RECT>> shown;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child))
      continue;
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    shown.emplace_back(child, rect);
  }
  return shown;
}

std::string Describe(HWND control)
{
  return std::to_string(::GetDlgCtrlID(control)) + " \"" + tavuro_test::WindowText(control) + "\"";
}

} // namespace

TEST_F(AccountLayoutsTest, EveryControlShownLiesInsideItsDialogAndClearOfTheOthersInEachSkin)
{
  Run("4935000001", [&](CScenarioContext& ctx) {
    const struct {
      UINT key;
      const char* name;
    } dialogs[] = {{DLG_STATUS_MESSAGE, "status-message"}, {DLG_TRANSPORT, "transport"},
                   {DLG_CHANGE_PASSWORD, "change-password"}, {DLG_RETRIEVE_PASSWORD, "retrieve-password"},
                   {DLG_CREDITS, "credits"},           {DLG_MSG_ARCHIVE, "archive"},
                   {DLG_MY_PROFILE, "my-profile"},     {DLG_USER_PROFILE, "user-profile"}};
    for (const char* skin : {"Default", "Graphite"}) {
      ctx.Dialogs()->SelectSkin(Wide(skin));
      tavuro_test::PumpFor(200);
      for (const auto& d : dialogs) {
        CORVDlg* dialog = ctx.Open<CORVDlg>(d.key);
        ASSERT_NE(dialog, nullptr) << d.name;
        RECT client = {};
        dialog->GetClientRect(&client);
        auto shown = ShownControls(dialog->GetSafeHwnd());
        EXPECT_GE(shown.size(), 2u) << d.name;
        for (size_t i = 0; i < shown.size(); ++i) {
          const RECT& a = shown[i].second;
          EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
            << skin << " " << d.name << ": " << Describe(shown[i].first) << " leaves the dialog";
          for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT both = {};
            EXPECT_FALSE(::IntersectRect(&both, &a, &shown[j].second))
              << skin << " " << d.name << ": " << Describe(shown[i].first) << " covers " << Describe(shown[j].first);
          }
        }
        tavuro_test::CScreenshot(std::string(d.name) + "-" + skin);
        dialog->ShowWindow(SW_HIDE);
      }
    }
  });
}
