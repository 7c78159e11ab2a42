// What the skin engine core does with real windows: the resizer on a table
// of layouts, the skin border of controls, a container's background under a
// child, and the control colours of a skinned dialog.
#include "Sabrel/Core/CResizer.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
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
    EXPECT_EQ(Hex(WindowPixel(c.hWnd, 0, 0)), Hex(c.frame)) << c.what;
    EXPECT_EQ(Hex(WindowPixel(c.hWnd, rc.Width() - 1, rc.Height() / 2)), Hex(c.frame)) << c.what;
    EXPECT_EQ(Hex(WindowPixel(c.hWnd, 1, 1)), "#FFFFFF") << c.what << ": the white line inside";
  }
  // Without a skin the border is black.
  CSkinManager::Uninitialize();
  CWnd wnd;
  wnd.Attach(hEnabled);
  DrawControlBorder(&wnd);
  wnd.Detach();
  EXPECT_EQ(Hex(WindowPixel(hEnabled, 0, 0)), "#000000");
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
  EXPECT_EQ(Hex(canvas.At(0, 0)), "#00FF00");
  EXPECT_EQ(Hex(canvas.At(29, 19)), "#00FF00");
  EXPECT_EQ(Hex(canvas.At(30, 20)), "#FF0000") << "the child's size only";
  EXPECT_EQ(::GetObjectType(container.m_hLast), 0u) << "the container's bitmap is deleted";

  container.m_bGiveNothing = true;
  CMemoryCanvas white(50, 40, RGB(255, 0, 0));
  DrawParentBackground(&container, &child, white.DC());
  EXPECT_EQ(Hex(white.At(5, 5)), "#FFFFFF");

  CWnd plain;
  plain.Attach(dialog.Add(2, {50, 10, 60, 20}));
  CMemoryCanvas plainCanvas(50, 40, RGB(255, 0, 0));
  DrawParentBackground(&plain, &child, plainCanvas.DC());
  EXPECT_EQ(Hex(plainCanvas.At(5, 5)), "#FFFFFF") << "a window that gives no background";
  plain.Detach();

  CMemoryCanvas untouched(50, 40, RGB(255, 0, 0));
  EXPECT_TRUE(DrawParentBackground(nullptr, &child, untouched.DC()));
  EXPECT_EQ(Hex(untouched.At(5, 5)), "#FF0000");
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
      EXPECT_EQ(Hex(::GetBkColor(hDC)), "#FFFFF0") << c.what;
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
  EXPECT_EQ(Hex(canvas.At(7, 5)), "#FFFFF0");
  EXPECT_EQ(Hex(canvas.At(8, 6)), "#FF0000");
  list.Detach();
  EXPECT_EQ(SkinDialogCtlColor(&skinned, canvas.DC(), static_cast<CWnd*>(nullptr)), nullptr);
}

namespace {

// A window that paints with the shipped default skin through the drawing
// functions: the frame as a nine-slice, a button as a three-slice of its
// normal state, the menu bar's band tiled, presence icons, and the caption
// text.
class CSkinPainter {
public:
  explicit CSkinPainter(CSkinData* pSkin) : m_pSkin(pSkin)
  {
    s_pPainter = this;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SabrelSkinPainter";
    ::RegisterClassExW(&wc);
    m_hWnd = ::CreateWindowExW(0, L"SabrelSkinPainter", L"Tavuro", WS_POPUP | WS_VISIBLE, 600, 100, kWidth,
                               kHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 220;
  static constexpr int kLeft = 600;
  static constexpr int kTop = 100;
  HWND m_hWnd = nullptr;
  CSkinData* m_pSkin;

  HBITMAP Image(LPCWSTR key) const
  {
    HBITMAP* p = m_pSkin->GetImage(key, nullptr);
    return p != nullptr ? *p : nullptr;
  }
  CRect Rect(LPCWSTR key) const
  {
    CRect* p = m_pSkin->GetRect(key, nullptr);
    return p != nullptr ? *p : CRect(-1, -1, -1, -1);
  }

private:
  void Paint(CDC* pDC)
  {
    CSkinMemDC dc(pDC, CRect(0, 0, kWidth, kHeight));
    COLORREF* pBack = m_pSkin->GetColor(WINDOW_BG_COLOR, nullptr);
    dc.FillSolidRect(0, 0, kWidth, kHeight, pBack != nullptr ? *pBack : RGB(255, 255, 255));

    tagDRAWIMAGEPARAMS frame;
    InitDrawImageParams(&frame);
    frame.hBitmap = Image(WINDOW_IMAGE);
    frame.pDC = &dc;
    frame.nMode = DRAWIMAGE_NINESLICE;
    frame.nPieces = 9;
    frame.rcDest = CRect(0, 0, kWidth, kHeight);
    const CRect left = Rect(WINDOW_ASL_RECT);
    const CRect right = Rect(WINDOW_ASR_RECT);
    const RECT pieces[9] = {Rect(WINDOW_ATL_RECT), Rect(WINDOW_ATC_RECT), Rect(WINDOW_ATR_RECT),
                            left,                 CRect(left.right, left.top, right.left, left.bottom), right,
                            Rect(WINDOW_ABL_RECT), Rect(WINDOW_ABC_RECT), Rect(WINDOW_ABR_RECT)};
    for (int i = 0; i < 9; ++i)
      frame.rcPieces[i] = pieces[i];
    DrawSkinImage(&frame);

    COLORREF* pCaption = m_pSkin->GetColor(WINDOW_ACTIVE_COLOR, nullptr);
    dc.SetTextColor(pCaption != nullptr ? *pCaption : RGB(0, 0, 0));
    DrawAnchoredText(&dc, m_pSkin->GetFont(WINDOW_ACTIVE_FONT, nullptr), CRect(34, 0, kWidth - 40, 30),
                     L"Tavuro \x2014 primitives", 16 | 4, 0);

    // A button as a three-slice of its normal state's part of the picture.
    DrawPicture(&dc, BUTTON_IMAGE, Rect(BUTTON_NORMAL_RECT), CRect(20, 60, 140, 83));
    COLORREF* pLabel = m_pSkin->GetColor(BUTTON_LABEL_NORMAL_COLOR, nullptr);
    dc.SetTextColor(pLabel != nullptr ? *pLabel : RGB(0, 0, 0));
    DrawAnchoredText(&dc, m_pSkin->GetFont(BUTTON_LABEL_NORMAL_FONT, nullptr), CRect(20, 60, 140, 83), L"Sign in",
                     16 | 32, 0);

    // The menu bar's band, tiled.
    const CRect bar = Rect(WINDOW_MENUBAR_BAR_RECT);
    CDC source;
    source.CreateCompatibleDC(&dc);
    HGDIOBJ hOld = ::SelectObject(source.GetSafeHdc(), Image(WINDOW_MENUBAR_IMAGE));
    DrawCascade(&source, bar.left, bar.top, bar.right, bar.bottom, &dc, 10, 100, kWidth - 10, 100 + bar.Height());
    ::SelectObject(source.GetSafeHdc(), hOld);

    // The caption buttons (minimize, maximize, close: the cells of the
    // first row), their key colour left out, and the resizer grip.
    CSize* pCell = m_pSkin->GetSize(WINDOW_MINMAX_ICON_SIZE, nullptr);
    const CSize cell = pCell != nullptr ? *pCell : CSize(24, 20);
    for (int i = 0; i < 3; ++i)
      DrawPicture(&dc, WINDOW_MINMAX_IMAGE, CRect(cell.cx * i, 0, cell.cx * (i + 1), cell.cy),
                  CRect(kWidth - 8 - cell.cx * (3 - i), 5, kWidth - 8 - cell.cx * (2 - i), 5 + cell.cy));
    DrawPicture(&dc, RESIZER_GRIP_IMAGE, CRect(-1, -1, -1, -1),
                CRect(kWidth - 16, kHeight - 16, kWidth - 5, kHeight - 5));

    // A check box beside its label: the first square cell of the normal
    // state's strip.
    const CRect strip = Rect(CHECKBOX_NORMAL_RECT);
    DrawPicture(&dc, CHECKBOX_IMAGE, CRect(strip.left, strip.top, strip.left + strip.Height(), strip.bottom),
                CRect(196, 65, 196 + strip.Height(), 65 + strip.Height()));
    dc.SetTextColor(RGB(0x26, 0x31, 0x3C));
    DrawAnchoredText(&dc, m_pSkin->GetFont(CHECKBOX_LABEL_NORMAL_FONT, nullptr), CRect(215, 60, 340, 83),
                     L"Remember me", 16 | 4, 0);

    const wchar_t* states[] = {STATE_AVAILABLE_IMAGE, STATE_MOBILE_IMAGE, STATE_BUSY_IMAGE,
                               STATE_AWAY_IMAGE,      STATE_IDLE_IMAGE,   STATE_OFFLINE_IMAGE};
    for (int i = 0; i < 6; ++i)
      DrawPicture(&dc, states[i], CRect(-1, -1, -1, -1), CRect(20 + 24 * i, 160, 36 + 24 * i, 176));
  }
  // A horizontal three-slice of a part of a skin picture.
  void DrawPicture(CDC* pDC, LPCWSTR key, const CRect& part, const CRect& dest) const
  {
    tagDRAWIMAGEPARAMS params;
    InitDrawImageParams(&params);
    params.hBitmap = Image(key);
    params.pDC = pDC;
    params.nMode = DRAWIMAGE_HORZ_THREESLICE;
    params.nPieces = 3;
    params.rcImage = part;
    params.rcDest = dest;
    DrawSkinImage(&params);
  }
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
  {
    if (message == WM_PAINT && s_pPainter != nullptr) {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(hWnd, &ps);
      CDC dc;
      dc.Attach(hDC);
      s_pPainter->Paint(&dc);
      dc.Detach();
      ::EndPaint(hWnd, &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND)
      return 1;
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }
  static CSkinPainter* s_pPainter;
};

CSkinPainter* CSkinPainter::s_pPainter = nullptr;

// A pixel of a skin bitmap as a blit puts it: (premultiplied) colour and
// alpha, composited over a background for an alpha blend.
COLORREF SkinPixel(HBITMAP hBitmap, int x, int y, COLORREF background, bool blend)
{
  DIBSECTION dib = {};
  ::GetObjectW(hBitmap, sizeof(dib), &dib);
  const int row = dib.dsBmih.biHeight > 0 ? dib.dsBm.bmHeight - 1 - y : y;
  const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + static_cast<size_t>(row) * dib.dsBm.bmWidthBytes +
                  static_cast<size_t>(x) * (dib.dsBm.bmBitsPixel / 8);
  if (!blend || dib.dsBm.bmBitsPixel != 32)
    return RGB(p[2], p[1], p[0]);
  const int a = p[3];
  return RGB(p[2] + GetRValue(background) * (255 - a) / 255, p[1] + GetGValue(background) * (255 - a) / 255,
             p[0] + GetBValue(background) * (255 - a) / 255);
}

::testing::AssertionResult Close(COLORREF actual, COLORREF expected)
{
  if (tavuro_test::NearColour(actual, expected, 3))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Hex(actual) << ", expected " << Hex(expected);
}

} // namespace

TEST(SkinScreenshot, TheDefaultSkinsPicturesAreDrawnByThePrimitives)
{
  CSkinData skin(ToCString(tavuro_test::DosPath(tavuro_test::SourceDirUnix() + "/data/Skins/Default")));
  skin.Load(1);
  ASSERT_EQ(skin.IsLoaded(), 1);
  CSkinPainter painter(&skin);
  ASSERT_NE(painter.m_hWnd, nullptr);
  ::UpdateWindow(painter.m_hWnd);
  tavuro_test::CScreenshot screen("default-skin-primitives");
  ASSERT_TRUE(screen.Ok()) << screen.Error();
  auto at = [&](int x, int y) { return screen.At(CSkinPainter::kLeft + x, CSkinPainter::kTop + y); };
  const COLORREF back = *skin.GetColor(WINDOW_BG_COLOR, nullptr);

  // The frame's top-left corner at its own size, its bottom-right corner
  // at the window's corner.
  const HBITMAP hFrame = painter.Image(WINDOW_IMAGE);
  const CRect topLeft = painter.Rect(WINDOW_ATL_RECT);
  const CRect bottomRight = painter.Rect(WINDOW_ABR_RECT);
  for (POINT p : {POINT{topLeft.left + 5, topLeft.top + 15}, POINT{topLeft.left + 8, topLeft.top + 25}})
    EXPECT_TRUE(Close(at(p.x, p.y), SkinPixel(hFrame, p.x, p.y, back, false))) << "frame corner " << p.x << "," << p.y;
  EXPECT_TRUE(Close(at(CSkinPainter::kWidth - 3, CSkinPainter::kHeight - 2),
                    SkinPixel(hFrame, bottomRight.right - 3, bottomRight.bottom - 2, back, false)))
      << "bottom-right corner";

  // The button's left cap, blended over the window's background.
  const CRect normal = painter.Rect(BUTTON_NORMAL_RECT);
  EXPECT_TRUE(Close(at(20 + 2, 60 + 3), SkinPixel(painter.Image(BUTTON_IMAGE), normal.left + 2, 3, back, true)))
      << "button cap";
  // The menu bar's band, tiled as it is (a plain copy).
  const CRect bar = painter.Rect(WINDOW_MENUBAR_BAR_RECT);
  for (int x : {3, bar.Width() + 3, 5 * bar.Width() + 1})
    EXPECT_TRUE(Close(at(10 + x, 100 + 10),
                      SkinPixel(painter.Image(WINDOW_MENUBAR_IMAGE), bar.left + x % bar.Width(), 10, back, false)))
        << "tiled band at " << x;
  // The close button's middle (a 24-bit picture: copied as it is).
  const CSize cell = *skin.GetSize(WINDOW_MINMAX_ICON_SIZE, nullptr);
  EXPECT_TRUE(Close(at(CSkinPainter::kWidth - 8 - cell.cx / 2, 5 + cell.cy / 2),
                    SkinPixel(painter.Image(WINDOW_MINMAX_IMAGE), 2 * cell.cx + cell.cx / 2, cell.cy / 2, back,
                              false)))
      << "close button";
  // The first presence icon's middle.
  EXPECT_TRUE(Close(at(20 + 8, 160 + 8), SkinPixel(painter.Image(STATE_AVAILABLE_IMAGE), 8, 8, back, true)))
      << "presence icon";
}
