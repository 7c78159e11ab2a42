// The skinned button on dialogs of plain buttons: every paint type in its
// four states reached by real input, hover through the cursor poll, what a
// click tells the owner, the keyboard, the disabled state, links in labels
// and the skin values a button takes by its control id.
#include <cstring>
#include <memory>
#include <new>
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "SeamRecorders.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

constexpr COLORREF kIconColour = RGB(0x20, 0x40, 0xC0);

// A square icon of one colour.
HICON SolidIcon(int size, COLORREF colour)
{
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  HBITMAP hColour = ::CreateCompatibleBitmap(hScreen, size, size);
  HBITMAP hMask = ::CreateBitmap(size, size, 1, 1, nullptr);
  RECT all = {0, 0, size, size};
  HGDIOBJ hOld = ::SelectObject(hMem, hColour);
  HBRUSH hBrush = ::CreateSolidBrush(colour);
  ::FillRect(hMem, &all, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hMem, hMask);
  ::PatBlt(hMem, 0, 0, size, size, BLACKNESS);
  ::SelectObject(hMem, hOld);
  ICONINFO info = {TRUE, 0, 0, hMask, hColour};
  HICON hIcon = ::CreateIconIndirect(&info);
  ::DeleteObject(hColour);
  ::DeleteObject(hMask);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return hIcon;
}

CSkinData* Skin()
{
  return CTestSkins::Get().Current();
}

// The push-button strip of the fixture skin, by state.
void SetSkinBackground(CSkinnableButton& button)
{
  HBITMAP* pImage = Skin()->GetImage(BUTTON_IMAGE, nullptr);
  ASSERT_NE(pImage, nullptr);
  button.SetBackgroundImages(pImage, *Skin()->GetRect(BUTTON_NORMAL_RECT, nullptr),
                             *Skin()->GetRect(BUTTON_HOVER_RECT, nullptr), *Skin()->GetRect(BUTTON_PRESS_RECT, nullptr),
                             *Skin()->GetRect(BUTTON_DISABLED_RECT, nullptr), FALSE);
}

const char* const kStateNames[4] = {"normal", "hover", "press", "disabled"};

// One paint type: how it is set up and where its pieces show. A colour of
// CLR_INVALID in a probe stands for "the state's button colour".
struct TYPE_CASE {
  const char* what;
  tagBUTTON_TYPE type;
  bool icon;        // gets the solid icon
  bool background;  // gets the skin's button strip as background strip
  BUTTON_DEFAULT_IMAGES defaultImage;
  std::vector<PIXEL_PROBE> probes;  // in the button's client coordinates
};

constexpr COLORREF kState = CLR_INVALID;

std::vector<TYPE_CASE> TypeCases()
{
  return {
      {"standard: the state's cell over the button", BTYPE_STANDARD, false, false, DEFIMG_NONE,
       {{"cell", 4, 4, kState}, {"cell, right end", 55, 20, kState}, {"below the cell", 30, 25, kDialogBackground}}},
      {"icon only: the icon centred", BTYPE_ICONONLY, true, true, DEFIMG_NONE,
       {{"icon", 30, 15, kIconColour}, {"background", 3, 3, kState}}},
      {"icon over text: the icon centred", BTYPE_ICONOVERTEXT, true, true, DEFIMG_NONE,
       {{"icon", 30, 12, kIconColour}, {"background", 3, 3, kState}}},
      {"hyperlink: the label only", BTYPE_HYPERLINK, false, true, DEFIMG_NONE, {{"background", 55, 3, kState}}},
      {"icon: the state's cell at the icon size, centred", BTYPE_ICON, false, false, DEFIMG_NONE,
       {{"cell", 30, 15, kState}, {"outside the cell", 5, 15, kDialogBackground}}},
      {"default image over the button strip", BTYPE_STANDARD, false, false, DEFIMG_SEND,
       {{"default image", 22, 15, pieces::kDefaultSend}, {"button strip", 3, 3, kState}}},
      {"icon left", BTYPE_ICONLEFT, true, true, DEFIMG_NONE,
       {{"icon", 12, 14, kIconColour}, {"background", 55, 3, kState}}},
      {"image left: the state's cell at the left", BTYPE_IMAGELEFT, false, false, DEFIMG_NONE,
       {{"cell", 10, 15, kState}, {"right of the cell", 40, 15, kDialogBackground}}},
      {"list item: as image left", BTYPE_LISTITEM, false, false, DEFIMG_NONE,
       {{"cell", 10, 15, kState}, {"right of the cell", 40, 15, kDialogBackground}}},
      {"custom size: as standard", BTYPE_CUSTOMSIZE, false, false, DEFIMG_NONE,
       {{"cell", 4, 4, kState}, {"below the cell", 30, 25, kDialogBackground}}},
  };
}

class ButtonTypes : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_pDialog = std::make_unique<CTestDialog>(IDD_BUTTON_TYPES);
    m_hIcon = SolidIcon(16, kIconColour);
    const std::vector<TYPE_CASE> cases = TypeCases();
    for (size_t i = 0; i < cases.size(); ++i) {
      const int id = IDC_TYPE_FIRST + static_cast<int>(i);
      m_pDialog->Place(id, 10 + static_cast<int>(i) * 70, 10, 60, 30);
      CSkinnableButton& button = m_buttons[i];
      ASSERT_TRUE(button.SubclassWindow(m_pDialog->Item(id)));
      const TYPE_CASE& c = cases[i];
      button.SetType(c.type, ICONSIZE_16, CSize(20, 20), c.defaultImage);
      if (c.icon)
        button.SetIcon(&m_hIcon, FALSE);
      if (c.background)
        SetSkinBackground(button);
    }
    ParkMouse();
  }
  void TearDown() override
  {
    m_pDialog.reset();
    if (m_hIcon != nullptr)
      ::DestroyIcon(m_hIcon);
  }

  // Every probe of every button in the given state (one button when index
  // is given, all when it is -1).
  void ExpectProbes(const CScreenshot& shot, BUTTONSTATE state, int index)
  {
    const std::vector<TYPE_CASE> cases = TypeCases();
    for (size_t i = 0; i < cases.size(); ++i) {
      if (index >= 0 && static_cast<int>(i) != index)
        continue;
      std::vector<PIXEL_PROBE> probes;
      for (PIXEL_PROBE p : cases[i].probes) {
        POINT at = m_pDialog->At(IDC_TYPE_FIRST + static_cast<int>(i), p.x, p.y);
        probes.push_back({p.what, at.x, at.y, p.colour == kState ? pieces::kButton[state] : p.colour});
      }
      EXPECT_TRUE(ProbesMatch(shot, probes)) << cases[i].what << " in state " << kStateNames[state];
    }
  }

  std::unique_ptr<CTestDialog> m_pDialog;
  CSkinnableButton m_buttons[10];
  HICON m_hIcon = nullptr;
};

} // namespace

TEST_F(ButtonTypes, EveryTypePaintsEachStateReachedByRealInput)
{
  const size_t count = TypeCases().size();
  {
    CScreenshot shot("button-types-normal", 200);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    ExpectProbes(shot, BSTATE_NORMAL, -1);
  }
  for (size_t i = 0; i < count; ++i) {
    CSkinnableButton& button = m_buttons[i];
    MoveMouse(m_pDialog->At(IDC_TYPE_FIRST + static_cast<int>(i), 30, 15));
    ASSERT_TRUE(WaitForState(button, BSTATE_HOVER)) << TypeCases()[i].what;
    {
      CScreenshot shot(i == 0 ? "button-types-hover" : "", 150);
      ExpectProbes(shot, BSTATE_HOVER, static_cast<int>(i));
    }
    MouseButton(MOUSE_LEFT, true);
    ASSERT_TRUE(WaitForState(button, BSTATE_PRESS)) << TypeCases()[i].what;
    {
      CScreenshot shot(i == 0 ? "button-types-press" : "", 150);
      ExpectProbes(shot, BSTATE_PRESS, static_cast<int>(i));
    }
    MouseButton(MOUSE_LEFT, false);
    ParkMouse();
    EXPECT_TRUE(WaitForState(button, BSTATE_NORMAL)) << TypeCases()[i].what;
  }
  for (size_t i = 0; i < count; ++i)
    ::EnableWindow(m_pDialog->Item(IDC_TYPE_FIRST + static_cast<int>(i)), FALSE);
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(m_buttons[i].GetButtonState(), BSTATE_DISABLED);
  CScreenshot shot("button-types-disabled", 200);
  ExpectProbes(shot, BSTATE_DISABLED, -1);
}

TEST_F(ButtonTypes, LabelsTakeTheirStateColour)
{
  CSkinnableButton& button = m_buttons[0];
  button.SetWindowText(L"MMMM");
  const int id = IDC_TYPE_FIRST;
  const POINT topLeft = m_pDialog->At(id, 0, 0);
  const RECT label = {topLeft.x + 10, topLeft.y + 4, topLeft.x + 50, topLeft.y + 26};
  auto labelPixels = [&](BUTTONSTATE state) {
    CScreenshot shot;
    return CountNear(shot, label, pieces::kButtonLabel[state], 24);
  };
  EXPECT_GT(labelPixels(BSTATE_NORMAL), 3);
  MoveMouse(m_pDialog->At(id, 30, 15));
  ASSERT_TRUE(WaitForState(button, BSTATE_HOVER));
  EXPECT_GT(labelPixels(BSTATE_HOVER), 3);
  EXPECT_EQ(labelPixels(BSTATE_NORMAL), 0);
  MouseButton(MOUSE_LEFT, true);
  ASSERT_TRUE(WaitForState(button, BSTATE_PRESS));
  EXPECT_GT(labelPixels(BSTATE_PRESS), 3);
  MouseButton(MOUSE_LEFT, false);
  ParkMouse();
  button.EnableWindow(FALSE);
  EXPECT_GT(labelPixels(BSTATE_DISABLED), 3);
}

TEST_F(ButtonTypes, HoverIsReportedOnceUntilTheCursorHasLeft)
{
  CSkinnableButton& button = m_buttons[0];
  button.SetCustomControlID(42);
  const int id = IDC_TYPE_FIRST;
  for (int x : {20, 25, 30, 35, 40})
    MoveMouse(m_pDialog->At(id, x, 15));
  ASSERT_TRUE(WaitForState(button, BSTATE_HOVER));
  PumpFor(200);  // several polls with the cursor inside
  auto hovers = m_pDialog->Events(WM_SKINBUTTON_HOVER);
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].wParam, 42u);
  EXPECT_EQ(LOWORD(hovers[0].lParam), 20);
  EXPECT_EQ(HIWORD(hovers[0].lParam), 15);
  EXPECT_EQ(button.GetButtonState(), BSTATE_HOVER);

  // Leaving sends nothing; the poll finds the cursor outside.
  MoveMouse(m_pDialog->At(id + 1, 30, 15));
  MoveMouse(m_pDialog->At(id + 2, 30, 15));
  EXPECT_TRUE(WaitForState(button, BSTATE_NORMAL, 500));
  ParkMouse();
  EXPECT_EQ(m_pDialog->Events(WM_SKINBUTTON_HOVER).size(), 3u);  // the two others were entered once each

  MoveMouse(m_pDialog->At(id, 10, 10));
  ASSERT_TRUE(WaitForState(button, BSTATE_HOVER));
  hovers = m_pDialog->Events(WM_SKINBUTTON_HOVER);
  ASSERT_EQ(hovers.size(), 4u);
  EXPECT_EQ(hovers[3].wParam, 42u);
}

TEST_F(ButtonTypes, APressedButtonWhoseCursorLeavesReturnsToNormalWithoutAClick)
{
  CSkinnableButton& button = m_buttons[0];
  const int id = IDC_TYPE_FIRST;
  MoveMouse(m_pDialog->At(id, 30, 15));
  MouseButton(MOUSE_LEFT, true);
  ASSERT_TRUE(WaitForState(button, BSTATE_PRESS));
  MoveMouse(m_pDialog->At(id, 30, 50));
  EXPECT_TRUE(WaitForState(button, BSTATE_NORMAL, 500));
  MouseButton(MOUSE_LEFT, false);
  EXPECT_TRUE(m_pDialog->Commands(id).empty());
  EXPECT_EQ(m_pDialog->Events(WM_LBUTTONUP).size(), 1u);
}

TEST_F(ButtonTypes, PreferredSizeIsComputedOnceUntilTheTypeChanges)
{
  CSkinnableButton& button = m_buttons[2];
  button.SetType(BTYPE_ICONOVERTEXT, ICONSIZE_32, CSize(0, 0), DEFIMG_NONE);
  EXPECT_EQ(button.GetPreferredSize(), CSize(51, 51));
  button.SetType(BTYPE_ICONONLY, ICONSIZE_24, CSize(0, 0), DEFIMG_NONE);
  EXPECT_EQ(button.GetPreferredSize(), CSize(26, 26));
  button.SetType(BTYPE_HYPERLINK, ICONSIZE_24, CSize(0, 0), DEFIMG_NONE);
  EXPECT_EQ(button.GetPreferredSize(), CSize(62, 18));
  button.SetType(BTYPE_STANDARD, static_cast<tagBUTTONICON_SIZE>(77), CSize(0, 0), DEFIMG_NONE);
  EXPECT_EQ(button.GetIconSize(), CSize(24, 24));
  EXPECT_EQ(button.GetPreferredSize(), CSize(60, 30));
  m_pDialog->Place(IDC_TYPE_FIRST + 2, 150, 10, 80, 40);
  EXPECT_EQ(button.GetPreferredSize(), CSize(60, 30));
}

// ---- The controls dialog -----------------------------------------------------

namespace {

// Records the toolbar handler's calls.
class CRecordingHandler : public ISkinnableToolbarHandler {
public:
  void OnToolbarButtonClick(UINT nID) override { clicks.push_back(nID); }
  void OnCommand(UINT, UINT, UINT, void*) override {}
  std::vector<UINT> clicks;
};

} // namespace

TEST_F(ControlsDialog, EveryButtonTypeBecomesOwnerDrawnAndKeepsTheTypeItWas)
{
  const struct {
    int id;
    DWORD type;
    const char* family;
  } cases[] = {
      {IDC_PUSH, BS_PUSHBUTTON, "push"},        {IDOK, BS_DEFPUSHBUTTON, "push"},
      {IDC_CHECK, BS_CHECKBOX, "check"},        {IDC_AUTOCHECK, BS_AUTOCHECKBOX, "check"},
      {IDC_AUTO3STATE, BS_AUTO3STATE, "check"}, {IDC_RADIO1, BS_AUTORADIOBUTTON, "radio"},
      {IDC_RADIO3, BS_RADIOBUTTON, "radio"},
  };
  for (const auto& c : cases) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_pDialog->Item(c.id), GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << c.id;
    CSkinnableButton& button = Button(c.id);
    EXPECT_EQ(button.GetInitialStyle() & BS_TYPEMASK, c.type) << c.id;
    const std::string family = button.IsCheckBoxStyle() ? "check" : button.IsRadioStyle() ? "radio" : "push";
    EXPECT_EQ(family, c.family) << c.id;
    EXPECT_EQ(button.GetButtonType(), std::string(c.family) == "push" ? BTYPE_STANDARD : BTYPE_IMAGELEFT) << c.id;
    // The other style bits are kept.
    EXPECT_TRUE(style & WS_VISIBLE) << c.id;
  }
  EXPECT_TRUE(::GetWindowLongW(m_pDialog->Item(IDC_RADIO1), GWL_STYLE) & WS_GROUP);
}

TEST_F(ControlsDialog, AClickTellsTheOwnerWithTheCustomIdAndTheHandlerWithTheControlId)
{
  CSkinnableButton& button = Button(IDC_PUSH);
  button.SetCustomControlID(77);
  CRecordingHandler handler;
  button.SetToolbarHandler(&handler);
  ClickOn(IDC_PUSH);

  std::vector<std::string> seen;
  for (const DIALOG_EVENT& e : m_pDialog->events) {
    if (e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONUP)
      seen.push_back(std::string(e.message == WM_LBUTTONDOWN ? "down " : "up ") + std::to_string(e.wParam) + "," +
                     std::to_string(e.lParam));
    else if (e.message == WM_COMMAND && LOWORD(e.wParam) == IDC_PUSH)
      seen.push_back("command " + std::to_string(HIWORD(e.wParam)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down 77,0", "command 0", "up 77,0"}));
  EXPECT_EQ(handler.clicks, std::vector<UINT>{IDC_PUSH});

  m_pDialog->events.clear();
  DoubleClick(m_pDialog->At(IDC_PUSH, 40, 11));
  AfterClick();
  auto doubles = m_pDialog->Events(WM_LBUTTONDBLCLK);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].wParam, 77u);
  EXPECT_EQ(doubles[0].lParam, 0);

  m_pDialog->events.clear();
  Click(m_pDialog->At(IDC_PUSH, 40, 11), MOUSE_RIGHT);
  auto rights = m_pDialog->Events(WM_RBUTTONDOWN);
  ASSERT_EQ(rights.size(), 1u);
  EXPECT_EQ(rights[0].wParam, 77u);
  EXPECT_TRUE(m_pDialog->Commands(IDC_PUSH).empty());
  button.SetToolbarHandler(nullptr);
}

TEST_F(ControlsDialog, ADisabledButtonLooksDisabledAndStaysQuiet)
{
  CSkinnableButton& button = Button(IDC_PUSH_DISABLED);
  // Disabled in the template: disabled from the start.
  EXPECT_EQ(button.GetButtonState(), BSTATE_DISABLED);
  {
    CScreenshot shot;
    const POINT at = m_pDialog->At(IDC_PUSH_DISABLED, 4, 4);
    EXPECT_TRUE(ProbesMatch(shot, {{"disabled cell", at.x, at.y, pieces::kButton[BSTATE_DISABLED]}}));
  }
  MoveMouse(m_pDialog->At(IDC_PUSH_DISABLED, 40, 11));
  ClickOn(IDC_PUSH_DISABLED);
  EXPECT_EQ(button.GetButtonState(), BSTATE_DISABLED);
  EXPECT_TRUE(m_pDialog->Events(WM_SKINBUTTON_HOVER).empty());
  // The dialog gets the click itself (a disabled window takes no mouse
  // input), but no notification of the button (point 0, 0).
  for (const DIALOG_EVENT& e : m_pDialog->Events(WM_LBUTTONDOWN))
    EXPECT_NE(e.lParam, 0);
  EXPECT_TRUE(m_pDialog->Commands(IDC_PUSH_DISABLED).empty());

  button.EnableWindow(TRUE);
  EXPECT_EQ(button.GetButtonState(), BSTATE_NORMAL);
  ParkMouse();
  {
    CScreenshot shot;
    const POINT at = m_pDialog->At(IDC_PUSH_DISABLED, 4, 4);
    EXPECT_TRUE(ProbesMatch(shot, {{"normal cell", at.x, at.y, pieces::kButton[BSTATE_NORMAL]}}));
  }
  ClickOn(IDC_PUSH_DISABLED);
  EXPECT_EQ(m_pDialog->Commands(IDC_PUSH_DISABLED), std::vector<UINT>{BN_CLICKED});
  button.EnableWindow(FALSE);
  EXPECT_EQ(button.GetButtonState(), BSTATE_DISABLED);
}

TEST_F(ControlsDialog, KeyboardFocusSpaceAndEnterWorkAsOnPlainButtons)
{
  // Tab goes through the tab stops in template order.
  ::SetFocus(m_pDialog->Item(IDC_PUSH));
  PressKey(VK_TAB);
  EXPECT_EQ(::GetFocus(), m_pDialog->Item(IDC_HYPERLINK));  // the disabled one is skipped
  PressKey(VK_TAB);
  EXPECT_EQ(::GetFocus(), m_pDialog->Item(IDC_CHECK));

  // Space on a focused push button clicks it.
  ::SetFocus(m_pDialog->Item(IDC_PUSH));
  PumpFor(50);
  PressKey(VK_SPACE);
  EXPECT_EQ(m_pDialog->Commands(IDC_PUSH), std::vector<UINT>{BN_CLICKED});

  // Enter clicks the push button that Tab went to, not the default one.
  ::SetFocus(m_pDialog->Item(IDCANCEL));
  PumpFor(50);
  PressKey(VK_TAB);
  ASSERT_EQ(::GetFocus(), m_pDialog->Item(IDC_PUSH));
  m_pDialog->events.clear();
  PressKey(VK_RETURN);
  EXPECT_EQ(m_pDialog->Commands(IDC_PUSH), std::vector<UINT>{BN_CLICKED});
  EXPECT_TRUE(m_pDialog->Commands(IDOK).empty());
  // The dialog moved the default look to it; it is still owner-drawn.
  EXPECT_EQ(Button(IDC_PUSH).GetInitialStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(::GetWindowLongW(m_pDialog->Item(IDC_PUSH), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);

  // Enter in an edit gives the dialog's default button.
  m_pDialog->events.clear();
  ::SetFocus(m_pDialog->Item(IDC_EDIT));
  PumpFor(50);
  PressKey(VK_RETURN);
  bool ok = false;
  for (const DIALOG_EVENT& e : m_pDialog->events)
    ok = ok || (e.message == WM_COMMAND && e.wParam == IDOK);
  EXPECT_TRUE(ok);

  // Space checks a focused check box and chooses a focused radio button.
  ::SetFocus(m_pDialog->Item(IDC_AUTOCHECK));
  PumpFor(50);
  PressKey(VK_SPACE);
  EXPECT_EQ(Button(IDC_AUTOCHECK).GetCheck(), 1);
  PressKey(VK_SPACE);
  EXPECT_EQ(Button(IDC_AUTOCHECK).GetCheck(), 0);
  ::SetFocus(m_pDialog->Item(IDC_RADIO2));
  PumpFor(50);
  PressKey(VK_SPACE);
  EXPECT_EQ(Checked({IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}), (std::vector<int>{0, 1, 0}));
}

// ---- Links in labels ---------------------------------------------------------

namespace {

// The label's text widths as the button draws them (its normal font).
int TextWidth(const CString& text)
{
  CFont* pFont = Skin()->GetFont(BUTTON_LABEL_NORMAL_FONT, nullptr);
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, pFont->GetSafeHandle());
  SIZE size = {};
  ::GetTextExtentPoint32W(hDC, text, text.GetLength(), &size);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return size.cx;
}

} // namespace

TEST_F(ControlsDialog, LinksInALabelAreDrawnFoundAndOpenedAsMailOrWebAddresses)
{
  CSkinnableButton& link = Button(IDC_HYPERLINK);
  link.SetType(BTYPE_HYPERLINK, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  link.SetLinkEnabled(TRUE);
  link.SetWindowText(L"Mail bob@example.com now");
  link.RedrawWindow();
  PumpFor(50);

  ASSERT_EQ(link.GetLinkTexts().GetSize(), 1);
  EXPECT_EQ(Narrow(link.GetLinkTexts()[0]), "bob@example.com");
  // Three pieces, each two pixels after the one before.
  const CRect rc = link.GetLinkRects()[0];
  EXPECT_EQ(rc.left, TextWidth(L"Mail ") + 2);
  EXPECT_EQ(rc.Width(), TextWidth(L"bob@example.com"));
  {
    CScreenshot shot("button-link");
    const POINT topLeft = m_pDialog->At(IDC_HYPERLINK, 0, 0);
    const RECT inLink = {topLeft.x + rc.left, topLeft.y, topLeft.x + rc.right, topLeft.y + rc.bottom};
    const RECT before = {topLeft.x, topLeft.y, topLeft.x + rc.left - 2, topLeft.y + rc.bottom};
    EXPECT_GT(CountNear(shot, inLink, pieces::kLink, 24), 5);
    EXPECT_EQ(CountNear(shot, before, pieces::kLink, 24), 0);
    EXPECT_GT(CountNear(shot, before, pieces::kButtonLabel[BSTATE_NORMAL], 24), 3);
  }

  // The hand over the link.
  MoveMouse(m_pDialog->At(IDC_HYPERLINK, rc.CenterPoint().x, rc.CenterPoint().y));
  PumpFor(60);
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));

  CShellExecuteRecorder shell;
  ClickOn(IDC_HYPERLINK);  // the middle of the button: not in the link
  EXPECT_TRUE(shell.Calls().empty());
  Click(m_pDialog->At(IDC_HYPERLINK, rc.CenterPoint().x, rc.CenterPoint().y));
  AfterClick();
  auto calls = shell.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].file, "mailto:bob@example.com");
  EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);

  // The mail address wins over a web address before it, which is then text.
  link.SetWindowText(L"www.example.com or bob@example.com");
  link.RedrawWindow();
  ASSERT_EQ(link.GetLinkTexts().GetSize(), 1);
  EXPECT_EQ(Narrow(link.GetLinkTexts()[0]), "bob@example.com");

  // A web address without a scheme opens as an http address.
  link.SetWindowText(L"see www.example.com");
  link.RedrawWindow();
  ASSERT_EQ(link.GetLinkTexts().GetSize(), 1);
  const CRect web = link.GetLinkRects()[0];
  shell.Clear();
  Click(m_pDialog->At(IDC_HYPERLINK, web.CenterPoint().x, web.CenterPoint().y));
  AfterClick();
  calls = shell.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "http://www.example.com");

  // Links are only opened when enabled.
  link.SetLinkEnabled(FALSE);
  shell.Clear();
  Click(m_pDialog->At(IDC_HYPERLINK, web.CenterPoint().x, web.CenterPoint().y));
  AfterClick();
  EXPECT_TRUE(shell.Calls().empty());
}

// ---- Skin values -------------------------------------------------------------

TEST_F(ControlsDialog, KeysOfTheControlIdComeFirstAndTheGroupIsReadTogether)
{
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  PumpFor(100);
  CScreenshot shot("button-control-keys");
  const POINT push = m_pDialog->At(IDC_PUSH, 4, 4);
  const POINT other = m_pDialog->At(IDC_GROUPPUSH, 4, 4);
  EXPECT_TRUE(ProbesMatch(shot, {{"1001_BUTTON_IMAGE in its 1001_ rectangle", push.x, push.y, pieces::kDefaultOk},
                                 {"the plain image elsewhere", other.x, other.y, pieces::kButton[BSTATE_NORMAL]}}));
  // 1001_BUTTON_HOVER_RECT is missing: that state has an empty rectangle,
  // not the plain one.
  EXPECT_TRUE(Button(IDC_PUSH).GetImageRect(BSTATE_HOVER).IsRectEmpty());
  EXPECT_EQ(Button(IDC_PUSH).GetImageRect(BSTATE_PRESS), CRect(0, 0, 16, 16));

  // A custom control id takes the keys of that id.
  CSkinnableButton& custom = Button(IDC_GROUPPUSH);
  custom.SetCustomControlID(7);
  custom.UpdateData(Skin());
  custom.RedrawWindow();
  CScreenshot second;
  EXPECT_TRUE(ProbesMatch(second, {{"7_BUTTON_IMAGE", other.x, other.y, pieces::kDefaultCancel}}));

  // Icon sizes: check boxes 13 x 13 and radio buttons 12 x 12 without a
  // key, 16 x 16 by the control's own key.
  EXPECT_EQ(Button(IDC_CHECK).GetIconSize(), CSize(13, 13));
  EXPECT_EQ(Button(IDC_RADIO1).GetIconSize(), CSize(12, 12));
  EXPECT_EQ(Button(IDC_RADIO2).GetIconSize(), CSize(16, 16));

  // Back in the fixture skin, the plain keys again.
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  EXPECT_EQ(Button(IDC_PUSH).GetImageRect(BSTATE_HOVER), CRect(16, 0, 32, 23));
  EXPECT_EQ(Button(IDC_RADIO2).GetIconSize(), CSize(13, 13));
}

TEST_F(ControlsDialog, ASkinWithoutAnImageDropsTheLastSkinsButKeepsTheCreators)
{
  CSkinnableButton& skinImage = Button(IDC_PUSH);
  CSkinnableButton& ownImage = Button(IDC_GROUPPUSH);
  HBITMAP hOwn = ::CreateBitmap(4, 4, 1, 32, nullptr);
  ownImage.SetImages(&hOwn, CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), FALSE);
  ASSERT_NE(skinImage.GetImage(), nullptr);
  ASSERT_NE(skinImage.GetDefaultImage(DEFIMG_SEND), nullptr);

  ASSERT_TRUE(CTestSkins::Get().Select(kBare));
  EXPECT_EQ(skinImage.GetImage(), nullptr);
  EXPECT_EQ(skinImage.GetDefaultImage(DEFIMG_SEND), nullptr);
  EXPECT_NE(skinImage.GetDefaultImage(DEFIMG_OK), nullptr);
  EXPECT_EQ(ownImage.GetImage(), hOwn);

  // Without the default image the type stays standard.
  skinImage.SetType(BTYPE_STANDARD, ICONSIZE_32, CSize(0, 0), DEFIMG_SEND);
  EXPECT_EQ(skinImage.GetButtonType(), BTYPE_STANDARD);
  skinImage.SetType(BTYPE_STANDARD, ICONSIZE_32, CSize(0, 0), DEFIMG_OK);
  EXPECT_EQ(skinImage.GetButtonType(), BTYPE_DEFAULTIMAGE);
  EXPECT_EQ(skinImage.GetImageRect(BSTATE_HOVER), CRect(0, 0, 16, 16));

  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  EXPECT_NE(skinImage.GetImage(), nullptr);
  ownImage.SetImages(&hOwn, CRect(), CRect(), CRect(), CRect(), FALSE);
  ::DeleteObject(hOwn);
}

TEST_F(ControlsDialog, AButtonKeptFromUpdatesKeepsItsLookButLosesItsFrameSettings)
{
  CSkinnableButton& button = Button(IDC_PUSH);
  CFont* pFont = button.GetLabelFont(BSTATE_NORMAL);
  ASSERT_NE(pFont, nullptr);
  HBITMAP hImage = button.GetImage();
  button.AllowUpdate(FALSE);
  button.EnableHoverBorder(TRUE);
  button.ShowPopupArrow(TRUE);
  button.EnableAlphaBlend(TRUE);
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  EXPECT_EQ(button.GetImage(), hImage);
  EXPECT_EQ(button.GetLabelFont(BSTATE_NORMAL), pFont);
  EXPECT_EQ(button.GetHoverBorderColor(), RGB(255, 0, 0));
  EXPECT_EQ(button.GetNormalBorderColor(), RGB(255, 255, 0));
  EXPECT_FALSE(button.IsHoverBorderEnabled());
  EXPECT_FALSE(button.IsPopupArrowShown());
  EXPECT_FALSE(button.IsAlphaBlendEnabled());
  // The drop-arrow colour is read all the same.
  EXPECT_EQ(button.GetDropArrowColor(), RGB(0x38, 0xB0, 0xB0));
  button.AllowUpdate(TRUE);
}

TEST_F(ControlsDialog, TheHoverBorderAndThePopupArrowAreDrawnOverTheButton)
{
  CSkinnableButton& button = Button(IDC_PUSH);
  button.EnableHoverBorder(TRUE);
  button.ShowPopupArrow(TRUE);
  button.RedrawWindow();
  CScreenshot shot("button-frame");
  const POINT edge = m_pDialog->At(IDC_PUSH, 40, 0);
  const POINT inside = m_pDialog->At(IDC_PUSH, 40, 4);
  // The normal-state frame is yellow by default; inside it the cell.
  EXPECT_TRUE(ProbesMatch(shot, {{"frame, top edge", edge.x, edge.y, RGB(255, 255, 0)},
                                 {"inside the frame", inside.x, inside.y, pieces::kButton[BSTATE_NORMAL]}}));
  // The arrow is black, in the lower right corner.
  const POINT corner = m_pDialog->At(IDC_PUSH, 0, 0);
  RECT rc;
  ::GetClientRect(m_pDialog->Item(IDC_PUSH), &rc);
  const int cx = ::GetSystemMetrics(SM_CXHSCROLL);
  const RECT arrow = {corner.x + rc.right - 1 - cx, corner.y + rc.bottom - 1 - cx, corner.x + rc.right - 1,
                      corner.y + rc.bottom - 1};
  EXPECT_GT(CountNear(shot, arrow, RGB(0, 0, 0)), 3);
}

namespace {

// Subclasses a fresh window of the class with a wrapper in storage of its
// own, lets go of the window, destroys the wrapper and zeroes its storage.
template <class TWrapper>
void WrapAndLetGo(HWND hParent, LPCWSTR className, DWORD style)
{
  HWND hWnd = ::CreateWindowExW(0, className, L"x", WS_CHILD | WS_VISIBLE | style, 600, 10, 60, 23, hParent, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  alignas(TWrapper) unsigned char storage[sizeof(TWrapper)];
  auto* pWrapper = new (storage) TWrapper();
  EXPECT_TRUE(pWrapper->SubclassWindow(hWnd));
  pWrapper->UnsubclassWindow();
  pWrapper->~TWrapper();
  std::memset(storage, 0, sizeof storage);
  ::DestroyWindow(hWnd);
}

} // namespace

TEST_F(ControlsDialog, AWrapperThatLetsGoOfItsWindowLeavesTheSkinManagerWhenItGoes)
{
  // The skinned dialog lets go of its wrappers' windows and deletes the
  // wrappers; none may stay on the manager's list, or a skin change would
  // call into freed memory (here zeroed, so such a call fails for certain).
  WrapAndLetGo<CSkinnableButton>(m_pDialog->m_hWnd, L"Button", BS_PUSHBUTTON);
  WrapAndLetGo<CSkinnableEdit>(m_pDialog->m_hWnd, L"Edit", WS_BORDER);
  WrapAndLetGo<CSkinnableStatic>(m_pDialog->m_hWnd, L"Static", SS_LEFT);
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}
