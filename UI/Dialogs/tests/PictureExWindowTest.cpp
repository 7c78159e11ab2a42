// The animated picture on real GIF files made here byte by byte (animated,
// one image, cut short at every length, hostile sizes and blocks), on the
// shipped loaders and on a still picture: frames probed on the screen while
// the animation thread is held after each one, the waits, the disposals,
// and Stop while the thread is busy drawing.
#include <windows.h>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#include "FixtureSkins.h"
#include "GifWriter.h"
#include "Platform/Afx/Afx.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "UI/Dialogs/CPictureEx.h"
#include "WindowTestHelpers.h"

using namespace tavuro_test;

namespace {

// ---- GIF files, written by hand -------------------------------------------------

// The palette of every test file: index 0 to 5 carry these colours, the
// other 250 entries black.
const COLORREF kPalette[] = {RGB(0xE0, 0x20, 0x20), RGB(0x20, 0xC0, 0x20), RGB(0x20, 0x40, 0xE0),
                             RGB(0xF0, 0xD0, 0x10), RGB(0x10, 0xD0, 0xD0), RGB(0xC0, 0x20, 0xC0)};
enum { RED, GREEN, BLUE, YELLOW, CYAN, PURPLE };

struct GIF_FRAME {
  int x, y, cx, cy;
  BYTE colour;           // every pixel of the frame
  UINT delay = 100;      // hundredths
  UINT disposal = 0;
  bool control = true;   // with a graphic control extension
  int transparent = -1;  // a transparent palette index
  // Pixels of another colour: the left half of the frame.
  int leftHalfColour = -1;
};

struct GIF_FILE {
  std::string bytes;
  std::vector<size_t> frameEnds;  // where each frame's last block ends
  size_t headerEnd = 0;           // after the colour table
};

GIF_FILE MakeGif(int width, int height, const std::vector<GIF_FRAME>& frames, bool trailer = true,
                 const char* version = "89a")
{
  GIF_FILE file;
  std::string& out = file.bytes;
  out = std::string("GIF") + version;
  GifPut16(out, static_cast<UINT>(width));
  GifPut16(out, static_cast<UINT>(height));
  out += static_cast<char>(0xF7);  // global table of 256 entries
  out += static_cast<char>(0);     // background index
  out += static_cast<char>(0);
  for (int i = 0; i < 256; ++i) {
    const COLORREF c = i < 6 ? kPalette[i] : RGB(0, 0, 0);
    out += static_cast<char>(GetRValue(c));
    out += static_cast<char>(GetGValue(c));
    out += static_cast<char>(GetBValue(c));
  }
  file.headerEnd = out.size();
  // The looping application extension and a comment, which the control
  // skips.
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  out += std::string("\x21\xFE\x05hello\x00", 9);
  for (const GIF_FRAME& f : frames) {
    if (f.control) {
      out += "\x21\xF9\x04";
      out += static_cast<char>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
      GifPut16(out, f.delay);
      out += static_cast<char>(f.transparent >= 0 ? f.transparent : 0);
      out += '\0';
    }
    out += '\x2C';
    GifPut16(out, static_cast<UINT>(f.x));
    GifPut16(out, static_cast<UINT>(f.y));
    GifPut16(out, static_cast<UINT>(f.cx));
    GifPut16(out, static_cast<UINT>(f.cy));
    out += '\0';
    out += '\x08';
    std::vector<BYTE> pixels(static_cast<size_t>(f.cx) * static_cast<size_t>(f.cy), f.colour);
    if (f.leftHalfColour >= 0)
      for (int y = 0; y < f.cy; ++y)
        for (int x = 0; x < f.cx / 2; ++x)
          pixels[static_cast<size_t>(y * f.cx + x)] = static_cast<BYTE>(f.leftHalfColour);
    out += GifLzw(pixels);
    file.frameEnds.push_back(out.size());
  }
  if (trailer)
    out += '\x3B';
  return file;
}

// Global memory holding the bytes (and extra after them, when the caller
// says a shorter size).
HGLOBAL ToGlobal(const std::string& bytes)
{
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* p = ::GlobalLock(h);
  memcpy(p, bytes.data(), bytes.size());
  ::GlobalUnlock(h);
  return h;
}

// ---- The window -------------------------------------------------------------------

HWND Host()
{
  static HWND s_host = nullptr;
  if (s_host == nullptr) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"PictureTestHost";
    ::RegisterClassW(&wc);
    s_host = ::CreateWindowExW(0, L"PictureTestHost", L"pictures", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  return s_host;
}

// The animation thread held after each frame until the test lets it go.
struct HOLD {
  std::atomic<int> reached{-1};
  std::atomic<int> calls{0};
  std::atomic<bool> holding{false};
  std::vector<DWORD> times;  // tick of each frame, written by the thread
  HANDLE release = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DWORD sleepMs = 0;          // instead of holding: sleeps, then returns
  std::atomic<bool> left{false};
  ~HOLD() { ::CloseHandle(release); }
};
HOLD* g_hold = nullptr;

void HoldHook(CPictureEx*, UINT frame)
{
  HOLD* hold = g_hold;
  if (hold == nullptr)
    return;
  hold->times.push_back(::GetTickCount());
  ++hold->calls;
  hold->reached = static_cast<int>(frame);
  if (hold->sleepMs != 0) {
    hold->left = false;
    ::Sleep(hold->sleepMs);
    hold->left = true;
  } else if (hold->holding) {
    ::WaitForSingleObject(hold->release, 10000);
  }
}

class PictureEx : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ::CoInitialize(nullptr); }

  void SetUp() override
  {
    m_picture = std::make_unique<CPictureEx>();
    ASSERT_TRUE(m_picture->Create(L"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 30, 30), CWnd::FromHandle(Host()), 852));
    CPictureEx::SetFrameHook(&HoldHook);
  }
  void TearDown() override
  {
    if (g_hold != nullptr) {
      g_hold->holding = false;
      ::SetEvent(g_hold->release);
    }
    m_picture.reset();
    CPictureEx::SetFrameHook(nullptr);
    g_hold = nullptr;
  }

  BOOL LoadBytes(const std::string& bytes, size_t size)
  {
    HGLOBAL h = ToGlobal(bytes);
    const BOOL loaded = m_picture->Load(h, static_cast<DWORD>(size));
    ::GlobalFree(h);
    return loaded;
  }
  BOOL LoadBytes(const std::string& bytes) { return LoadBytes(bytes, bytes.size()); }

  COLORREF ScreenAt(const CScreenshot& shot, int x, int y)
  {
    return shot.At(ClientToScreenPoint(m_picture->m_hWnd, x, y));
  }
  // Waits until the held thread has rendered the frame, then looks.
  ::testing::AssertionResult FrameShows(HOLD& hold, int frame, const std::vector<PIXEL_PROBE>& probes,
                                        const std::string& name = std::string())
  {
    if (!PumpUntil([&] { return hold.reached == frame; }, 5000))
      return ::testing::AssertionFailure() << "frame " << frame << " never drawn (at " << hold.reached << ")";
    m_picture->Invalidate(FALSE);
    CScreenshot shot(name, 150);
    std::vector<PIXEL_PROBE> onScreen;
    for (PIXEL_PROBE p : probes) {
      const POINT pt = ClientToScreenPoint(m_picture->m_hWnd, p.x, p.y);
      p.x = pt.x;
      p.y = pt.y;
      onScreen.push_back(p);
    }
    return ProbesMatch(shot, onScreen, 12);
  }
  void Release(HOLD& hold)
  {
    hold.reached = -1;
    ::SetEvent(hold.release);
  }

  std::unique_ptr<CPictureEx> m_picture;
};

COLORREF Face()
{
  return ::GetSysColor(COLOR_BTNFACE);
}

TEST(PictureExWaits, DelaysBelowFiveMissingOrPastTheLimitWaitTheDefault)
{
  const struct {
    UINT delay;
    UINT ms;
    const char* what;
  } cases[] = {
      {0, 100, "no delay"},          {3, 100, "3 hundredths"},        {4, 100, "4 hundredths"},
      {5, 50, "5 hundredths"},       {50, 500, "50 hundredths"},      {1000, 10000, "the longest taken"},
      {1001, 100, "past the limit"}, {65535, 100, "the largest a file holds"},
      {CPictureEx::kNoDelay, 100, "no control block"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CPictureEx::FrameWaitMs(c.delay), c.ms) << c.what;
}

TEST_F(PictureEx, AnimatedFramesAreCutDrawnInTurnAndDisposedOf)
{
  // Frame 0 covers the whole picture; frame 1 (disposal 2) is cleared to
  // the background after its wait; frame 2 (disposal 3) is put back to
  // what lay under it; frame 3 has no control block.
  const GIF_FILE gif = MakeGif(60, 40,
                               {{0, 0, 60, 40, RED, 10, 1},
                                {10, 10, 20, 20, GREEN, 3, 2},
                                {30, 5, 20, 30, BLUE, 50, 3},
                                {0, 30, 60, 10, YELLOW, 0, 0, false}});
  ASSERT_TRUE(LoadBytes(gif.bytes));
  EXPECT_TRUE(m_picture->IsGIF());
  ASSERT_EQ(m_picture->GetFrameCount(), 4u);
  const struct {
    SIZE size;
    POINT offset;
    UINT delay;
    UINT disposal;
  } expected[] = {{{60, 40}, {0, 0}, 10, 1},
                  {{20, 20}, {10, 10}, 3, 2},
                  {{20, 30}, {30, 5}, 50, 3},
                  {{60, 10}, {0, 30}, CPictureEx::kNoDelay, 0}};
  for (UINT i = 0; i < 4; ++i) {
    const CPictureEx::FRAME* f = m_picture->GetFrame(i);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->pPicture, nullptr) << i;
    EXPECT_EQ(f->frameSize.cx, expected[i].size.cx) << i;
    EXPECT_EQ(f->frameSize.cy, expected[i].size.cy) << i;
    EXPECT_EQ(f->frameOffset.x, expected[i].offset.x) << i;
    EXPECT_EQ(f->frameOffset.y, expected[i].offset.y) << i;
    EXPECT_EQ(f->nDelay, expected[i].delay) << i;
    EXPECT_EQ(f->nDisposal, expected[i].disposal) << i;
  }
  // The control takes the logical screen's size.
  CRect rc;
  m_picture->GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 60);
  EXPECT_EQ(rc.Height(), 40);
  EXPECT_EQ(m_picture->GetBkColor(), Face());

  HOLD hold;
  hold.holding = true;
  g_hold = &hold;
  ASSERT_TRUE(m_picture->Draw());
  EXPECT_TRUE(m_picture->IsPlaying());
  EXPECT_TRUE(FrameShows(hold, 0, {{"frame 0", 5, 5, kPalette[RED]}, {"frame 0 far corner", 58, 38, kPalette[RED]}},
                         "picture-frame0"));
  Release(hold);
  EXPECT_TRUE(FrameShows(hold, 1,
                         {{"frame 1", 20, 20, kPalette[GREEN]}, {"frame 0 beside it", 5, 5, kPalette[RED]}},
                         "picture-frame1"));
  Release(hold);
  EXPECT_TRUE(FrameShows(hold, 2,
                         {{"frame 2", 40, 20, kPalette[BLUE]},
                          {"frame 1 cleared to the background", 12, 12, Face()},
                          {"frame 0 outside both", 5, 5, kPalette[RED]}},
                         "picture-frame2"));
  Release(hold);
  EXPECT_TRUE(FrameShows(hold, 3,
                         {{"frame 3", 5, 35, kPalette[YELLOW]},
                          {"under frame 2 again, as it was", 40, 20, kPalette[RED]},
                          {"frame 1 area still cleared", 12, 12, Face()}},
                         "picture-frame3"));
  Release(hold);
  // After the last frame the whole surface is cleared, then frame 0 again.
  EXPECT_TRUE(FrameShows(hold, 0, {{"frame 0 again", 40, 20, kPalette[RED]}}));
  hold.holding = false;
  Release(hold);
  PumpFor(200);
  m_picture->Stop();
  EXPECT_FALSE(m_picture->IsPlaying());
  // A new Draw goes on from the frame where the animation stopped.
  const int resume = static_cast<int>(m_picture->GetCurrentFrame());
  hold.reached = -1;
  hold.holding = true;
  ASSERT_TRUE(m_picture->Draw());
  ASSERT_TRUE(PumpUntil([&] { return hold.reached >= 0; }, 5000));
  EXPECT_EQ(hold.reached, resume);
  hold.holding = false;
  Release(hold);
  m_picture->Stop();
}

TEST_F(PictureEx, TheAnimationWaitsAtLeastEachFramesDelay)
{
  const GIF_FILE gif = MakeGif(20, 20, {{0, 0, 20, 20, RED, 3}, {0, 0, 20, 20, GREEN, 50}, {0, 0, 20, 20, BLUE, 0}});
  ASSERT_TRUE(LoadBytes(gif.bytes));
  HOLD hold;
  g_hold = &hold;
  ASSERT_TRUE(m_picture->Draw());
  ASSERT_TRUE(PumpUntil([&] { return hold.calls >= 4; }, 8000));
  m_picture->Stop();
  const std::vector<DWORD> t = hold.times;
  ASSERT_GE(t.size(), 4u);
  EXPECT_GE(t[1] - t[0], 100u - 15) << "3 hundredths wait 100 ms";
  EXPECT_GE(t[2] - t[1], 500u - 15) << "50 hundredths wait 500 ms";
  EXPECT_GE(t[3] - t[2], 100u - 15) << "0 hundredths wait 100 ms";
  EXPECT_LT(t[2] - t[1], 5000u) << "a wait ends";
}

TEST_F(PictureEx, AGifWithOneImageIsAStillPictureWithoutAThread)
{
  const GIF_FILE gif = MakeGif(30, 24, {{0, 0, 30, 24, CYAN, 100, 0, true, -1, PURPLE}});
  ASSERT_TRUE(LoadBytes(gif.bytes));
  EXPECT_TRUE(m_picture->IsGIF());
  EXPECT_EQ(m_picture->GetFrameCount(), 0u) << "no frames are cut";
  HOLD hold;
  g_hold = &hold;
  ASSERT_TRUE(m_picture->Draw());
  EXPECT_FALSE(m_picture->IsPlaying());
  CScreenshot shot("picture-still", 200);
  EXPECT_TRUE(NearColour(ScreenAt(shot, 25, 12), kPalette[CYAN], 12)) << Hex(ScreenAt(shot, 25, 12));
  EXPECT_TRUE(NearColour(ScreenAt(shot, 3, 12), kPalette[PURPLE], 12)) << Hex(ScreenAt(shot, 3, 12));
  PumpFor(300);
  EXPECT_EQ(hold.calls, 0) << "a still picture has no animation thread";
}

TEST_F(PictureEx, AStillPictureOfAnotherFormatGoesToThePlatformWhole)
{
  // A 16 x 16 solid picture of the fixture skin.
  ASSERT_TRUE(m_picture->Load(W(FixtureSkin("Pieces") + u"\\state-available.png")));
  EXPECT_FALSE(m_picture->IsGIF());
  EXPECT_EQ(m_picture->GetSize().cx, 16);
  EXPECT_EQ(m_picture->GetSize().cy, 16);
  ASSERT_TRUE(m_picture->Draw());
  CScreenshot shot(std::string(), 200);
  EXPECT_TRUE(NearColour(ScreenAt(shot, 8, 8), RGB(0xB0, 0xB0, 0x88), 12)) << Hex(ScreenAt(shot, 8, 8));
  EXPECT_FALSE(m_picture->Load(W(FixtureSkin("Pieces") + u"\\no-such-file.gif")));
  EXPECT_FALSE(m_picture->Load(W(FixtureSkin("Pieces") + u"\\skin.xml"))) << "not a picture";
}

// The platform's loader reads more formats than the control shows, and never
// comes back for some damaged ones (an icon directory of type 0xFFFE): only
// data that begins with the signature of a GIF, JPEG, PNG or BMP reaches it.
TEST_F(PictureEx, DataOfAFormatTheControlDoesNotShowIsRefusedInTime)
{
  // A 2 x 2 bitmap of 24 bits, one colour: the format is known and loads.
  std::string bmp = "BM";
  const UINT pixelBytes = 2 * 8;  // two rows of 6 bytes, padded to 8
  for (UINT v : {54u + pixelBytes, 0u, 54u, 40u, 2u, 2u})
    bmp += std::string(reinterpret_cast<const char*>(&v), 4);
  bmp += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  for (UINT v : {0u, pixelBytes, 2835u, 2835u, 0u, 0u})
    bmp += std::string(reinterpret_cast<const char*>(&v), 4);
  for (int row = 0; row < 2; ++row)
    bmp += std::string("\x20\xC0\x20\x20\xC0\x20\x00\x00", 8);
  ASSERT_TRUE(LoadBytes(bmp)) << "a bitmap";
  EXPECT_EQ(m_picture->GetSize().cx, 2);
  const std::string gifBody = MakeGif(2, 2, {{0, 0, 2, 2, RED}}).bytes.substr(0, 40);
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      // The loader hung on these bytes in the parser fuzz program (type
      // 0xFFFE, "GI" entries), though not in every process.
      {"an icon directory of type 0xFFFE", std::string("\x00\x00\xFE\xFFGIF89a(\x00,", 13) + std::string(14414, '<') +
                                             std::string("\x00\x77\xF0\x00", 4)},
      {"an icon directory", std::string("\x00\x00\x01\x00\x01\x00\x02\x02\x00\x00\x01\x00\x20\x00", 14) +
                                std::string(40, '\0')},
      {"a placeable metafile header", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0')},
      {"a saved picture header", std::string("lt\0\0\x28\0\0\0", 8) + gifBody},
      {"text", "hello, picture"},
      {"a byte", "B"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(LoadBytes(c.bytes)) << c.what;
    EXPECT_FALSE(m_picture->IsInitialized()) << c.what;
  }
  // A whole icon, which the platform would read, is no format of the control.
  EXPECT_FALSE(m_picture->Load(W(DosPath(SourceDirUnix() + "/data/Images/Tray/tavuro_on.ico"))));
  EXPECT_FALSE(m_picture->IsInitialized());
}

TEST_F(PictureEx, ADataLengthCutAnywhereShowsOnlyTheWholeFramesBeforeIt)
{
  // The memory always holds the whole file; only the length says where it
  // ends. A read past the length would find the frames after it.
  const GIF_FILE gif = MakeGif(16, 16,
                               {{0, 0, 16, 16, RED, 10},
                                {4, 4, 8, 8, GREEN, 10},
                                {0, 0, 8, 8, BLUE, 10}});
  int checked = 0;
  for (size_t cut = 0; cut <= gif.bytes.size(); ++cut) {
    size_t whole = 0;
    for (size_t end : gif.frameEnds)
      if (end <= cut)
        ++whole;
    const BOOL loaded = LoadBytes(gif.bytes, cut);
    if (cut < gif.headerEnd || whole == 0) {
      EXPECT_FALSE(loaded) << "cut at " << cut;
    } else {
      EXPECT_TRUE(loaded) << "cut at " << cut;
      EXPECT_EQ(m_picture->GetFrameCount(), whole > 1 ? whole : 0u) << "cut at " << cut;
    }
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(gif.bytes.size()) + 1);
  // The whole file with no trailer still animates its frames.
  const GIF_FILE open = MakeGif(16, 16, {{0, 0, 16, 16, RED, 10}, {4, 4, 8, 8, GREEN, 10}}, false);
  ASSERT_TRUE(LoadBytes(open.bytes));
  EXPECT_EQ(m_picture->GetFrameCount(), 2u);
  EXPECT_TRUE(m_picture->Draw());
}

TEST_F(PictureEx, HostileSizesAndBlocksAreRefusedOrLeftOut)
{
  const GIF_FILE good = MakeGif(16, 16, {{0, 0, 16, 16, RED, 10}, {0, 0, 16, 16, GREEN, 10}});
  const size_t screen = 6;  // the logical screen's width and height
  const size_t firstImage = good.bytes.find('\x2C', good.headerEnd);
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string out = good.bytes;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  const struct {
    const char* what;
    std::string bytes;
    bool loads;
    UINT frames;
  } cases[] = {
      {"no bytes", "", false, 0},
      {"a signature only", "GIF89a", false, 0},
      {"a screen of no size", patched(screen, std::string("\0\0\0\0", 4)), false, 0},
      {"a screen of 65535 x 65535", patched(screen, "\xFF\xFF\xFF\xFF"), false, 0},
      {"a screen of 4097 pixels across", patched(screen, "\x01\x10"), false, 0},
      {"a colour table past the end", good.bytes.substr(0, 300), false, 0},
      {"a first image of 65535 x 65535", patched(firstImage + 5, "\xFF\xFF\xFF\xFF"), false, 0},
      {"a first image of no size", patched(firstImage + 5, std::string("\0\0\0\0", 4)), false, 0},
      {"a sub-block claiming 255 bytes past the end",
       good.bytes.substr(0, good.frameEnds[0]) + "\x21\xF9\x04\x00\x0A\x00\x00\x00\x2C" +
           std::string("\0\0\0\0\x01\0\x01\0", 8) + "\x00\x08\xFF\x01\x02",
       true, 0},
      {"a control block at the very end", good.bytes.substr(0, good.frameEnds[1]) + "\x21\xF9", true, 2},
      {"an unknown extension ends the reading", good.bytes.substr(0, good.frameEnds[0]) + "\x21\x00\x01\x00" +
                                                   good.bytes.substr(good.frameEnds[0]),
       true, 0},
      {"an unknown block ends the reading", good.bytes.substr(0, good.frameEnds[0]) + "\x99" +
                                                good.bytes.substr(good.frameEnds[0]),
       true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadBytes(c.bytes) != FALSE, c.loads) << c.what;
    if (c.loads) {
      EXPECT_EQ(m_picture->GetFrameCount(), c.frames) << c.what;
    }
  }
  // Another version is no GIF to cut: it goes to the platform whole.
  std::string other = good.bytes;
  other.replace(3, 3, "88a");
  LoadBytes(other);
  EXPECT_FALSE(m_picture->IsGIF());
  EXPECT_EQ(m_picture->GetFrameCount(), 0u);

  // Past 1,024 frames the rest are left out.
  std::vector<GIF_FRAME> many(1100, GIF_FRAME{0, 0, 1, 1, GREEN, 10});
  ASSERT_TRUE(LoadBytes(MakeGif(4, 4, many).bytes));
  EXPECT_EQ(m_picture->GetFrameCount(), CPictureEx::kMaxFrames);
  m_picture->Unload();
  EXPECT_FALSE(m_picture->IsInitialized());
  EXPECT_FALSE(m_picture->Draw()) << "nothing to draw after Unload";
}

// A frame with neither a global nor a local colour table never comes back
// from the platform's loader: it ends the reading like a broken block, and
// a still picture of one such frame is refused, in time.
TEST_F(PictureEx, AnImageWithoutAnyColourTableEndsTheReading)
{
  auto image = [](bool localTable) {
    std::string out = "\x2C";
    for (UINT v : {0u, 0u, 2u, 2u})
      GifPut16(out, v);
    out += static_cast<char>(localTable ? 0x80 : 0x00);  // a local table of 2 entries, or none
    if (localTable)
      out += std::string("\xE0\x20\x20\x20\xC0\x20", 6);
    out += '\x08';
    return out + GifLzw(std::vector<BYTE>(4, 1));
  };
  std::string header = "GIF89a";
  GifPut16(header, 2);
  GifPut16(header, 2);
  header += std::string("\x00\x00\x00", 3);  // no global table
  const std::string control = std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
  EXPECT_FALSE(LoadBytes(header + image(false) + "\x3B")) << "a still picture";
  ASSERT_TRUE(LoadBytes(header + control + image(true) + control + image(true) + control + image(false) + "\x3B"));
  EXPECT_EQ(m_picture->GetFrameCount(), 2u);
  EXPECT_TRUE(m_picture->Draw());
}

TEST_F(PictureEx, StopWaitsForAThreadThatIsStillDrawingBeforeAnythingIsFreed)
{
  const GIF_FILE gif = MakeGif(40, 40, {{0, 0, 40, 40, RED, 5}, {0, 0, 40, 40, GREEN, 5}});
  ASSERT_TRUE(LoadBytes(gif.bytes));
  HOLD hold;
  // The thread is busy for longer than any fixed wait would allow.
  hold.sleepMs = 5600;
  g_hold = &hold;
  ASSERT_TRUE(m_picture->Draw());
  ASSERT_TRUE(PumpUntil([&] { return hold.calls == 1; }, 5000));
  m_picture->Stop();
  EXPECT_TRUE(hold.left) << "Stop returned while the thread was still drawing";
  EXPECT_FALSE(m_picture->IsPlaying());
  // Freed at once afterwards; the thread is gone and draws nothing more.
  m_picture->Unload();
  hold.sleepMs = 0;
  const int calls = hold.calls;
  PumpFor(300);
  EXPECT_EQ(hold.calls, calls);
}

TEST_F(PictureEx, RepeatedDrawsRunOneThreadAndEveryStopEndsIt)
{
  const GIF_FILE gif = MakeGif(40, 40, {{0, 0, 40, 40, RED, 5}, {0, 0, 40, 40, GREEN, 5}});
  ASSERT_TRUE(LoadBytes(gif.bytes));
  HOLD hold;
  g_hold = &hold;
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(m_picture->Draw());
    ASSERT_TRUE(m_picture->Draw()) << "a second Draw while playing";
    if (i % 4 == 0)
      PumpUntil([&] { return hold.calls > i; }, 1000);
    m_picture->Stop();
    ASSERT_FALSE(m_picture->IsPlaying()) << i;
  }
  const int calls = hold.calls;
  PumpFor(400);
  EXPECT_EQ(hold.calls, calls) << "a thread outlived Stop";
  // Destroying the window while it animates ends the thread too.
  ASSERT_TRUE(m_picture->Draw());
  ASSERT_TRUE(PumpUntil([&] { return hold.calls > calls; }, 2000));
  m_picture->DestroyWindow();
  EXPECT_FALSE(m_picture->IsPlaying());
  const int after = hold.calls;
  PumpFor(300);
  EXPECT_EQ(hold.calls, after);
}

TEST_F(PictureEx, TheShippedLoadersAnimate)
{
  for (const char* skin : {"Default", "Graphite"}) {
    const WString path = DosPath(SourceDirUnix() + "/data/Skins/" + skin + "/loader.gif");
    ASSERT_TRUE(m_picture->Load(W(path))) << skin;
    EXPECT_TRUE(m_picture->IsGIF()) << skin;
    EXPECT_GT(m_picture->GetFrameCount(), 1u) << skin;
    HOLD hold;
    g_hold = &hold;
    ASSERT_TRUE(m_picture->Draw()) << skin;
    EXPECT_TRUE(PumpUntil([&] { return hold.calls >= 3; }, 5000)) << skin;
    CScreenshot shot(std::string("picture-loader-") + skin, 100);
    m_picture->Stop();
    g_hold = nullptr;
    // Something of the picture differs from the surface's first fill.
    const SIZE size = m_picture->GetSize();
    RECT rc = {0, 0, size.cx, size.cy};
    POINT tl = ClientToScreenPoint(m_picture->m_hWnd, 0, 0);
    ::OffsetRect(&rc, tl.x, tl.y);
    EXPECT_LT(CountNear(shot, rc, ::GetSysColor(COLOR_MENU), 0), size.cx * size.cy) << skin;
  }
}

} // namespace
