// Skin pictures: sizes read from file headers before decoding, the limits
// that keep a hostile skin from taking the memory, and premultiplied PNGs
// in the alpha-bitmap registry.
#include "Sabrel/Core/SkinFiles.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include <psapi.h>
#include <cstring>
#include "Shared/LinuxHeadersBegin.h"
#include <zlib.h>
#include "Shared/LinuxHeadersEnd.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

std::string Be32(unsigned v)
{
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Le16(unsigned v)
{
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

std::string Le32(unsigned v)
{
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}

std::string PngChunk(const std::string& type, const std::string& body)
{
  std::string both = type + body;
  unsigned crc = static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(both.data()),
                                             static_cast<uInt>(both.size())));
  return Be32(static_cast<unsigned>(body.size())) + both + Be32(crc);
}

std::string PngHeader(unsigned width, unsigned height)
{
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         PngChunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5));
}

// A complete, valid PNG of one colour, deflated row by row, so that even a
// picture of gigabytes is a small file written in bounded memory.
std::string SolidPng(unsigned width, unsigned height)
{
  z_stream z = {};
  deflateInit(&z, 9);
  std::string row(1 + 3 * static_cast<size_t>(width), '\0');
  for (size_t i = 1; i < row.size(); i += 3)
    row[i] = '\x40';
  std::string out;
  std::vector<char> buffer(1 << 16);
  for (unsigned y = 0; y <= height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(y < height ? &row[0] : nullptr);
    z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
    int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(buffer.data(), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return PngHeader(width, height) + PngChunk("IDAT", out) + PngChunk("IEND", "");
}

size_t PrivateBytes()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
  return counters.PagefileUsage;
}

} // namespace

TEST(SkinImageSize, HeadersGiveTheSizeWithoutDecoding)
{
  std::string bmpInfo = Le32(40) + Le32(300) + Le32(static_cast<unsigned>(-200)) + std::string(28, '\0');
  std::string bmp = "BM" + std::string(12, '\0') + bmpInfo;
  std::string bmpCore = "BM" + std::string(12, '\0') + Le32(12) + Le16(64) + Le16(32) + std::string(4, '\0');
  std::string gif = "GIF89a" + Le16(40) + Le16(30) + std::string("\x80\x00\x00", 3) + std::string(6, '\0') +
                    "\x21\xF9\x04" + std::string(4, '\0') + std::string(1, '\0') + "\x2C" + Le16(10) + Le16(0) +
                    Le16(50) + Le16(20) + std::string(1, '\0');
  std::string jpeg = std::string("\xFF\xD8\xFF\xE1\x10\x00", 6) + std::string(0x1000 - 2, 'x') +
                     std::string("\xFF\xC2\x00\x11\x08", 5) + "\x01\x2C" + "\x01\xF4" + std::string(12, '\0');
  std::string jpegNoFrame = std::string("\xFF\xD8\xFF\xDA\x00\x04\x00\x00", 8);
  std::string pngInIcon = PngHeader(512, 512);
  std::string ico = std::string("\0\0\1\0\2\0", 6) + std::string("\x10\x10\0\0\1\0\x20\0", 8) + Le32(100) +
                    Le32(38) + std::string("\0\0\0\0\1\0\x20\0", 8) + Le32(100) + Le32(38 + 100) +
                    std::string(100, '\0') + pngInIcon;
  std::string tiffLittle = std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(3) + Le32(1) + Le16(640) +
                           Le16(0) + Le16(257) + Le16(4) + Le32(1) + Le32(480);
  std::string tiffBig = std::string("MM\0*", 4) + Be32(8) + std::string("\x00\x01", 2) + std::string("\x01\x00", 2) +
                        std::string("\x00\x04", 2) + Be32(1) + Be32(70000) + std::string(4, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int width;
    int height;
  };
  const Case cases[] = {
      {"PNG", PngHeader(20000, 20000), true, 20000, 20000},
      {"PNG cut inside its header", PngHeader(20, 20).substr(0, 20), false, 0, 0},
      {"BMP, top-down", bmp, true, 300, 200},
      {"BMP with a core header", bmpCore, true, 64, 32},
      {"GIF with a frame beyond its screen", gif, true, 60, 30},
      {"progressive JPEG after a metadata segment", jpeg, true, 500, 300},
      {"JPEG without a frame header", jpegNoFrame, false, 0, 0},
      {"icon with a PNG entry", ico, true, 512, 512},
      {"TIFF, little-endian", tiffLittle, true, 640, 480},
      {"TIFF, big-endian, width only", tiffBig, false, 0, 0},
      {"text", "hello, this is no picture", false, 0, 0},
      {"empty", "", false, 0, 0},
      {"zero width", PngHeader(0, 10), false, 0, 0},
  };
  CTempFolder folder;
  for (const Case& c : cases) {
    tavuro_test::WriteTextFile(folder.Unix() + "/image", c.bytes);
    int width = 0;
    int height = 0;
    BOOL ok = ReadImageFileSize(tavuro_test::W(folder.Dos("image")), &width, &height);
    EXPECT_EQ(ok != FALSE, c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.what;
      EXPECT_EQ(height, c.height) << c.what;
    }
  }
  int width = 0;
  int height = 0;
  EXPECT_FALSE(ReadImageFileSize(tavuro_test::W(folder.Dos()), &width, &height)) << "a folder";
  EXPECT_FALSE(ReadImageFileSize(tavuro_test::W(folder.Dos("missing")), &width, &height));
}

TEST(SkinImage, PngsWithAlphaArePremultipliedAndRegistered)
{
  CTempSkin folder(SkinXml("<BUTTON><IMAGE value=\"premultiply.png\"/><BG_IMAGE value=\"opaque.png\"/>"
                           "<DEFAULT_OK_IMAGE value=\"hslice.bmp\"/></BUTTON>"));
  folder.Copy({"premultiply.png", "opaque.png", "hslice.bmp"});
  auto skin = folder.Load();
  HBITMAP hAlpha = *skin->GetImage(BUTTON_IMAGE, nullptr);
  EXPECT_TRUE(CSkinData::IsAlphaBitmap(hAlpha));
  DIBSECTION dib = {};
  ASSERT_EQ(::GetObjectW(hAlpha, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
  // Bottom-up, one row: (200, 100, 50) at alpha 128 and (10, 20, 30) opaque.
  const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits);
  EXPECT_EQ(p[2], 100);  // 200 * 128 / 255, truncated
  EXPECT_EQ(p[1], 50);
  EXPECT_EQ(p[0], 25);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(p[6], 10);
  EXPECT_EQ(p[5], 20);
  EXPECT_EQ(p[4], 30);

  EXPECT_FALSE(CSkinData::IsAlphaBitmap(*skin->GetImage(BUTTON_BG_IMAGE, nullptr))) << "a PNG without alpha";
  EXPECT_FALSE(CSkinData::IsAlphaBitmap(*skin->GetImage(BUTTON_DEFAULT_OK_IMAGE, nullptr)));
  EXPECT_FALSE(CSkinData::IsAlphaBitmap(nullptr));
  // The icon getter reads the picture table.
  EXPECT_EQ(reinterpret_cast<void*>(skin->GetIcon(BUTTON_IMAGE, nullptr)),
            reinterpret_cast<void*>(skin->GetImage(BUTTON_IMAGE, nullptr)));
}

TEST(SkinImage, PicturesTooLargeForASkinAreNotDecoded)
{
  CTempSkin folder;
  folder.WriteFile("huge.png", SolidPng(20000, 20000));   // 1.6 GB once decoded
  folder.WriteFile("wide.png", SolidPng(20000, 1));
  folder.WriteFile("bigbox.png", SolidPng(4097, 4096));
  folder.WriteFile("largest.png", SolidPng(4096, 4096));
  folder.WriteFile("cut.png", PngHeader(20000, 20000));
  folder.WriteXml(SkinXml("<BUTTON><IMAGE value=\"huge.png\"/><BG_IMAGE value=\"wide.png\"/>"
                          "<DEFAULT_OK_IMAGE value=\"bigbox.png\"/><DEFAULT_CANCEL_IMAGE value=\"largest.png\"/>"
                          "<DEFAULT_CLOSE_IMAGE value=\"cut.png\"/></BUTTON>"));
  const size_t before = PrivateBytes();
  ASSERT_GT(before, 0u) << "the memory figure is read";
  auto skin = folder.Load();
  EXPECT_EQ(StoredValue(*skin, BUTTON_IMAGE), "null");
  EXPECT_EQ(StoredValue(*skin, BUTTON_BG_IMAGE), "null") << "a side beyond the limit";
  EXPECT_EQ(StoredValue(*skin, BUTTON_DEFAULT_OK_IMAGE), "null") << "one pixel row beyond the area limit";
  EXPECT_EQ(StoredValue(*skin, BUTTON_DEFAULT_CANCEL_IMAGE), "4096x4096/24");
  EXPECT_EQ(StoredValue(*skin, BUTTON_DEFAULT_CLOSE_IMAGE), "null");
  // The one picture that loads takes 48 MB; the refused ones nothing.
  EXPECT_LT(PrivateBytes() - before, size_t(200) * 1024 * 1024);
}

TEST(SkinImage, ASkinDecodesNoMorePixelsThanItsBudget)
{
  CTempSkin folder;
  folder.WriteFile("largest.png", SolidPng(4096, 4096));
  std::string body;
  for (char c = 'A'; c <= 'E'; ++c)
    body += std::string("<") + c + "_IMAGE value=\"largest.png\"/>";
  folder.WriteXml(SkinXml("<MESSAGE>" + body + "</MESSAGE>"));
  auto skin = folder.Load();
  auto loaded = [&] {
    int n = 0;
    for (const wchar_t* key : {L"MESSAGE_A_IMAGE", L"MESSAGE_B_IMAGE", L"MESSAGE_C_IMAGE", L"MESSAGE_D_IMAGE"})
      n += StoredValue(*skin, key) == "4096x4096/24" ? 1 : 0;
    return n;
  };
  EXPECT_EQ(loaded(), 4);
  EXPECT_EQ(StoredValue(*skin, L"MESSAGE_E_IMAGE"), "absent") << "the fifth passes the budget";
  // Unloading gives the budget back.
  skin->Unload();
  skin->Load(1);
  EXPECT_EQ(loaded(), 4);
}
