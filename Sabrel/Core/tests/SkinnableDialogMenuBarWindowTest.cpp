// The skinned dialog's own menu bar: its look below the caption, popups
// opened with the mouse and with Alt+letter, moving between popups with
// the mouse and the arrow keys while one is open, a command reaching the
// dialog, and the items' texts, ids and popups across skin changes and
// ModifyMenuItem.
#include <algorithm>
#include "Sabrel/Core/tests/DialogTestHelpers.h"

using namespace dialog_test;
using tavuro_test::CScreenshot;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

namespace {

namespace a = dialog_skin::a;

const int kW = 400;
const int kH = 300;
const int kBarRow = 22;

// Skin switches there and back, with the caption height each gives.
const struct {
  const wchar_t* skin;
  int captionHeight;
} kSkinSteps[] = {{L"Dialog B", dialog_skin::b::kCaptionHeight}, {L"Dialog A", a::kCaptionHeight},
                  {L"Dialog B", dialog_skin::b::kCaptionHeight}};

struct BAR_ITEM {
  std::string text;
  CRect rc;  // window coordinates
};

// The bar's items from left to right, as the dialog hit-tests them.
std::vector<BAR_ITEM> BarItems(CTestDialog& dialog, int captionHeight = a::kCaptionHeight)
{
  std::vector<BAR_ITEM> items;
  RECT wnd;
  ::GetWindowRect(dialog.m_hWnd, &wnd);
  const tagMENUITEMDATA* pLast = nullptr;
  for (int x = 0; x < kW; ++x) {
    const tagMENUITEMDATA* pItem = dialog.GetHoveredMenu(FALSE, CPoint(wnd.left + x, wnd.top + captionHeight + 5));
    if (pItem != nullptr && pItem != pLast)
      items.push_back({tavuro_test::Narrow(CString(pItem->szText)), CRect(pItem->rcItem)});
    pLast = pItem;
  }
  return items;
}

std::string Texts(const std::vector<BAR_ITEM>& items)
{
  std::string out;
  for (const BAR_ITEM& item : items)
    out += (out.empty() ? "" : " ") + item.text;
  return out;
}

POINT ItemCentre(HWND hWnd, const BAR_ITEM& item)
{
  return WindowPoint(hWnd, item.rc.CenterPoint().x, item.rc.CenterPoint().y);
}

// The middle of an item of an open popup, on the screen.
POINT PopupItemCentre(HWND hOwner, HMENU hMenu, int index)
{
  RECT rc = {};
  ::GetMenuItemRect(hOwner, hMenu, static_cast<UINT>(index), &rc);
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class SkinnableDialogMenuBar : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_menu.LoadMenu(IDM_BAR));
    for (int i = 0; i < 3; ++i)
      m_popups[i] = ::GetSubMenu(m_menu.GetSafeHmenu(), i);
    m_dialog.m_pCreateMenu = &m_menu;
    ASSERT_TRUE(m_dialog.Make(100, 100, kW, kH));
    m_dialog.ShowWindow(SW_SHOW);
    m_dialog.SetForegroundWindow();
    PumpFor(300);
    m_items = BarItems(m_dialog);
    ASSERT_EQ(3u, m_items.size());
  }
  void TearDown() override
  {
    if (::IsWindow(m_dialog.m_hWnd))
      m_dialog.DestroyWindow();
  }

  CSkinScope m_skins;
  CMenu m_menu;
  HMENU m_popups[3] = {};
  CTestDialog m_dialog;
  std::vector<BAR_ITEM> m_items;
};

TEST_F(SkinnableDialogMenuBar, BarLiesBelowTheCaptionWithItsItems)
{
  EXPECT_EQ("&File &Edit &View", Texts(m_items));
  const int top = a::kCaptionHeight;
  for (const BAR_ITEM& item : m_items) {
    EXPECT_EQ(top, item.rc.top) << item.text;
    EXPECT_EQ(top + kBarRow, item.rc.bottom) << item.text;
  }
  EXPECT_EQ(XBorder(), m_items[0].rc.left);
  EXPECT_EQ(m_items[0].rc.right, m_items[1].rc.left);
  // The client area starts below the bar.
  RECT client;
  ::GetClientRect(m_dialog.m_hWnd, &client);
  EXPECT_EQ(kH - top - kBarRow - YBorder(), client.bottom);
  const POINT centre = ItemCentre(m_dialog.m_hWnd, m_items[1]);
  EXPECT_EQ(HTMENU, m_dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)));

  CScreenshot shot("menubar-look");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  const POINT origin = WindowPoint(m_dialog.m_hWnd, 0, 0);
  const std::vector<tavuro_test::PIXEL_PROBE> probes = {
      {"bar, left end", origin.x + XBorder() + 1, origin.y + top + 1, a::BAR_LEFT},
      {"bar, middle", origin.x + kW / 2 + 60, origin.y + top + 11, a::BAR_CENTER},
      {"bar, right end", origin.x + kW - XBorder() - 2, origin.y + top + 11, a::BAR_RIGHT},
      {"inner top-left below the bar", origin.x + XBorder() + 1, origin.y + top + kBarRow + 1, a::INNER_TL},
  };
  EXPECT_TRUE(ProbesMatch(shot, probes));
  for (const BAR_ITEM& item : m_items) {
    const RECT rc = {origin.x + item.rc.left, origin.y + item.rc.top, origin.x + item.rc.right,
                     origin.y + item.rc.bottom};
    EXPECT_GT(CountNear(shot, rc, a::MENU_TEXT_NORMAL, 24), 3) << item.text;
  }

  // Hovering draws the item's hover piece and text colour.
  tavuro_test::MoveMouse(ItemCentre(m_dialog.m_hWnd, m_items[1]), 200);
  CScreenshot hover("menubar-hover");
  const RECT rc1 = {origin.x + m_items[1].rc.left, origin.y + m_items[1].rc.top, origin.x + m_items[1].rc.right,
                    origin.y + m_items[1].rc.bottom};
  EXPECT_TRUE(tavuro_test::NearColour(hover.At(rc1.left + 1, rc1.top + 1), a::BAR_HOVER))
      << tavuro_test::Hex(hover.At(rc1.left + 1, rc1.top + 1));
  EXPECT_GT(CountNear(hover, rc1, a::MENU_TEXT_HOVER, 24), 3);
}

TEST_F(SkinnableDialogMenuBar, MouseOpensPopupsMovesBetweenThemAndSendsACommand)
{
  const HWND hWnd = m_dialog.m_hWnd;
  HMENU seen[5] = {};
  COLORREF pressed = CLR_INVALID;
  const POINT origin = WindowPoint(hWnd, 0, 0);
  ASSERT_TRUE(RunScript([&] {
    tavuro_test::Click(ItemCentre(hWnd, m_items[0]));
    WaitFor([&] { return OpenPopupMenu() == m_popups[0]; });
    seen[0] = OpenPopupMenu();
    {
      CScreenshot shot("menubar-file-open", 100);
      pressed = shot.At(origin.x + m_items[0].rc.left + 1, origin.y + m_items[0].rc.top + 1);
    }
    tavuro_test::MoveMouse(ItemCentre(hWnd, m_items[1]));
    WaitFor([&] { return OpenPopupMenu() == m_popups[1]; });
    seen[1] = OpenPopupMenu();
    tavuro_test::MoveMouse(ItemCentre(hWnd, m_items[2]));
    WaitFor([&] { return OpenPopupMenu() == m_popups[2]; });
    seen[2] = OpenPopupMenu();
    tavuro_test::MoveMouse(ItemCentre(hWnd, m_items[0]));
    WaitFor([&] { return OpenPopupMenu() == m_popups[0]; });
    seen[3] = OpenPopupMenu();
    // "Open", the popup's first item.
    tavuro_test::Click(PopupItemCentre(hWnd, m_popups[0], 0));
    WaitFor([&] { return OpenPopupMenu() == nullptr; });
    seen[4] = OpenPopupMenu();
  }));
  EXPECT_EQ(m_popups[0], seen[0]) << "a click opens the item's popup";
  EXPECT_TRUE(tavuro_test::NearColour(pressed, a::BAR_PRESS)) << tavuro_test::Hex(pressed);
  EXPECT_EQ(m_popups[1], seen[1]) << "moving right opens the next popup";
  EXPECT_EQ(m_popups[2], seen[2]);
  EXPECT_EQ(m_popups[0], seen[3]) << "and moving back the first again";
  EXPECT_EQ(nullptr, seen[4]);
  EXPECT_TRUE(PumpUntil([&] {
    return std::count(m_dialog.m_commands.begin(), m_dialog.m_commands.end(), static_cast<UINT>(ID_FILE_OPEN)) == 1;
  }));
}

TEST_F(SkinnableDialogMenuBar, AltLetterOpensAndArrowKeysMoveBetweenPopups)
{
  const HWND hWnd = m_dialog.m_hWnd;
  const HMENU hMore = ::GetSubMenu(m_popups[1], 1);
  std::vector<HMENU> seen;
  auto step = [&](std::function<void()> input, HMENU expected) {
    input();
    WaitFor([&] { return OpenPopupMenu() == expected; });
    seen.push_back(OpenPopupMenu());
  };
  ASSERT_TRUE(RunScript([&] {
    step([] { tavuro_test::KeyChord({VK_MENU, 'E'}); }, m_popups[1]);
    step([] { tavuro_test::PressKey(VK_RIGHT); }, m_popups[2]);
    step([] { tavuro_test::PressKey(VK_RIGHT); }, m_popups[0]);  // round to the first
    step([] { tavuro_test::PressKey(VK_LEFT); }, m_popups[2]);   // and back
    step([] { tavuro_test::PressKey(VK_LEFT); }, m_popups[1]);
    // On an item with a submenu Right opens it, and Left closes it again.
    step([] { tavuro_test::PressKeys({VK_DOWN, VK_DOWN, VK_RIGHT}); }, hMore);
    step([] { tavuro_test::PressKey(VK_LEFT); }, m_popups[1]);
    step([] { tavuro_test::PressKey(VK_ESCAPE); }, nullptr);
    // Alt and a letter no item has opens nothing.
    step([] { tavuro_test::KeyChord({VK_MENU, 'Q'}); }, nullptr);
    ::Sleep(300);
    seen.push_back(OpenPopupMenu());
    // A command chosen with the keys reaches the dialog.
    step([] { tavuro_test::KeyChord({VK_MENU, 'V'}); }, m_popups[2]);
    step([] { tavuro_test::PressKeys({VK_DOWN, VK_RETURN}); }, nullptr);
  }));
  const std::vector<HMENU> expected = {m_popups[1], m_popups[2], m_popups[0], m_popups[2], m_popups[1], hMore,
                                       m_popups[1], nullptr,     nullptr,     nullptr,     m_popups[2], nullptr};
  EXPECT_EQ(expected, seen);
  EXPECT_TRUE(PumpUntil([&] {
    return std::count(m_dialog.m_commands.begin(), m_dialog.m_commands.end(), static_cast<UINT>(ID_VIEW_ZOOM)) == 1;
  }));
  EXPECT_TRUE(::IsWindow(hWnd));
}

TEST_F(SkinnableDialogMenuBar, AltF4ClosesEvenWithAnItemOfTheSameCode)
{
  // F4's key code is that of a lower-case s: it opens no "&Sounds" item.
  ASSERT_TRUE(m_dialog.ModifyMenuItem(2, L"&Sounds"));
  const HWND hWnd = m_dialog.m_hWnd;
  HMENU opened = nullptr;
  ASSERT_TRUE(RunScript([&] {
    tavuro_test::KeyChord({VK_MENU, VK_F4});
    ::Sleep(300);
    opened = OpenPopupMenu();
    if (opened != nullptr)
      tavuro_test::PressKey(VK_ESCAPE);
  }));
  EXPECT_EQ(nullptr, opened);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }));
  EXPECT_EQ(1, m_dialog.m_nSysClose);
}

// The bar keeps its items' texts and popups through skin changes.
TEST_F(SkinnableDialogMenuBar, SkinSwitchesKeepTextsIdsAndPopups)
{
  for (const auto& s : kSkinSteps) {
    m_skins.Select(s.skin);
    PumpFor(200);
    const std::vector<BAR_ITEM> items = BarItems(m_dialog, s.captionHeight);
    EXPECT_EQ("&File &Edit &View", Texts(items)) << tavuro_test::Narrow(CString(s.skin));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(m_popups[i], ::GetSubMenu(m_menu.GetSafeHmenu(), i)) << i;
    ASSERT_EQ(3u, items.size());
    HMENU seen = nullptr;
    ASSERT_TRUE(RunScript([&] {
      tavuro_test::Click(ItemCentre(m_dialog.m_hWnd, items[2]));
      WaitFor([&] { return OpenPopupMenu() == m_popups[2]; });
      seen = OpenPopupMenu();
      tavuro_test::PressKey(VK_ESCAPE);
      WaitFor([&] { return OpenPopupMenu() == nullptr; });
    }));
    EXPECT_EQ(m_popups[2], seen) << tavuro_test::Narrow(CString(s.skin));
  }
  // The popups' commands keep their ids.
  EXPECT_EQ(static_cast<UINT>(ID_VIEW_ZOOM), ::GetMenuItemID(m_popups[2], 0));
}

TEST_F(SkinnableDialogMenuBar, ModifyMenuItemKeepsThePopup)
{
  EXPECT_TRUE(m_dialog.ModifyMenuItem(1, L"&Tools"));
  EXPECT_FALSE(m_dialog.ModifyMenuItem(7, L"&Nothing"));
  EXPECT_EQ("&File &Tools &View", Texts(BarItems(m_dialog)));
  EXPECT_EQ(m_popups[1], ::GetSubMenu(m_menu.GetSafeHmenu(), 1));
  HMENU seen = nullptr;
  ASSERT_TRUE(RunScript([&] {
    tavuro_test::KeyChord({VK_MENU, 'T'});
    WaitFor([&] { return OpenPopupMenu() == m_popups[1]; });
    seen = OpenPopupMenu();
    tavuro_test::PressKey(VK_ESCAPE);
    WaitFor([&] { return OpenPopupMenu() == nullptr; });
  }));
  EXPECT_EQ(m_popups[1], seen);
  // The new text outlives a skin change.
  m_skins.Select(L"Dialog B");
  PumpFor(200);
  EXPECT_EQ("&File &Tools &View", Texts(BarItems(m_dialog, dialog_skin::b::kCaptionHeight)));
}

TEST(SkinnableDialogMenuBarHidden, DialogNeverShownKeepsItsBarAndStaysHidden)
{
  CSkinScope skins;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_BAR));
  CTestDialog dialog;
  dialog.m_pCreateMenu = &menu;
  ASSERT_TRUE(dialog.Make(100, 100, kW, kH));
  for (const auto& step : kSkinSteps) {
    skins.Select(step.skin);
    EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_EQ("&File &Edit &View", Texts(BarItems(dialog, step.captionHeight))) << tavuro_test::Narrow(CString(step.skin));
    for (int i = 0; i < 3; ++i)
      EXPECT_NE(nullptr, ::GetSubMenu(menu.GetSafeHmenu(), i));
  }
  dialog.ShowWindow(SW_SHOW);
  PumpFor(200);
  CScreenshot shot("menubar-never-shown");
  const POINT origin = WindowPoint(dialog.m_hWnd, 0, 0);
  const int top = dialog_skin::b::kCaptionHeight;
  EXPECT_TRUE(tavuro_test::NearColour(shot.At(origin.x + kW / 2 + 60, origin.y + top + 11), dialog_skin::b::BAR_CENTER))
      << tavuro_test::Hex(shot.At(origin.x + kW / 2 + 60, origin.y + top + 11));
}

TEST(SkinnableDialogMenuBarTiming, WhenAGivenMenuGetsItsBar)
{
  CSkinScope skins;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_BAR));
  CMenu other;
  ASSERT_TRUE(other.CreateMenu());
  other.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), L"&Account");

  // A first menu after OnInitDialog waits for the next skin.
  CTestDialog late;
  ASSERT_TRUE(late.Make(100, 100, kW, kH));
  late.SetMenu(&menu);
  EXPECT_TRUE(BarItems(late).empty());
  skins.Select(L"Dialog B");
  PumpFor(100);
  EXPECT_EQ("&File &Edit &View", Texts(BarItems(late, dialog_skin::b::kCaptionHeight)));
  // A second menu replaces the bar at once.
  late.SetMenu(&other);
  EXPECT_EQ("&Account", Texts(BarItems(late, dialog_skin::b::kCaptionHeight)));
  late.DestroyWindow();
}

} // namespace
