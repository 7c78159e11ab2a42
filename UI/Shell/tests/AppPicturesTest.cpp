// The pictures the client ships outside its skins, read from the application
// folder by the platform's own loaders as the windows read them: the
// application icon, the notification-area icon of each sign-in state and the
// status legend's strip of masked cells.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace {

using tavuro_test::AppDir;
using tavuro_test::AppDirUnix;
using tavuro_test::CMemoryCanvas;
using tavuro_test::Hex;
using tavuro_test::W;
using tavuro_test::WString;

// A ground of no hue the pictures use, so every coloured pixel is theirs.
const COLORREF kGround = RGB(0x50, 0x20, 0x60);

bool IsGround(COLORREF colour)
{
  return tavuro_test::NearColour(colour, kGround, 6);
}

WString AppPath(const char* relative)
{
  std::string path = relative;
  for (char& c : path)
    if (c == '/')
      c = '\\';
  return AppDir() + tavuro_test::Widen("\\" + path);
}

// The image sizes an icon file carries, from its directory.
std::set<int> IconFileSizes(const char* relative)
{
  std::ifstream file(AppDirUnix() + "/" + relative, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::set<int> sizes;
  if (bytes.size() < 6 || bytes[2] != 1)
    return sizes;
  const int count = bytes[4] | (bytes[5] << 8);
  for (int i = 0; i < count && 6 + 16 * i + 16 <= static_cast<int>(bytes.size()); ++i) {
    const int width = bytes[6 + 16 * i];
    sizes.insert(width == 0 ? 256 : width);
  }
  return sizes;
}

// Which colour family a pixel belongs to, loosely: enough to tell a blue
// mark from a grey one and the green badge from the orange one.
enum HUE { HUE_GREY, HUE_RED, HUE_ORANGE, HUE_GREEN, HUE_BLUE, HUE_WHITE, HUE_OTHER };

HUE HueOf(COLORREF c)
{
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
  if (lo > 225)
    return HUE_WHITE;
  if (hi - lo < 40)
    return HUE_GREY;
  if (b == hi && b - r > 60)
    return HUE_BLUE;
  if (g == hi && g - r > 40)
    return HUE_GREEN;
  if (r == hi && g > 110 && b < 100)
    return HUE_ORANGE;
  if (r == hi && g < 110)
    return HUE_RED;
  return HUE_OTHER;
}

const char* HueName(HUE hue)
{
  static const char* const names[] = {"grey", "red", "orange", "green", "blue", "white", "other"};
  return names[hue];
}

// How many pixels of the rectangle are of that hue.
int CountHue(const CMemoryCanvas& canvas, const RECT& rect, HUE hue)
{
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (HueOf(canvas.At(x, y)) == hue)
        ++n;
  return n;
}

// The icon as the main window loads it: from file, at its own size.
HICON LoadIconFile(const char* relative, int size = 0)
{
  return static_cast<HICON>(::LoadImageW(nullptr, W(AppPath(relative)), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

TEST(AppPictures, TheApplicationIconCarriesEverySizeAndDrawsItsMarkOnItsOwnGround)
{
  EXPECT_EQ(IconFileSizes("Tavuro.ico"), (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  HICON ownSize = LoadIconFile("Tavuro.ico");
  ASSERT_NE(ownSize, nullptr) << "the main window would add no notification-area icon";
  ::DestroyIcon(ownSize);
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE("size " + std::to_string(size));
    HICON icon = LoadIconFile("Tavuro.ico", size);
    ASSERT_NE(icon, nullptr);
    CMemoryCanvas canvas(size, size, kGround);
    ASSERT_TRUE(::DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    ::DestroyIcon(icon);
    // Rounded corners let the ground through; the square is blue with the
    // white bubble in the middle.
    EXPECT_TRUE(IsGround(canvas.At(0, 0))) << Hex(canvas.At(0, 0));
    const POINT inBubble = {size * 9 / 32, size / 2};
    EXPECT_EQ(HueOf(canvas.At(inBubble.x, inBubble.y)), HUE_WHITE) << Hex(canvas.At(inBubble.x, inBubble.y));
    EXPECT_EQ(HueOf(canvas.At(size / 2, size - 1 - size / 16)), HUE_BLUE);
    const RECT whole = {0, 0, size, size};
    EXPECT_GT(CountHue(canvas, whole, HUE_BLUE), size * size / 3);
    EXPECT_GT(CountHue(canvas, whole, HUE_WHITE), size * size / 6);
    if (size == 48)
      canvas.Save("app-icon-48");
  }
}

TEST(AppPictures, EachSignInStateHasItsNotificationAreaIcon)
{
  struct CASE {
    const char* file;
    HUE mark;
    HUE badge;  // HUE_OTHER: no badge
  };
  const CASE cases[] = {
    {"Images/Tray/tavuro_off.ico", HUE_GREY, HUE_OTHER},
    {"Images/Tray/tavuro_on.ico", HUE_BLUE, HUE_GREEN},
    {"Images/Tray/tavuro_msg.ico", HUE_BLUE, HUE_ORANGE},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IconFileSizes(c.file), (std::set<int>{16, 20, 24, 32}));
    HICON icon = LoadIconFile(c.file);
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP bm = {};
    ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor != nullptr)
      ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    EXPECT_GE(bm.bmWidth, 16);
    ::DestroyIcon(icon);

    // At the notification area's size: the mark's colour around the T, the
    // badge (or the mark) at the bottom right, the ground at the corners.
    HICON small = LoadIconFile(c.file, 16);
    ASSERT_NE(small, nullptr);
    CMemoryCanvas canvas(16, 16, kGround);
    ::DrawIconEx(canvas.Dc(), 0, 0, small, 16, 16, 0, nullptr, DI_NORMAL);
    ::DestroyIcon(small);
    EXPECT_TRUE(IsGround(canvas.At(0, 15))) << Hex(canvas.At(0, 15));
    EXPECT_TRUE(IsGround(canvas.At(15, 0))) << Hex(canvas.At(15, 0));
    const RECT bubble = {1, 1, 10, 10};
    EXPECT_GT(CountHue(canvas, bubble, c.mark), 20) << HueName(c.mark);
    EXPECT_GT(CountHue(canvas, bubble, HUE_WHITE), 6) << "the T";
    const RECT corner = {10, 10, 15, 15};
    if (c.badge != HUE_OTHER) {
      EXPECT_GT(CountHue(canvas, corner, c.badge), 4) << HueName(c.badge) << " badge";
    } else {
      EXPECT_EQ(CountHue(canvas, corner, HUE_GREEN) + CountHue(canvas, corner, HUE_ORANGE), 0) << "a badge";
    }
  }
}

// The legend's image list as the legend builds it: 16 x 16 cells of 8-bit
// colour with a mask cut by magenta, from the bitmap file of the images
// folder. Each cell shows its presence in its colour on the list's ground.
TEST(AppPictures, TheLegendStripGivesEachPresenceItsMaskedCell)
{
  HBITMAP strip = static_cast<HBITMAP>(
    ::LoadImageW(nullptr, W(AppPath("Images/Legends.bmp")), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(strip, nullptr);
  BITMAP bm = {};
  ::GetObjectW(strip, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 9 * 16);
  EXPECT_EQ(bm.bmHeight, 16);
  HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR8 | ILC_MASK, 8, 1);
  ASSERT_NE(list, nullptr);
  ::ImageList_AddMasked(list, strip, RGB(255, 0, 255));
  ::DeleteObject(strip);
  EXPECT_EQ(::ImageList_GetImageCount(list), 9);

  struct CELL {
    int index;
    const char* presence;
    HUE hue;  // the cell's main colour; HUE_OTHER for the empty cell
  };
  const CELL cells[] = {
    {0, "busy", HUE_RED},       {1, "away", HUE_ORANGE},   {2, "available", HUE_GREEN},
    {3, "blocked", HUE_GREY},   {4, "invisible", HUE_GREY}, {5, "offline", HUE_GREY},
    {6, "idle", HUE_ORANGE},    {7, "not used", HUE_OTHER}, {8, "mobile", HUE_GREEN},
  };
  CMemoryCanvas canvas(9 * 16, 16, kGround);
  for (const CELL& cell : cells)
    ::ImageList_Draw(list, cell.index, canvas.Dc(), cell.index * 16, 0, ILD_TRANSPARENT);
  ::ImageList_Destroy(list);
  canvas.Save("legend-cells");
  for (const CELL& cell : cells) {
    SCOPED_TRACE(cell.presence);
    const int x = cell.index * 16;
    const RECT area = {x, 0, x + 16, 16};
    const int ground = tavuro_test::CountNear(canvas, area, kGround, 6);
    if (cell.hue == HUE_OTHER) {
      EXPECT_EQ(ground, 256) << "the empty cell draws something";
      continue;
    }
    // The mask lets the ground through around the mark, never magenta.
    EXPECT_TRUE(IsGround(canvas.At(x, 0)));
    EXPECT_TRUE(IsGround(canvas.At(x + 15, 15)));
    EXPECT_GT(ground, 40);
    EXPECT_LT(ground, 200);
    EXPECT_EQ(tavuro_test::CountNear(canvas, area, RGB(255, 0, 255), 30), 0);
    EXPECT_GT(CountHue(canvas, area, cell.hue), 12) << HueName(cell.hue);
  }
  // Busy and available, blocked and offline must not look alike.
  const RECT busy = {0, 0, 16, 16};
  const RECT available = {32, 0, 48, 16};
  EXPECT_EQ(CountHue(canvas, busy, HUE_GREEN), 0);
  EXPECT_EQ(CountHue(canvas, available, HUE_RED), 0);
  const RECT blocked = {48, 4, 64, 12};
  const RECT offline = {80, 4, 96, 12};
  EXPECT_GT(std::abs(CountHue(canvas, blocked, HUE_GREY) - CountHue(canvas, offline, HUE_GREY)), 10)
    << "blocked and offline look alike";
}

// The icons in the notification area itself (the screenshot shows them).
TEST(AppPictures, TheNotificationAreaTakesEveryIcon)
{
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
  ASSERT_NE(owner, nullptr);
  const char* files[] = {"Images/Tray/tavuro_off.ico", "Images/Tray/tavuro_on.ico", "Images/Tray/tavuro_msg.ico",
                         "Tavuro.ico"};
  HICON icons[4] = {};
  for (UINT i = 0; i < 4; ++i) {
    icons[i] = LoadIconFile(files[i]);
    ASSERT_NE(icons[i], nullptr);
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 100 + i;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = icons[i];
    lstrcpynW(data.szTip, L"Tavuro", 64);
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_ADD, &data)) << files[i];
  }
  HWND tray = tavuro_test::WaitForTopWindow(nullptr, L"Wine System Tray", 3000);
  tavuro_test::CScreenshot shot("tray-icons");
  if (tray != nullptr) {
    RECT rect = {};
    ::GetWindowRect(tray, &rect);
    EXPECT_GT(rect.right - rect.left, 0);
  }
  for (UINT i = 0; i < 4; ++i) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 100 + i;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
    ::DestroyIcon(icons[i]);
  }
  ::DestroyWindow(owner);
}

} // namespace
