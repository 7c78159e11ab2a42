// The window of the HTML view and its IHtmlView: loading, the asynchronous
// "document complete", double-buffered painting, scrolling, text selection
// with Copy and Select All, and the page's click, hover and link events.
#pragma once
#include "Platform/HtmlView/CGdiContainer.h"
#include "Platform/HtmlView/CHtmlLayout.h"
#include "Platform/HtmlView/CHtmlLoader.h"
#include "Platform/HtmlView/CHtmlSelection.h"
#include "Platform/HtmlView/HtmlView.h"
#include <memory>
#include <vector>

class CHtmlViewWnd final : public IHtmlView {
public:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static CHtmlViewWnd* FromWindow(HWND window);

  void SetEvents(IHtmlViewEvents* events) override { m_events = events; }
  HRESULT Navigate(LPCWSTR url) override;
  HRESULT LoadHTML(LPCWSTR html) override;
  HRESULT Refresh() override;
  HRESULT Stop() override;
  HRESULT get_LocationURL(BSTR* out) override;
  LONG GetReadyState() override { return m_readyState; }
  HRESULT FindElement(LPCWSTR id, IHtmlElement** out) override;
  HRESULT SetStyleSheetsText(LPCWSTR css) override;
  HRESULT CallFunction(LPCWSTR name, const LPCWSTR* args, UINT count) override;
  HRESULT ExecCopy() override;
  HRESULT ExecSelectAll() override;
  HRESULT ScrollTo(LONG x, LONG y) override;

private:
  explicit CHtmlViewWnd(HWND window);
  ~CHtmlViewWnd();
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void Install(const CHtmlDocument::Ptr& document, const std::map<std::u16string, std::string>* images);
  void InstallOwn(const std::string& utf8, const std::u16string& url);
  void InstallError(const std::u16string& url);
  void CancelFetch();
  void OnDocumentComplete(WPARAM serial);
  void OnFetched(WPARAM serial);
  // Web images an own page asked for are fetched off the window's thread;
  // when they come, the page is laid out again with them.
  void RequestWebImages();
  void OnImagesFetched(WPARAM serial);
  void CancelImageFetches();

  void EnsureLayout();
  void UpdateScrollBars();
  void SetBar(int bar, int content, int page, int pos, bool keepShown);
  void SetScroll(int x, int y);
  void ScrollBy(int dx, int dy) { SetScroll(m_scrollX + dx, m_scrollY + dy); }
  void OnScroll(int bar, WORD code);
  void Paint(HDC target, const RECT& area);
  void OnPaint(HDC given);
  void EnsureRuns();

  POINT PagePoint(int x, int y) const { return POINT{x + m_scrollX, y + m_scrollY}; }
  CHtmlNode* NodeAt(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnMouseLeave();
  void UpdateHover(CHtmlNode* target);
  void DispatchClick(CHtmlNode* target);
  void FollowLink(const std::vector<CHtmlNode::Ptr>& path);
  BOOL OnSetCursor();

  HWND m_window;
  CGdiContainer m_container;
  CHtmlLayout m_layout;
  CHtmlSelection m_selection;
  unsigned m_runsSerial = ~0u;
  CHtmlDocument::Ptr m_document;
  IHtmlViewEvents* m_events = nullptr;
  std::u16string m_url;
  std::string m_source;  // the markup of a page loaded from a string, for Refresh
  LONG m_readyState = HTMLVIEW_READYSTATE_UNINITIALIZED;
  WPARAM m_loadSerial = 0;
  std::shared_ptr<CHtmlLoader::CFetch> m_fetch;
  std::vector<std::shared_ptr<CHtmlLoader::CFetch>> m_imageFetches;

  int m_scrollX = 0;
  int m_scrollY = 0;
  bool m_updatingBars = false;
  struct CBars {
    bool vertical, horizontal;
    int contentWidth, contentHeight;
    LONG clientWidth, clientHeight;
    int x, y;
    bool operator==(const CBars& o) const
    {
      return vertical == o.vertical && horizontal == o.horizontal && contentWidth == o.contentWidth &&
             contentHeight == o.contentHeight && clientWidth == o.clientWidth && clientHeight == o.clientHeight &&
             x == o.x && y == o.y;
    }
  } m_bars = {};
  bool m_barsKnown = false;

  bool m_tracking = false;
  bool m_pressed = false;
  bool m_dragging = false;
  POINT m_pressPoint = {0, 0};
  POINT m_pressPage = {0, 0};
  CHtmlSelection::CPosition m_anchor;
  std::vector<CHtmlNode::Ptr> m_hoverPath;
  // False once the window is destroyed: code that called out to the host
  // (which may destroy the view) checks it before touching the view again.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
