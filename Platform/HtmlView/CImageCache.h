// The images of an HTML view, decoded once through GDI+ (PNG, GIF's first
// frame, JPEG, BMP) into premultiplied 32-bit bitmaps that paint with
// AlphaBlend. Own pages may name local files, and web images, which the view
// fetches once they are asked for; outside pages only get the images their
// loader fetched for them.
#pragma once
#include <windows.h>
#include <map>
#include <set>
#include <string>
#include <vector>

class CImageCache {
public:
  struct CImage {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
  };

  CImageCache();
  ~CImageCache();
  CImageCache(const CImageCache&) = delete;
  CImageCache& operator=(const CImageCache&) = delete;

  // Own pages: local files, and web addresses collected for the view to fetch.
  void SetOwnPage(bool own) { m_localAllowed = m_webWanted = own; }
  // An image's bytes fetched by the loader, under the address the page uses.
  void AddImageData(const std::u16string& src, const std::string& bytes);
  // The image a page address names, loaded on first use; null when missing
  // (or, for a web address of an own page, until its bytes are added).
  const CImage* Get(const std::u16string& src);
  // The web addresses asked for since the last call, each once.
  std::vector<std::u16string> TakeWanted();
  // The image at width x height, repeated nx times across and ny down, made
  // once and kept.
  const CImage* Tile(const std::u16string& src, int width, int height, int nx, int ny);
  void Clear();

  // Paints the image stretched to the rectangle, blending its alpha.
  static void Draw(HDC target, const CImage& image, int x, int y, int width, int height);

private:
  static bool Decode(const std::string& bytes, CImage* out);
  static bool ReadFile(const std::u16string& path, std::string* bytes);

  std::map<std::u16string, CImage> m_images;
  std::map<std::u16string, CImage> m_tiles;
  bool m_localAllowed = true;
  bool m_webWanted = false;
  std::set<std::u16string> m_requested;
  std::vector<std::u16string> m_wanted;
};
