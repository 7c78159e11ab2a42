// The skinnable controls inside a skinned dialog of the application's kind:
// the dialog wraps its plain controls in them, they follow skin changes
// and go with the dialog; and the same dialog, with a dialog of every
// control beside it, in the two shipped skins, kept as screenshots to be
// looked at.
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "Sabrel/Core/CSkinnableDialog.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// A modeless skinned dialog that stays until it is destroyed.
class CPreferencesDialog : public CSkinnableDialog {
public:
  CPreferencesDialog() : CSkinnableDialog(IDD_SKINNED_CONTROLS, nullptr) {}
  BOOL Make(int x, int y)
  {
    if (!Create(IDD_SKINNED_CONTROLS, nullptr))
      return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
  void OnOK() override {}
  void OnCancel() override {}
};

template <class T>
bool Is(CWnd* pWnd)
{
  return dynamic_cast<T*>(pWnd) != nullptr;
}

COLORREF SkinColor(LPCWSTR key)
{
  COLORREF* pColor = CTestSkins::Get().Current()->GetColor(key, nullptr);
  return pColor != nullptr ? *pColor : CLR_INVALID;
}

} // namespace

TEST(SkinnedDialog, WrapsItsPlainControlsInTheSkinnableOnes)
{
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  CPreferencesDialog dialog;
  ASSERT_TRUE(dialog.Make(20, 20));
  dialog.SubclassChildControls();
  dialog.ShowWindow(SW_SHOW);
  PumpFor(200);

  const struct {
    int id;
    const char* wrapper;
  } cases[] = {
      {IDC_SK_LABEL, "static"},     {IDC_SK_NAME, "edit"},       {IDC_SK_GROUP, "group box"},
      {IDC_SK_REMEMBER, "button"},  {IDC_SK_AVAILABLE, "button"}, {IDC_SK_STATUS, "edit"},
      {IDC_SK_LINK, "button"},      {IDC_SK_DIVIDER, "group box"}, {IDOK, "button"},
      {IDC_SK_LIST, "none"},        {IDC_SK_COMBO, "none"},
  };
  for (const auto& c : cases) {
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, c.id));
    const std::string wrapper = Is<CSkinnableButton>(pWnd)     ? "button"
                                : Is<CSkinnableEdit>(pWnd)     ? "edit"
                                : Is<CSkinnableStatic>(pWnd)   ? "static"
                                : Is<CSkinnableGroupBox>(pWnd) ? "group box"
                                                               : "none";
    EXPECT_EQ(wrapper, c.wrapper) << c.id;
  }
  EXPECT_GE(dialog.GetSubclassControls().GetCount(), 9);

  // The wrapped check box and radio buttons work as such.
  HWND hRemember = ::GetDlgItem(dialog.m_hWnd, IDC_SK_REMEMBER);
  auto* pRemember = dynamic_cast<CSkinnableButton*>(CWnd::FromHandlePermanent(hRemember));
  ASSERT_NE(pRemember, nullptr);
  EXPECT_TRUE(pRemember->IsCheckBoxStyle());
  RECT rc;
  ::GetClientRect(hRemember, &rc);
  ClickClient(hRemember, 8, rc.bottom / 2);
  AfterClick();
  EXPECT_EQ(::IsDlgButtonChecked(dialog.m_hWnd, IDC_SK_REMEMBER), static_cast<UINT>(BST_CHECKED));
  ClickClient(::GetDlgItem(dialog.m_hWnd, IDC_SK_INVISIBLE), 8, 6);
  AfterClick();
  EXPECT_EQ(::IsDlgButtonChecked(dialog.m_hWnd, IDC_SK_INVISIBLE), static_cast<UINT>(BST_CHECKED));

  // The wrappers follow a skin change and go with the dialog; a skin
  // change afterwards reaches none of them.
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  EXPECT_EQ(pRemember->GetIconSize(), CSize(13, 13));
  dialog.DestroyWindow();
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(ControlsDialog, EveryControlInBothShippedSkins)
{
  // The skinned dialog, its controls wrapped by itself.
  CPreferencesDialog dialog;
  ASSERT_TRUE(dialog.Make(20, 400));
  dialog.SubclassChildControls();
  dialog.SetDlgItemText(IDC_SK_NAME, L"Jürgen Groß");
  dialog.SetDlgItemText(IDC_SK_STATUS, L"Back at five\r\nCall me");
  dialog.CheckDlgButton(IDC_SK_REMEMBER, BST_CHECKED);
  dialog.CheckDlgButton(IDC_SK_AVAILABLE, BST_CHECKED);
  dialog.SendDlgItemMessage(IDC_SK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Alice"));
  dialog.SendDlgItemMessage(IDC_SK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Bob"));
  auto* pLink = dynamic_cast<CSkinnableButton*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, IDC_SK_LINK)));
  ASSERT_NE(pLink, nullptr);
  pLink->SetType(BTYPE_HYPERLINK, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  pLink->SetLinkEnabled(TRUE);
  dialog.ShowWindow(SW_SHOW);

  // Every control on the test dialog too, on the skin's window colour.
  m_pDialog->SetDlgItemText(IDC_PUSH_DISABLED, L"Disabled");
  m_pDialog->SetDlgItemText(IDC_HYPERLINK, L"Mail support@example.com or www.example.com");
  Button(IDC_HYPERLINK).SetType(BTYPE_HYPERLINK, ICONSIZE_16, CSize(0, 0), DEFIMG_NONE);
  CSkinnableEdit edit;
  CSkinnableEdit multi;
  CSkinnableEdit password;
  CSkinnableStatic label;
  CSkinnableGroupBox group;
  CSkinnableGroupBox divider;
  CSkinnableSearchBar search;
  ASSERT_TRUE(edit.SubclassWindow(m_pDialog->Item(IDC_EDIT)));
  ASSERT_TRUE(multi.SubclassWindow(m_pDialog->Item(IDC_EDIT_MULTI)));
  ASSERT_TRUE(password.SubclassWindow(m_pDialog->Item(IDC_EDIT_PASSWORD)));
  ASSERT_TRUE(label.SubclassWindow(m_pDialog->Item(IDC_STATIC_TEXT)));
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

  const struct {
    const wchar_t* name;
    const char* screenshot;
  } skins[] = {{kDefaultSkin, "controls-default"}, {kGraphiteSkin, "controls-graphite"}};
  for (const auto& skin : skins) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin.name)) << Narrow(skin.name);
    m_pDialog->SetBackgroundColor(SkinColor(WINDOW_BG_COLOR));
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    PumpFor(300);
    CScreenshot shot(skin.screenshot, 400);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    CRect labelRect;
    label.GetWindowRect(&labelRect);
    EXPECT_GT(CountNear(shot, labelRect, SkinColor(STATIC_NORMAL_COLOR), 40), 5) << skin.screenshot;
    // Every button shows something of the skin over the background.
    for (int id : {IDC_PUSH, IDC_CHECK, IDC_RADIO1, IDOK}) {
      CRect rc;
      ::GetWindowRect(m_pDialog->Item(id), &rc);
      EXPECT_LT(CountNear(shot, rc, SkinColor(WINDOW_BG_COLOR), 2), rc.Width() * rc.Height())
          << skin.screenshot << " control " << id;
    }
    // The skinned dialog's label in the skin's colour.
    CRect skinnedLabel;
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDC_SK_LABEL), &skinnedLabel);
    EXPECT_GT(CountNear(shot, skinnedLabel, SkinColor(STATIC_NORMAL_COLOR), 40), 5) << skin.screenshot;
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  search.DestroyWindow();
  dialog.DestroyWindow();
}
