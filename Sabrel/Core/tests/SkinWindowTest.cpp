// What the skin engine core does with real windows: the resizer on a table
// of layouts, the skin border of controls, a container's background under a
// child, and the control colours of a skinned dialog.
#include "Sabrel/Core/CResizer.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinWindowRect.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

constexpr int kLeft = CResizer::RSZ_LEFT;
constexpr int kTop = CResizer::RSZ_TOP;
constexpr int kRight = CResizer::RSZ_RIGHT;
constexpr int kBottom = CResizer::RSZ_BOTTOM;
constexpr int kHCenter = CResizer::RSZ_HCENTER;
constexpr int kVCenter = CResizer::RSZ_VCENTER;
constexpr int kFixed = CResizer::RSZ_FIXED;
constexpr int kProportional = CResizer::RSZ_PROPORTIONAL;
constexpr int kKeepWidth = CResizer::RSZ_KEEP_WIDTH;
constexpr int kKeepHeight = CResizer::RSZ_KEEP_HEIGHT;

// A borderless top-level window whose client area is the whole window. The
// platform takes about two seconds to destroy a top-level window, so the
// tests share one and empty it between uses.
class CTestDialog {
public:
  // The shared window, emptied and sized anew.
  static CTestDialog& Fresh(int width, int height)
  {
    static CTestDialog* s_pDialog = new CTestDialog();
    s_pDialog->Reset(width, height);
    return *s_pDialog;
  }
  HWND Add(int id, const RECT& rc, DWORD extraStyle = 0, bool visible = true)
  {
    return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | (visible ? WS_VISIBLE : 0) | extraStyle, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, m_hWnd, reinterpret_cast<HMENU>(INT_PTR(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
  }
  void Resize(int width, int height) const
  {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect ChildRect(int id) const
  {
    CRect rc;
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }
  HWND m_hWnd = nullptr;

private:
  CTestDialog()
  {
    m_hWnd = ::CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 200, 100,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  void Reset(int width, int height)
  {
    while (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD))
      ::DestroyWindow(hChild);
    Resize(width, height);
  }
};

CResizer::CBorder Side(int type, int id, int rel)
{
  CResizer::CBorder border = {type, id, rel};
  return border;
}

CResizer::CBorderInfo Rule(int id, CResizer::CBorder l, CResizer::CBorder t, CResizer::CBorder r,
                           CResizer::CBorder b)
{
  CResizer::CBorderInfo info = {id, l, t, r, b};
  return info;
}

std::string RectText(const RECT& rc)
{
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

const CResizer::CBorder kStayLeft = Side(kFixed, 0, kLeft);
const CResizer::CBorder kStayTop = Side(kFixed, 0, kTop);
const CResizer::CBorder kKeepH = Side(kKeepHeight, 0, kTop);

} // namespace

TEST(SkinResizer, CoordinatesAndSizesOfARectangle)
{
  const RECT rc = {10, 20, 31, 61};
  struct Case {
    int size;
    int coord;
    int extent;
  } cases[] = {{kLeft, 10, 21}, {kTop, 20, 41}, {kRight, 31, 21}, {kBottom, 61, 41},
               {kHCenter, 20, 21}, {kVCenter, 40, 41}, {0, 0, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CResizer::GetRectCoord(c.size, rc), c.coord) << c.size;
    EXPECT_EQ(CResizer::GetRectSize(c.size, rc), c.extent) << c.size;
  }
  const RECT odd = {-3, -3, 0, 0};
  EXPECT_EQ(CResizer::GetRectCoord(kHCenter, odd), -1) << "halves truncate toward zero";
  CResizer resizer;
  EXPECT_EQ(resizer.GetCoordinate(kRight, rc, Side(9, 0, kRight), rc), 0) << "a kind outside the four";
  EXPECT_EQ(resizer.GetCoordinate(kRight, rc, Side(0, 0, kRight), rc), 0);
}

TEST(SkinResizer, SidesFollowTheirReferencesByTheirRules)
{
  struct Case {
    const char* what;
    RECT initial;
    CResizer::CBorderInfo rule;
    const char* expected;  // after the dialog goes from 200 x 100 to 300 x 150
  };
  const Case cases[] = {
      {"right side keeps its distance to the right edge", {10, 10, 150, 30},
       Rule(1, kStayLeft, kStayTop, Side(kFixed, 0, kRight), kKeepH), "10,10,250,30"},
      {"bottom keeps its distance to the bottom edge", {10, 10, 150, 80},
       Rule(1, kStayLeft, kStayTop, Side(kKeepWidth, 0, 0), Side(kFixed, 0, kBottom)), "10,10,150,130"},
      {"proportional to the dialog's left edge", {0, 10, 100, 30},
       Rule(1, kStayLeft, kStayTop, Side(kProportional, 0, kLeft), kKeepH), "0,10,150,30"},
      {"moved with the right edge, width kept", {150, 10, 190, 30},
       Rule(1, Side(kFixed, 0, kRight), kStayTop, Side(kKeepWidth, 0, 0), kKeepH), "250,10,290,30"},
      {"centred on the dialog", {80, 40, 120, 60},
       Rule(1, Side(kFixed, 0, kHCenter), Side(kFixed, 0, kVCenter), Side(kKeepWidth, 0, 0), kKeepH),
       "130,65,170,85"},
  };
  for (const Case& c : cases) {
    CTestDialog& dialog = CTestDialog::Fresh(200, 100);
    ASSERT_NE(dialog.m_hWnd, nullptr);
    dialog.Add(1, c.initial);
    CResizer resizer;
    EXPECT_TRUE(resizer.Init(dialog.m_hWnd, nullptr, &c.rule, 1));
    dialog.Resize(300, 150);
    resizer.Move();
    EXPECT_EQ(RectText(dialog.ChildRect(1)), c.expected) << c.what;
  }
}

TEST(SkinResizer, ControlsMayFollowControlsWhoseRulesComeEarlier)
{
  CTestDialog& dialog = CTestDialog::Fresh(200, 100);
  dialog.Add(1, {10, 10, 100, 30});
  dialog.Add(2, {110, 10, 150, 30});   // 10 right of control 1
  dialog.Add(3, {10, 40, 50, 60});     // follows control 4, whose rule comes later
  dialog.Add(4, {60, 40, 90, 60});
  const CResizer::CBorderInfo rules[] = {
      Rule(1, kStayLeft, kStayTop, Side(kFixed, 0, kRight), kKeepH),
      Rule(2, Side(kFixed, 1, kRight), kStayTop, Side(kKeepWidth, 0, 0), kKeepH),
      Rule(3, Side(kFixed, 4, kLeft), kStayTop, Side(kKeepWidth, 0, 0), kKeepH),
      Rule(4, Side(kFixed, 0, kRight), Side(kFixed, 0, kBottom), Side(kKeepWidth, 0, 0), kKeepH),
  };
  CResizer resizer;
  resizer.Init(dialog.m_hWnd, nullptr, rules, 4);
  dialog.Resize(260, 140);
  resizer.Move();
  EXPECT_EQ(RectText(dialog.ChildRect(1)), "10,10,160,30");
  EXPECT_EQ(RectText(dialog.ChildRect(2)), "170,10,210,30") << "follows control 1's new right side";
  EXPECT_EQ(RectText(dialog.ChildRect(3)), "10,40,50,60") << "a later rule is no reference: the side stays";
  EXPECT_EQ(RectText(dialog.ChildRect(4)), "120,80,150,100");
}

TEST(SkinResizer, TheLaterOfTwoOverlappingControlsIsHidden)
{
  for (DWORD clip : {DWORD(0), DWORD(WS_CLIPSIBLINGS)}) {
    CTestDialog& dialog = CTestDialog::Fresh(200, 100);
    dialog.Add(1, {10, 10, 100, 30});
    dialog.Add(2, {120, 10, 190, 30}, clip);
    dialog.Add(3, {10, 50, 50, 70}, 0, false);  // hidden windows take no part
    const CResizer::CBorderInfo rules[] = {
        Rule(1, kStayLeft, kStayTop, Side(kFixed, 0, kRight), kKeepH),  // grows over control 2
        Rule(2, kStayLeft, kStayTop, Side(kKeepWidth, 0, 0), kKeepH),
        Rule(3, kStayLeft, Side(kFixed, 0, kTop), Side(kFixed, 0, kRight), kKeepH),
    };
    CResizer resizer;
    resizer.Init(dialog.m_hWnd, nullptr, rules, 3);
    dialog.Resize(300, 100);
    resizer.Move();
    EXPECT_EQ(RectText(dialog.ChildRect(1)), "10,10,200,30");
    if (clip == 0)
      EXPECT_EQ(RectText(dialog.ChildRect(2)), "0,0,0,0") << "hidden: moved to 0, 0 with no size";
    else
      EXPECT_EQ(RectText(dialog.ChildRect(2)), "120,10,190,30") << "clipping siblings keeps both";
    EXPECT_EQ(RectText(dialog.ChildRect(3)), "10,50,150,70");
  }
}

TEST(SkinResizer, InitialRectanglesCanBeGivenAndReplaced)
{
  CTestDialog& dialog = CTestDialog::Fresh(200, 100);
  dialog.Add(1, {10, 10, 50, 30});
  const CResizer::CBorderInfo rules[] = {
      Rule(1, Side(kFixed, 0, kRight), kStayTop, Side(kKeepWidth, 0, 0), kKeepH),
      Rule(77, kStayLeft, kStayTop, Side(kFixed, 0, kRight), kKeepH),  // no such window
  };
  CResizer resizer;
  const RECT initialClient = {0, 0, 100, 100};
  resizer.Init(dialog.m_hWnd, &initialClient, rules, 2);
  EXPECT_EQ(resizer.Find(1), 0);
  EXPECT_EQ(resizer.Find(77), 1);
  EXPECT_EQ(resizer.Find(5), -1);
  EXPECT_EQ(resizer.FindCached(1), -1) << "nothing moved yet";
  EXPECT_EQ(resizer.GetDlgItem(77), nullptr);
  RECT rc;
  resizer.GetInitialDlgItemRect(77, rc);
  EXPECT_EQ(RectText(rc), "0,0,0,0");
  EXPECT_EQ(resizer.SetResizeInfo(1, CRect(20, 10, 60, 30)), 1);
  EXPECT_EQ(resizer.SetResizeInfo(5, CRect(20, 10, 60, 30)), 0);
  resizer.Move();  // client 200 wide against the given 100: 100 to the right
  EXPECT_EQ(RectText(dialog.ChildRect(1)), "120,10,160,30");
  EXPECT_EQ(resizer.FindCached(77), 1);

  // Init again forgets the old entries.
  resizer.Init(dialog.m_hWnd, nullptr, rules, 1);
  EXPECT_EQ(resizer.Find(77), -1);
  resizer.Clear();
  EXPECT_EQ(resizer.Find(1), -1);
}

TEST(SkinWindowRect, IsTheWindowsRectangleInScreenCoordinates)
{
  CTestDialog& dialog = CTestDialog::Fresh(200, 100);
  CWnd wnd;
  wnd.Attach(dialog.m_hWnd);
  CSkinWindowRect rect(&wnd);
  EXPECT_EQ(RectText(rect), "50,50,250,150");
  wnd.Detach();
  EXPECT_TRUE(CSkinWindowRect(nullptr).IsRectEmpty());
}

namespace {

// The skin manager over a copy of the fixture skin "Solid".
class SkinWindows : public testing::Test {
protected:
  void SetUp() override
  {
    CSkinManager::Initialize(ToCString(tavuro_test::DosPath(tavuro_test::SourceDirUnix() + "/testing/skins")),
                             FALSE, 0);
    CSkinManager::GetInstance()->LoadSkinData();
    CSkinManager::GetInstance()->SelectSkin(L"Solid");
    ASSERT_NE(CSkinManager::GetInstance()->GetSkinData(), nullptr);
  }
  void TearDown() override { CSkinManager::Uninitialize(); }
};

COLORREF WindowPixel(HWND hWnd, int x, int y)
{
  HDC hDC = ::GetWindowDC(hWnd);
  COLORREF color = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return color;
}

// A container that hands out a green background and counts the bitmaps it
// made.
class CGreenContainer : public CWnd, public IReflectableObject {
public:
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override
  {
    if (m_bGiveNothing)
      return nullptr;
    CRect rc;
    pChild->GetWindowRect(&rc);
    CMemoryCanvas canvas(1, 1);
    m_hLast = ::CreateCompatibleBitmap(canvas.DC()->GetSafeHdc(), rc.Width(), rc.Height());
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_hLast);
    RECT all = {0, 0, rc.Width(), rc.Height()};
    HBRUSH hGreen = ::CreateSolidBrush(RGB(0, 255, 0));
    ::FillRect(hDC, &all, hGreen);
    ::DeleteObject(hGreen);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return m_hLast;
  }
  HBITMAP m_hLast = nullptr;
  bool m_bGiveNothing = false;
};

// What SkinDialogCtlColor asks of a skinned dialog.
class CFakeDialog {
public:
  CFakeDialog()
  {
    m_colors[COLORELEM_EDIT_ENABLED] = RGB(0xFF, 0xFF, 0xF0);
    m_colors[COLORELEM_EDIT_DISABLED] = RGB(0xD0, 0xD0, 0xD0);
    for (int i = 0; i < COLORELEM_COUNT; ++i)
      m_brushes[i].CreateSolidBrush(m_colors[i]);
  }
  COLORREF* GetColor(COLORELEM elem) { return elem < COLORELEM_COUNT ? &m_colors[elem] : nullptr; }
  CBrush* GetBrush(COLORELEM elem) { return elem < COLORELEM_COUNT ? &m_brushes[elem] : nullptr; }

  COLORREF m_colors[COLORELEM_COUNT] = {};
  CBrush m_brushes[COLORELEM_COUNT];
};

} // namespace

TEST_F(SkinWindows, ControlBordersTakeTheSkinsColours)
{
  CTestDialog& dialog = CTestDialog::Fresh(300, 200);
  HWND hEnabled = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24,
                                    dialog.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(2001)), nullptr, nullptr);
  HWND hDisabled = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED, 10, 50, 100,
                                     24, dialog.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(2002)), nullptr, nullptr);
  HWND hOwn = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 90, 100, 60,
                                dialog.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(1001)), nullptr, nullptr);
  ::UpdateWindow(dialog.m_hWnd);
  struct Case {
    const char* what;
    HWND hWnd;
    COLORREF frame;
  } cases[] = {
      {"enabled", hEnabled, RGB(0x30, 0x60, 0xC0)},
      {"disabled", hDisabled, RGB(0x80, 0x80, 0x80)},
      {"the control's own colour", hOwn, RGB(0xC0, 0xA0, 0x20)},
  };
  for (const Case& c : cases) {
    CWnd wnd;
    wnd.Attach(c.hWnd);
    EXPECT_TRUE(DrawControlBorder(&wnd));
    wnd.Detach();
    CRect rc;
    ::GetWindowRect(c.hWnd, &rc);
    EXPECT_EQ(ColorText(WindowPixel(c.hWnd, 0, 0)), ColorText(c.frame)) << c.what;
    EXPECT_EQ(ColorText(WindowPixel(c.hWnd, rc.Width() - 1, rc.Height() / 2)), ColorText(c.frame)) << c.what;
    EXPECT_EQ(ColorText(WindowPixel(c.hWnd, 1, 1)), "FFFFFF") << c.what << ": the white line inside";
  }
  // Without a skin the border is black.
  CSkinManager::Uninitialize();
  CWnd wnd;
  wnd.Attach(hEnabled);
  DrawControlBorder(&wnd);
  wnd.Detach();
  EXPECT_EQ(ColorText(WindowPixel(hEnabled, 0, 0)), "000000");
  EXPECT_TRUE(DrawControlBorder(nullptr));
}

TEST_F(SkinWindows, ChildrenGetTheBackgroundTheirContainerGives)
{
  CTestDialog& dialog = CTestDialog::Fresh(300, 200);
  HWND hChild = dialog.Add(1, {10, 10, 40, 30});
  CGreenContainer container;
  container.Attach(dialog.m_hWnd);
  CWnd child;
  child.Attach(hChild);

  CMemoryCanvas canvas(50, 40, RGB(255, 0, 0));
  EXPECT_TRUE(DrawParentBackground(&container, &child, canvas.DC()));
  EXPECT_EQ(ColorText(canvas.At(0, 0)), "00FF00");
  EXPECT_EQ(ColorText(canvas.At(29, 19)), "00FF00");
  EXPECT_EQ(ColorText(canvas.At(30, 20)), "FF0000") << "the child's size only";
  EXPECT_EQ(::GetObjectType(container.m_hLast), 0u) << "the container's bitmap is deleted";

  container.m_bGiveNothing = true;
  CMemoryCanvas white(50, 40, RGB(255, 0, 0));
  DrawParentBackground(&container, &child, white.DC());
  EXPECT_EQ(ColorText(white.At(5, 5)), "FFFFFF");

  CWnd plain;
  plain.Attach(dialog.Add(2, {50, 10, 60, 20}));
  CMemoryCanvas plainCanvas(50, 40, RGB(255, 0, 0));
  DrawParentBackground(&plain, &child, plainCanvas.DC());
  EXPECT_EQ(ColorText(plainCanvas.At(5, 5)), "FFFFFF") << "a window that gives no background";
  plain.Detach();

  CMemoryCanvas untouched(50, 40, RGB(255, 0, 0));
  EXPECT_TRUE(DrawParentBackground(nullptr, &child, untouched.DC()));
  EXPECT_EQ(ColorText(untouched.At(5, 5)), "FF0000");
  child.Detach();
  container.Detach();
}

TEST_F(SkinWindows, DialogControlColoursByWindowClass)
{
  CTestDialog& dialog = CTestDialog::Fresh(300, 300);
  CFakeDialog skinned;
  struct Case {
    const char* what;
    const wchar_t* cls;
    DWORD style;
    const char* brush;      // "hollow", "enabled", "disabled" or "null"
    bool labelColour;       // the text colour is the skin's label colour
    bool transparent;
  };
  const Case cases[] = {
      {"static", L"STATIC", SS_LEFT, "hollow", true, true},
      {"black frame", L"STATIC", SS_BLACKFRAME, "null", true, false},
      {"check box", L"BUTTON", BS_AUTOCHECKBOX, "hollow", true, true},
      {"group box", L"BUTTON", BS_GROUPBOX, "null", true, false},
      {"push button", L"BUTTON", BS_PUSHBUTTON, "hollow", false, true},
      {"edit", L"EDIT", 0, "enabled", false, false},
      {"disabled edit", L"EDIT", WS_DISABLED, "disabled", false, false},
      {"combo box", L"COMBOBOX", CBS_DROPDOWNLIST, "null", false, false},
  };
  int y = 0;
  for (const Case& c : cases) {
    HWND hControl = ::CreateWindowExW(0, c.cls, L"x", WS_CHILD | WS_VISIBLE | c.style, 0, y, 100, 20,
                                      dialog.m_hWnd, nullptr, nullptr, nullptr);
    y += 25;
    CWnd control;
    control.Attach(hControl);
    CMemoryCanvas canvas(10, 10);
    HDC hDC = canvas.DC()->GetSafeHdc();
    ::SetTextColor(hDC, RGB(1, 1, 1));
    ::SetBkMode(hDC, OPAQUE);
    ::SetBkColor(hDC, RGB(2, 2, 2));
    HBRUSH hBrush = SkinDialogCtlColor(&skinned, canvas.DC(), &control);
    std::string brush = hBrush == nullptr ? "null"
                        : hBrush == ::GetStockObject(HOLLOW_BRUSH) ? "hollow"
                        : hBrush == skinned.m_brushes[COLORELEM_EDIT_ENABLED].GetSafeHandle() ? "enabled"
                        : hBrush == skinned.m_brushes[COLORELEM_EDIT_DISABLED].GetSafeHandle() ? "disabled"
                                                                                              : "other";
    EXPECT_EQ(brush, c.brush) << c.what;
    EXPECT_EQ(::GetTextColor(hDC) == RGB(0x0A, 0x0B, 0x0C), c.labelColour) << c.what;
    EXPECT_EQ(::GetBkMode(hDC) == TRANSPARENT, c.transparent) << c.what;
    if (std::string(c.brush) == "enabled") {
      EXPECT_EQ(ColorText(::GetBkColor(hDC)), "FFFFF0") << c.what;
    }
    control.Detach();
  }
  // A list box gets its whole rectangle filled with the edit background.
  HWND hList = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE, 0, 250, 8, 6, dialog.m_hWnd, nullptr,
                                 nullptr, nullptr);
  CWnd list;
  list.Attach(hList);
  CMemoryCanvas canvas(10, 10, RGB(255, 0, 0));
  EXPECT_EQ(SkinDialogCtlColor(&skinned, canvas.DC(), &list), nullptr);
  EXPECT_EQ(ColorText(canvas.At(7, 5)), "FFFFF0");
  EXPECT_EQ(ColorText(canvas.At(8, 6)), "FF0000");
  list.Detach();
  EXPECT_EQ(SkinDialogCtlColor(&skinned, canvas.DC(), static_cast<CWnd*>(nullptr)), nullptr);
}
