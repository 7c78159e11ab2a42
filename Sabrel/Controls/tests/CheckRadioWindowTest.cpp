// Skinned check boxes and radio buttons through real clicks: when a release
// toggles, the cell each check state shows, what the owner reads, and how a
// radio button clears the rest of its group (and only its radio buttons).
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// The middle of a check box's or radio button's cell (drawn at (2, 2) with
// 13 x 13 pixels in a 17-pixel-high control).
constexpr int kCellX = 8;
constexpr int kCellY = 8;

} // namespace

TEST_F(ControlsDialog, AManualCheckBoxTogglesOnlyWhenReleasedOverIt)
{
  struct RELEASE_CASE {
    const char* what;
    int id;
    bool outside;   // released below the control
    int expected;   // the check state afterwards
  };
  const RELEASE_CASE cases[] = {
      {"manual box, released over it", IDC_CHECK, false, 1},
      {"manual box, released outside", IDC_CHECK, true, 1},
      {"automatic box, released outside", IDC_AUTOCHECK, true, 1},
      {"automatic box, released over it", IDC_AUTOCHECK, false, 0},
      {"three-state box, released outside", IDC_AUTO3STATE, true, 1},
  };
  for (const RELEASE_CASE& c : cases) {
    m_pDialog->events.clear();
    MoveMouse(m_pDialog->At(c.id, 40, kCellY));
    MouseButton(MOUSE_LEFT, true);
    ASSERT_TRUE(WaitForState(Button(c.id), BSTATE_PRESS)) << c.what;
    if (c.outside) {
      // Released before the next poll of the cursor, which would end the
      // press.
      MoveMouse(m_pDialog->At(c.id, 40, 60), 0);
    }
    MouseButton(MOUSE_LEFT, false);
    ParkMouse();
    AfterClick();
    EXPECT_EQ(Button(c.id).GetCheck(), c.expected) << c.what;
    EXPECT_EQ(::IsDlgButtonChecked(m_pDialog->m_hWnd, c.id), static_cast<UINT>(c.expected)) << c.what;
    // The owner is told of a click over the control only, and the check
    // state is already the new one then.
    const auto commands = m_pDialog->Commands(c.id);
    if (c.outside) {
      EXPECT_TRUE(commands.empty()) << c.what;
    } else {
      ASSERT_EQ(commands.size(), 1u) << c.what;
      for (const DIALOG_EVENT& e : m_pDialog->Events(WM_COMMAND))
        if (LOWORD(e.wParam) == c.id)
          EXPECT_EQ(e.text, std::to_string(c.expected)) << c.what;
    }
  }
}

TEST_F(ControlsDialog, TheCheckStateChoosesTheCellOfTheStrip)
{
  // A check box strip holds unchecked, checked and mixed cells per state,
  // a radio strip unchecked and checked.
  Button(IDC_AUTOCHECK).SetCheck(1);
  Button(IDC_RADIO2).SetCheck(1);
  Button(IDC_AUTO3STATE).SetCheck(BST_INDETERMINATE);
  EXPECT_EQ(Button(IDC_AUTO3STATE).GetCheck(), 1);
  {
    CScreenshot shot("check-radio-normal");
    auto at = [&](int id) { return m_pDialog->At(id, kCellX, kCellY); };
    EXPECT_TRUE(ProbesMatch(shot, {
                                      {"unchecked box", at(IDC_CHECK).x, at(IDC_CHECK).y, pieces::kCheckBox[0][0]},
                                      {"checked box", at(IDC_AUTOCHECK).x, at(IDC_AUTOCHECK).y, pieces::kCheckBox[0][1]},
                                      {"mixed shows checked", at(IDC_AUTO3STATE).x, at(IDC_AUTO3STATE).y,
                                       pieces::kCheckBox[0][1]},
                                      {"unchecked radio", at(IDC_RADIO1).x, at(IDC_RADIO1).y, pieces::kRadio[0][0]},
                                      {"checked radio", at(IDC_RADIO2).x, at(IDC_RADIO2).y, pieces::kRadio[0][1]},
                                  }));
  }
  MoveMouse(m_pDialog->At(IDC_AUTOCHECK, 40, kCellY));
  ASSERT_TRUE(WaitForState(Button(IDC_AUTOCHECK), BSTATE_HOVER));
  {
    CScreenshot shot;
    const POINT p = m_pDialog->At(IDC_AUTOCHECK, kCellX, kCellY);
    EXPECT_TRUE(ProbesMatch(shot, {{"checked box, hover", p.x, p.y, pieces::kCheckBox[1][1]}}));
  }
  MoveMouse(m_pDialog->At(IDC_RADIO2, 40, kCellY));
  ASSERT_TRUE(WaitForState(Button(IDC_RADIO2), BSTATE_HOVER));
  MouseButton(MOUSE_LEFT, true);
  ASSERT_TRUE(WaitForState(Button(IDC_RADIO2), BSTATE_PRESS));
  {
    CScreenshot shot;
    const POINT p = m_pDialog->At(IDC_RADIO2, kCellX, kCellY);
    EXPECT_TRUE(ProbesMatch(shot, {{"checked radio, press", p.x, p.y, pieces::kRadio[2][1]}}));
  }
  MouseButton(MOUSE_LEFT, false);
  ParkMouse();
  Button(IDC_AUTOCHECK).EnableWindow(FALSE);
  Button(IDC_RADIO1).EnableWindow(FALSE);
  {
    CScreenshot shot("check-radio-disabled");
    const POINT box = m_pDialog->At(IDC_AUTOCHECK, kCellX, kCellY);
    const POINT radio = m_pDialog->At(IDC_RADIO1, kCellX, kCellY);
    EXPECT_TRUE(ProbesMatch(shot, {{"checked box, disabled", box.x, box.y, pieces::kCheckBox[3][1]},
                                   {"unchecked radio, disabled", radio.x, radio.y, pieces::kRadio[3][0]}}));
  }
}

TEST_F(ControlsDialog, APushButtonHasNoCheckState)
{
  Button(IDC_PUSH).SetCheck(1);
  ::SendMessageW(m_pDialog->Item(IDC_PUSH), BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Button(IDC_PUSH).GetCheck(), 0);
  EXPECT_EQ(::IsDlgButtonChecked(m_pDialog->m_hWnd, IDC_PUSH), 0u);
}

TEST_F(ControlsDialog, ARadioButtonClearsOnlyTheRadioButtonsOfItsGroup)
{
  // A plain radio button of the same group (put after the group's push
  // button in the window order).
  HWND hPlain = ::CreateWindowExW(0, L"Button", L"Plain", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 520, 75, 60,
                                  17, m_pDialog->m_hWnd, reinterpret_cast<HMENU>(INT_PTR(1029)),
                                  ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowPos(hPlain, m_pDialog->Item(IDC_GROUPPUSH), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Button(IDC_RADIO1).SetCheck(1);
  Button(IDC_RADIO3).SetCheck(1);
  Button(IDC_GROUPCHECK).SetCheck(1);
  Button(IDC_OTHERGROUP).SetCheck(1);
  ::SendMessageW(hPlain, BM_SETCHECK, BST_CHECKED, 0);

  ClickOn(IDC_RADIO2);
  EXPECT_EQ(Checked({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(::SendMessageW(hPlain, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "a plain radio button of the group";
  // Not radio buttons, or not of this group: left alone.
  EXPECT_EQ(Button(IDC_GROUPCHECK).GetCheck(), 1) << "a check box inside the group";
  EXPECT_EQ(Button(IDC_OTHERGROUP).GetCheck(), 1) << "the next group's radio button";
  EXPECT_EQ(m_pDialog->Commands(IDC_RADIO2), std::vector<UINT>{BN_CLICKED});

  // The manual radio button of the group is chosen by a click too, and
  // clears the others.
  ClickOn(IDC_RADIO3);
  EXPECT_EQ(Checked({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}), (std::vector<int>{0, 0, 1}));

  // A click on the chosen radio button keeps it chosen: the group never
  // ends up with none.
  ClickOn(IDC_RADIO3);
  EXPECT_EQ(Checked({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Button(IDC_GROUPCHECK).GetCheck(), 1);

  // The chosen radio button is the group's tab stop.
  EXPECT_TRUE(::GetWindowLongW(m_pDialog->Item(IDC_RADIO3), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(::GetWindowLongW(m_pDialog->Item(IDC_RADIO2), GWL_STYLE) & WS_TABSTOP);
  ::DestroyWindow(hPlain);
}

TEST_F(ControlsDialog, AStyleSetLaterMakesAnotherKindOfButtonThatStaysOwnerDrawn)
{
  // Dialog code may turn a button into a check box after creation.
  CSkinnableButton& button = Button(IDC_GROUPPUSH);
  EXPECT_FALSE(button.IsCheckBoxStyle());
  HWND hWnd = m_pDialog->Item(IDC_GROUPPUSH);
  ::SetWindowLongW(hWnd, GWL_STYLE, (::GetWindowLongW(hWnd, GWL_STYLE) & ~0x0D) | BS_CHECKBOX);
  EXPECT_EQ(::GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_TRUE(button.IsCheckBoxStyle());
  EXPECT_EQ(button.GetButtonType(), BTYPE_IMAGELEFT);
  EXPECT_EQ(button.GetIconSize(), CSize(13, 13));
  ClickOn(IDC_GROUPPUSH);
  EXPECT_EQ(button.GetCheck(), 1);
}
