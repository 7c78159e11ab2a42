// Skinned property sheets with two pages: as a child of a skinned dialog,
// where sheet and pages are transparent over the dialog's skin and a page
// paints its own skin picture, and as a popup of its own; the tabs and the
// buttons the application does without are hidden.
#include "Sabrel/Core/CSkinnablePropertyPage.h"
#include "Sabrel/Core/CSkinnablePropertySheet.h"
#include "Sabrel/Core/tests/DialogTestHelpers.h"

using namespace dialog_test;
using tavuro_test::CScreenshot;
using tavuro_test::PumpFor;

namespace {

namespace a = dialog_skin::a;

const int kTabControl = 12320;
const int kApply = 12321;

bool Shown(HWND hParent, int nID)
{
  HWND hChild = ::GetDlgItem(hParent, nID);
  return hChild != nullptr && ::IsWindowVisible(hChild);
}

// A page's point on the screen, from its own client coordinates.
POINT PagePoint(CWnd& page, double fx, double fy)
{
  RECT rc;
  page.GetClientRect(&rc);
  POINT pt = {static_cast<LONG>(rc.right * fx), static_cast<LONG>(rc.bottom * fy)};
  page.ClientToScreen(&pt);
  return pt;
}

TEST(SkinnablePropertySheet, ChildSheetShowsPagesOverTheDialogsSkin)
{
  CSkinScope skins;
  CTestDialog host(IDD_SHEET_HOST);
  ASSERT_TRUE(host.Make(100, 100, 460, 360));
  CSkinnablePropertyPage one(IDD_PAGE_ONE);
  CSkinnablePropertyPage two(IDD_PAGE_TWO);
  EXPECT_EQ(static_cast<DWORD>(PROPSHEETPAGEW_V2_SIZE), one.m_psp.dwSize);
  {
    CClientDC dc(&host);
    EXPECT_EQ(nullptr, one.GetControlBackgroundImage(&host, &dc)) << "nothing before the first paint";
  }
  CSkinnablePropertySheet sheet(L"Options");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
  sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  host.ShowWindow(SW_SHOW);
  host.SetForegroundWindow();
  PumpFor(400);

  EXPECT_FALSE(Shown(sheet.m_hWnd, kTabControl)) << "no tabs";
  EXPECT_FALSE(Shown(sheet.m_hWnd, IDCANCEL));
  EXPECT_FALSE(Shown(sheet.m_hWnd, IDHELP));
  EXPECT_TRUE(Shown(sheet.m_hWnd, IDOK)) << "OK stays";
  EXPECT_TRUE(Shown(sheet.m_hWnd, kApply)) << "Apply stays";
  EXPECT_TRUE(sheet.GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_TRUE(one.GetExStyle() & WS_EX_TRANSPARENT);
  EXPECT_EQ(&one, sheet.GetActivePage());
  {
    // The first page paints its skin picture as a nine-slice.
    CScreenshot shot("sheet-child-page-one");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    const POINT topLeft = PagePoint(one, 0, 0);
    const POINT centre = PagePoint(one, 0.5, 0.6);
    EXPECT_TRUE(tavuro_test::NearColour(shot.At(topLeft.x + 2, topLeft.y + 2), a::PAGE_0))
        << tavuro_test::Hex(shot.At(topLeft.x + 2, topLeft.y + 2));
    EXPECT_TRUE(tavuro_test::NearColour(shot.At(centre), a::PAGE_4)) << tavuro_test::Hex(shot.At(centre));
  }
  // The background under the page is now there for its controls.
  {
    CClientDC dc(&one);
    HBITMAP hUnder = one.GetControlBackgroundImage(one.GetDlgItem(IDC_PAGE_ONE_EDIT), &dc);
    EXPECT_NE(nullptr, hUnder);
    ::DeleteObject(hUnder);
  }

  EXPECT_TRUE(sheet.SetActivePage(1));
  PumpFor(300);
  EXPECT_EQ(&two, sheet.GetActivePage());
  EXPECT_TRUE(::IsWindowVisible(two.m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(one.m_hWnd));
  {
    // The second page has no picture: the dialog's skin shows through.
    CScreenshot shot("sheet-child-page-two");
    const POINT centre = PagePoint(two, 0.5, 0.6);
    EXPECT_TRUE(tavuro_test::NearColour(shot.At(centre), a::INNER_C)) << tavuro_test::Hex(shot.At(centre));
  }
  EXPECT_TRUE(sheet.SetActivePage(&one));
  PumpFor(300);
  EXPECT_EQ(&one, sheet.GetActivePage());
  CScreenshot shot("sheet-child-back");
  const POINT centre = PagePoint(one, 0.5, 0.6);
  EXPECT_TRUE(tavuro_test::NearColour(shot.At(centre), a::PAGE_4)) << tavuro_test::Hex(shot.At(centre));

  // A new skin reaches the page at its next paint.
  skins.Select(L"Dialog B");
  PumpFor(300);
  CScreenshot skinB("sheet-child-skin-b");
  const POINT centreB = PagePoint(one, 0.5, 0.6);
  EXPECT_TRUE(tavuro_test::NearColour(skinB.At(centreB), dialog_skin::b::PAGE_4)) << tavuro_test::Hex(skinB.At(centreB));
  sheet.DestroyWindow();
}

TEST(SkinnablePropertySheet, PopupSheetSwitchesPagesWithoutTabs)
{
  CSkinScope skins;
  CSkinnablePropertyPage one(IDD_PAGE_ONE);
  CSkinnablePropertyPage two(IDD_PAGE_TWO);
  CSkinnablePropertySheet sheet(L"Popup options");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  // Before the sheet has a page on show, switching only picks the start page.
  EXPECT_TRUE(sheet.SetActivePage(1));
  ASSERT_TRUE(sheet.Create(nullptr));
  sheet.SetWindowPos(nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  sheet.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_FALSE(sheet.GetStyle() & WS_CHILD);
  EXPECT_EQ(&two, sheet.GetActivePage());
  EXPECT_FALSE(Shown(sheet.m_hWnd, kTabControl));
  EXPECT_FALSE(Shown(sheet.m_hWnd, IDCANCEL));
  EXPECT_TRUE(Shown(sheet.m_hWnd, IDOK));
  CScreenshot first("sheet-popup-page-two");
  EXPECT_TRUE(sheet.SetActivePage(0));
  PumpFor(300);
  EXPECT_EQ(&one, sheet.GetActivePage());
  EXPECT_TRUE(::IsWindowVisible(one.m_hWnd));
  CScreenshot second("sheet-popup-page-one");
  ASSERT_TRUE(second.Ok());
  const POINT centre = PagePoint(one, 0.5, 0.6);
  EXPECT_TRUE(tavuro_test::NearColour(second.At(centre), a::PAGE_4)) << tavuro_test::Hex(second.At(centre));
  sheet.DestroyWindow();
}

} // namespace
