// The litehtml document container of the HTML view: fonts from
// CreateFontIndirectW, text with ExtTextOutW, colours, backgrounds (with
// images), borders and list markers with GDI, images through CImageCache.
// A font is selected into a device context only when it changes: under
// Wine's X11 driver each selection of a font into a display-compatible
// context looks the X resources up, reading files when the server has none.
#pragma once
#include "Platform/HtmlView/LiteHtml.h"
#include "Platform/HtmlView/CImageCache.h"
#include <windows.h>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CGdiContainer final : public litehtml::document_container {
public:
  struct CFont {
    HFONT font = nullptr;
    litehtml::font_metrics metrics;
    std::unordered_map<std::string, int> widths;
  };

  CGdiContainer();
  ~CGdiContainer();
  CGdiContainer(const CGdiContainer&) = delete;
  CGdiContainer& operator=(const CGdiContainer&) = delete;

  CImageCache& Images() { return m_images; }
  void SetViewport(int width, int height);
  // The device context that the draw calls of a paint go to, from
  // BeginDraw to EndDraw, which leaves it as it was.
  void BeginDraw(HDC dc);
  void EndDraw();
  const std::string& Cursor() const { return m_cursor; }
  static HFONT FontOf(litehtml::uint_ptr font) { return reinterpret_cast<CFont*>(font)->font; }
  // The extent of the first count characters of text in a font of this container.
  SIZE TextExtent(HFONT font, const char16_t* text, int count);

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const litehtml::tchar_t* get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                    const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
  std::u16string ChooseFamily(const std::string& families);
  void FillSolid(HDC dc, const RECT& rect, litehtml::web_color color);
  void DrawBackgroundImage(HDC dc, const litehtml::background_paint& bg);

  void SelectMeasureFont(HFONT font);

  HDC m_measureDC = nullptr;
  HFONT m_measureFont = nullptr;  // selected into m_measureDC, null for its own
  HDC m_drawDC = nullptr;
  int m_drawSaved = 0;
  // What the draw context holds now (null and CLR_INVALID: not known), and
  // what it held at each clip's SaveDC, which its RestoreDC brings back.
  struct CDrawState {
    HFONT font = nullptr;
    COLORREF color = CLR_INVALID;
  } m_drawState;
  std::vector<CDrawState> m_clipStates;
  int m_clipDepth = 0;
  int m_dpi = 96;
  int m_viewWidth = 0;
  int m_viewHeight = 0;
  std::set<std::u16string> m_families;
  CImageCache m_images;
  std::string m_cursor;
};
