// GDI painting and measuring for litehtml.
#include "Platform/HtmlView/CGdiContainer.h"
#include "Platform/HtmlView/HtmlText.h"
#include <algorithm>
#include <cstring>

namespace {

const size_t kMaxCachedWidths = 20000;

std::u16string LowerW(std::u16string text)
{
  if (!text.empty())
    CharLowerBuffW(reinterpret_cast<LPWSTR>(&text[0]), static_cast<DWORD>(text.size()));
  return text;
}

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
  auto* families = reinterpret_cast<std::set<std::u16string>*>(param);
  families->insert(LowerW(htmlview::U16FromWide(font->lfFaceName)));
  return 1;
}

COLORREF ColorOf(const litehtml::web_color& c)
{
  return RGB(c.red, c.green, c.blue);
}

const char* GenericFamily(const std::string& name)
{
  if (name == "serif")
    return "Times New Roman";
  if (name == "sans-serif")
    return "Arial";
  if (name == "monospace")
    return "Courier New";
  if (name == "cursive")
    return "Comic Sans MS";
  if (name == "fantasy")
    return "Impact";
  return nullptr;
}

}  // namespace

CGdiContainer::CGdiContainer()
{
  m_measureDC = CreateCompatibleDC(nullptr);
  m_dpi = GetDeviceCaps(m_measureDC, LOGPIXELSY);
  if (m_dpi <= 0)
    m_dpi = 96;
  LOGFONTW all = {};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(m_measureDC, &all, CollectFamily, reinterpret_cast<LPARAM>(&m_families), 0);
}

CGdiContainer::~CGdiContainer()
{
  EndDraw();
  DeleteDC(m_measureDC);
}

void CGdiContainer::SetViewport(int width, int height)
{
  m_viewWidth = width;
  m_viewHeight = height;
}

void CGdiContainer::BeginDraw(HDC dc)
{
  EndDraw();
  m_drawDC = dc;
  m_drawSaved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  m_drawState = CDrawState();
  m_clipStates.clear();
}

void CGdiContainer::EndDraw()
{
  if (m_drawDC != nullptr)
    RestoreDC(m_drawDC, m_drawSaved);
  m_clipDepth = 0;
  m_clipStates.clear();
  m_drawDC = nullptr;
}

void CGdiContainer::SelectMeasureFont(HFONT font)
{
  if (font != m_measureFont) {
    SelectObject(m_measureDC, font);
    m_measureFont = font;
  }
}

SIZE CGdiContainer::TextExtent(HFONT font, const char16_t* text, int count)
{
  SIZE size = {0, 0};
  if (font == nullptr || count <= 0)
    return size;
  SelectMeasureFont(font);
  GetTextExtentPoint32W(m_measureDC, reinterpret_cast<LPCWSTR>(text), count, &size);
  return size;
}

std::u16string CGdiContainer::ChooseFamily(const std::string& families)
{
  std::u16string first;
  size_t start = 0;
  while (start <= families.size()) {
    size_t comma = families.find(',', start);
    std::string name = htmlview::Trim(families.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
      name = name.substr(1, name.size() - 2);
    if (const char* generic = GenericFamily(htmlview::AsciiLower(name)))
      name = generic;
    if (!name.empty()) {
      std::u16string wide = htmlview::U16FromUtf8(name);
      if (first.empty())
        first = wide;
      if (m_families.count(LowerW(wide)) != 0)
        return wide;
    }
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  // None is installed: the font mapper substitutes for the first one.
  return first.empty() ? htmlview::U16FromUtf8(get_default_font_name()) : first;
}

litehtml::uint_ptr CGdiContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm)
{
  LOGFONTW lf = {};
  lf.lfHeight = -std::max(size, 1);
  lf.lfWeight = weight;
  lf.lfItalic = italic == litehtml::fontStyleItalic ? TRUE : FALSE;
  lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0 ? TRUE : FALSE;
  lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0 ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::u16string family = ChooseFamily(faceName != nullptr ? faceName : "");
  size_t n = std::min(family.size(), static_cast<size_t>(LF_FACESIZE - 1));
  for (size_t i = 0; i < n; ++i)
    lf.lfFaceName[i] = static_cast<WCHAR>(family[i]);

  auto* font = new CFont;
  font->font = CreateFontIndirectW(&lf);
  SelectMeasureFont(font->font);
  TEXTMETRICW tm = {};
  GetTextMetricsW(m_measureDC, &tm);
  font->metrics.ascent = tm.tmAscent;
  font->metrics.descent = tm.tmDescent;
  font->metrics.height = tm.tmHeight;
  GLYPHMETRICS gm = {};
  MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  if (GetGlyphOutlineW(m_measureDC, L'x', GGO_METRICS, &gm, 0, nullptr, &identity) != GDI_ERROR && gm.gmBlackBoxY > 0)
    font->metrics.x_height = static_cast<int>(gm.gmBlackBoxY);
  else
    font->metrics.x_height = tm.tmAscent / 2;
  // Underlines and strike-outs run on under the spaces between words.
  font->metrics.draw_spaces = lf.lfItalic || decoration != 0;
  if (fm != nullptr)
    *fm = font->metrics;
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void CGdiContainer::delete_font(litehtml::uint_ptr hFont)
{
  auto* font = reinterpret_cast<CFont*>(hFont);
  if (font == nullptr)
    return;
  if (font->font == m_measureFont) {
    SelectObject(m_measureDC, GetStockObject(SYSTEM_FONT));
    m_measureFont = nullptr;
  }
  DeleteObject(font->font);
  delete font;
}

int CGdiContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
  auto* font = reinterpret_cast<CFont*>(hFont);
  if (font == nullptr || text == nullptr || text[0] == '\0')
    return 0;
  auto it = font->widths.find(text);
  if (it != font->widths.end())
    return it->second;
  std::u16string wide = htmlview::U16FromUtf8(text, std::strlen(text));
  SIZE size = TextExtent(font->font, wide.c_str(), static_cast<int>(wide.size()));
  if (font->widths.size() >= kMaxCachedWidths)
    font->widths.clear();
  font->widths.emplace(text, size.cx);
  return size.cx;
}

void CGdiContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos)
{
  auto* font = reinterpret_cast<CFont*>(hFont);
  if (font == nullptr || text == nullptr || color.alpha == 0)
    return;
  HDC dc = reinterpret_cast<HDC>(hdc);
  if (dc != m_drawDC)
    return;
  std::u16string wide = htmlview::U16FromUtf8(text, std::strlen(text));
  if (font->font != m_drawState.font) {
    SelectObject(dc, font->font);
    m_drawState.font = font->font;
  }
  if (ColorOf(color) != m_drawState.color) {
    SetTextColor(dc, ColorOf(color));
    m_drawState.color = ColorOf(color);
  }
  ExtTextOutW(dc, pos.x, pos.y, 0, nullptr, htmlview::WidePtr(wide), static_cast<UINT>(wide.size()), nullptr);
}

int CGdiContainer::pt_to_px(int pt) const
{
  return MulDiv(pt, m_dpi, 72);
}

int CGdiContainer::get_default_font_size() const
{
  return 16;
}

const litehtml::tchar_t* CGdiContainer::get_default_font_name() const
{
  return "Times New Roman";
}

void CGdiContainer::FillSolid(HDC dc, const RECT& rect, litehtml::web_color color)
{
  if (color.alpha == 0 || rect.right <= rect.left || rect.bottom <= rect.top)
    return;
  HBRUSH brush = CreateSolidBrush(ColorOf(color));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void CGdiContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
  HDC dc = reinterpret_cast<HDC>(hdc);
  const litehtml::position& p = marker.pos;
  if (!marker.image.empty()) {
    if (const CImageCache::CImage* image = m_images.Get(htmlview::U16FromUtf8(marker.image)))
      CImageCache::Draw(dc, *image, p.x, p.y, image->width, image->height);
    return;
  }
  RECT r = {p.x, p.y, p.x + p.width, p.y + p.height};
  switch (marker.marker_type) {
  case litehtml::list_style_type_none:
    return;
  case litehtml::list_style_type_square:
    FillSolid(dc, r, marker.color);
    return;
  case litehtml::list_style_type_circle:
  case litehtml::list_style_type_disc: {
    HPEN pen = CreatePen(PS_SOLID, 1, ColorOf(marker.color));
    HBRUSH brush = marker.marker_type == litehtml::list_style_type_disc ? CreateSolidBrush(ColorOf(marker.color))
                                                                          : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush != nullptr ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (brush != nullptr)
      DeleteObject(brush);
    return;
  }
  default:
    break;
  }
  if (marker.font == 0)
    return;
  std::string text = std::to_string(marker.index) + ".";
  litehtml::position at = p;
  at.x = p.x + p.width - text_width(text.c_str(), marker.font);
  draw_text(hdc, text.c_str(), marker.font, marker.color, at);
}

void CGdiContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool)
{
  if (src != nullptr && src[0] != '\0')
    m_images.Get(htmlview::U16FromUtf8(src, std::strlen(src)));
}

void CGdiContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz)
{
  sz.width = 0;
  sz.height = 0;
  if (src == nullptr || src[0] == '\0')
    return;
  if (const CImageCache::CImage* image = m_images.Get(htmlview::U16FromUtf8(src, std::strlen(src)))) {
    sz.width = image->width;
    sz.height = image->height;
  }
}

void CGdiContainer::DrawBackgroundImage(HDC dc, const litehtml::background_paint& bg)
{
  std::u16string src = htmlview::U16FromUtf8(bg.image);
  const CImageCache::CImage* image = m_images.Get(src);
  if (image == nullptr)
    return;
  int w = bg.image_size.width > 0 ? bg.image_size.width : image->width;
  int h = bg.image_size.height > 0 ? bg.image_size.height : image->height;
  const litehtml::position& clip = bg.clip_box;
  if (w <= 0 || h <= 0 || clip.width <= 0 || clip.height <= 0)
    return;
  int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
  // Only the part being painted: a transcript's body is many screens tall.
  RECT visible;
  if (GetClipBox(dc, &visible) == NULLREGION || IsRectEmpty(&visible)) {
    RestoreDC(dc, saved);
    return;
  }
  bool tileX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
  bool tileY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
  // Small images are repeated into a block first, so a tiled area takes a
  // few blits rather than one per copy of the image.
  const int kBlock = 128;
  int nx = tileX ? std::max(1, kBlock / w) : 1;
  int ny = tileY ? std::max(1, kBlock / h) : 1;
  const CImageCache::CImage* block = nx * ny > 1 ? m_images.Tile(src, w, h, nx, ny) : nullptr;
  int stepX = block != nullptr ? w * nx : w;
  int stepY = block != nullptr ? h * ny : h;
  // The first copy at or before the visible area, in the image's own phase.
  auto first = [](int position, int size, int from) {
    int k = (from - position) / size;
    if (position + k * size > from)
      --k;
    return position + k * size;
  };
  int startX = tileX ? first(bg.position_x, w, visible.left) : bg.position_x;
  int startY = tileY ? first(bg.position_y, h, visible.top) : bg.position_y;
  int endX = tileX ? visible.right : startX + 1;
  int endY = tileY ? visible.bottom : startY + 1;
  for (int y = startY; y < endY; y += stepY)
    for (int x = startX; x < endX; x += stepX) {
      if (block != nullptr)
        CImageCache::Draw(dc, *block, x, y, block->width, block->height);
      else
        CImageCache::Draw(dc, *image, x, y, w, h);
    }
  RestoreDC(dc, saved);
}

void CGdiContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
  HDC dc = reinterpret_cast<HDC>(hdc);
  if (bg.color.alpha != 0) {
    const litehtml::position& c = bg.clip_box;
    RECT r = {c.x, c.y, c.x + c.width, c.y + c.height};
    // The root element's background covers the whole canvas.
    if (bg.is_root)
      r = {0, 0, std::max(m_viewWidth, c.x + c.width), std::max(m_viewHeight, c.y + c.height)};
    FillSolid(dc, r, bg.color);
  }
  if (!bg.image.empty())
    DrawBackgroundImage(dc, bg);
}

void CGdiContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool)
{
  HDC dc = reinterpret_cast<HDC>(hdc);
  const litehtml::position& p = draw_pos;
  auto visible = [](const litehtml::border& b) {
    return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
           b.color.alpha != 0;
  };
  // Dotted and dashed sides are drawn as runs of their width and three times it.
  auto side = [&](const litehtml::border& b, RECT r, bool horizontal) {
    if (!visible(b))
      return;
    if (b.style != litehtml::border_style_dotted && b.style != litehtml::border_style_dashed) {
      FillSolid(dc, r, b.color);
      return;
    }
    int dash = b.style == litehtml::border_style_dotted ? b.width : 3 * b.width;
    int length = horizontal ? r.right - r.left : r.bottom - r.top;
    for (int at = 0; at < length; at += 2 * dash) {
      RECT piece = r;
      if (horizontal) {
        piece.left = r.left + at;
        piece.right = std::min(r.right, piece.left + dash);
      } else {
        piece.top = r.top + at;
        piece.bottom = std::min(r.bottom, piece.top + dash);
      }
      FillSolid(dc, piece, b.color);
    }
  };
  side(borders.top, {p.x, p.y, p.x + p.width, p.y + borders.top.width}, true);
  side(borders.bottom, {p.x, p.y + p.height - borders.bottom.width, p.x + p.width, p.y + p.height}, true);
  side(borders.left, {p.x, p.y, p.x + borders.left.width, p.y + p.height}, false);
  side(borders.right, {p.x + p.width - borders.right.width, p.y, p.x + p.width, p.y + p.height}, false);
}

void CGdiContainer::set_caption(const litehtml::tchar_t*)
{
  // A page's title is shown nowhere.
}

void CGdiContainer::set_base_url(const litehtml::tchar_t*)
{
}

void CGdiContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&)
{
  // Style sheets of other files are never fetched.
}

void CGdiContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&)
{
  // The view follows links itself, after the page's handlers.
}

void CGdiContainer::set_cursor(const litehtml::tchar_t* cursor)
{
  m_cursor = cursor != nullptr ? cursor : "";
}

void CGdiContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
  std::u16string wide = htmlview::U16FromUtf8(text);
  if (wide.empty())
    return;
  LPWSTR buffer = reinterpret_cast<LPWSTR>(&wide[0]);
  switch (tt) {
  case litehtml::text_transform_uppercase:
    CharUpperBuffW(buffer, static_cast<DWORD>(wide.size()));
    break;
  case litehtml::text_transform_lowercase:
    CharLowerBuffW(buffer, static_cast<DWORD>(wide.size()));
    break;
  case litehtml::text_transform_capitalize:
    CharUpperBuffW(buffer, 1);
    break;
  default:
    return;
  }
  text = htmlview::Utf8FromU16(wide);
}

void CGdiContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&)
{
  text.clear();
}

void CGdiContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y)
{
  if (m_drawDC == nullptr)
    return;
  SaveDC(m_drawDC);
  ++m_clipDepth;
  m_clipStates.push_back(m_drawState);
  const int kFar = 1 << 28;
  IntersectClipRect(m_drawDC, valid_x ? pos.x : -kFar, valid_y ? pos.y : -kFar,
                    valid_x ? pos.x + pos.width : kFar, valid_y ? pos.y + pos.height : kFar);
}

void CGdiContainer::del_clip()
{
  if (m_drawDC == nullptr || m_clipDepth == 0)
    return;
  RestoreDC(m_drawDC, -1);
  --m_clipDepth;
  m_drawState = m_clipStates.back();
  m_clipStates.pop_back();
}

void CGdiContainer::get_client_rect(litehtml::position& client) const
{
  client.x = 0;
  client.y = 0;
  client.width = m_viewWidth;
  client.height = m_viewHeight;
}

std::shared_ptr<litehtml::element> CGdiContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&)
{
  return nullptr;
}

void CGdiContainer::get_media_features(litehtml::media_features& media) const
{
  media.type = litehtml::media_type_screen;
  media.width = m_viewWidth;
  media.height = m_viewHeight;
  media.device_width = GetSystemMetrics(SM_CXSCREEN);
  media.device_height = GetSystemMetrics(SM_CYSCREEN);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = m_dpi;
}

void CGdiContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
  language = "en";
  culture.clear();
}
