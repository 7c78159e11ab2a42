// The document of an HTML view: the node tree of one loaded page and the
// operations the host and the page functions perform on it (find by id,
// innerHTML, class names, removal, style sheets). Changes are reported to an
// observer, the view's layout, which updates only the part that changed.
#pragma once
#include "Platform/HtmlView/CHtmlNode.h"
#include "Platform/HtmlView/CHtmlPageFunctions.h"
#include "Platform/HtmlView/HtmlView.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the layout is told of document changes. Nodes passed are alive for
// the call; a removed node is already out of the tree.
struct IHtmlDocumentObserver {
  virtual void OnChildrenReplaced(CHtmlNode* parent) = 0;
  virtual void OnChildrenAppended(CHtmlNode* parent, size_t first) = 0;
  virtual void OnElementChanged(CHtmlNode* element) = 0;
  virtual void OnNodeRemoved(CHtmlNode* parent, CHtmlNode* node) = 0;
  virtual void OnStyleSheetsChanged() = 0;
  virtual bool GetOffsetSize(CHtmlNode* element, SIZE* size) = 0;
};

class CHtmlDocument : public std::enable_shared_from_this<CHtmlDocument> {
public:
  using Ptr = std::shared_ptr<CHtmlDocument>;

  // An own page runs its inline handlers and offers the page functions it
  // names; an outside page does neither.
  static Ptr Create(const std::string& utf8, bool ownPage, const std::u16string& url);
  // A page parsed elsewhere (outside pages are parsed on the loader's thread).
  static Ptr CreateFromTree(const CHtmlNode::Ptr& root, bool ownPage, const std::u16string& url);

  CHtmlNode* Root() const { return m_root.get(); }
  CHtmlNode* Body() const;
  bool IsOwnPage() const { return m_ownPage; }
  const std::u16string& Url() const { return m_url; }

  CHtmlNode* FindById(const std::string& id) const;
  bool Contains(const CHtmlNode* node) const;
  HRESULT FindElement(LPCWSTR id, IHtmlElement** out);
  // A new reference-counted element object for a node of this document.
  IHtmlElement* WrapNode(CHtmlNode* node);

  // The element's content as markup, kept by the element until its content
  // changes (the text stays valid as long as a reference to it is held).
  CHtmlText* InnerHTML(CHtmlNode* element);
  const std::u16string& GetInnerHTML(CHtmlNode* element);
  void SetInnerHTML(CHtmlNode* element, std::u16string_view html);
  std::string ClassName(const CHtmlNode* element) const;
  void SetClassName(CHtmlNode* element, const std::string& name);
  void RemoveNode(CHtmlNode* node);

  // The texts of the page's style elements, in document order.
  std::vector<std::string> StyleSheetTexts() const;
  // Gives every style element of the page this text; false when there is none.
  bool SetStyleSheetsText(const std::string& css);

  CHtmlPageFunctions& Functions() { return m_functions; }
  bool SelectionAllowed() const { return m_functions.SelectionAllowed(); }

  void SetObserver(IHtmlDocumentObserver* observer) { m_observer = observer; }
  IHtmlDocumentObserver* Observer() const { return m_observer; }

private:
  CHtmlDocument(bool ownPage, const std::u16string& url);
  void ReadPageFunctions();
  void ContentChanged(CHtmlNode* node);
  bool TryAppend(CHtmlNode* element, std::u16string_view html);

  CHtmlNode::Ptr m_root;
  bool m_ownPage;
  std::u16string m_url;
  CHtmlPageFunctions m_functions;
  IHtmlDocumentObserver* m_observer = nullptr;
};
