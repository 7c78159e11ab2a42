// The skinned toolbar on a plain panel: horizontal and vertical layout at
// every width, the overflow strip and its menu opened and chosen with real
// input, clicks reaching the handlers or the parent, selection, showing and
// hiding items, control ids, tool tips, and the bar's look kept over a
// skin change; screenshots in both shipped skins.
#include <memory>
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Sabrel/Controls/tests/ContainerTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

constexpr COLORREF kToolbarButton[4] = {RGB(0xB0, 0x88, 0xB0), RGB(0xF8, 0x88, 0x88), RGB(0x38, 0x88, 0x60),
                                        RGB(0x88, 0x88, 0x38)};
constexpr COLORREF kDropArrow = RGB(0x38, 0xB0, 0xB0);
constexpr COLORREF kMenuNormalBack = RGB(0xF8, 0x88, 0xD8);
// The images of the test's buttons, one colour each; none is a fixture
// colour.
constexpr COLORREF kCells[6] = {RGB(0x20, 0x90, 0x20), RGB(0x90, 0x20, 0x20), RGB(0x20, 0x20, 0x90),
                                RGB(0x90, 0x90, 0x20), RGB(0x20, 0x90, 0x90), RGB(0x90, 0x20, 0x90)};
constexpr UINT kToolbarID = 900;
constexpr UINT kPostedCommand = 3001;
constexpr int kBarHeight = 48;
constexpr int kButton = 32;

// Presses a key without running messages, for use inside a menu's loop.
void RawKey(WORD vk)
{
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = vk;
  inputs[1] = inputs[0];
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

class ToolbarTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_panel = std::make_unique<CHostPanel>(RECT{0, 0, 700, 400});
    for (int i = 0; i < 6; ++i)
      m_images[i] = CellStrip({kCells[i], kCells[i], kCells[i], kCells[i]}, kButton, 12);
    ParkMouse();
  }
  void TearDown() override
  {
    m_toolbar.reset();
    m_panel.reset();
    for (HBITMAP hImage : m_images)
      ::DeleteObject(hImage);
  }

  // A bar of six image buttons B0 to B5; B1 and B5 carry a command id.
  void MakeBar(tagTOOLBAR_ORIENTATION orientation, const CRect& rc)
  {
    m_toolbar = std::make_unique<CSkinnableToolbar>();
    ASSERT_TRUE(m_toolbar->Create(m_panel.get(), rc, WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, kToolbarID, orientation,
                                  &m_handler));
    for (int i = 0; i < 6; ++i) {
      tagTOOLBAR_BUTTONIMAGE image = {};
      image.hImage = m_images[i];
      image.rcNormal = CRect(0, 0, 32, 32);
      image.rcHover = CRect(32, 0, 64, 32);
      image.rcPress = CRect(64, 0, 96, 32);
      image.rcDisabled = CRect(96, 0, 128, 32);
      CString name;
      name.Format(L" B%d ", i);
      CString key = name;
      key.Trim();
      const UINT command = i == 1 || i == 5 ? kPostedCommand + i : 0;
      const int id = m_toolbar->AddButton(name, key + L" tip", command, &image, key);
      ASSERT_GT(id, 0);
      m_ids[i] = static_cast<UINT>(id);
    }
  }
  HWND Item(int i) const { return ::GetDlgItem(m_toolbar->m_hWnd, static_cast<int>(m_ids[i])); }
  CRect ItemRect(int i) const
  {
    CRect rc = ScreenRect(Item(i));
    m_toolbar->ScreenToClient(&rc);
    return rc;
  }
  void Resize(int cx, int cy) const
  {
    m_toolbar->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(50);
  }
  // The overflow menu's entries, as control ids.
  std::vector<UINT> OverflowIds() const
  {
    std::vector<UINT> ids;
    CSkinnableMenu& menu = m_toolbar->GetOverflowMenu();
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
      ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
    return ids;
  }
  POINT ClientPoint(int x, int y) const { return ClientToScreenPoint(m_toolbar->m_hWnd, x, y); }
  POINT StripCentre() const
  {
    const CRect strip = m_toolbar->GetStripRect();
    return ClientPoint(strip.CenterPoint().x, strip.CenterPoint().y);
  }

  // Clicks the strip; once the overflow menu shows, takes what it shows
  // and chooses entry `pick` (0 first) with the keyboard.
  struct SHOWN_MENU {
    bool shown = false;
    CRect window;
    std::vector<CRect> items;
    COLORREF itemBack = CLR_INVALID;
  };
  SHOWN_MENU OpenOverflowAndPick(int pick)
  {
    SHOWN_MENU seen;
    RunSoon(500, [&] {
      HWND hPopup = VisiblePopupMenu();
      if (hPopup != nullptr) {
        seen.shown = true;
        seen.window = ScreenRect(hPopup);
        HMENU hMenu = m_toolbar->GetOverflowMenu().GetSafeHmenu();
        for (UINT i = 0; i < static_cast<UINT>(::GetMenuItemCount(hMenu)); ++i) {
          CRect item;
          ::GetMenuItemRect(nullptr, hMenu, i, &item);
          seen.items.push_back(item);
        }
        CScreenshot shot("", 0);
        if (!seen.items.empty())
          seen.itemBack = shot.At(seen.items[0].right - 3, seen.items[0].top + 2);
      }
      for (int i = 0; i <= pick; ++i)
        RawKey(VK_DOWN);
      RawKey(pick >= 0 ? VK_RETURN : VK_ESCAPE);
    });
    Click(StripCentre());
    PumpFor(150);
    return seen;
  }

  std::unique_ptr<CHostPanel> m_panel;
  std::unique_ptr<CSkinnableToolbar> m_toolbar;
  CHandlerRecorder m_handler;
  HBITMAP m_images[6] = {};
  UINT m_ids[6] = {};
};

} // namespace

TEST_F(ToolbarTest, AtEveryWidthTheItemsThatFitLieBeforeTheStripAndTheRestAreInTheMenu)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  struct Case {
    const char* what;
    int width;
    CRect margins;
    int shown;
  } cases[] = {
      {"all fit", 400, CRect(4, 4, 4, 4), 6},
      {"exactly three: 4 + 2 x 33 + 32 = 102 = 121 - 4 - 15", 121, CRect(4, 4, 4, 4), 3},
      {"one pixel less, two", 120, CRect(4, 4, 4, 4), 2},
      {"a wide left margin counts: the third would reach into the strip", 125, CRect(20, 4, 4, 4), 2},
      {"the same with room for it", 141, CRect(20, 4, 4, 4), 3},
      {"none", 40, CRect(4, 4, 4, 4), 0},
  };
  for (const Case& c : cases) {
    m_toolbar->SetMarginSize(c.margins);
    Resize(c.width, kBarHeight);
    const CRect strip = m_toolbar->GetStripRect();
    EXPECT_EQ(strip, CRect(c.width - 15, 0, c.width, kBarHeight)) << c.what;
    std::vector<UINT> hidden;
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
      if (!::IsWindowVisible(Item(i))) {
        hidden.push_back(m_ids[i]);
        continue;
      }
      const CRect rc = ItemRect(i);
      EXPECT_EQ(rc, CRect(CPoint(c.margins.left + i * (kButton + 1), 4 + 4), CSize(kButton, kButton)))
          << c.what << ": item " << i << " in its place, centred on the bar";
      EXPECT_LE(rc.right, strip.left - c.margins.right) << c.what << ": item " << i << " ends before the strip";
      ++shown;
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(m_toolbar->GetHiddenCount(), 6 - c.shown) << c.what;
    EXPECT_EQ(OverflowIds(), hidden) << c.what << ": the menu lists exactly the hidden items, in order";
  }
}

TEST_F(ToolbarTest, TheOverflowMenuOpensFromTheStripWhenTheBarShrinksAndItsEntriesWork)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  PumpFor(100);
  {
    CScreenshot wide("toolbar-pieces-wide");
    const CRect arrow = m_toolbar->GetArrowRect();
    ASSERT_FALSE(arrow.IsRectEmpty());
    const POINT chevron = ClientPoint(arrow.left + 1, arrow.top + 1);
    EXPECT_FALSE(NearColour(wide.At(chevron), kDropArrow)) << "no chevrons while everything fits";
    const POINT b0 = ClientPoint(4 + 1, 8 + 1);
    const POINT b0Centre = ClientPoint(4 + 16, 8 + 16);
    EXPECT_TRUE(ProbesMatch(wide, {{"B0's corner: the bar's button background", b0.x, b0.y, kToolbarButton[0]},
                                   {"B0's image", b0Centre.x, b0Centre.y, kCells[0]}}));
  }

  Resize(150, kBarHeight);  // B0 to B2 fit; B3, B4 and B5 go to the menu
  ASSERT_EQ(OverflowIds(), (std::vector<UINT>{m_ids[3], m_ids[4], m_ids[5]}));
  {
    CScreenshot narrow("toolbar-pieces-narrow");
    const CRect arrow = m_toolbar->GetArrowRect();
    const POINT chevron = ClientPoint(arrow.left + 1, arrow.top + 1);
    const POINT second = ClientPoint(arrow.left + 5, arrow.top + 1);
    const POINT gap = ClientPoint(arrow.left + 10, arrow.top + 1);
    EXPECT_TRUE(ProbesMatch(narrow, {{"first chevron in the drop-arrow colour", chevron.x, chevron.y, kDropArrow},
                                     {"second chevron", second.x, second.y, kDropArrow}}));
    EXPECT_FALSE(NearColour(narrow.At(gap), RGB(255, 0, 255))) << "the chevrons' magenta is transparent";
  }

  // The first entry is B3, handled by the handler; the third is B5, whose
  // command goes to the parent.
  SHOWN_MENU menu = OpenOverflowAndPick(0);
  ASSERT_TRUE(menu.shown) << "the overflow menu opened from the strip";
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[0].Height(), kButton + 4 * ::GetSystemMetrics(SM_CYBORDER)) << "entries at the icon size";
  EXPECT_TRUE(NearColour(menu.itemBack, kMenuNormalBack)) << "owner-drawn in the menu look: " << Hex(menu.itemBack);
  EXPECT_LE(menu.window.right, ClientPoint(150, 0).x) << "right-aligned at the strip's corner";
  ASSERT_EQ(m_handler.calls.size(), 1u);
  EXPECT_FALSE(m_handler.calls[0].command);
  EXPECT_EQ(m_handler.calls[0].id, m_ids[3]);
  EXPECT_EQ(m_toolbar->GetStripState(), 0) << "the strip is normal again once the menu closed";

  m_handler.calls.clear();
  OpenOverflowAndPick(2);
  EXPECT_TRUE(m_handler.calls.empty()) << "an item with a command is not told to the handlers";
  ASSERT_EQ(m_panel->commands.size(), 1u);
  EXPECT_EQ(m_panel->commands[0].first, MAKEWPARAM(kPostedCommand + 5, 0));
  EXPECT_EQ(reinterpret_cast<HWND>(m_panel->commands[0].second), Item(5)) << "with the item's window";

  // Relayouting keeps only the entries of the items hidden now.
  Resize(200, kBarHeight);
  EXPECT_EQ(OverflowIds(), (std::vector<UINT>{m_ids[5]}));
  m_toolbar->RelayoutButtons();
  EXPECT_EQ(OverflowIds(), (std::vector<UINT>{m_ids[5]})) << "no duplicates";
}

TEST_F(ToolbarTest, AVerticalBarStacksItemsOnePixelApartAndOverflowsAtTheBottom)
{
  MakeBar(TBO_VERTICAL, CRect(10, 10, 10 + kBarHeight, 310));
  EXPECT_EQ(m_toolbar->GetOrientation(), TBO_VERTICAL) << "the skin has no key of the bar's own to turn it";
  m_toolbar->SetButtonGap(7);
  Resize(kBarHeight, 300);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ItemRect(i), CRect(CPoint(8, 4 + i * (kButton + 1)), CSize(kButton, kButton))) << i;

  // 4 + 3 x 33 + 32 = 135 fits above 155 - 4 - 15 = 136; the fifth does not.
  Resize(kBarHeight, 155);
  EXPECT_EQ(m_toolbar->GetStripRect(), CRect(0, 140, kBarHeight, 155));
  EXPECT_EQ(OverflowIds(), (std::vector<UINT>{m_ids[4], m_ids[5]}));
  CScreenshot shot("toolbar-pieces-vertical");
  const CRect arrow = m_toolbar->GetArrowRect();
  EXPECT_EQ(arrow.TopLeft(), CPoint(0, 140));
  const POINT chevron = ClientPoint(arrow.left + 4, arrow.top + 4);
  const POINT second = ClientPoint(arrow.left + 4, arrow.top + 7);
  EXPECT_TRUE(ProbesMatch(shot, {{"first down chevron", chevron.x, chevron.y, kDropArrow},
                                 {"second down chevron", second.x, second.y, kDropArrow}}));

  SHOWN_MENU menu = OpenOverflowAndPick(0);
  ASSERT_TRUE(menu.shown);
  ASSERT_EQ(m_handler.calls.size(), 1u);
  EXPECT_EQ(m_handler.calls[0].id, m_ids[4]);
}

TEST_F(ToolbarTest, ClicksGoToTheHandlersOrToTheParentAndCanSelect)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  auto clickItem = [&](int i) {
    Click(ClientPoint(4 + i * (kButton + 1) + 16, 8 + 16));
    AfterClick();
    ParkMouse();
  };
  clickItem(0);
  ASSERT_EQ(m_handler.calls.size(), 1u);
  EXPECT_EQ(m_handler.calls[0].id, m_ids[0]);
  clickItem(1);
  EXPECT_EQ(m_handler.calls.size(), 1u) << "a command item is not told to the handlers";
  ASSERT_EQ(m_panel->commands.size(), 1u);
  EXPECT_EQ(m_panel->commands[0].first, MAKEWPARAM(kPostedCommand + 1, 0));

  // With the selecting style the clicked item keeps its hover look.
  m_toolbar->SetButtonStyle(1);
  clickItem(2);
  EXPECT_EQ(m_toolbar->GetSelected(), m_ids[2]);
  clickItem(3);
  EXPECT_EQ(m_toolbar->GetSelected(), m_ids[3]);
  {
    CScreenshot shot("toolbar-pieces-selected");
    const POINT b2 = ClientPoint(4 + 2 * 33 + 1, 9);
    const POINT b3 = ClientPoint(4 + 3 * 33 + 1, 9);
    EXPECT_TRUE(ProbesMatch(shot, {{"the selected item looks hovered", b3.x, b3.y, kToolbarButton[1]},
                                   {"the one selected before is normal again", b2.x, b2.y, kToolbarButton[0]}}));
  }
  EXPECT_EQ(m_toolbar->SetSelected(m_ids[3]), static_cast<int>(m_ids[3])) << "already selected";
  EXPECT_EQ(m_toolbar->SetSelected(0x1234), -1);
  EXPECT_EQ(m_toolbar->GetSelected(), m_ids[3]);

  // Without handlers nothing happens at all, not even the posted command.
  EXPECT_EQ(m_toolbar->RemoveHandler(&m_handler), 1);
  EXPECT_EQ(m_toolbar->RemoveHandler(&m_handler), 0);
  m_panel->commands.clear();
  clickItem(1);
  clickItem(0);
  PumpFor(100);
  EXPECT_TRUE(m_panel->commands.empty());
  EXPECT_EQ(m_toolbar->GetSelected(), m_ids[3]);
}

TEST_F(ToolbarTest, EveryShowCommandButHideShowsAndAHiddenItemTakesNoRoomAndNoEntry)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  struct Case {
    const char* what;
    UINT show;
    bool visible;
  } cases[] = {
      {"SW_HIDE", SW_HIDE, false},
      {"SW_SHOW", SW_SHOW, true},
      {"SW_SHOWNA", SW_SHOWNA, true},
      {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, true},
      {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_toolbar->ShowButton(m_ids[1], c.show), 1) << c.what;
    EXPECT_EQ(m_toolbar->FindItem(m_ids[1])->bVisible != FALSE, c.visible) << c.what;
    EXPECT_EQ(::IsWindowVisible(Item(1)) != FALSE, c.visible) << c.what;
    EXPECT_EQ(ItemRect(2).left, 4 + (c.visible ? 2 : 1) * 33) << c.what << ": the next item moves into its room";
  }
  EXPECT_EQ(m_toolbar->ShowButton(0x1234, SW_SHOW), 0);

  // Hidden by its owner, an item that would not fit is not offered either.
  m_toolbar->ShowButton(m_ids[4], SW_HIDE);
  Resize(121, kBarHeight);
  EXPECT_EQ(OverflowIds(), (std::vector<UINT>{m_ids[3], m_ids[5]}));
  EXPECT_EQ(m_toolbar->GetHiddenCount(), 2);
}

TEST_F(ToolbarTest, ItemsAreFoundRenamedDisabledAndDeletedByTheirIds)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  EXPECT_EQ(m_toolbar->AddButton(L"", L"tip", 0, nullptr, L"k"), -1) << "an empty name";
  EXPECT_EQ(m_toolbar->FindButton(L"B4"), m_ids[4]) << "by the key, names trimmed";
  EXPECT_EQ(m_toolbar->FindButton(L"b4"), 0u) << "keys compare exactly";
  EXPECT_STREQ(Narrow(m_toolbar->FindItem(m_ids[4])->szName).c_str(), "B4");
  EXPECT_EQ(m_toolbar->AddControl(2, L"x", L"x", 0, nullptr, L"x"), -1) << "an unknown control type";

  EXPECT_EQ(m_toolbar->UpdateButton(m_ids[0], L"Renamed", L"New tip"), 1);
  EXPECT_EQ(WindowText(Item(0)), "Renamed");
  // The tip shown over a button is asked of the bar by the tool tip.
  NMTTDISPINFOW info = {};
  info.hdr.hwndFrom = m_toolbar->m_hWnd;
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Item(0));
  info.hdr.code = TTN_NEEDTEXTW;
  info.uFlags = TTF_IDISHWND;
  ::SendMessageW(m_toolbar->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(Narrow(info.lpszText != nullptr ? info.lpszText : L""), "New tip");

  EXPECT_EQ(m_toolbar->EnableButton(m_ids[2], FALSE), 1);
  EXPECT_FALSE(::IsWindowEnabled(Item(2)));
  EXPECT_EQ(m_toolbar->EnableButton(0x1234, FALSE), 0);

  const HWND hThird = Item(2);
  EXPECT_EQ(m_toolbar->DeleteButton(m_ids[2]), 1);
  EXPECT_FALSE(::IsWindow(hThird));
  EXPECT_EQ(m_toolbar->DeleteButton(m_ids[2]), 0);
  EXPECT_EQ(ItemRect(3).left, 4 + 2 * 33) << "the rest close up";
  EXPECT_EQ(m_toolbar->GetItemCount(), 5);
  EXPECT_EQ(m_toolbar->RemoveAll(), 1);
  EXPECT_EQ(m_toolbar->GetItemCount(), 0);
}

TEST_F(ToolbarTest, ControlIdsWrapAfter0xFFFFAndSkipIdsInUse)
{
  m_toolbar = std::make_unique<CSkinnableToolbar>();
  ASSERT_TRUE(m_toolbar->Create(m_panel.get(), CRect(10, 10, 410, 58), 0, ICONSIZE_32, BTYPE_ICON, kToolbarID,
                                TBO_HORIZONTAL, &m_handler));
  const int first = m_toolbar->AddButton(L"kept", L"", 0, nullptr, L"");
  EXPECT_EQ(first, 0xFF01);
  UINT last = 0;
  for (int i = 0; i < 254; ++i) {
    const int id = m_toolbar->AddButton(L"passing", L"", 0, nullptr, L"");
    ASSERT_GT(id, 0);
    last = static_cast<UINT>(id);
    m_toolbar->DeleteButton(last);
  }
  EXPECT_EQ(last, 0xFFFFu);
  EXPECT_EQ(m_toolbar->AddButton(L"wrapped", L"", 0, nullptr, L""), 0xFF02) << "0xFF01 is still in use";
}

TEST_F(ToolbarTest, ASkinChangeKeepsTheBarsLookOnItsButtons)
{
  MakeBar(TBO_HORIZONTAL, CRect(10, 10, 410, 10 + kBarHeight));
  // The buttons are told of a skin before the bar; the bar lays its own
  // background and the creator's images over what they took.
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  ParkMouse();
  CScreenshot shot("toolbar-pieces-after-skin-change");
  const POINT corner = ClientPoint(4 + 1, 9);
  const POINT centre = ClientPoint(4 + 16, 8 + 16);
  const POINT commandCentre = ClientPoint(4 + 33 + 2, 8 + 2);
  EXPECT_TRUE(ProbesMatch(shot, {{"the bar's button background", corner.x, corner.y, kToolbarButton[0]},
                                 {"the creator's image", centre.x, centre.y, kCells[0]},
                                 {"a command item's image is the skin's button image", commandCentre.x,
                                  commandCentre.y, pieces::kButton[0]}}));
}

TEST_F(ToolbarTest, TheBarTakesItsPlaceFromTheSkinsLayoutOfItsDialog)
{
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  CTestDialog dialog(IDD_CONTROLS);
  CSkinnableToolbar toolbar;
  // The layout of dialog 4000 places control 1030 at (0, 0, 1, 1).
  ASSERT_TRUE(toolbar.Create(&dialog, CRect(100, 100, 300, 148), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, IDC_EDIT,
                             TBO_HORIZONTAL, nullptr));
  CRect rc = ScreenRect(toolbar.m_hWnd);
  dialog.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(0, 0, 1, 1));
  CSkinnableToolbar elsewhere;
  ASSERT_TRUE(elsewhere.Create(m_panel.get(), CRect(100, 100, 300, 148), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, IDC_EDIT,
                               TBO_HORIZONTAL, nullptr));
  rc = ScreenRect(elsewhere.m_hWnd);
  m_panel->ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(100, 100, 300, 148)) << "a parent that is no dialog has no layout";
}

TEST_F(ToolbarTest, ShippedSkinsDrawTheBarAndItsOverflow)
{
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    MakeBar(TBO_HORIZONTAL, CRect(10, 10, 160, 10 + kBarHeight));
    m_toolbar->SetSelected(m_ids[0]);
    PumpFor(100);
    const std::string name = skin == kDefaultSkin ? "toolbar-default" : "toolbar-graphite";
    CScreenshot shot(name);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_GT(m_toolbar->GetHiddenCount(), 0);
    const CRect arrow = m_toolbar->GetArrowRect();
    const POINT chevron = ClientPoint(arrow.left + 1, arrow.top + 1);
    EXPECT_TRUE(NearColour(shot.At(chevron), m_toolbar->GetDropArrowColor())) << name;
    const POINT image = ClientPoint(4 + 16, 8 + 16);
    EXPECT_TRUE(NearColour(shot.At(image), kCells[0])) << name;
    m_toolbar.reset();
  }
}
