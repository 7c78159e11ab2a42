// One node of an HTML view's document: an element with its attributes in
// source order, a text or a comment. The document's tree owns its nodes;
// element objects handed to the host keep the nodes they name alive.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace litehtml {
class element;
}
struct IHtmlClickSink;
class CHtmlText;

class CHtmlNode : public std::enable_shared_from_this<CHtmlNode> {
public:
  enum tagNODE_KIND { NODE_ELEMENT, NODE_TEXT, NODE_COMMENT };
  using Ptr = std::shared_ptr<CHtmlNode>;
  using Attribute = std::pair<std::string, std::string>;

  ~CHtmlNode();
  CHtmlNode(const CHtmlNode&) = delete;
  CHtmlNode& operator=(const CHtmlNode&) = delete;

  static Ptr CreateElement(const std::string& tag);
  static Ptr CreateText(const std::string& text);
  static Ptr CreateComment(const std::string& text);

  tagNODE_KIND Kind() const { return m_kind; }
  bool IsElement() const { return m_kind == NODE_ELEMENT; }
  bool IsElement(const char* tag) const { return m_kind == NODE_ELEMENT && m_tag == tag; }
  const std::string& Tag() const { return m_tag; }
  const std::string& Text() const { return m_text; }
  void SetText(const std::string& text) { m_text = text; }

  const std::vector<Attribute>& Attributes() const { return m_attributes; }
  bool GetAttribute(const std::string& name, std::string* value) const;
  std::string AttributeValue(const std::string& name) const;
  // Names are compared in lower case, as the parser stores them.
  void SetAttribute(const std::string& name, const std::string& value);

  CHtmlNode* Parent() const { return m_parent; }
  const std::vector<Ptr>& Children() const { return m_children; }
  void AppendChild(const Ptr& child);
  Ptr RemoveChild(CHtmlNode* child);
  std::vector<Ptr> TakeChildren();
  bool IsAncestorOf(const CHtmlNode* node) const;

  // The text of the node and its descendants.
  std::string TextContent() const;

  // The layout box built for this element, if any.
  std::weak_ptr<litehtml::element> m_box;
  // Sinks attached by the host (the element's click listeners).
  std::vector<IHtmlClickSink*> m_clickSinks;
  // The element's content as markup, while it is known to be current: kept
  // by the document, which drops it when the content changes. One reference.
  CHtmlText* m_inner = nullptr;

private:
  explicit CHtmlNode(tagNODE_KIND kind) : m_kind(kind) {}

  tagNODE_KIND m_kind;
  std::string m_tag;
  std::string m_text;
  std::vector<std::pair<std::string, std::string>> m_attributes;
  CHtmlNode* m_parent = nullptr;
  std::vector<Ptr> m_children;
};
