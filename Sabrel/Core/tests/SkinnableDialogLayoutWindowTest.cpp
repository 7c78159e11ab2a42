// The skinned dialog's layout and skin changes: controls placed by the
// skin's layout and moved by its resize rules when a real drag on the grip
// sizes the window within the layout's minimum and maximum; a skin switch
// with the dialog shown and never shown; plain child controls replaced by
// skinnable ones and listed for the plug-in dialogs; the command target.
#include <algorithm>
#include "Sabrel/Core/tests/DialogTestHelpers.h"

using namespace dialog_test;
using tavuro_test::CScreenshot;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

namespace {

namespace a = dialog_skin::a;
namespace b = dialog_skin::b;

// The test layout was written for the minimum size (320 x 240): its
// client area is 320 less the side borders wide and 240 less caption and
// bottom border high.
SIZE LayoutClient()
{
  return SIZE{320 - 2 * XBorder(), 240 - a::kCaptionHeight - YBorder()};
}

RECT ChildRect(HWND hDialog, int nID)
{
  RECT rc = {};
  HWND hChild = ::GetDlgItem(hDialog, nID);
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Where the resize rules put the two ruled controls for a client area:
// the edit keeps its distance to the right edge and its height; the OK
// button keeps its distance to the bottom-right corner and its size.
void ExpectControlsFollow(HWND hDialog, const char* when)
{
  RECT client;
  ::GetClientRect(hDialog, &client);
  const SIZE layout = LayoutClient();
  const RECT edit = ChildRect(hDialog, IDC_NAME_EDIT);
  EXPECT_EQ(10, edit.left) << when;
  EXPECT_EQ(40, edit.top) << when;
  EXPECT_EQ(client.right - (layout.cx - 300), edit.right) << when;
  EXPECT_EQ(62, edit.bottom) << when;
  const RECT ok = ChildRect(hDialog, IDOK);
  EXPECT_EQ(client.right - (layout.cx - 220), ok.left) << when;
  EXPECT_EQ(client.bottom - (layout.cy - 150), ok.top) << when;
  EXPECT_EQ(80, ok.right - ok.left) << when;
  EXPECT_EQ(24, ok.bottom - ok.top) << when;
}

RECT WindowRectOf(HWND hWnd)
{
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

// The grip's middle on the screen.
POINT GripPoint(HWND hDialog)
{
  RECT rc = WindowRectOf(::GetDlgItem(hDialog, SKINDLG_GRIP_ID));
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

TEST(SkinnableDialogLayout, GripDragSizesWithinTheLayoutAndControlsFollow)
{
  CTestControlFactory factory;
  CSkinScope skins;
  CTestDialog dialog;
  ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
  dialog.ShowWindow(SW_SHOW);
  PumpFor(300);
  const HWND hWnd = dialog.m_hWnd;
  ExpectControlsFollow(hWnd, "at 400 x 300");

  // The grip sits in the client area's bottom-right corner with its image.
  HWND hGrip = ::GetDlgItem(hWnd, SKINDLG_GRIP_ID);
  ASSERT_NE(nullptr, hGrip);
  RECT client;
  ::GetClientRect(hWnd, &client);
  EXPECT_EQ(client.right - 11, ChildRect(hWnd, SKINDLG_GRIP_ID).left);
  EXPECT_EQ(client.bottom - 11, ChildRect(hWnd, SKINDLG_GRIP_ID).top);
  {
    CScreenshot shot("layout-grip");
    EXPECT_TRUE(tavuro_test::NearColour(shot.At(GripPoint(hWnd)), a::GRIP)) << tavuro_test::Hex(shot.At(GripPoint(hWnd)));
  }
  EXPECT_EQ(HTBOTTOMRIGHT, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(GripPoint(hWnd).x, GripPoint(hWnd).y)));

  const struct {
    const char* what;
    int dx, dy;
    int width, height;
  } drags[] = {
      {"larger", 100, 80, 500, 380},
      {"past the maximum", 400, 400, 640, 480},
      {"past the minimum", -600, -600, 320, 240},
  };
  for (const auto& d : drags) {
    const POINT from = GripPoint(hWnd);
    tavuro_test::Drag(from, POINT{from.x + d.dx, from.y + d.dy}, 10, 300);
    const RECT rc = WindowRectOf(hWnd);
    EXPECT_EQ(100, rc.left) << d.what;
    EXPECT_EQ(100, rc.top) << d.what;
    // Wine's size loop keeps the cursor inside its limits, which stops a
    // window one pixel short of the maximum.
    EXPECT_NEAR(d.width, rc.right - rc.left, 1) << d.what;
    EXPECT_NEAR(d.height, rc.bottom - rc.top, 1) << d.what;
    ExpectControlsFollow(hWnd, d.what);
    ::GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right - 11, ChildRect(hWnd, SKINDLG_GRIP_ID).left) << d.what;
  }
  CScreenshot shot("layout-after-drags");
  EXPECT_TRUE(tavuro_test::NearColour(shot.At(GripPoint(hWnd)), a::GRIP)) << tavuro_test::Hex(shot.At(GripPoint(hWnd)));
}

TEST(SkinnableDialogLayout, DefaultConstructedDialogHasNoLayout)
{
  CSkinScope skins;
  CTestDialog dialog(CTestDialog::DefaultConstructed{}, IDD_SKINNED);
  ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
  EXPECT_EQ(0xFFFFFFFFu, dialog.GetResID());
  // The edit keeps the template's place and size instead of the layout's.
  const RECT edit = ChildRect(dialog.m_hWnd, IDC_NAME_EDIT);
  EXPECT_NE(40, edit.top);
  dialog.ShowWindow(SW_SHOW);
  PumpFor(200);
  RECT rc = WindowRectOf(dialog.m_hWnd);
  const POINT from = POINT{rc.right - 2, rc.bottom - 2};
  tavuro_test::Drag(from, POINT{from.x - 300, from.y - 250}, 10, 300);
  rc = WindowRectOf(dialog.m_hWnd);
  EXPECT_LT(rc.right - rc.left, 320) << "no layout minimum";
}

// The frame and client background of the skin shown now, at a few points.
void ExpectSkinShown(HWND hWnd, bool bSkinB, const char* when)
{
  CScreenshot shot(bSkinB ? "layout-skin-b" : "layout-skin-a");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  const RECT rc = WindowRectOf(hWnd);
  const int xb = XBorder();
  const std::vector<tavuro_test::PIXEL_PROBE> probes = {
      {"top-left piece", rc.left + 6, rc.top + 20, bSkinB ? b::ATL : a::ATL},
      {"bottom-centre piece", (rc.left + rc.right) / 2, rc.bottom - 2, bSkinB ? b::ABC : a::ABC},
      {"inner centre", rc.left + xb + 20, rc.bottom - 30, bSkinB ? b::INNER_C : a::INNER_C},
  };
  EXPECT_TRUE(ProbesMatch(shot, probes)) << when;
}

TEST(SkinnableDialogLayout, SkinSwitchKeepsVisibilityAndRecomposes)
{
  for (bool bShown : {true, false}) {
    const char* when = bShown ? "shown" : "never shown";
    CSkinScope skins;
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
    if (bShown) {
      dialog.ShowWindow(SW_SHOW);
      dialog.SetForegroundWindow();
      ::SetFocus(::GetDlgItem(dialog.m_hWnd, IDC_ITEMS_LIST));
    }
    PumpFor(200);
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    const int yb = YBorder();
    EXPECT_EQ(300 - a::kCaptionHeight - yb, client.bottom) << when;

    skins.Select(L"Dialog B");

    PumpFor(200);

    EXPECT_EQ(bShown, ::IsWindowVisible(dialog.m_hWnd) != FALSE) << when;
    if (bShown) {
      // Still the active window, with the focus where it was.
      EXPECT_EQ(dialog.m_hWnd, ::GetActiveWindow()) << when;
      EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_ITEMS_LIST), ::GetFocus()) << when;
    }
    // The client area follows the new caption height at once.
    ::GetClientRect(dialog.m_hWnd, &client);
    EXPECT_EQ(300 - b::kCaptionHeight - yb, client.bottom) << when;
    const RECT rc = WindowRectOf(dialog.m_hWnd);
    EXPECT_EQ(400, rc.right - rc.left) << when;
    if (!bShown) {
      dialog.ShowWindow(SW_SHOW);
      PumpFor(200);
    }
    ExpectSkinShown(dialog.m_hWnd, true, when);

    skins.Select(L"Dialog A");
    PumpFor(200);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << when;
    ExpectSkinShown(dialog.m_hWnd, false, when);
  }
}

TEST(SkinnableDialogChildControls, PlainControlsAreReplacedAndListed)
{
  CTestControlFactory factory;
  CSkinScope skins;
  CTestDialog dialog;
  ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
  // A control the dialog already binds to a class-library object stays so.
  CEdit boundEdit;
  ASSERT_TRUE(boundEdit.SubclassDlgItem(IDC_NAME_EDIT, &dialog));

  dialog.SubclassChildControls();
  const struct {
    int nID;
    tagSKINWRAPPER_KIND kind;
    const char* what;
  } expected[] = {
      {IDC_TITLE_STATIC, SKINWRAPPER_STATIC, "static"},
      {IDC_ITEMS_LIST, SKINWRAPPER_LISTBOX, "list box"},
      {IDC_KIND_COMBO, SKINWRAPPER_COMBOBOX, "combo box"},
      {IDC_GROUP, SKINWRAPPER_GROUPBOX, "group box"},
      {IDC_GROUP_LEFT, SKINWRAPPER_BUTTON, "group box with more style bits"},
      {IDC_APPLY_BUTTON, SKINWRAPPER_BUTTON, "push button"},
      {IDC_TWIN, SKINWRAPPER_STATIC, "the first of two with one id"},
      {IDOK, SKINWRAPPER_BUTTON, "default button"},
      {IDCANCEL, SKINWRAPPER_BUTTON, "cancel button"},
  };
  CList<HWND, HWND>& handles = dialog.GetSubclassControls();
  ASSERT_EQ(static_cast<INT_PTR>(std::size(expected)), handles.GetCount());
  POSITION pos = handles.GetHeadPosition();
  for (const auto& e : expected) {
    const HWND hWnd = handles.GetNext(pos);
    EXPECT_EQ(e.nID, ::GetDlgCtrlID(hWnd)) << e.what;
    EXPECT_EQ(dialog.m_hWnd, ::GetParent(hWnd)) << e.what;
    auto* pWrapper = dynamic_cast<CSkinnableTestControl*>(CWnd::FromHandlePermanent(hWnd));
    ASSERT_NE(nullptr, pWrapper) << e.what;
    EXPECT_EQ(e.kind, pWrapper->m_kind) << e.what;
  }
  EXPECT_EQ(&boundEdit, CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, IDC_NAME_EDIT)));
  EXPECT_FALSE(dynamic_cast<CSkinnableTestControl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, SKINDLG_GRIP_ID))));

  // A second call leaves the wrapped controls as they are.
  const HWND hStatic = ::GetDlgItem(dialog.m_hWnd, IDC_TITLE_STATIC);
  CWnd* pFirst = CWnd::FromHandlePermanent(hStatic);
  dialog.SubclassChildControls();
  EXPECT_EQ(static_cast<INT_PTR>(std::size(expected)), dialog.GetSubclassControls().GetCount());
  EXPECT_EQ(pFirst, CWnd::FromHandlePermanent(hStatic));

  // A wrapped button's tool tip comes from the wrapper.
  HWND hTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, dialog.m_hWnd, nullptr, nullptr,
                                nullptr);
  NMTTDISPINFOW info = {};
  info.hdr.hwndFrom = hTip;
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(::GetDlgItem(dialog.m_hWnd, IDC_APPLY_BUTTON));
  info.hdr.code = TTN_NEEDTEXTW;
  info.uFlags = TTF_IDISHWND;
  dialog.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ("tip: Apply", tavuro_test::Narrow(CString(info.szText)).c_str());
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(hStatic);
  info.szText[0] = 0;
  dialog.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ("", tavuro_test::Narrow(CString(info.szText)).c_str()) << "a static has no tool tip";
  ::DestroyWindow(hTip);

  // Gone with the dialog: the windows are plain again before they go.
  dialog.DestroyWindow();
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hStatic));
  boundEdit.Detach();
}

TEST(SkinnableDialogChildControls, WithoutSkinnableControlsNothingIsWrapped)
{
  // A factory that makes no controls: the children stay plain, no grip.
  static const SKINCONTROL_FACTORY kNoControls = {
      [](tagSKINWRAPPER_KIND) -> CWnd* { return nullptr; },
      [](CWnd*, DWORD, const RECT&, UINT) -> CWnd* { return nullptr; }, [](CWnd*, HBITMAP*, const RECT&) {},
      [](CWnd*, CString&) -> BOOL { return FALSE; }};
  struct CFactoryScope {
    const SKINCONTROL_FACTORY* pPrevious = SetSkinControlFactory(&kNoControls);
    ~CFactoryScope() { SetSkinControlFactory(pPrevious); }
  } factory;
  CSkinScope skins;
  CTestDialog dialog;
  ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
  dialog.SubclassChildControls();
  EXPECT_EQ(0, dialog.GetSubclassControls().GetCount());
  EXPECT_EQ(nullptr, ::GetDlgItem(dialog.m_hWnd, SKINDLG_GRIP_ID));
  dialog.DestroyWindow();
}

// A command target that answers one command and records what it sees.
class CRecordingTarget : public CCmdTarget {
public:
  std::vector<std::pair<UINT, void*>> seen;
  UINT nTaken = 0;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
  {
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr)
      seen.emplace_back(nID, pExtra);
    return nCode == CN_COMMAND && nID == nTaken && nTaken != 0;
  }
};

TEST(SkinnableDialogCommandTarget, SeesTheDialogBeginAndEndAndCommandsFirst)
{
  CSkinScope skins;
  CRecordingTarget target;
  target.nTaken = ID_FILE_OPEN;
  CTestDialog dialog;
  dialog.SetCmdTarget(&target);
  ASSERT_TRUE(dialog.Make());
  ASSERT_FALSE(target.seen.empty());
  EXPECT_EQ(0u, target.seen.front().first);
  EXPECT_EQ(static_cast<void*>(&dialog), target.seen.front().second);

  target.seen.clear();
  dialog.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
  dialog.SendMessage(WM_COMMAND, ID_FILE_EXIT, 0);
  ASSERT_EQ(2u, target.seen.size());
  EXPECT_EQ(static_cast<UINT>(ID_FILE_OPEN), target.seen[0].first);
  EXPECT_EQ(static_cast<UINT>(ID_FILE_EXIT), target.seen[1].first);

  target.seen.clear();
  dialog.DestroyWindow();
  ASSERT_FALSE(target.seen.empty());
  EXPECT_EQ(0xFFFFFFFFu, target.seen.front().first);
}

} // namespace

namespace {

TEST(SkinnableDialogKeys, TabOrderEnterAndEscapeStayThoseOfTheTemplate)
{
  CSkinScope skins;
  const struct {
    WORD key;
    const char* what;
    UINT command;
  } endings[] = {{VK_RETURN, "Enter presses the default button", IDOK},
                 {VK_ESCAPE, "Escape presses Cancel", IDCANCEL}};
  for (const auto& e : endings) {
    CTestDialog dialog;
    ASSERT_TRUE(dialog.Make(100, 100, 400, 300));
    dialog.ShowWindow(SW_SHOW);
    dialog.SetForegroundWindow();
    const HWND hWnd = dialog.m_hWnd;
    // The layout moved the edit and OK: the tab order is still the
    // template's, from Cancel round to the edit and back.
    ::SetFocus(::GetDlgItem(hWnd, IDCANCEL));
    PumpFor(100);
    tavuro_test::PressKey(VK_TAB, 100);
    EXPECT_EQ(::GetDlgItem(hWnd, IDC_NAME_EDIT), ::GetFocus()) << e.what;
    tavuro_test::KeyChord({VK_SHIFT, VK_TAB}, 100);
    EXPECT_EQ(::GetDlgItem(hWnd, IDCANCEL), ::GetFocus()) << e.what;
    tavuro_test::KeyChord({VK_SHIFT, VK_TAB}, 100);
    EXPECT_EQ(::GetDlgItem(hWnd, IDOK), ::GetFocus()) << e.what;
    ::SetFocus(::GetDlgItem(hWnd, IDC_NAME_EDIT));
    tavuro_test::PressKey(e.key, 200);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); })) << e.what;
  }
}

TEST(SkinnableDialogLayout, LayoutsOwnValueTurnsTheTitleOffForItsDialogOnly)
{
  CSkinScope skins(TestSkinsFolder(), L"Dialog B");
  CTestDialog laidOut(IDD_SKINNED);
  CTestDialog plain(IDD_PLAIN_FRAME);
  ASSERT_TRUE(laidOut.Make(100, 100, 400, 300));
  ASSERT_TRUE(plain.Make(100, 500, 400, 300));
  laidOut.ShowWindow(SW_SHOW);
  plain.ShowWindow(SW_SHOW);
  plain.SetForegroundWindow();
  laidOut.SetForegroundWindow();
  PumpFor(300);
  CScreenshot shot("layout-own-title");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  // Both are active in turn: compare the inactive one's title with the
  // laid-out dialog's (active) caption, each in its own colour.
  const RECT laidOutTitle = {100 + 4, 100, 100 + 200, 100 + b::kCaptionHeight};
  const RECT plainTitle = {100 + 4, 500, 100 + 200, 500 + b::kCaptionHeight};
  EXPECT_EQ(0, CountNear(shot, laidOutTitle, b::CAPTION_ACTIVE, 24)) << "no title for the laid-out dialog";
  EXPECT_GT(CountNear(shot, plainTitle, b::CAPTION_INACTIVE, 24), 10) << "the other dialog keeps its title";
}

} // namespace
