// The search bar on the controls dialog, driven by real clicks and keys:
// its idle and searching states, what its parent is told (text changed,
// cleared, Up, Down and Enter), Escape, and its look; and the scroll bar
// with the skin's grip.
#include "Sabrel/Controls/CSkinnableScrollbar.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

class SearchBarDialog : public ControlsDialog {
protected:
  void SetUp() override
  {
    ControlsDialog::SetUp();
    ASSERT_TRUE(m_bar.SubclassWindow(m_pDialog->Item(IDC_SEARCHBAR)));
    m_bar.Initialize(L"Search Buddy List");
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
  }
  void TearDown() override
  {
    m_bar.DestroyWindow();
    ControlsDialog::TearDown();
  }
  bool Visible(CWnd& child) { return child.IsWindowVisible() != FALSE; }
  std::string Idle()
  {
    return std::string(Visible(m_bar.GetDefaultButton()) ? "default " : "") +
           (Visible(m_bar.GetEdit()) ? "edit " : "") + (Visible(m_bar.GetClearButton()) ? "clear" : "");
  }
  void StartSearch()
  {
    RECT rc;
    m_bar.GetDefaultButton().GetClientRect(&rc);
    ClickClient(m_bar.GetDefaultButton().m_hWnd, rc.right / 2, rc.bottom / 2);
    AfterClick();
  }
  // What the parent was told, as text: "text:<t>", "cleared", "key:<vk>".
  std::vector<std::string> Told() const
  {
    std::vector<std::string> out;
    for (const DIALOG_EVENT& e : m_pDialog->events) {
      if (e.message == WM_SEARCHBAR_TEXTCHANGED)
        out.push_back("text:" + e.text);
      else if (e.message == WM_SEARCHBAR_CLEARED)
        out.push_back("cleared");
      else if (e.message == WM_SEARCHBAR_KEYDOWN)
        out.push_back("key:" + std::to_string(e.wParam));
    }
    return out;
  }
  std::string EditText()
  {
    CString text;
    m_bar.GetEdit().GetWindowText(text);
    return Narrow(text);
  }
  bool WaitForEditText(const std::string& expected)
  {
    return PumpUntil([&] { return EditText() == expected; }, 2000);
  }

  CSkinnableSearchBar m_bar;
};

} // namespace

TEST_F(SearchBarDialog, StartsIdleAndAClickOnTheDefaultTextStartsASearch)
{
  EXPECT_EQ(Idle(), "default ");
  // A skin change leaves the hidden children hidden.
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  EXPECT_EQ(Idle(), "default ");
  CString label;
  m_bar.GetDefaultButton().GetWindowText(label);
  EXPECT_EQ(Narrow(label), "Search Buddy List");
  EXPECT_EQ(m_bar.GetDefaultButton().GetButtonType(), BTYPE_ICONLEFT);
  StartSearch();
  EXPECT_EQ(Idle(), "edit clear");
  EXPECT_EQ(::GetFocus(), m_bar.GetEdit().m_hWnd);
  EXPECT_TRUE(m_bar.IsSearching());
  EXPECT_TRUE(Told().empty());
}

TEST_F(SearchBarDialog, EveryChangeSendsTheTrimmedText)
{
  StartSearch();
  TypeText("  word  ");
  ASSERT_TRUE(WaitForEditText("  word  "));
  const auto told = Told();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "text:word");
  for (const std::string& t : told)
    EXPECT_TRUE(t == "text:" || t == "text:w" || t == "text:wo" || t == "text:wor" || t == "text:word") << t;
  EXPECT_EQ(told.size(), 8u);
}

TEST_F(SearchBarDialog, UpDownAndEnterGoToTheParentAndNoFurther)
{
  StartSearch();
  TypeText("ab");
  ASSERT_TRUE(WaitForEditText("ab"));
  m_pDialog->events.clear();
  PressKeys({VK_UP, VK_DOWN, VK_RETURN});
  PumpFor(50);
  EXPECT_EQ(Told(), (std::vector<std::string>{"key:38", "key:40", "key:13"}));
  // Enter made no line break and did not reach the dialog's default button.
  EXPECT_EQ(EditText(), "ab");
  for (const DIALOG_EVENT& e : m_pDialog->events)
    EXPECT_FALSE(e.message == WM_COMMAND && e.wParam == IDOK);
  // Other keys go their usual way.
  PressKey(VK_LEFT);
  TypeText("x");
  EXPECT_TRUE(WaitForEditText("axb"));
}

TEST_F(SearchBarDialog, EscapeClearsTheSearchAndGoesNoFurther)
{
  StartSearch();
  TypeText("bob");
  ASSERT_TRUE(WaitForEditText("bob"));
  m_pDialog->events.clear();
  PressKey(VK_ESCAPE);
  PumpFor(50);
  EXPECT_EQ(Told(), (std::vector<std::string>{"text:", "cleared"}));
  EXPECT_EQ(EditText(), "");
  EXPECT_EQ(Idle(), "default ");
  for (const DIALOG_EVENT& e : m_pDialog->events)
    EXPECT_FALSE(e.message == WM_COMMAND && e.wParam == IDCANCEL) << "the dialog saw Escape";
}

TEST_F(SearchBarDialog, OnlyTheEscapeKeyClears)
{
  StartSearch();
  TypeText("bob");
  ASSERT_TRUE(WaitForEditText("bob"));
  m_pDialog->events.clear();
  // Messages through the bar whose wParam happens to be 27.
  HWND hEdit = m_bar.GetEdit().m_hWnd;
  ::PostMessageW(hEdit, WM_TIMER, VK_ESCAPE, 0);
  ::PostMessageW(hEdit, WM_MOUSEMOVE, VK_ESCAPE, MAKELPARAM(3, 3));
  ::PostMessageW(hEdit, WM_KEYUP, VK_ESCAPE, 0);
  PumpFor(100);
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(EditText(), "bob");
  EXPECT_TRUE(m_bar.IsSearching());
}

TEST_F(SearchBarDialog, TheClearButtonAndResetClear)
{
  StartSearch();
  TypeText("al");
  ASSERT_TRUE(WaitForEditText("al"));
  m_pDialog->events.clear();
  RECT rc;
  m_bar.GetClearButton().GetClientRect(&rc);
  ASSERT_EQ(rc.right, 16);
  ClickClient(m_bar.GetClearButton().m_hWnd, 8, 8);
  AfterClick();
  EXPECT_EQ(Told(), (std::vector<std::string>{"text:", "cleared"}));
  EXPECT_EQ(Idle(), "default ");

  StartSearch();
  TypeText("x");
  ASSERT_TRUE(WaitForEditText("x"));
  m_pDialog->events.clear();
  m_bar.Reset();
  EXPECT_EQ(Told(), (std::vector<std::string>{"text:", "cleared"}));
  EXPECT_EQ(Idle(), "default ");
  // Resetting an empty bar only reports the clearing.
  m_pDialog->events.clear();
  m_bar.Reset();
  EXPECT_EQ(Told(), std::vector<std::string>{"cleared"});
}

TEST_F(SearchBarDialog, LeavingABlankSearchReturnsToTheDefaultTextWithoutAClearing)
{
  StartSearch();
  TypeText("   ");
  ASSERT_TRUE(WaitForEditText("   "));
  m_pDialog->events.clear();
  ::SetFocus(m_pDialog->Item(IDC_PUSH));
  PumpFor(50);
  EXPECT_EQ(Idle(), "default ");
  EXPECT_TRUE(Told().empty());

  // A search with text stays when the edit loses the focus.
  StartSearch();
  TypeText("kim");
  ASSERT_TRUE(WaitForEditText("   kim"));
  ::SetFocus(m_pDialog->Item(IDC_PUSH));
  PumpFor(50);
  EXPECT_EQ(Idle(), "edit clear");
}

TEST_F(SearchBarDialog, TheBarIsPaintedAndLaidOutFromTheSkin)
{
  CRect bar;
  m_bar.GetWindowRect(&bar);
  const int w = bar.Width();
  const int h = bar.Height();
  auto placed = [&](CWnd& child) {
    CRect rc;
    child.GetWindowRect(&rc);
    rc.OffsetRect(-bar.left, -bar.top);
    return rc;
  };
  EXPECT_EQ(placed(m_bar.GetEdit()), CRect(20, 7, w - 20, h + 2));
  EXPECT_EQ(placed(m_bar.GetDefaultButton()), CRect(19, 4, w - 21, h - 1));
  EXPECT_EQ(placed(m_bar.GetClearButton()), CRect(w - 20, 5, w - 4, 21));
  {
    CScreenshot shot("searchbar-idle");
    EXPECT_TRUE(ProbesMatch(shot, {{"first cap", bar.left + 2, bar.top + 2, pieces::kSearchBarFirstCap},
                                   {"middle, under the default text's button", bar.left + w - 30, bar.top + 10,
                                    pieces::kSearchBarMiddle}}));
    EXPECT_GT(CountNear(shot, bar, RGB(0xB0, 0x38, 0xF8), 40), 3) << "the default text in its skin colour";
  }
  StartSearch();
  const CRect clear = placed(m_bar.GetClearButton());
  {
    CScreenshot shot("searchbar-searching");
    EXPECT_TRUE(ProbesMatch(shot, {{"clear button", bar.left + clear.left + 8, bar.top + clear.top + 8,
                                    pieces::kClearButton[BSTATE_NORMAL]}}));
    // The bar's edit has no border: none is drawn in it.
    CRect edit;
    m_bar.GetEdit().GetWindowRect(&edit);
    EXPECT_EQ(CountNear(shot, edit, pieces::kEnabledBorder, 4), 0);
  }
  MoveMouse(POINT{bar.left + clear.left + 8, bar.top + clear.top + 8});
  ASSERT_TRUE(WaitForState(m_bar.GetClearButton(), BSTATE_HOVER));
  {
    CScreenshot shot;
    EXPECT_TRUE(ProbesMatch(shot, {{"clear button, hover", bar.left + clear.left + 8, bar.top + clear.top + 8,
                                    pieces::kClearButton[BSTATE_HOVER]}}));
  }
  ParkMouse();
}

TEST_F(ControlsDialog, TheScrollBarCarriesTheSkinsGrip)
{
  CSkinnableScrollbar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(600, 10, 617, 200), m_pDialog.get(), 1080));
  EXPECT_EQ(bar.GetGripImage(), *CTestSkins::Get().Current()->GetImage(RESIZER_GRIP_IMAGE, nullptr));
  ASSERT_NE(bar.GetGripButton().m_hWnd, nullptr);
  EXPECT_EQ(bar.GetGripButton().GetDlgCtrlID(), 150);
  bar.RedrawWindow();
  PumpFor(50);
  EXPECT_TRUE(bar.GetGripButton().GetStyle() & WS_VISIBLE);
  EXPECT_EQ(bar.GetGripButton().GetImage(), bar.GetGripImage());
  for (BUTTONSTATE state : {BSTATE_NORMAL, BSTATE_HOVER, BSTATE_PRESS, BSTATE_DISABLED})
    EXPECT_EQ(bar.GetGripButton().GetImageRect(state), CRect(0, 0, 11, 11));
  // A skin change reaches it; without the grip image it keeps none.
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  EXPECT_EQ(bar.GetGripImage(), *CTestSkins::Get().Current()->GetImage(RESIZER_GRIP_IMAGE, nullptr));
  bar.DestroyWindow();
  // Unregistered with the window: another change does not reach it.
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  EXPECT_NE(bar.GetGripImage(), *CTestSkins::Get().Current()->GetImage(RESIZER_GRIP_IMAGE, nullptr));
}
