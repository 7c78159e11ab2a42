// PNG reading and writing on the platform's GDI+ flat API.
#include "GdiplusFiles.h"
#include <objidl.h>
#include <gdiplus.h>
#include <cstdlib>
#include "TestPaths.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace tavuro_test {

namespace {

bool StartGdiplus()
{
  static bool started = [] {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    return GdiplusStartup(&token, &input, nullptr) == Ok;
  }();
  return started;
}

// The PNG encoder's class id.
const CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

} // namespace

bool ReadPng(const std::string& unixPath, std::vector<COLORREF>& pixels, int& width, int& height)
{
  if (!StartGdiplus())
    return false;
  WString path = DosPath(unixPath);
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &bitmap) != Ok)
    return false;
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(bitmap), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(bitmap), &h);
  GpRect all = {0, 0, static_cast<INT>(w), static_cast<INT>(h)};
  BitmapData data = {};
  bool ok = w > 0 && h > 0 &&
            GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) == Ok;
  if (ok) {
    pixels.assign(static_cast<size_t>(w) * h, 0);
    for (UINT y = 0; y < h; ++y) {
      const BYTE* row = static_cast<const BYTE*>(data.Scan0) + static_cast<INT_PTR>(y) * data.Stride;
      for (UINT x = 0; x < w; ++x) {
        const BYTE* p = row + 4 * x;  // B, G, R, A
        pixels[static_cast<size_t>(y) * w + x] = RGB(p[2], p[1], p[0]);
      }
    }
    GdipBitmapUnlockBits(bitmap, &data);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
  return ok;
}

bool WritePng(const std::string& unixPath, const DWORD* bits, int width, int height)
{
  if (!StartGdiplus() || bits == nullptr || width <= 0 || height <= 0)
    return false;
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppRGB,
                                reinterpret_cast<BYTE*>(const_cast<DWORD*>(bits)), &bitmap) != Ok)
    return false;
  WString path = DosPath(unixPath);
  bool ok = GdipSaveImageToFile(reinterpret_cast<GpImage*>(bitmap), reinterpret_cast<const WCHAR*>(path.c_str()),
                                &kPngEncoder, nullptr) == Ok;
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
  return ok;
}

std::string KeptImagePath(const std::string& name)
{
  std::string dir = Env("TAVURO_SCREENSHOT_DIR");
  if (dir.empty()) {
    std::string build = Env("TAVURO_BINARY_DIR");
    dir = (build.empty() ? std::string("/tmp") : build) + "/screenshots";
  }
  std::string file;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.';
    file += plain ? c : '_';
  }
  std::string command = "mkdir -p '" + dir + "'";
  if (dir.find('\'') != std::string::npos || std::system(command.c_str()) != 0)
    return std::string();
  return dir + "/" + file + ".png";
}

} // namespace tavuro_test
