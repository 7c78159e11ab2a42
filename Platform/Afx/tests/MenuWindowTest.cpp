// Menus: building and changing items by command and by position, loading
// through the resource chain, the menu handle map, and popups run with
// TrackPopupMenu whose owner-drawn items are measured and painted by the
// menu object, read while open and chosen with real keys.
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxControlFixtureIds.h"

using afx_test::CallLog;
using tavuro_test::PumpUntil;

namespace {

std::string MenuText(CMenu& menu, UINT nItem, UINT nFlags)
{
  CString text;
  menu.GetMenuString(nItem, text, nFlags);
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i)
    out += static_cast<char>(text[i]);
  return out;
}

TEST(Menus, ItemsChangeByCommandAndByPosition)
{
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_TRUE(menu.AppendMenu(MF_STRING, 10, L"Ten"));
  EXPECT_TRUE(menu.AppendMenu(MF_SEPARATOR));
  EXPECT_TRUE(menu.AppendMenu(MF_STRING, 30, L"Thirty"));
  EXPECT_TRUE(menu.InsertMenu(30, MF_BYCOMMAND | MF_STRING, 20, L"Twenty"));  // before 30
  EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 5, L"Five"));
  ASSERT_EQ(5u, menu.GetMenuItemCount());
  const UINT ids[] = {5, 10, 0, 20, 30};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ids[i], menu.GetMenuItemID(i)) << i;
  EXPECT_EQ(static_cast<UINT>(-1), menu.GetMenuItemID(9));

  EXPECT_TRUE(menu.ModifyMenu(20, MF_BYCOMMAND | MF_STRING, 21, L"Twenty-one"));
  EXPECT_EQ("Twenty-one", MenuText(menu, 3, MF_BYPOSITION));
  EXPECT_EQ("Ten", MenuText(menu, 10, MF_BYCOMMAND));

  // Enable and check return the state before.
  EXPECT_EQ(static_cast<UINT>(MF_ENABLED), menu.EnableMenuItem(10, MF_BYCOMMAND | MF_GRAYED));
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), menu.EnableMenuItem(10, MF_BYCOMMAND | MF_ENABLED));
  EXPECT_EQ(static_cast<UINT>(-1), menu.EnableMenuItem(999, MF_BYCOMMAND | MF_GRAYED));
  EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED), menu.CheckMenuItem(30, MF_BYCOMMAND | MF_CHECKED));
  EXPECT_TRUE(menu.GetMenuState(30, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(menu.CheckMenuRadioItem(3, 4, 3, MF_BYPOSITION));
  EXPECT_TRUE(menu.GetMenuState(3, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(menu.GetMenuState(4, MF_BYPOSITION) & MF_CHECKED);

  MENUITEMINFOW info = {};
  info.fMask = MIIM_ID | MIIM_STATE;
  ASSERT_TRUE(menu.GetMenuItemInfo(4, &info, TRUE));
  EXPECT_EQ(30u, info.wID);
  info.fMask = MIIM_STATE;
  info.fState = MFS_DISABLED;
  ASSERT_TRUE(menu.SetMenuItemInfo(30, &info));
  EXPECT_TRUE(menu.GetMenuState(30, MF_BYCOMMAND) & MF_DISABLED);

  EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
  EXPECT_TRUE(menu.RemoveMenu(5, MF_BYCOMMAND));
  EXPECT_FALSE(menu.DeleteMenu(999, MF_BYCOMMAND));
  EXPECT_EQ(3u, menu.GetMenuItemCount());
}

TEST(Menus, SubMenusAndTheHandleMap)
{
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  CMenu* pOwned = new CMenu;
  ASSERT_TRUE(pOwned->CreatePopupMenu());
  pOwned->AppendMenu(MF_STRING, 1, L"one");
  HMENU hPlain = ::CreatePopupMenu();
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pOwned->GetSafeHmenu()), L"Owned");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hPlain), L"Plain");

  EXPECT_EQ(&bar, CMenu::FromHandle(bar.GetSafeHmenu()));
  EXPECT_EQ(pOwned, bar.GetSubMenu(0));       // the object that holds it
  CMenu* pTemp = bar.GetSubMenu(1);            // a temporary one
  ASSERT_NE(nullptr, pTemp);
  EXPECT_EQ(hPlain, pTemp->GetSafeHmenu());
  EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hPlain));
  EXPECT_EQ(nullptr, bar.GetSubMenu(5));

  // Deleting the item destroys its sub-menu; its object lets go of it first.
  EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
  EXPECT_EQ(nullptr, pOwned->GetSafeHmenu());
  delete pOwned;

  CMenu wrapper;
  EXPECT_TRUE(wrapper.Attach(hPlain));
  EXPECT_FALSE(wrapper.Attach(hPlain));
  EXPECT_EQ(&wrapper, CMenu::FromHandlePermanent(hPlain));
  EXPECT_EQ(hPlain, wrapper.Detach());
  EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(hPlain));
  EXPECT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
  EXPECT_TRUE(::DestroyMenu(hPlain));
  CMenu* pNull = nullptr;
  EXPECT_EQ(nullptr, pNull->GetSafeHmenu());
}

TEST(Menus, AWrapperAttachedForAMomentLeavesTheMenuItsOwnersObject)
{
  // The owner draws its owner-drawn items through the map; a wrapper
  // attached to the same handle and let go must not take that away.
  CMenu owner;
  ASSERT_TRUE(owner.CreatePopupMenu());
  HMENU hMenu = owner.GetSafeHmenu();
  {
    CMenu wrapper;
    EXPECT_TRUE(wrapper.Attach(hMenu));
    EXPECT_EQ(hMenu, wrapper.GetSafeHmenu()) << "the wrapper works on the menu";
    EXPECT_TRUE(wrapper.AppendMenu(MF_STRING, 5, L"five"));
    EXPECT_EQ(&owner, CMenu::FromHandlePermanent(hMenu));
    EXPECT_EQ(hMenu, wrapper.Detach());
  }
  EXPECT_EQ(&owner, CMenu::FromHandlePermanent(hMenu));
  EXPECT_EQ(1u, owner.GetMenuItemCount());
}

TEST(Menus, LoadedThroughTheResourceChain)
{
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_CONTEXT));
  CMenu* pPopup = menu.GetSubMenu(0);
  ASSERT_NE(nullptr, pPopup);
  EXPECT_EQ(5u, pPopup->GetMenuItemCount());
  EXPECT_EQ("&Rename", MenuText(*pPopup, ID_CONTEXT_RENAME, MF_BYCOMMAND));
  EXPECT_TRUE(pPopup->GetMenuState(ID_CONTEXT_DELETE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(static_cast<UINT>(-1), pPopup->GetMenuItemID(3));  // the "More" sub-menu
  EXPECT_EQ(ID_CONTEXT_SUB_FIRST, static_cast<int>(pPopup->GetSubMenu(3)->GetMenuItemID(0)));
  CMenu missing;
  EXPECT_FALSE(missing.LoadMenu(9999));
  EXPECT_TRUE(menu.DestroyMenu());
  EXPECT_FALSE(menu.DestroyMenu());
}

const COLORREF OWNER_DRAWN_COLOUR = RGB(0, 160, 80);

// A popup whose items the object measures and paints.
class COwnerMenu : public CMenu {
public:
  CallLog m_log;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
  {
    m_log.Add("Measure(%u)", lpMIS->itemID);
    lpMIS->itemWidth = 120;
    lpMIS->itemHeight = 24;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
  {
    m_log.Add("Draw(%u)", lpDIS->itemID);
    HBRUSH hBrush = ::CreateSolidBrush(OWNER_DRAWN_COLOUR);
    ::FillRect(lpDIS->hDC, &lpDIS->rcItem, hBrush);
    ::DeleteObject(hBrush);
  }
};

// The owner of the popup: a timer reads the open popup (its window and
// what it shows) and then picks the second item with real keys.
class CMenuOwnerWnd : public CWnd {
public:
  HWND m_hPopupSeen = nullptr;
  COLORREF m_crSeen = CLR_INVALID;
  int m_nTicks = 0;
  std::vector<UINT> m_commands;
  CMenu* m_pInitPopup = nullptr;

protected:
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) { m_pInitPopup = pPopupMenu; }
  afx_msg void OnTimer(UINT_PTR)
  {
    if (++m_nTicks == 1)
      return;  // let the popup paint first
    KillTimer(1);
    m_hPopupSeen = ::FindWindowW(L"#32768", nullptr);
    if (m_hPopupSeen != nullptr) {
      // The popup's middle as the X server shows it; no pumping inside the
      // menu's loop.
      RECT rc;
      ::GetWindowRect(m_hPopupSeen, &rc);
      tavuro_test::CScreenshot shot("afx-owner-drawn-popup", 0);
      m_crSeen = shot.At((rc.left + rc.right) / 2, rc.top + 12);
    }
    // Down to the first item, down to the second, Enter; no pumping here,
    // inside the menu's own loop.
    tavuro_test::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN}, 0);
  }
  afx_msg void OnCommandRange(UINT nID) { m_commands.push_back(nID); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwnerWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_INITMENUPOPUP()
  ON_COMMAND_RANGE(700, 799, &CMenuOwnerWnd::OnCommandRange)
END_MESSAGE_MAP()

TEST(Menus, OwnerDrawnPopupIsMeasuredAndDrawnByItsObjectAndChosenWithKeys)
{
  CMenuOwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                             nullptr));
  owner.SetForegroundWindow();
  COwnerMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_OWNERDRAW, 701, reinterpret_cast<LPCWSTR>(1));
  popup.AppendMenu(MF_OWNERDRAW, 702, reinterpret_cast<LPCWSTR>(2));

  owner.SetTimer(1, 150, nullptr);
  BOOL bRan = popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, 80, 80, &owner);
  EXPECT_TRUE(bRan);
  EXPECT_TRUE(PumpUntil([&] { return !owner.m_commands.empty(); }, 3000));

  ASSERT_NE(nullptr, owner.m_hPopupSeen);
  EXPECT_EQ(OWNER_DRAWN_COLOUR, owner.m_crSeen);
  std::string calls = popup.m_log.Joined();
  EXPECT_NE(std::string::npos, calls.find("Measure(701)")) << calls;
  EXPECT_NE(std::string::npos, calls.find("Measure(702)")) << calls;
  EXPECT_NE(std::string::npos, calls.find("Draw(701)")) << calls;
  EXPECT_EQ((std::vector<UINT>{702}), owner.m_commands);
  EXPECT_EQ(&popup, owner.m_pInitPopup);  // the handlers get the menu's own object
}

TEST(Menus, AWindowsMenuBarIsItsObjectAndItsOwnerDrawnItemsAreMeasuredThroughIt)
{
  CMenuOwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"menu bar", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 60, 60,
                             300, 200, nullptr, nullptr));
  COwnerMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  bar.AppendMenu(MF_OWNERDRAW, 710, reinterpret_cast<LPCWSTR>(1));
  ASSERT_TRUE(owner.SetMenu(&bar));
  EXPECT_EQ(&bar, owner.GetMenu());
  owner.DrawMenuBar();
  EXPECT_TRUE(PumpUntil([&] { return bar.m_log.Joined().find("Measure(710)") != std::string::npos; }, 3000))
      << bar.m_log.Joined();
  EXPECT_TRUE(PumpUntil([&] { return bar.m_log.Joined().find("Draw(710)") != std::string::npos; }, 3000))
      << bar.m_log.Joined();
  owner.SetMenu(nullptr);
  EXPECT_EQ(nullptr, owner.GetMenu());
}

TEST(Menus, OwnerDrawnItemsOfAMenuWithoutAnObjectGetTheDefault)
{
  // A popup made by hand has no object: the window's default processing
  // answers, and nothing of the layer's is called.
  CMenuOwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  MEASUREITEMSTRUCT mis = {ODT_MENU, 0, 9999, 0, 0, 0};
  EXPECT_FALSE(AfxMenuMeasureItem(&owner, &mis));
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_MENU;
  HMENU hMenu = ::CreatePopupMenu();
  dis.hwndItem = reinterpret_cast<HWND>(hMenu);
  EXPECT_FALSE(AfxMenuDrawItem(&dis));
  ::DestroyMenu(hMenu);
}

} // namespace
