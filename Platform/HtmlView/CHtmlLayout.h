// The layout of an HTML view: the litehtml boxes of the current document,
// built from its nodes and kept in step with them. A change rebuilds only the
// boxes of the elements it touched (an appended transcript block adds its own
// boxes and nothing else); new page styles rebuild the whole tree. Layout runs
// lazily, when the view paints or asks for geometry; blocks appended to a
// transcript are laid out on their own, at once when nothing else waits.
//
// Long lists of blocks that hold all their content (a transcript's
// "eventarea") are painted and hit-tested a window at a time. Beyond the
// thousand blocks nearest the view, the boxes of their blocks are let go
// (parked): a block keeps its place through a box of no content and gets
// its boxes back from its nodes when it comes near the view, changes, or is
// asked for its size.
#pragma once
#include "Platform/HtmlView/CGdiContainer.h"
#include "Platform/HtmlView/CHtmlDocument.h"
#include <functional>
#include <set>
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
  // The page position at the top of the view: blocks near it keep their boxes.
  void SetScrollTop(int y) { m_viewTop = y; }
  // While set, every block has its boxes (a text selection reads them all).
  void KeepAllBoxes(bool keep);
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
  // Images arrived: the page is laid out again with their sizes.
  void ImagesChanged() { Changed(); }
  bool GetOffsetSize(CHtmlNode* element, SIZE* size) override;

private:
  struct CBlockList;
  void LayOutOnce();
  void Rebuild();
  void BuildChild(const litehtml::element::ptr& parentBox, CHtmlNode* node,
                  std::vector<litehtml::element::ptr>* created);
  void Style(const std::vector<litehtml::element::ptr>& boxes);
  void Forget(const litehtml::element::ptr& box);
  bool RefreshTable(litehtml::element::ptr box);
  void Appended(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added);
  bool LayOutAppended(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added);
  bool LayOutAppends();
  void DropTabularList();
  void Changed();

  void FindLists();
  void FindLists(const litehtml::element::ptr& box);
  void ListGrew(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added);
  CBlockList* ListOf(const litehtml::element* box);
  bool Register(const litehtml::element::ptr& box);
  void KeepWindow();
  void Park(CBlockList& list, size_t index);
  bool Unpark(CBlockList& list, size_t index, bool layOut);
  void UnparkAll(CBlockList& list, bool layOut);
  bool Remeasure();
  bool UnparkAround(CHtmlNode* node);
  litehtml::element::ptr LiveBox(CHtmlNode* node);
  class CWindows;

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

  struct CBlockList {
    std::weak_ptr<litehtml::element> box;
    bool parkable = false;
    std::set<size_t> live;  // children that have their boxes
  };
  std::vector<CBlockList> m_lists;
  int m_viewTop = 0;
  bool m_keepAll = false;
  // The page's styles make no box's style depend on its siblings, so a block
  // styled again beside parked ones gets the style it had.
  bool m_siblingFreeStyles = true;
};
