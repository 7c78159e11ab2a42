// The litehtml boxes of a view's document and their incremental upkeep.
#include "Platform/HtmlView/CHtmlLayout.h"
#include "Platform/HtmlView/HtmlText.h"
#include "Platform/HtmlView/MasterCss.h"
#include <algorithm>

namespace {

// litehtml collects every table box it styles in a list of the document that
// only its own whole-page parser empties. Boxes built here never need what it
// does with that list, and keeping it would keep every replaced table alive,
// so the list is emptied after each build, through this access to the member.
template <typename Tag, typename Tag::type Member>
struct CPrivateMember {
  friend typename Tag::type MemberOf(Tag) { return Member; }
};
struct CTabularList {
  using type = litehtml::elements_vector litehtml::document::*;
  friend type MemberOf(CTabularList);
};
template struct CPrivateMember<CTabularList, &litehtml::document::m_tabular_elements>;

const char kEmptyPage[] = "<html><head></head><body></body></html>";

// A length attribute ("40", "40px", "50%") as CSS, or empty.
std::string LengthOf(const std::string& value)
{
  std::string v = htmlview::Trim(value);
  size_t digits = 0;
  while (digits < v.size() && ((v[digits] >= '0' && v[digits] <= '9') || v[digits] == '.'))
    ++digits;
  if (digits == 0)
    return std::string();
  if (digits < v.size() && v[digits] == '%')
    return v.substr(0, digits + 1);
  return v.substr(0, digits) + "px";
}

// Presentational attributes that litehtml leaves out, as style declarations
// that the element's own style attribute overrides.
std::string PresentationalStyle(const CHtmlNode& node)
{
  std::string style;
  std::string value;
  const std::string& tag = node.Tag();
  if ((tag == "td" || tag == "th" || tag == "tr" || tag == "table") && node.GetAttribute("height", &value)) {
    std::string length = LengthOf(value);
    if (!length.empty())
      style += "height:" + length + ";";
  }
  if ((tag == "td" || tag == "th") && node.GetAttribute("nowrap", nullptr))
    style += "white-space:nowrap;";
  if (tag == "img") {
    if (node.GetAttribute("hspace", &value) && !LengthOf(value).empty())
      style += "margin-left:" + LengthOf(value) + ";margin-right:" + LengthOf(value) + ";";
    if (node.GetAttribute("vspace", &value) && !LengthOf(value).empty())
      style += "margin-top:" + LengthOf(value) + ";margin-bottom:" + LengthOf(value) + ";";
    if (node.GetAttribute("align", &value)) {
      value = htmlview::AsciiLower(htmlview::Trim(value));
      if (value == "left" || value == "right")
        style += "float:" + value + ";";
      else if (value == "middle" || value == "top" || value == "bottom")
        style += "vertical-align:" + value + ";";
    }
  }
  return style;
}

bool IsTable(const litehtml::element::ptr& box)
{
  litehtml::style_display d = box->get_display();
  return d == litehtml::display_table || d == litehtml::display_inline_table;
}

}  // namespace

CHtmlLayout::CHtmlLayout(CGdiContainer& container) : m_container(container)
{
  m_context.load_master_stylesheet(HtmlViewMasterCss());
}

CHtmlLayout::~CHtmlLayout()
{
  Detach();
}

void CHtmlLayout::Attach(const CHtmlDocument::Ptr& document)
{
  Detach();
  m_document = document;
  m_container.Images().SetLocalFilesAllowed(document->IsOwnPage());
  document->SetObserver(this);
  Rebuild();
}

void CHtmlLayout::Detach()
{
  if (m_document)
    m_document->SetObserver(nullptr);
  m_document.reset();
  m_nodes.clear();
  m_box.reset();
  m_pageCss.clear();
  m_dirty = true;
}

litehtml::element::ptr CHtmlLayout::RootBox() const
{
  return m_box ? m_box->root() : nullptr;
}

void CHtmlLayout::Changed()
{
  m_dirty = true;
  if (m_changed)
    m_changed();
}

void CHtmlLayout::DropTabularList()
{
  if (m_box)
    ((*m_box).*MemberOf(CTabularList())).clear();
}

void CHtmlLayout::Rebuild()
{
  m_nodes.clear();
  m_box = litehtml::document::createFromUTF8(kEmptyPage, &m_container, &m_context, nullptr);
  m_pageCss.clear();
  litehtml::element::ptr root = RootBox();
  if (!m_document || !root) {
    Changed();
    return;
  }
  for (const std::string& text : m_document->StyleSheetTexts())
    m_pageCss.parse_stylesheet(text.c_str(), "", m_box, nullptr);
  m_pageCss.sort_selectors();

  // The root box stays the one litehtml made; its head and body give way to
  // the page's own.
  while (root->get_children_count() > 0)
    root->removeChild(root->get_child(0));
  CHtmlNode* html = m_document->Root();
  html->m_box = root;
  m_nodes[root.get()] = html;
  root->apply_stylesheet(m_pageCss);
  root->parse_styles();
  std::vector<litehtml::element::ptr> created;
  for (const auto& child : html->Children())
    BuildChild(root, child.get(), &created);
  Style(created);
  Changed();
}

void CHtmlLayout::BuildChild(const litehtml::element::ptr& parentBox, CHtmlNode* node,
                             std::vector<litehtml::element::ptr>* created)
{
  switch (node->Kind()) {
  case CHtmlNode::NODE_COMMENT:
    return;
  case CHtmlNode::NODE_TEXT: {
    if (node->Text().empty())
      return;
    auto add = [&](litehtml::element::ptr box) {
      parentBox->appendChild(box);
      if (created != nullptr)
        created->push_back(box);
    };
    m_container.split_text(
      node->Text().c_str(),
      [&](const litehtml::tchar_t* word) { add(std::make_shared<litehtml::el_text>(word, m_box)); },
      [&](const litehtml::tchar_t* space) { add(std::make_shared<litehtml::el_space>(space, m_box)); });
    return;
  }
  case CHtmlNode::NODE_ELEMENT:
    break;
  }
  // Style sheets reach the boxes through m_pageCss; scripts never run.
  if (node->IsElement("style") || node->IsElement("script"))
    return;
  litehtml::string_map attributes;
  for (const auto& a : node->Attributes())
    attributes[a.first] = a.second;
  std::string hints = PresentationalStyle(*node);
  if (!hints.empty())
    attributes["style"] = hints + attributes["style"];
  litehtml::element::ptr box = m_box->create_element(node->Tag().c_str(), attributes);
  if (!box)
    return;
  parentBox->appendChild(box);
  node->m_box = box;
  m_nodes[box.get()] = node;
  if (created != nullptr)
    created->push_back(box);
  for (const auto& child : node->Children())
    BuildChild(box, child.get(), nullptr);
}

void CHtmlLayout::Style(const std::vector<litehtml::element::ptr>& boxes)
{
  // The same steps, in the same order, as litehtml's own page parser.
  for (const auto& box : boxes) {
    box->apply_stylesheet(m_context.master_css());
    box->parse_attributes();
    box->apply_stylesheet(m_pageCss);
    box->parse_styles();
    box->init();
  }
  DropTabularList();
}

void CHtmlLayout::Forget(const litehtml::element::ptr& box)
{
  auto it = m_nodes.find(box.get());
  if (it != m_nodes.end()) {
    it->second->m_box.reset();
    m_nodes.erase(it);
  }
  for (size_t i = 0; i < box->get_children_count(); ++i)
    Forget(box->get_child(static_cast<int>(i)));
}

void CHtmlLayout::RefreshTable(litehtml::element::ptr box)
{
  // A table keeps a grid of its rows and cells, made when it is initialised.
  for (; box; box = box->parent()) {
    if (IsTable(box)) {
      box->init();
      return;
    }
  }
}

void CHtmlLayout::OnChildrenReplaced(CHtmlNode* parent)
{
  litehtml::element::ptr box = parent->m_box.lock();
  if (!box)
    return;
  while (box->get_children_count() > 0) {
    litehtml::element::ptr child = box->get_child(0);
    Forget(child);
    box->removeChild(child);
  }
  std::vector<litehtml::element::ptr> created;
  for (const auto& child : parent->Children())
    BuildChild(box, child.get(), &created);
  Style(created);
  RefreshTable(box);
  Changed();
}

void CHtmlLayout::OnChildrenAppended(CHtmlNode* parent, size_t first)
{
  litehtml::element::ptr box = parent->m_box.lock();
  if (!box)
    return;
  std::vector<litehtml::element::ptr> created;
  const auto& children = parent->Children();
  for (size_t i = first; i < children.size(); ++i)
    BuildChild(box, children[i].get(), &created);
  Style(created);
  RefreshTable(box);
  Changed();
}

void CHtmlLayout::OnElementChanged(CHtmlNode* element)
{
  litehtml::element::ptr old = element->m_box.lock();
  litehtml::element::ptr parentBox = old ? old->parent() : nullptr;
  if (!parentBox) {
    Rebuild();
    return;
  }
  // The element gets new boxes in the place of its old ones; the boxes after
  // it are taken off and put back behind them.
  std::vector<litehtml::element::ptr> tail;
  bool found = false;
  for (size_t i = 0; i < parentBox->get_children_count(); ++i) {
    litehtml::element::ptr child = parentBox->get_child(static_cast<int>(i));
    if (child == old)
      found = true;
    else if (found)
      tail.push_back(child);
  }
  parentBox->removeChild(old);
  for (const auto& t : tail)
    parentBox->removeChild(t);
  Forget(old);
  std::vector<litehtml::element::ptr> created;
  BuildChild(parentBox, element, &created);
  for (const auto& t : tail)
    parentBox->appendChild(t);
  Style(created);
  RefreshTable(parentBox);
  Changed();
}

void CHtmlLayout::OnNodeRemoved(CHtmlNode*, CHtmlNode* node)
{
  litehtml::element::ptr box = node->m_box.lock();
  if (!box)
    return;
  litehtml::element::ptr parentBox = box->parent();
  Forget(box);
  if (parentBox) {
    parentBox->removeChild(box);
    RefreshTable(parentBox);
  }
  Changed();
}

void CHtmlLayout::OnStyleSheetsChanged()
{
  Rebuild();
}

void CHtmlLayout::SetViewport(int width, int height)
{
  if (width != m_width)
    m_dirty = true;
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_container.SetViewport(m_width, m_height);
}

bool CHtmlLayout::Layout()
{
  if (!m_box || (!m_dirty && m_laidOutWidth == m_width))
    return false;
  m_container.SetViewport(m_width, m_height);
  m_box->render(m_width);
  m_laidOutWidth = m_width;
  m_dirty = false;
  ++m_layoutSerial;
  return true;
}

int CHtmlLayout::ContentWidth()
{
  Layout();
  return m_box ? m_box->width() : 0;
}

int CHtmlLayout::ContentHeight()
{
  Layout();
  return m_box ? m_box->height() : 0;
}

void CHtmlLayout::Draw(HDC dc, int scrollX, int scrollY, const RECT& clip)
{
  Layout();
  if (!m_box)
    return;
  litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  m_container.BeginDraw(dc);
  m_box->draw(reinterpret_cast<litehtml::uint_ptr>(dc), -scrollX, -scrollY, &area);
  m_container.EndDraw();
}

CHtmlNode* CHtmlLayout::ElementAt(int x, int y, int clientX, int clientY)
{
  Layout();
  litehtml::element::ptr root = RootBox();
  if (!root)
    return nullptr;
  for (litehtml::element::ptr box = root->get_element_by_point(x, y, clientX, clientY); box; box = box->parent()) {
    auto it = m_nodes.find(box.get());
    if (it != m_nodes.end())
      return it->second;
  }
  return nullptr;
}

bool CHtmlLayout::MouseOver(int x, int y, int clientX, int clientY)
{
  Layout();
  if (!m_box)
    return false;
  litehtml::position::vector redraw;
  if (!m_box->on_mouse_over(x, y, clientX, clientY, redraw))
    return false;
  m_dirty = true;
  return true;
}

void CHtmlLayout::MouseLeave()
{
  if (!m_box)
    return;
  litehtml::position::vector redraw;
  if (m_box->on_mouse_leave(redraw))
    m_dirty = true;
}

bool CHtmlLayout::ScrollAllowed(bool vertical)
{
  if (!m_document)
    return true;
  CHtmlNode* body = m_document->Body();
  if (body != nullptr && htmlview::EqualsNoCase(body->AttributeValue("scroll"), "no"))
    return false;
  const char* axis = vertical ? "overflow-y" : "overflow-x";
  for (CHtmlNode* node : {m_document->Root(), body}) {
    litehtml::element::ptr box = node != nullptr ? node->m_box.lock() : nullptr;
    if (!box)
      continue;
    for (const char* property : {"overflow", axis}) {
      const litehtml::tchar_t* value = box->get_style_property(property, false, nullptr);
      if (value != nullptr && htmlview::EqualsNoCase(value, "hidden"))
        return false;
    }
  }
  return true;
}

bool CHtmlLayout::GetOffsetSize(CHtmlNode* element, SIZE* size)
{
  size->cx = 0;
  size->cy = 0;
  Layout();
  litehtml::element::ptr box = element->m_box.lock();
  if (!box)
    return false;
  if (box->get_display() == litehtml::display_inline) {
    // An inline element is the union of its pieces on the lines it spans.
    litehtml::position::vector pieces;
    box->get_inline_boxes(pieces);
    if (pieces.empty())
      return true;
    int left = pieces[0].left(), top = pieces[0].top(), right = pieces[0].right(), bottom = pieces[0].bottom();
    for (const auto& piece : pieces) {
      left = std::min(left, piece.left());
      top = std::min(top, piece.top());
      right = std::max(right, piece.right());
      bottom = std::max(bottom, piece.bottom());
    }
    size->cx = right - left;
    size->cy = bottom - top;
    return true;
  }
  litehtml::position& p = box->get_position();
  size->cx = p.width + box->padding_left() + box->padding_right() + box->border_left() + box->border_right();
  size->cy = p.height + box->padding_top() + box->padding_bottom() + box->border_top() + box->border_bottom();
  return true;
}
