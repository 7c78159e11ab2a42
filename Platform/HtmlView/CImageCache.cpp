// Image loading and painting of the HTML view on the GDI+ flat API.
#include "Platform/HtmlView/CImageCache.h"
#include "Platform/HtmlView/CHtmlAddress.h"
#include "Platform/HtmlView/HtmlText.h"
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>
#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const size_t kMaxImageBytes = 32u * 1024u * 1024u;
const UINT kMaxImageSide = 8192;
const unsigned long long kMaxImagePixels = 16ull * 1024 * 1024;
// Web images one page may have fetched.
const size_t kMaxWebImages = 64;

// GDI+ is started once for the process and left running: modules of the
// system may hold its objects until the process ends.
bool StartGdiplus()
{
  static bool started = [] {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    return GdiplusStartup(&token, &input, nullptr) == Ok;
  }();
  return started;
}

}  // namespace

CImageCache::CImageCache() = default;

CImageCache::~CImageCache()
{
  Clear();
}

void CImageCache::Clear()
{
  for (auto* images : {&m_images, &m_tiles}) {
    for (auto& entry : *images)
      if (entry.second.bitmap != nullptr)
        DeleteObject(entry.second.bitmap);
    images->clear();
  }
  m_requested.clear();
  m_wanted.clear();
}

std::vector<std::u16string> CImageCache::TakeWanted()
{
  std::vector<std::u16string> wanted;
  wanted.swap(m_wanted);
  return wanted;
}

const CImageCache::CImage* CImageCache::Tile(const std::u16string& src, int width, int height, int nx, int ny)
{
  const CImage* image = Get(src);
  if (image == nullptr || width <= 0 || height <= 0 || nx <= 0 || ny <= 0)
    return nullptr;
  std::u16string key = src + htmlview::U16FromUtf8("|" + std::to_string(width) + "x" + std::to_string(height) + "|" +
                                                   std::to_string(nx) + "x" + std::to_string(ny));
  auto it = m_tiles.find(key);
  if (it != m_tiles.end())
    return it->second.bitmap != nullptr ? &it->second : nullptr;
  CImage tile;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width * nx;
  info.bmiHeader.biHeight = -height * ny;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  tile.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (tile.bitmap != nullptr) {
    // A new section is all zero: transparent, so blending keeps the alpha.
    tile.width = width * nx;
    tile.height = height * ny;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, tile.bitmap);
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x)
        Draw(dc, *image, x * width, y * height, width, height);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  auto& stored = m_tiles[key] = tile;
  return stored.bitmap != nullptr ? &stored : nullptr;
}

bool CImageCache::ReadFile(const std::u16string& path, std::string* bytes)
{
  HANDLE file = CreateFileW(htmlview::WidePtr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
            static_cast<unsigned long long>(size.QuadPart) <= kMaxImageBytes;
  if (ok) {
    bytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = ::ReadFile(file, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr) &&
         read == bytes->size();
  }
  CloseHandle(file);
  return ok;
}

bool CImageCache::Decode(const std::string& bytes, CImage* out)
{
  if (bytes.empty() || !StartGdiplus())
    return false;
  IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  if (stream == nullptr)
    return false;
  GpBitmap* bitmap = nullptr;
  bool ok = GdipCreateBitmapFromStream(stream, &bitmap) == Ok && bitmap != nullptr;
  UINT width = 0, height = 0;
  if (ok)
    ok = GdipGetImageWidth(bitmap, &width) == Ok && GdipGetImageHeight(bitmap, &height) == Ok && width > 0 &&
         height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<unsigned long long>(width) * height <= kMaxImagePixels;
  if (ok) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    GpRect rect = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    BitmapData data = {};
    ok = dib != nullptr &&
         GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead, PixelFormat32bppPARGB, &data) == Ok;
    if (ok) {
      for (UINT y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(y) * width * 4,
                    static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(width) * 4);
      GdipBitmapUnlockBits(bitmap, &data);
      out->bitmap = dib;
      out->width = static_cast<int>(width);
      out->height = static_cast<int>(height);
    } else if (dib != nullptr) {
      DeleteObject(dib);
    }
  }
  if (bitmap != nullptr)
    GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
  stream->Release();
  return ok;
}

void CImageCache::AddImageData(const std::u16string& src, const std::string& bytes)
{
  CImage image;
  Decode(bytes, &image);
  auto it = m_images.find(src);
  if (it != m_images.end() && it->second.bitmap != nullptr)
    DeleteObject(it->second.bitmap);
  m_images[src] = image;
}

const CImageCache::CImage* CImageCache::Get(const std::u16string& src)
{
  auto it = m_images.find(src);
  if (it == m_images.end() && m_webWanted && CHtmlAddress::SchemeOf(src) == CHtmlAddress::SCHEME_HTTP) {
    // Fetched by the view; the image shows once its bytes are added.
    if (m_requested.size() < kMaxWebImages && m_requested.insert(src).second)
      m_wanted.push_back(src);
    return nullptr;
  }
  if (it == m_images.end()) {
    CImage image;
    std::u16string path = m_localAllowed ? CHtmlAddress::LocalPath(src) : std::u16string();
    std::string bytes;
    if (!path.empty() && ReadFile(path, &bytes))
      Decode(bytes, &image);
    it = m_images.emplace(src, image).first;
  }
  return it->second.bitmap != nullptr ? &it->second : nullptr;
}

void CImageCache::Draw(HDC target, const CImage& image, int x, int y, int width, int height)
{
  if (width <= 0 || height <= 0)
    return;
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source, image.bitmap);
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (width != image.width || height != image.height)
    SetStretchBltMode(target, HALFTONE);
  GdiAlphaBlend(target, x, y, width, height, source, 0, 0, image.width, image.height, blend);
  SelectObject(source, old);
  DeleteDC(source);
}
