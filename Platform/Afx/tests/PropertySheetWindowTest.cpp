// Property sheets on comctl32: a sheet made as a child of another window
// with pages from templates of the resource chain, switched by index and by
// page; a modeless sheet; the page objects see their dialogs and the
// sheet's notifications.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxControlFixtureIds.h"

using afx_test::CallLog;
using tavuro_test::PumpFor;

namespace {

class CLoggedPage : public CPropertyPage {
public:
  CLoggedPage(UINT nIDTemplate, UINT nIDCaption, const char* name, CallLog* pLog)
      : CPropertyPage(nIDTemplate, nIDCaption), m_name(name), m_pLog(pLog)
  {
  }
  BOOL OnInitDialog() override
  {
    m_pLog->Add("%s:init", m_name);
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override
  {
    m_pLog->Add("%s:active", m_name);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override
  {
    m_pLog->Add("%s:inactive", m_name);
    return CPropertyPage::OnKillActive();
  }

private:
  const char* m_name;
  CallLog* m_pLog;
};

class CHostWnd : public CWnd {
public:
  BOOL Make()
  {
    return CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                    L"sheet host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 500, 400, nullptr, nullptr);
  }
};

TEST(PropertySheets, ChildSheetSwitchesPagesByIndexAndByPage)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CallLog log;
  CLoggedPage general(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, "general", &log);
  CLoggedPage advanced(IDD_PAGE_ADVANCED, 0, "advanced", &log);
  EXPECT_EQ(sizeof(PROPSHEETPAGEW), static_cast<size_t>(general.m_psp.dwSize));

  CPropertySheet sheet(L"Options");
  sheet.AddPage(&general);
  sheet.AddPage(&advanced);
  EXPECT_EQ(2, sheet.GetPageCount());
  EXPECT_EQ(&advanced, sheet.GetPage(1));
  EXPECT_EQ(nullptr, sheet.GetPage(2));
  EXPECT_EQ(&general, sheet.GetActivePage());  // before creation: the start page

  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
  PumpFor(100);
  EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.GetSafeHwnd()));
  EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
  EXPECT_FALSE(sheet.GetStyle() & WS_CAPTION);
  EXPECT_EQ(host.GetSafeHwnd(), ::GetParent(sheet.GetSafeHwnd()));

  EXPECT_EQ(&general, sheet.GetActivePage());
  EXPECT_EQ(0, sheet.GetActiveIndex());
  ASSERT_NE(nullptr, general.GetSafeHwnd());
  EXPECT_EQ(&general, CWnd::FromHandlePermanent(general.GetSafeHwnd()));
  EXPECT_EQ(&sheet, general.GetParentSheet());
  EXPECT_NE(nullptr, general.GetDlgItem(IDC_PAGE_GENERAL_NAME));
  EXPECT_EQ(nullptr, advanced.GetSafeHwnd());  // made when first shown
  EXPECT_EQ("general:init general:active", log.Joined());

  log.Clear();
  EXPECT_TRUE(sheet.SetActivePage(1));
  EXPECT_EQ(&advanced, sheet.GetActivePage());
  EXPECT_EQ(1, sheet.GetActiveIndex());
  ASSERT_NE(nullptr, advanced.GetSafeHwnd());
  EXPECT_NE(nullptr, advanced.GetDlgItem(IDC_PAGE_ADVANCED_CHECK));
  EXPECT_TRUE(advanced.IsWindowVisible());
  EXPECT_FALSE(general.IsWindowVisible());
  EXPECT_EQ("general:inactive advanced:init advanced:active", log.Joined());

  log.Clear();
  EXPECT_TRUE(sheet.SetActivePage(&general));
  EXPECT_EQ(0, sheet.GetActiveIndex());
  EXPECT_EQ("advanced:inactive general:active", log.Joined());

  CLoggedPage stranger(IDD_PAGE_ADVANCED, 0, "stranger", &log);
  EXPECT_FALSE(sheet.SetActivePage(&stranger));
  EXPECT_FALSE(sheet.SetActivePage(5));
  EXPECT_EQ(0, sheet.GetActiveIndex());

  // The tab control names the pages; the first by its caption resource.
  CWnd* pTab = sheet.GetTabControl();
  ASSERT_NE(nullptr, pTab);
  EXPECT_EQ(2, static_cast<int>(pTab->SendMessage(TCM_GETITEMCOUNT)));
  WCHAR text[64] = {};
  TCITEMW tab = {};
  tab.mask = TCIF_TEXT;
  tab.pszText = text;
  tab.cchTextMax = 64;
  pTab->SendMessage(TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tab));
  EXPECT_EQ(CString(L"General page"), CString(text));

  EXPECT_TRUE(sheet.DestroyWindow());
  EXPECT_EQ(nullptr, general.GetSafeHwnd());
}

TEST(PropertySheets, ModelessSheetIsAPopupAndTakesPagesAddedLater)
{
  CallLog log;
  CLoggedPage general(IDD_PAGE_GENERAL, 0, "general", &log);
  CLoggedPage advanced(IDD_PAGE_ADVANCED, 0, "advanced", &log);
  CPropertySheet sheet(L"Modeless", nullptr, 0);
  sheet.AddPage(&general);
  ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  EXPECT_FALSE(sheet.GetStyle() & WS_CHILD);
  sheet.AddPage(&advanced);
  EXPECT_EQ(2, sheet.GetPageCount());
  EXPECT_EQ(2, static_cast<int>(sheet.GetTabControl()->SendMessage(TCM_GETITEMCOUNT)));
  EXPECT_TRUE(sheet.SetActivePage(&advanced));
  EXPECT_EQ(&advanced, sheet.GetActivePage());
  sheet.RemovePage(&general);
  EXPECT_EQ(1, sheet.GetPageCount());
  EXPECT_EQ(0, sheet.GetActiveIndex());
  sheet.DestroyWindow();
}

TEST(PropertySheets, TabMovesTheFocusThroughAChildSheetsControls)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CallLog log;
  CLoggedPage general(IDD_PAGE_GENERAL, 0, "general", &log);
  CPropertySheet sheet(L"Keys");
  sheet.AddPage(&general);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
  host.SetForegroundWindow();
  CWnd* pEdit = general.GetDlgItem(IDC_PAGE_GENERAL_NAME);
  ASSERT_NE(nullptr, pEdit);
  pEdit->SetFocus();
  ASSERT_EQ(pEdit->GetSafeHwnd(), ::GetFocus());

  // A real Tab key through the loop's PreTranslateMessage walk: the sheet
  // hands it to the dialog manager, which moves the focus on.
  tavuro_test::PressKey(VK_TAB, 0);
  EXPECT_TRUE(tavuro_test::PumpUntil([&] { return ::GetFocus() != pEdit->GetSafeHwnd(); }, 3000));
  HWND hFocus = ::GetFocus();
  EXPECT_TRUE(hFocus != nullptr && ::IsChild(sheet.GetSafeHwnd(), hFocus));
  sheet.DestroyWindow();
}

// A page that, once shown, presses the sheet's OK button as a user would.
class CPressOkPage : public CLoggedPage {
public:
  using CLoggedPage::CLoggedPage;
  BOOL OnSetActive() override
  {
    ::PostMessageW(::GetParent(m_hWnd), PSM_PRESSBUTTON, PSBTN_OK, 0);
    return CLoggedPage::OnSetActive();
  }
  BOOL OnApply() override
  {
    m_applied = TRUE;
    return CLoggedPage::OnApply();
  }
  BOOL m_applied = FALSE;
};

TEST(PropertySheets, ModalSheetRunsUntilOkAndAppliesItsPages)
{
  CallLog log;
  CPressOkPage page(IDD_PAGE_GENERAL, 0, "page", &log);
  CPropertySheet sheet(L"Modal");
  sheet.AddPage(&page);
  INT_PTR nResult = sheet.DoModal();
  EXPECT_GT(nResult, 0);
  EXPECT_TRUE(page.m_applied);
  EXPECT_EQ(nullptr, sheet.GetSafeHwnd());
  EXPECT_EQ(nullptr, page.GetSafeHwnd());
  EXPECT_EQ("page:init page:active page:inactive", log.Joined());
}

TEST(PropertySheets, AMissingPageTemplateFailsTheSheet)
{
  CallLog log;
  CLoggedPage missing(9876, 0, "missing", &log);
  CPropertySheet sheet(L"Broken");
  sheet.AddPage(&missing);
  EXPECT_FALSE(sheet.Create(nullptr, WS_POPUP));
  EXPECT_EQ(nullptr, sheet.GetSafeHwnd());
  EXPECT_TRUE(log.calls.empty());
}

} // namespace
