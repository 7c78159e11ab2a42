// The layout of an HTML view: the litehtml boxes of the current document,
// built from its nodes and kept in step with them. A change rebuilds only the
// boxes of the elements it touched (an appended transcript block adds its own
// boxes and nothing else); new page styles rebuild the whole tree. Layout runs
// lazily, when the view paints or asks for geometry, and blocks appended to a
// transcript are laid out on their own; painting skips the blocks of long
// lists that are far from the painted area.
#pragma once
#include "Platform/HtmlView/CGdiContainer.h"
#include "Platform/HtmlView/CHtmlDocument.h"
#include <functional>
#include <unordered_map>

class CHtmlLayout final : public IHtmlDocumentObserver {
public:
  explicit CHtmlLayout(CGdiContainer& container);
  ~CHtmlLayout();
  CHtmlLayout(const CHtmlLayout&) = delete;
  CHtmlLayout& operator=(const CHtmlLayout&) = delete;

  void Attach(const CHtmlDocument::Ptr& document);
  void Detach();
  const CHtmlDocument::Ptr& Document() const { return m_document; }
  // Called after the boxes changed, so the view repaints.
  void SetChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

  // The width the page is laid out to; the height is the visible height.
  void SetViewport(int width, int height);
  // Lays the page out when something changed; true when it did.
  bool Layout();
  // Increments with every layout, so dependants know when boxes moved.
  unsigned LayoutSerial() const { return m_layoutSerial; }
  int ContentWidth();
  int ContentHeight();
  void Draw(HDC dc, int scrollX, int scrollY, const RECT& clip);

  // The innermost element of the document at a page point, or null.
  CHtmlNode* ElementAt(int x, int y, int clientX, int clientY);
  // Feeds the pointer to the boxes (":hover", the cursor); true when styles changed.
  bool MouseOver(int x, int y, int clientX, int clientY);
  void MouseLeave();
  const std::string& Cursor() const { return m_container.Cursor(); }
  bool ScrollAllowed(bool vertical);
  litehtml::element::ptr RootBox() const;

  void OnChildrenReplaced(CHtmlNode* parent) override;
  void OnChildrenAppended(CHtmlNode* parent, size_t first) override;
  void OnElementChanged(CHtmlNode* element) override;
  void OnNodeRemoved(CHtmlNode* parent, CHtmlNode* node) override;
  void OnStyleSheetsChanged() override;
  bool GetOffsetSize(CHtmlNode* element, SIZE* size) override;

private:
  void Rebuild();
  void BuildChild(const litehtml::element::ptr& parentBox, CHtmlNode* node,
                  std::vector<litehtml::element::ptr>* created);
  void Style(const std::vector<litehtml::element::ptr>& boxes);
  void Forget(const litehtml::element::ptr& box);
  bool RefreshTable(litehtml::element::ptr box);
  void Appended(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added);
  bool LayOutAppended(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added);
  void SetAsideOutside(const litehtml::element::ptr& box, int x, int y, int top, int bottom,
                       std::vector<litehtml::element::ptr>& hidden);
  void DropTabularList();
  void Changed();

  CGdiContainer& m_container;
  litehtml::context m_context;
  litehtml::css m_pageCss;
  litehtml::document::ptr m_box;
  CHtmlDocument::Ptr m_document;
  std::unordered_map<const litehtml::element*, CHtmlNode*> m_nodes;
  std::function<void()> m_changed;
  int m_width = 0;
  int m_height = 0;
  int m_laidOutWidth = -1;
  bool m_dirty = true;
  // What changed since the last layout: only appends (laid out on their own
  // when they can be), or anything else.
  struct CAppend {
    litehtml::element::ptr parent;
    std::vector<litehtml::element::ptr> added;
  };
  std::vector<CAppend> m_appends;
  bool m_wholeLayout = true;
  int m_contentWidth = 0;
  int m_contentHeight = 0;
  unsigned m_layoutSerial = 0;
};
