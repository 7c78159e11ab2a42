// Nodes of the HTML view's document tree.
#include "Platform/HtmlView/CHtmlNode.h"
#include "Platform/HtmlView/CHtmlText.h"
#include <algorithm>

CHtmlNode::~CHtmlNode()
{
  if (m_inner != nullptr)
    m_inner->Release();
  // Children that outlive this node (held by element objects) lose it as parent.
  for (auto& child : m_children)
    child->m_parent = nullptr;
}

CHtmlNode::Ptr CHtmlNode::CreateElement(const std::string& tag)
{
  Ptr node(new CHtmlNode(NODE_ELEMENT));
  node->m_tag = tag;
  return node;
}

CHtmlNode::Ptr CHtmlNode::CreateText(const std::string& text)
{
  Ptr node(new CHtmlNode(NODE_TEXT));
  node->m_text = text;
  return node;
}

CHtmlNode::Ptr CHtmlNode::CreateComment(const std::string& text)
{
  Ptr node(new CHtmlNode(NODE_COMMENT));
  node->m_text = text;
  return node;
}

bool CHtmlNode::GetAttribute(const std::string& name, std::string* value) const
{
  for (const auto& a : m_attributes) {
    if (a.first == name) {
      if (value != nullptr)
        *value = a.second;
      return true;
    }
  }
  return false;
}

std::string CHtmlNode::AttributeValue(const std::string& name) const
{
  std::string value;
  GetAttribute(name, &value);
  return value;
}

void CHtmlNode::SetAttribute(const std::string& name, const std::string& value)
{
  for (auto& a : m_attributes) {
    if (a.first == name) {
      a.second = value;
      return;
    }
  }
  m_attributes.emplace_back(name, value);
}

void CHtmlNode::AppendChild(const Ptr& child)
{
  child->m_parent = this;
  m_children.push_back(child);
}

CHtmlNode::Ptr CHtmlNode::RemoveChild(CHtmlNode* child)
{
  auto it = std::find_if(m_children.begin(), m_children.end(),
                         [child](const Ptr& p) { return p.get() == child; });
  if (it == m_children.end())
    return nullptr;
  Ptr removed = *it;
  m_children.erase(it);
  removed->m_parent = nullptr;
  return removed;
}

std::vector<CHtmlNode::Ptr> CHtmlNode::TakeChildren()
{
  std::vector<Ptr> taken;
  taken.swap(m_children);
  for (auto& c : taken)
    c->m_parent = nullptr;
  return taken;
}

bool CHtmlNode::IsAncestorOf(const CHtmlNode* node) const
{
  for (const CHtmlNode* p = node != nullptr ? node->m_parent : nullptr; p != nullptr; p = p->m_parent)
    if (p == this)
      return true;
  return false;
}

std::string CHtmlNode::TextContent() const
{
  if (m_kind == NODE_TEXT)
    return m_text;
  std::string text;
  for (const auto& c : m_children)
    if (c->m_kind != NODE_COMMENT)
      text += c->TextContent();
  return text;
}
