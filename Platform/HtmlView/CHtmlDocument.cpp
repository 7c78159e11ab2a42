// The view's document: its node tree and the operations on it.
#include "Platform/HtmlView/CHtmlDocument.h"
#include "Platform/HtmlView/CHtmlElement.h"
#include "Platform/HtmlView/CHtmlParser.h"
#include "Platform/HtmlView/CHtmlSerializer.h"
#include "Platform/HtmlView/CHtmlText.h"
#include "Platform/HtmlView/HtmlText.h"
#include <cstring>
#include <functional>

namespace {

CHtmlNode* FindFirst(CHtmlNode* node, const std::function<bool(CHtmlNode*)>& match)
{
  if (node->IsElement() && match(node))
    return node;
  for (const auto& child : node->Children()) {
    if (!child->IsElement())
      continue;
    if (CHtmlNode* found = FindFirst(child.get(), match))
      return found;
  }
  return nullptr;
}

void CollectStyles(CHtmlNode* node, std::vector<CHtmlNode*>& out)
{
  if (node->IsElement("style")) {
    out.push_back(node);
    return;
  }
  for (const auto& child : node->Children())
    if (child->IsElement())
      CollectStyles(child.get(), out);
}

// Content models where a fragment parsed on its own may differ from the same
// markup parsed after what precedes it.
bool AppendsIncrementally(const std::string& tag)
{
  static const char* const tags[] = {"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption",
                                     "colgroup", "select", "textarea", "title", "script", "style",
                                     "template", "html", "head", "frameset", "p", "ul", "ol", "dl"};
  for (const char* t : tags)
    if (tag == t)
      return false;
  return true;
}

bool StartsWithElement(std::u16string_view text)
{
  return text.size() >= 2 && text[0] == u'<' &&
         ((text[1] >= u'a' && text[1] <= u'z') || (text[1] >= u'A' && text[1] <= u'Z'));
}

}  // namespace

CHtmlDocument::CHtmlDocument(bool ownPage, const std::u16string& url)
  : m_ownPage(ownPage), m_url(url), m_functions(*this)
{
}

CHtmlDocument::Ptr CHtmlDocument::Create(const std::string& utf8, bool ownPage, const std::u16string& url)
{
  return CreateFromTree(CHtmlParser::ParseDocument(utf8), ownPage, url);
}

CHtmlDocument::Ptr CHtmlDocument::CreateFromTree(const CHtmlNode::Ptr& root, bool ownPage, const std::u16string& url)
{
  Ptr doc(new CHtmlDocument(ownPage, url));
  doc->m_root = root ? root : CHtmlParser::ParseDocument(std::string());
  if (ownPage)
    doc->ReadPageFunctions();
  return doc;
}

void CHtmlDocument::ReadPageFunctions()
{
  std::function<void(CHtmlNode*)> walk = [&](CHtmlNode* node) {
    if (node->IsElement("meta") && htmlview::EqualsNoCase(node->AttributeValue("name"), "page-functions"))
      m_functions.Declare(node->AttributeValue("content"));
    for (const auto& child : node->Children())
      if (child->IsElement())
        walk(child.get());
  };
  walk(m_root.get());
}

CHtmlNode* CHtmlDocument::Body() const
{
  return FindFirst(m_root.get(), [](CHtmlNode* n) { return n->IsElement("body"); });
}

CHtmlNode* CHtmlDocument::FindById(const std::string& id) const
{
  return FindFirst(m_root.get(), [&id](CHtmlNode* n) {
    std::string value;
    return n->GetAttribute("id", &value) && value == id;
  });
}

bool CHtmlDocument::Contains(const CHtmlNode* node) const
{
  return node != nullptr && (node == m_root.get() || m_root->IsAncestorOf(node));
}

HRESULT CHtmlDocument::FindElement(LPCWSTR id, IHtmlElement** out)
{
  if (out == nullptr)
    return E_POINTER;
  *out = nullptr;
  CHtmlNode* node = FindById(htmlview::Utf8FromWide(id));
  if (node == nullptr)
    return S_FALSE;
  *out = WrapNode(node);
  return S_OK;
}

IHtmlElement* CHtmlDocument::WrapNode(CHtmlNode* node)
{
  return new CHtmlElement(shared_from_this(), node->shared_from_this());
}

void CHtmlDocument::ContentChanged(CHtmlNode* node)
{
  // The markup kept by the node and by each of its ancestors holds the
  // node's content; nothing below the node changed.
  for (CHtmlNode* n = node; n != nullptr; n = n->Parent()) {
    if (n->m_inner != nullptr) {
      n->m_inner->Release();
      n->m_inner = nullptr;
    }
  }
}

CHtmlText* CHtmlDocument::InnerHTML(CHtmlNode* element)
{
  if (element->m_inner == nullptr)
    element->m_inner = new CHtmlText(htmlview::U16FromUtf8(CHtmlSerializer::InnerHTML(*element)));
  return element->m_inner;
}

const std::u16string& CHtmlDocument::GetInnerHTML(CHtmlNode* element)
{
  return InnerHTML(element)->Text();
}

bool CHtmlDocument::TryAppend(CHtmlNode* element, std::u16string_view html)
{
  // Only against markup the host can have read, and only where the added
  // part parsed on its own gives the nodes a parse of the whole would.
  CHtmlText* kept = element->m_inner;
  if (kept == nullptr || !AppendsIncrementally(element->Tag()))
    return false;
  const std::u16string& old = kept->Text();
  if (html.size() <= old.size() || memcmp(html.data(), old.data(), old.size() * sizeof(char16_t)) != 0)
    return false;
  if (!old.empty() && old.back() != u'>')
    return false;
  std::u16string_view added = html.substr(old.size());
  if (!StartsWithElement(added))
    return false;
  std::vector<CHtmlNode::Ptr> nodes = CHtmlParser::ParseFragment(
    htmlview::Utf8FromWide(reinterpret_cast<LPCWSTR>(added.data()), static_cast<int>(added.size())), element->Tag());
  size_t first = element->Children().size();
  std::string addedMarkup;
  for (const auto& n : nodes) {
    element->AppendChild(n);
    CHtmlSerializer::AppendOuter(*n, addedMarkup);
  }
  // The element's markup grows by the new nodes' (in place unless the host
  // still holds the old text); its ancestors' no longer holds.
  ContentChanged(element->Parent());
  if (kept->Shared()) {
    CHtmlText* grown = new CHtmlText(old + htmlview::U16FromUtf8(addedMarkup));
    kept->Release();
    kept = grown;
  } else {
    kept->Append(htmlview::U16FromUtf8(addedMarkup));
  }
  element->m_inner = kept;
  if (m_observer != nullptr && Contains(element))
    m_observer->OnChildrenAppended(element, first);
  return true;
}

void CHtmlDocument::SetInnerHTML(CHtmlNode* element, std::u16string_view html)
{
  if (element == nullptr || !element->IsElement())
    return;
  if (TryAppend(element, html))
    return;
  ContentChanged(element);
  // The old nodes live until the layout has let go of their boxes.
  std::vector<CHtmlNode::Ptr> old = element->TakeChildren();
  std::string utf8 = htmlview::Utf8FromWide(reinterpret_cast<LPCWSTR>(html.data()), static_cast<int>(html.size()));
  for (const auto& n : CHtmlParser::ParseFragment(utf8, element->Tag()))
    element->AppendChild(n);
  if (element->IsElement("style") && m_observer != nullptr && Contains(element)) {
    m_observer->OnStyleSheetsChanged();
    return;
  }
  if (m_observer != nullptr && Contains(element))
    m_observer->OnChildrenReplaced(element);
}

std::string CHtmlDocument::ClassName(const CHtmlNode* element) const
{
  return element != nullptr ? element->AttributeValue("class") : std::string();
}

void CHtmlDocument::SetClassName(CHtmlNode* element, const std::string& name)
{
  if (element == nullptr || !element->IsElement())
    return;
  std::string current;
  if (element->GetAttribute("class", &current) && current == name)
    return;
  ContentChanged(element->Parent());
  element->SetAttribute("class", name);
  if (m_observer != nullptr && Contains(element))
    m_observer->OnElementChanged(element);
}

void CHtmlDocument::RemoveNode(CHtmlNode* node)
{
  if (node == nullptr || node == m_root.get() || node->Parent() == nullptr)
    return;
  bool inDocument = Contains(node);
  CHtmlNode* parent = node->Parent();
  ContentChanged(parent);
  CHtmlNode::Ptr keep = parent->RemoveChild(node);
  if (m_observer == nullptr || !inDocument)
    return;
  bool wasStyle = node->IsElement("style");
  std::vector<CHtmlNode*> styles;
  CollectStyles(node, styles);
  if (wasStyle || !styles.empty())
    m_observer->OnStyleSheetsChanged();
  else
    m_observer->OnNodeRemoved(parent, node);
}

std::vector<std::string> CHtmlDocument::StyleSheetTexts() const
{
  std::vector<CHtmlNode*> styles;
  CollectStyles(m_root.get(), styles);
  std::vector<std::string> texts;
  for (CHtmlNode* s : styles)
    texts.push_back(s->TextContent());
  return texts;
}

bool CHtmlDocument::SetStyleSheetsText(const std::string& css)
{
  std::vector<CHtmlNode*> styles;
  CollectStyles(m_root.get(), styles);
  if (styles.empty())
    return false;
  std::vector<CHtmlNode::Ptr> old;
  for (CHtmlNode* s : styles) {
    ContentChanged(s);
    for (auto& n : s->TakeChildren())
      old.push_back(std::move(n));
    s->AppendChild(CHtmlNode::CreateText(css));
  }
  if (m_observer != nullptr)
    m_observer->OnStyleSheetsChanged();
  return true;
}
