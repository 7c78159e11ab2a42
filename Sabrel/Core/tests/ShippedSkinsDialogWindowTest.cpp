// The skinned dialog in the two shipped skins: frame, caption with icon and
// title, caption buttons, menu bar and a child property sheet, kept as
// screenshots to be looked at; the caption shows the skin's title colour
// and the region cuts the skin's transparent corners.
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinnablePropertyPage.h"
#include "Sabrel/Core/CSkinnablePropertySheet.h"
#include "Sabrel/Core/tests/DialogTestHelpers.h"

using namespace dialog_test;
using tavuro_test::CScreenshot;
using tavuro_test::PumpFor;

namespace {

TEST(ShippedSkinsDialog, DialogInBothShippedSkins)
{
  const struct {
    const wchar_t* name;
    const char* shot;
  } skins[] = {{L"Default V.5 Tavuro Theme", "shipped-default"}, {L"Tavuro Graphite", "shipped-graphite"}};
  for (const auto& s : skins) {
    CSkinScope scope(ShippedSkinsFolder(), s.name);
    CSkinData* pSkin = CSkinManager::GetInstance()->GetSkinData();
    ASSERT_NE(nullptr, pSkin);
    ASSERT_EQ(CString(s.name), pSkin->GetSkinName());
    COLORREF* pTitle = pSkin->GetColor(WINDOW_ACTIVE_COLOR, nullptr);
    ASSERT_NE(nullptr, pTitle);

    CTestControlFactory factory;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_BAR));
    CTestDialog dialog;
    dialog.m_pCreateMenu = &menu;
    ASSERT_TRUE(dialog.Make(80, 80, 520, 400));
    dialog.SetIcon(::LoadIconW(nullptr, IDI_APPLICATION), FALSE);
    dialog.SetWindowTextW(L"Tavuro preferences");
    CSkinnablePropertyPage one(IDD_PAGE_ONE);
    CSkinnablePropertyPage two(IDD_PAGE_TWO);
    CSkinnablePropertySheet sheet(L"Options");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    CTestDialog host(IDD_SHEET_HOST);
    ASSERT_TRUE(host.Make(640, 80, 460, 360));
    ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
    sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    host.ShowWindow(SW_SHOW);
    dialog.ShowWindow(SW_SHOW);
    dialog.SetForegroundWindow();
    PumpFor(500);

    CScreenshot shot(s.shot);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    RECT rc;
    ::GetWindowRect(dialog.m_hWnd, &rc);
    const RECT title = {rc.left + 30, rc.top, rc.left + 260, rc.top + 30};
    EXPECT_GT(CountNear(shot, title, *pTitle, 24), 10) << tavuro_test::Narrow(CString(s.name));
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(dialog.m_hWnd, hRgn));
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0)) << "the rounded top-left corner is cut";
    EXPECT_TRUE(::PtInRegion(hRgn, 260, 200));
    ::DeleteObject(hRgn);
    sheet.DestroyWindow();
    host.DestroyWindow();
    dialog.DestroyWindow();
  }
}

} // namespace
