// The popup-menu skinning and the menu delegates: the process's own popup
// class and its removal, popups of a plain window drawn in the skin and
// chosen with real keys, and the delegates' records, sizes and painting.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include "Sabrel/Controls/CSkinnableMenu.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

constexpr WCHAR kPopupClass[] = L"#32768";
const COLORREF kSolidNormalBack = RGB(0x20, 0xC0, 0x40);
const COLORREF kSolidHoverBack = RGB(0x40, 0x20, 0xC0);
const COLORREF kSolidBorder = RGB(0xC0, 0x20, 0x20);
const COLORREF kSecondNormalBack = RGB(0xE0, 0xA0, 0x00);

HINSTANCE Module()
{
  return ::GetModuleHandleW(nullptr);
}

WNDPROC ClassProcedure(HINSTANCE hInstance)
{
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  return ::GetClassInfoExW(hInstance, kPopupClass, &wc) ? wc.lpfnWndProc : nullptr;
}

void StartManager(bool hook)
{
  CSkinManager::SetInstanceHandle(Module());
  CSkinManager::Initialize(ToCString(tavuro_test::DosPath(tavuro_test::SourceDirUnix() + "/testing/skins")),
                           hook ? TRUE : FALSE, 0);
  CSkinManager::GetInstance()->LoadSkinData();
  CSkinManager::GetInstance()->SelectSkin(L"Solid");
}

// A plain window of the test program that routes its menu messages to the
// delegates, as skinned windows do, and runs a step while its popup shows.
class COwner {
public:
  COwner()
  {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = Module();
    wc.lpszClassName = L"SabrelMenuOwner";
    ::RegisterClassExW(&wc);
    m_hWnd = ::CreateWindowExW(0, L"SabrelMenuOwner", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                               nullptr, Module(), nullptr);
    s_pOwner = this;
  }
  // Opens the popup at (x, y); step runs once the popup shows. The chosen
  // command, or 0.
  UINT Track(HMENU hMenu, int x, int y, std::function<void()> step)
  {
    m_step = std::move(step);
    ::SetForegroundWindow(m_hWnd);
    ::SetTimer(m_hWnd, 1, 400, nullptr);
    UINT chosen = static_cast<UINT>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_LEFTALIGN, x, y, 0, m_hWnd, nullptr));
    ::KillTimer(m_hWnd, 1);
    return chosen;
  }
  // Runs step 400 ms from now, from inside the running menu loop.
  void Then(std::function<void()> step)
  {
    m_step = std::move(step);
    ::SetTimer(m_hWnd, 1, 400, nullptr);
  }
  HWND m_hWnd = nullptr;

private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
  {
    switch (message) {
    case WM_INITMENUPOPUP:
      CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                                            HIWORD(lParam));
      return 0;
    case WM_MEASUREITEM:
      if (CSkinnableMenu::DelegateMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
        return TRUE;
      break;
    case WM_DRAWITEM:
      if (CSkinnableMenu::DelegateDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
        return TRUE;
      break;
    case WM_TIMER:
      ::KillTimer(hWnd, wParam);
      if (s_pOwner != nullptr && s_pOwner->m_step) {
        auto step = std::move(s_pOwner->m_step);
        step();
      }
      return 0;
    default:
      break;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }

  std::function<void()> m_step;
  static COwner* s_pOwner;
};

COwner* COwner::s_pOwner = nullptr;

COwner& Owner()
{
  static COwner* s_pOwner = new COwner();  // destroying windows is slow; one serves every test
  return *s_pOwner;
}

HMENU SamplePopup()
{
  HMENU hSub = ::CreatePopupMenu();
  ::AppendMenuW(hSub, MF_STRING, 11, L"Inner");
  ::AppendMenuW(hSub, MF_STRING, 12, L"Inner two");
  ::AppendMenuW(hSub, MF_STRING, 13, L"Inner three");
  HMENU hMenu = ::CreatePopupMenu();
  ::AppendMenuW(hMenu, MF_STRING, 1, L"First");
  ::AppendMenuW(hMenu, MF_STRING | MF_CHECKED, 2, L"&Second");
  ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(hMenu, MF_STRING | MF_GRAYED, 3, L"Third, greyed");
  ::AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), L"More");
  return hMenu;
}

struct CShown {
  bool ok = false;
  CRect window;
  CRect items[5];
  std::string name;  // the screenshot is kept under it
  std::unique_ptr<tavuro_test::CScreenshot> screen;
};

// Opens the sample popup, takes the screen and the item rectangles while it
// shows, then presses Down, Down, Enter.
UINT ShowSample(HMENU hMenu, CShown& shown)
{
  COwner& owner = Owner();
  return owner.Track(hMenu, 400, 300, [&] {
    HWND hPopup = ::FindWindowW(kPopupClass, nullptr);
    if (hPopup != nullptr && ::IsWindowVisible(hPopup)) {
      ::GetWindowRect(hPopup, &shown.window);
      for (int i = 0; i < 5; ++i)
        ::GetMenuItemRect(nullptr, hMenu, static_cast<UINT>(i), &shown.items[i]);
      // No settling: the menu's own loop takes the keys.
      shown.screen = std::make_unique<tavuro_test::CScreenshot>(shown.name, 0);
      shown.ok = shown.screen->Ok();
    }
    tavuro_test::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN}, 0);
  });
}

COLORREF ScreenPixel(const std::unique_ptr<tavuro_test::CScreenshot>& screen, int x, int y)
{
  return screen->At(x, y);
}

class MenuHook : public testing::Test {
protected:
  void TearDown() override
  {
    CSkinManager::Uninitialize();
    CSkinnableMenu::UninitializeHook();
    CSkinnableMenu::SetSkinData(nullptr);
  }
};

} // namespace

TEST_F(MenuHook, TheProcessGetsItsOwnPopupClassUntilTheHookIsRemoved)
{
  CSkinManager::SetInstanceHandle(Module());
  WNDPROC pfnSystem = ClassProcedure(nullptr);
  ASSERT_NE(pfnSystem, nullptr);
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem) << "no class of the process before";

  CSkinnableMenu::InitializeHook();
  WNDPROC pfnSkinned = ClassProcedure(Module());
  EXPECT_NE(pfnSkinned, pfnSystem);
  CSkinnableMenu::InitializeHook();
  EXPECT_EQ(ClassProcedure(Module()), pfnSkinned) << "a second call registers it again";

  CSkinnableMenu::UninitializeHook();
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem) << "the class is gone, the system's serves again";
  CSkinnableMenu::UninitializeHook();
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem);

  // The manager installs it when asked to and removes it when it goes.
  StartManager(true);
  EXPECT_NE(ClassProcedure(Module()), pfnSystem);
  CSkinManager::Uninitialize();
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem);
  StartManager(false);
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem);
  CSkinManager::Uninitialize();

  // A later Initialize that finds the manager there changes the flag but
  // not what goes with the manager.
  StartManager(true);
  CSkinManager::Initialize(L"Z:\\elsewhere", FALSE, 0);
  CSkinManager::Uninitialize();
  EXPECT_EQ(ClassProcedure(Module()), pfnSystem) << "the manager's hook went with it";
}

TEST_F(MenuHook, PopupsOfAPlainWindowAreDrawnInTheSkinAndChosenWithKeys)
{
  StartManager(true);
  HMENU hMenu = SamplePopup();
  CShown shown;
  shown.name = "menu-skinned-popup";
  UINT chosen = ShowSample(hMenu, shown);
  EXPECT_EQ(chosen, 2u) << "Down, Down, Enter chose the second item";
  ASSERT_TRUE(shown.ok) << "the popup showed and the screen was taken";
  ASSERT_FALSE(shown.window.IsRectEmpty());
  const CRect& w = shown.window;
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, w.left, w.top)), Hex(kSolidBorder)) << "the border line";
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, w.right - 1, w.bottom - 1)), Hex(kSolidBorder));
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, w.left + 1, w.top + 1)), Hex(kSolidNormalBack))
      << "the band inside it";
  const CRect& first = shown.items[0];
  ASSERT_FALSE(first.IsRectEmpty());
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, first.right - 4, first.CenterPoint().y)),
            Hex(kSolidNormalBack))
      << "an owner-drawn item";
  EXPECT_EQ(first.Height(), 20 + 4 * ::GetSystemMetrics(SM_CYBORDER)) << "the skin's 20 x 20 icon size";
  const CRect& separator = shown.items[2];
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, separator.CenterPoint().x, separator.top + separator.Height() / 2)),
            Hex(kSolidBorder))
      << "the separator line";
  ::DestroyMenu(hMenu);
}

TEST_F(MenuHook, AfterTheHookIsRemovedPopupsHaveTheSystemsBorder)
{
  StartManager(true);
  CSkinManager::Uninitialize();
  StartManager(false);  // the look stays, the hook does not
  HMENU hMenu = SamplePopup();
  CShown shown;
  shown.name = "menu-after-the-hook";
  EXPECT_EQ(ShowSample(hMenu, shown), 2u);
  ASSERT_TRUE(shown.ok);
  EXPECT_NE(Hex(ScreenPixel(shown.screen, shown.window.left, shown.window.top)), Hex(kSolidBorder));
  const CRect& first = shown.items[0];
  EXPECT_EQ(Hex(ScreenPixel(shown.screen, first.right - 4, first.CenterPoint().y)),
            Hex(kSolidNormalBack))
      << "the delegates still draw the items";
  ::DestroyMenu(hMenu);
}

namespace {

MENUITEMINFOW ItemInfo(HMENU hMenu, UINT pos)
{
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  ::GetMenuItemInfoW(hMenu, pos, TRUE, &info);
  return info;
}

MEASUREITEMSTRUCT Measure(ULONG_PTR data, UINT type = ODT_MENU)
{
  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = type;
  mis.itemData = data;
  mis.itemWidth = 12345;
  return mis;
}

} // namespace

TEST_F(MenuHook, TheDelegateGivesEveryPlainItemARecordOfItsOwn)
{
  CSkinnableMenu::SetSkinData(nullptr);
  HMENU hMenu = SamplePopup();
  ::AppendMenuW(hMenu, MF_OWNERDRAW, 9, reinterpret_cast<LPCWSTR>(0x1234));  // someone else's item
  HMENU hSub = ::GetSubMenu(hMenu, 4);
  CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(hMenu), 0, FALSE);

  struct Case {
    UINT pos;
    const char* text;
    UINT id;
    UINT state;
    bool separator;
  } cases[] = {
      {0, "First", 1, 0, false},
      {1, "&Second", 2, MF_CHECKED, false},
      {2, "", 0, 0, true},
      {3, "Third, greyed", 3, MF_GRAYED, false},
      {4, "More", 0xFFFFFFFF, MF_POPUP, false},
  };
  for (const Case& c : cases) {
    MENUITEMINFOW info = ItemInfo(hMenu, c.pos);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << c.text;
    ASSERT_TRUE(CSkinnableMenu::IsItemRecord(info.dwItemData)) << c.text;
    const tagMENUITEMDATA* pRecord = reinterpret_cast<const tagMENUITEMDATA*>(info.dwItemData);
    EXPECT_EQ(Narrow(pRecord->szText), c.text);
    // The platform calls a separator greyed; only its low byte is kept too.
    if (!c.separator) {
      EXPECT_EQ(pRecord->nState, c.state) << c.text << ": the state's low byte, never the submenu's item count";
    }
    EXPECT_LE(pRecord->nState, 0xFFu) << c.text;
    EXPECT_EQ((pRecord->nFlags & MFT_SEPARATOR) != 0, c.separator) << c.text;
    EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, c.separator) << c.text << ": a separator stays one";
    EXPECT_EQ(pRecord->dwStyle, 2u);
    EXPECT_EQ(pRecord->nIconHeight, 16);
    if (c.id != 0xFFFFFFFF) {
      EXPECT_EQ(info.wID, c.id) << c.text;
    }
  }
  EXPECT_EQ(ItemInfo(hMenu, 4).hSubMenu, hSub) << "the submenu stays attached";
  tagMENUITEMDATA* pMapped = nullptr;
  EXPECT_TRUE(CSkinnableMenu::m_mapDelegatePopupMenu.Lookup(1, pMapped));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(pMapped), ItemInfo(hMenu, 0).dwItemData);

  MENUITEMINFOW foreign = ItemInfo(hMenu, 5);
  EXPECT_EQ(foreign.dwItemData, 0x1234u) << "someone else's item is left alone";
  MEASUREITEMSTRUCT mis = Measure(foreign.dwItemData);
  EXPECT_FALSE(CSkinnableMenu::DelegateMeasureItem(0, &mis));
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_MENU;
  dis.itemData = foreign.dwItemData;
  EXPECT_FALSE(CSkinnableMenu::DelegateDrawItem(0, &dis));
  mis = Measure(ItemInfo(hMenu, 0).dwItemData, ODT_BUTTON);
  EXPECT_FALSE(CSkinnableMenu::DelegateMeasureItem(0, &mis)) << "not a menu item";
  EXPECT_FALSE(CSkinnableMenu::DelegateMeasureItem(0, nullptr));

  // Sizes: icon height plus borders, separators thin, every item as wide as
  // the widest text plus the check column.
  const int cx = ::GetSystemMetrics(SM_CXBORDER);
  const int cy = ::GetSystemMetrics(SM_CYBORDER);
  MEASUREITEMSTRUCT first = Measure(ItemInfo(hMenu, 0).dwItemData);
  MEASUREITEMSTRUCT longest = Measure(ItemInfo(hMenu, 3).dwItemData);
  MEASUREITEMSTRUCT separator = Measure(ItemInfo(hMenu, 2).dwItemData);
  ASSERT_TRUE(CSkinnableMenu::DelegateMeasureItem(0, &first));
  ASSERT_TRUE(CSkinnableMenu::DelegateMeasureItem(0, &longest));
  ASSERT_TRUE(CSkinnableMenu::DelegateMeasureItem(0, &separator));
  EXPECT_EQ(first.itemHeight, static_cast<UINT>(16 + 4 * cy));
  EXPECT_EQ(separator.itemHeight, static_cast<UINT>(4 * cy + 1));
  EXPECT_EQ(first.itemWidth, longest.itemWidth);
  HDC hDC = ::CreateCompatibleDC(nullptr);
  RECT rc = {0, 0, 0, 0};
  ::DrawTextW(hDC, L"Third, greyed", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
  ::DeleteDC(hDC);
  EXPECT_EQ(first.itemWidth, static_cast<UINT>(rc.right + ::GetSystemMetrics(SM_CXMENUCHECK) + cx + 2 * cx));

  // Opening the popup again keeps the records.
  ULONG_PTR before = ItemInfo(hMenu, 0).dwItemData;
  CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(hMenu), 0, FALSE);
  EXPECT_EQ(ItemInfo(hMenu, 0).dwItemData, before);
  ::DestroyMenu(hMenu);
}

TEST_F(MenuHook, RecordsLiveAsLongAsTheirMenu)
{
  CSkinnableMenu::SetSkinData(nullptr);
  HMENU hMenu = SamplePopup();
  HMENU hSub = ::GetSubMenu(hMenu, 4);
  CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(hMenu), 0, FALSE);
  const ULONG_PTR parentRecord = ItemInfo(hMenu, 0).dwItemData;
  // The submenu opens while its parent is still open.
  CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(hSub), 4, FALSE);
  EXPECT_TRUE(CSkinnableMenu::IsItemRecord(parentRecord)) << "the open parent keeps its records";
  MEASUREITEMSTRUCT mis = Measure(parentRecord);
  EXPECT_TRUE(CSkinnableMenu::DelegateMeasureItem(0, &mis));
  EXPECT_EQ(Narrow(reinterpret_cast<const tagMENUITEMDATA*>(parentRecord)->szText), "First");

  ::DestroyMenu(hMenu);
  // The next popup to open has nothing to make records for, so no new
  // record can take the freed one's place in memory.
  HMENU hOther = ::CreatePopupMenu();
  CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(hOther), 0, FALSE);
  EXPECT_FALSE(CSkinnableMenu::IsItemRecord(parentRecord)) << "freed once its menu is gone";
  mis = Measure(parentRecord);
  EXPECT_FALSE(CSkinnableMenu::DelegateMeasureItem(0, &mis));
  ::DestroyMenu(hOther);
}

namespace {

// Paints one record as the menu would, into a memory canvas.
struct CPaintedItem {
  CPaintedItem(int width, int height, UINT state, UINT flags, UINT itemState, UINT action = ODA_DRAWENTIRE)
      : canvas(width, height, RGB(1, 2, 3))
  {
    record = CSkinnableMenu::AllocItemRecord();
    lstrcpyW(record->szText, L"Item");
    record->nState = state;
    record->nFlags = flags;
    record->dwStyle = 2;
    record->nIconWidth = 16;
    record->nIconHeight = 16;
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_MENU;
    dis.itemAction = action;
    dis.itemState = itemState;
    dis.hDC = canvas.DC()->GetSafeHdc();
    dis.rcItem = CRect(0, 0, width, height);
    dis.itemData = reinterpret_cast<ULONG_PTR>(record);
    drawn = CSkinnableMenu::DelegateDrawItem(0, &dis);
  }
  ~CPaintedItem() { CSkinnableMenu::FreeItemRecord(record); }
  int Count(COLORREF color, int x0, int x1, int y0, int y1) const
  {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += canvas.At(x, y) == color ? 1 : 0;
    return n;
  }
  CMemoryCanvas canvas;
  tagMENUITEMDATA* record;
  BOOL drawn;
};

} // namespace

TEST_F(MenuHook, ItemsArePaintedInTheSkinsMenuLook)
{
  StartManager(false);  // the manager hands the skin to the menus
  const int check = ::GetSystemMetrics(SM_CXMENUCHECK);
  struct Case {
    const char* what;
    UINT flags;
    UINT itemState;
    UINT action;
    COLORREF back;
  } cases[] = {
      {"normal", 0, 0, ODA_DRAWENTIRE, kSolidNormalBack},
      {"selected", 0, ODS_SELECTED, ODA_SELECT, kSolidHoverBack},
      {"selected, drawn whole", 0, ODS_SELECTED, ODA_DRAWENTIRE, kSolidHoverBack},
      {"disabled keeps the normal background", 0, ODS_DISABLED | ODS_GRAYED, ODA_DRAWENTIRE, kSolidNormalBack},
  };
  for (const Case& c : cases) {
    CPaintedItem item(120, 20, 0, c.flags, c.itemState, c.action);
    EXPECT_TRUE(item.drawn);
    EXPECT_EQ(Hex(item.canvas.At(0, 0)), Hex(c.back)) << c.what;
    EXPECT_EQ(Hex(item.canvas.At(119, 19)), Hex(c.back)) << c.what;
    EXPECT_EQ(item.Count(RGB(0, 0, 0), 0, check, 0, 20), 0) << c.what << ": no check mark";
  }
  CPaintedItem text(120, 20, 0, 0, 0);
  EXPECT_GT(text.Count(RGB(0x10, 0x10, 0x10), check, 120, 0, 20), 3) << "text in the normal text colour";

  CPaintedItem separator(120, 9, 0, MFT_SEPARATOR, 0);
  EXPECT_EQ(separator.Count(kSolidBorder, 0, 120, 4, 5), 120) << "a line across at half height";
  EXPECT_EQ(separator.Count(kSolidBorder, 0, 120, 0, 4), 0);

  CPaintedItem checked(120, 20, MF_CHECKED, 0, ODS_CHECKED);
  CPaintedItem bullet(120, 20, MF_CHECKED, MFT_RADIOCHECK, ODS_CHECKED);
  const int checkInk = checked.Count(RGB(0, 0, 0), 0, check, 0, 20);
  const int bulletInk = bullet.Count(RGB(0, 0, 0), 0, check, 0, 20);
  EXPECT_GT(checkInk, 3) << "a check mark";
  EXPECT_GT(bulletInk, 3) << "a bullet";
  bool differ = false;
  for (int y = 0; y < 20 && !differ; ++y)
    for (int x = 0; x < check && !differ; ++x)
      differ = checked.canvas.At(x, y) != bullet.canvas.At(x, y);
  EXPECT_TRUE(differ) << "a radio item's mark is not the check mark";

  // A new skin reaches the menus through the manager's notification.
  CSkinManager::GetInstance()->SelectSkin(L"Second");
  CPaintedItem second(120, 20, 0, 0, 0);
  EXPECT_EQ(Hex(second.canvas.At(0, 0)), Hex(kSecondNormalBack));

  // Without a skin the system's colours.
  CSkinnableMenu::SetSkinData(nullptr);
  CPaintedItem plain(120, 20, 0, 0, 0);
  EXPECT_EQ(Hex(plain.canvas.At(0, 0)), Hex(::GetSysColor(COLOR_MENU)));
}
namespace {

// The visible popup menu windows of this process, outermost first.
std::vector<HWND> VisiblePopups()
{
  std::vector<HWND> found;
  for (HWND hWnd = ::FindWindowExW(nullptr, nullptr, kPopupClass, nullptr); hWnd != nullptr;
       hWnd = ::FindWindowExW(nullptr, hWnd, kPopupClass, nullptr)) {
    if (::IsWindowVisible(hWnd))
      found.push_back(hWnd);
  }
  // The one opened later lies above: the list holds the topmost first.
  std::vector<HWND> outermostFirst(found.rbegin(), found.rend());
  return outermostFirst;
}

CRect ScreenRectOf(HWND hWnd)
{
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

const tagMENUITEMDATA* RecordAt(HMENU hMenu, UINT pos)
{
  const ULONG_PTR data = ItemInfo(hMenu, pos).dwItemData;
  return CSkinnableMenu::IsItemRecord(data) ? reinterpret_cast<const tagMENUITEMDATA*>(data) : nullptr;
}

} // namespace

TEST_F(MenuHook, NestedPopupsAreSkinnedAndTheParentKeepsItsRecordsWhileTheChildIsOpen)
{
  StartManager(true);
  HMENU hMenu = SamplePopup();
  HMENU hSub = ::GetSubMenu(hMenu, 4);
  COwner& owner = Owner();
  struct {
    bool ok = false;
    std::vector<CRect> windows;
    CRect parentMore;
    CRect childFirst;
    bool parentRecordAlive = false;
    std::unique_ptr<tavuro_test::CScreenshot> screen;
  } seen;
  const UINT chosen = owner.Track(hMenu, 300, 200, [&] {
    tavuro_test::PressKey(VK_UP, 0);  // wraps to the last item, "More"
    tavuro_test::PressKey(VK_RIGHT, 0);
    owner.Then([&] {
      for (HWND hPopup : VisiblePopups())
        seen.windows.push_back(ScreenRectOf(hPopup));
      ::GetMenuItemRect(nullptr, hMenu, 4, &seen.parentMore);
      ::GetMenuItemRect(nullptr, hSub, 0, &seen.childFirst);
      seen.parentRecordAlive = RecordAt(hMenu, 0) != nullptr;
      seen.screen = std::make_unique<tavuro_test::CScreenshot>("menu-nested", 0);
      seen.ok = seen.screen->Ok();
      tavuro_test::PressKey(VK_DOWN, 0);
      tavuro_test::PressKey(VK_RETURN, 0);
    });
  });
  EXPECT_EQ(chosen, 12u) << "Up, Right, Down, Enter chose the second inner item";
  ASSERT_TRUE(seen.ok);
  ASSERT_EQ(seen.windows.size(), 2u) << "the popup and its submenu";
  for (const CRect& w : seen.windows) {
    EXPECT_EQ(Hex(ScreenPixel(seen.screen, w.left, w.top)), Hex(kSolidBorder)) << "each has the border";
    EXPECT_EQ(Hex(ScreenPixel(seen.screen, w.right - 1, w.top + w.Height() / 2)), Hex(kSolidBorder));
  }
  EXPECT_TRUE(seen.parentRecordAlive) << "opening the child freed nothing of the parent";
  EXPECT_EQ(Hex(ScreenPixel(seen.screen, seen.parentMore.left + 3, seen.parentMore.CenterPoint().y)),
            Hex(kSolidHoverBack))
      << "the parent's open item stays highlighted";
  EXPECT_EQ(Hex(ScreenPixel(seen.screen, seen.childFirst.right - 4, seen.childFirst.CenterPoint().y)),
            Hex(kSolidHoverBack))
      << "the child's first item is selected";
  ::DestroyMenu(hMenu);
}

TEST_F(MenuHook, ACustomMenuDrawsItsIconsWidensEveryItemAndFreesTheRecordsOfWhatGoes)
{
  StartManager(true);
  const COLORREF kIcon = RGB(0x20, 0x60, 0xE0);
  CBitmap icon;
  icon.Attach(tavuro_test::SolidBitmap(16, 16, kIcon));
  CSkinnableMenu menu(CSize(16, 16), 1);
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(menu.AppendCustomMenu(0, 21, L"Short", &icon, FALSE));
  ASSERT_TRUE(menu.AppendCustomMenu(MF_SEPARATOR, 0, nullptr, nullptr, FALSE));
  ASSERT_TRUE(menu.AppendCustomMenu(0, 22, L"A much longer item than the first", nullptr, FALSE));
  HMENU hMenu = menu.GetSafeHmenu();
  const tagMENUITEMDATA* pFirst = RecordAt(hMenu, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->hBitmap, static_cast<HBITMAP>(icon.GetSafeHandle()));
  EXPECT_EQ(pFirst->dwStyle, 1u);
  EXPECT_EQ(pFirst->pWidthSource, RecordAt(hMenu, 2)->pWidthSource) << "one width for the menu";

  struct {
    bool ok = false;
    CRect items[3];
    std::unique_ptr<tavuro_test::CScreenshot> screen;
  } seen;
  const UINT chosen = Owner().Track(hMenu, 300, 200, [&] {
    for (UINT i = 0; i < 3; ++i)
      ::GetMenuItemRect(nullptr, hMenu, i, &seen.items[i]);
    seen.screen = std::make_unique<tavuro_test::CScreenshot>("menu-custom", 0);
    seen.ok = seen.screen->Ok();
    tavuro_test::PressKey(VK_DOWN, 0);
    tavuro_test::PressKey(VK_RETURN, 0);
  });
  EXPECT_EQ(chosen, 21u);
  ASSERT_TRUE(seen.ok);
  EXPECT_EQ(seen.items[0].Width(), seen.items[2].Width()) << "the long text widens every item";
  const int iconX = seen.items[0].left + ::GetSystemMetrics(SM_CXBORDER) + 8;
  EXPECT_EQ(Hex(ScreenPixel(seen.screen, iconX, seen.items[0].CenterPoint().y)), Hex(kIcon))
      << "the icon column";

  // Check marks are kept in the records too.
  ASSERT_TRUE(menu.CheckMenuRadioItem(21, 22, 22, MF_BYCOMMAND));
  EXPECT_EQ(RecordAt(hMenu, 0)->nState & MF_CHECKED, 0u);
  EXPECT_EQ(RecordAt(hMenu, 2)->nState & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

  // An item without a record is not rewritten; one with a record is.
  ::AppendMenuW(hMenu, MF_STRING, 23, L"plain");
  EXPECT_FALSE(menu.ModifyCustomMenu(3, MF_BYPOSITION, 23, L"changed", nullptr, FALSE));
  EXPECT_TRUE(menu.ModifyCustomMenu(0, MF_BYPOSITION, 24, L"Changed", nullptr, FALSE));
  EXPECT_EQ(Narrow(RecordAt(hMenu, 0)->szText), "Changed");
  EXPECT_EQ(::GetMenuItemID(hMenu, 0), 24u);

  const ULONG_PTR deleted = ItemInfo(hMenu, 2).dwItemData;
  EXPECT_TRUE(menu.DeleteMenu(22, MF_BYCOMMAND));
  EXPECT_FALSE(CSkinnableMenu::IsItemRecord(deleted)) << "a deleted item's record is freed";
  const ULONG_PTR kept = ItemInfo(hMenu, 0).dwItemData;
  EXPECT_TRUE(menu.DestroyMenu());
  EXPECT_FALSE(CSkinnableMenu::IsItemRecord(kept)) << "destroying the menu frees the rest";
  EXPECT_EQ(menu.GetWidestText(), 0u);
}

TEST_F(MenuHook, ALoadedMenuIsOwnerDrawnThroughItsSubmenus)
{
  CSkinnableMenu menu;
  ASSERT_TRUE(menu.LoadMenu(5000));
  EXPECT_GE(menu.GetWidestText(), 150u);
  HMENU hBar = menu.GetSafeHmenu();
  HMENU hTop = ::GetSubMenu(hBar, 0);
  HMENU hMore = ::GetSubMenu(hTop, 2);
  struct Case {
    HMENU hMenu;
    UINT pos;
    const char* text;
    bool separator;
  } cases[] = {
      {hBar, 0, "&Top", false}, {hTop, 0, "&Open", false},  {hTop, 1, "", true},
      {hTop, 2, "&More", false}, {hMore, 0, "&Inner", false}, {hMore, 1, "Inner &two", false},
  };
  std::vector<ULONG_PTR> records;
  for (const Case& c : cases) {
    MENUITEMINFOW info = ItemInfo(c.hMenu, c.pos);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << c.text;
    const tagMENUITEMDATA* pRecord = RecordAt(c.hMenu, c.pos);
    ASSERT_NE(pRecord, nullptr) << c.text;
    EXPECT_EQ(Narrow(pRecord->szText), c.text);
    EXPECT_EQ((pRecord->nFlags & MFT_SEPARATOR) != 0, c.separator) << c.text;
    EXPECT_LE(pRecord->nState, 0xFFu) << c.text << ": no submenu count among the flags";
    EXPECT_TRUE(pRecord->bHasWidthSource) << c.text;
    EXPECT_EQ(*pRecord->pWidthSource, menu.GetWidestText()) << c.text;
    records.push_back(reinterpret_cast<ULONG_PTR>(pRecord));
  }
  EXPECT_EQ(ItemInfo(hTop, 2).hSubMenu, hMore) << "submenus stay attached";
  EXPECT_EQ(::GetMenuItemID(hTop, 0), 5001u);
  MEASUREITEMSTRUCT mis = Measure(records[1]);
  ASSERT_TRUE(CSkinnableMenu::DelegateMeasureItem(0, &mis));
  EXPECT_EQ(mis.itemWidth, menu.GetWidestText() + 2 * static_cast<UINT>(::GetSystemMetrics(SM_CXBORDER)));
  menu.DestroyMenu();
  for (ULONG_PTR record : records)
    EXPECT_FALSE(CSkinnableMenu::IsItemRecord(record));
}

TEST_F(MenuHook, ShippedSkinsDrawThePopups)
{
  for (const wchar_t* skin : {L"Default V.5 Tavuro Theme", L"Tavuro Graphite"}) {
    CSkinManager::SetInstanceHandle(Module());
    CSkinManager::Initialize(ToCString(tavuro_test::DosPath(tavuro_test::SourceDirUnix() + "/data/Skins")), TRUE, 0);
    CSkinManager::GetInstance()->LoadSkinData();
    CSkinManager::GetInstance()->SelectSkin(skin);
    CSkinData* pSkin = CSkinManager::GetInstance()->GetSkinData();
    ASSERT_NE(pSkin, nullptr);
    ASSERT_EQ(pSkin->GetSkinName(), CString(skin));
    HMENU hMenu = SamplePopup();
    CShown shown;
    const std::string name = lstrcmpW(skin, L"Tavuro Graphite") == 0 ? "menu-graphite" : "menu-default";
    shown.name = name;
    EXPECT_EQ(ShowSample(hMenu, shown), 2u) << name;
    ASSERT_TRUE(shown.ok) << name;
    const COLORREF border = *pSkin->GetColor(MENU_BORDER_COLOR, nullptr);
    const COLORREF back = *pSkin->GetColor(MENU_NORMALBG_COLOR, nullptr);
    EXPECT_EQ(Hex(ScreenPixel(shown.screen, shown.window.left, shown.window.top)), Hex(border)) << name;
    const CRect& first = shown.items[0];
    EXPECT_EQ(Hex(ScreenPixel(shown.screen, first.right - 4, first.CenterPoint().y)), Hex(back)) << name;
    ::DestroyMenu(hMenu);
    CSkinManager::Uninitialize();
  }
}
