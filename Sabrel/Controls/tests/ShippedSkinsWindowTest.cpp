// One dialog of every skinned control in the two shipped skins, kept as
// screenshots to be looked at, with probes that each control drew in the
// skin's colours.
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

struct SHIPPED_SKIN {
  const wchar_t* name;
  const char* screenshot;
};

const SHIPPED_SKIN kShippedSkins[] = {
    {kDefaultSkin, "controls-default"},
    {kGraphiteSkin, "controls-graphite"},
};

COLORREF SkinColor(LPCWSTR key)
{
  COLORREF* pColor = CTestSkins::Get().Current()->GetColor(key, nullptr);
  return pColor != nullptr ? *pColor : CLR_INVALID;
}

} // namespace

TEST_F(ControlsDialog, EveryControlInBothShippedSkins)
{
  m_pDialog->SetDlgItemText(IDC_PUSH_DISABLED, L"Disabled");
  m_pDialog->SetDlgItemText(IDC_HYPERLINK, L"Mail support@example.com or www.example.com");
  Button(IDC_HYPERLINK).SetType(BTYPE_HYPERLINK, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  Button(IDC_HYPERLINK).SetLinkEnabled(TRUE);
  CSkinnableEdit edit;
  CSkinnableEdit multi;
  CSkinnableEdit password;
  CSkinnableStatic label;
  CSkinnableStatic anchored;
  CSkinnableGroupBox group;
  CSkinnableGroupBox divider;
  CSkinnableSearchBar search;
  ASSERT_TRUE(edit.SubclassWindow(m_pDialog->Item(IDC_EDIT)));
  ASSERT_TRUE(multi.SubclassWindow(m_pDialog->Item(IDC_EDIT_MULTI)));
  ASSERT_TRUE(password.SubclassWindow(m_pDialog->Item(IDC_EDIT_PASSWORD)));
  ASSERT_TRUE(label.SubclassWindow(m_pDialog->Item(IDC_STATIC_TEXT)));
  ASSERT_TRUE(anchored.SubclassWindow(m_pDialog->Item(IDC_STATIC_ANCHORED)));
  ASSERT_TRUE(group.SubclassWindow(m_pDialog->Item(IDC_GROUPBOX)));
  ASSERT_TRUE(divider.SubclassWindow(m_pDialog->Item(IDC_DIVIDER)));
  ASSERT_TRUE(search.SubclassWindow(m_pDialog->Item(IDC_SEARCHBAR)));
  search.Initialize(L"Search Buddy List");
  edit.SetWindowText(L"Jürgen Groß");
  multi.SetWindowText(L"First line\r\nSecond line");
  password.SetWindowText(L"secret");
  Button(IDC_AUTOCHECK).SetCheck(1);
  Button(IDC_RADIO2).SetCheck(1);
  Button(IDC_OTHERGROUP).SetCheck(1);
  label.SetWindowTextW(L"A label of the dialog");
  anchored.SetWindowTextW(L"Centred");

  for (const SHIPPED_SKIN& skin : kShippedSkins) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin.name)) << Narrow(skin.name);
    m_pDialog->SetBackgroundColor(SkinColor(WINDOW_BG_COLOR));
    PumpFor(200);
    CScreenshot shot(skin.screenshot, 400);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    const POINT background = m_pDialog->At(IDC_PUSH, 0, 40);
    const CRect labelRect = [&] {
      CRect rc;
      label.GetWindowRect(&rc);
      return rc;
    }();
    EXPECT_TRUE(ProbesMatch(shot, {{"dialog background", background.x, background.y, SkinColor(WINDOW_BG_COLOR)}}))
        << skin.screenshot;
    EXPECT_GT(CountNear(shot, labelRect, SkinColor(STATIC_NORMAL_COLOR), 40), 5) << skin.screenshot;
    // Every button shows something of the skin over the background.
    for (int id : {IDC_PUSH, IDC_CHECK, IDC_RADIO1, IDOK}) {
      CRect rc;
      ::GetWindowRect(m_pDialog->Item(id), &rc);
      const int plain = CountNear(shot, rc, SkinColor(WINDOW_BG_COLOR), 2);
      EXPECT_LT(plain, rc.Width() * rc.Height()) << skin.screenshot << " control " << id;
    }
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  search.DestroyWindow();
}
