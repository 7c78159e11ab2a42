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

// Children past this many are painted only when near the painted area.
const size_t kLongList = 64;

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

bool IsBlockTag(const std::string& tag)
{
  static const char* const tags[] = {"div", "p", "table", "ul", "ol", "dl", "li", "h1", "h2", "h3", "h4", "h5",
                                     "h6", "blockquote", "pre", "hr", "center", "form", "address", "fieldset"};
  for (const char* t : tags)
    if (tag == t)
      return true;
  return false;
}

// Whether nothing precedes a line break on its line: it comes first, or
// after another break or a block.
bool StartsLine(const CHtmlNode& br)
{
  const CHtmlNode* parent = br.Parent();
  if (parent == nullptr)
    return true;
  const auto& siblings = parent->Children();
  size_t at = 0;
  while (at < siblings.size() && siblings[at].get() != &br)
    ++at;
  while (at > 0) {
    const CHtmlNode& previous = *siblings[--at];
    if (previous.Kind() == CHtmlNode::NODE_COMMENT)
      continue;
    if (previous.Kind() == CHtmlNode::NODE_TEXT) {
      if (htmlview::Trim(previous.Text()).empty())
        continue;
      return false;
    }
    return previous.IsElement("br") || IsBlockTag(previous.Tag());
  }
  return true;
}

bool IsTable(const litehtml::element::ptr& box)
{
  litehtml::style_display d = box->get_display();
  return d == litehtml::display_table || d == litehtml::display_inline_table;
}

// A block-level element box (block, table, list item) in the normal flow.
bool IsFlowBlockLevel(const litehtml::element::ptr& box)
{
  if (dynamic_cast<litehtml::html_tag*>(box.get()) == nullptr)
    return false;
  litehtml::style_display d = box->get_display();
  litehtml::element_position pos = box->get_element_position();
  return (d == litehtml::display_block || d == litehtml::display_table || d == litehtml::display_list_item) &&
         box->get_float() == litehtml::float_none &&
         (pos == litehtml::element_position_static || pos == litehtml::element_position_relative);
}

// An element box laid out as a block in the normal flow.
bool IsFlowBlock(const litehtml::element::ptr& box)
{
  return IsFlowBlockLevel(box) && box->get_display() == litehtml::display_block;
}

// A block whose height comes from its content.
bool IsContentSizedBlock(const litehtml::element::ptr& box)
{
  return IsFlowBlock(box) && box->get_css_height().is_predefined();
}

// Whether a block ends where its last block child ends, so that it grows
// with it.
bool GrowsWithLastChild(const litehtml::element::ptr& box)
{
  for (size_t i = box->get_children_count(); i > 0; --i) {
    litehtml::element::ptr child = box->get_child(static_cast<int>(i - 1));
    if (child->is_white_space() || child->skip())
      continue;
    return IsFlowBlockLevel(child) && child->margin_bottom() == 0 && box->get_position().height == child->bottom();
  }
  return false;
}

// Whether the boxes after this one among its parent's children all follow it
// in the flow, so that they move down when it grows.
bool FollowersMoveWith(const litehtml::element::ptr& box)
{
  litehtml::element::ptr parent = box->parent();
  bool after = false;
  for (size_t i = 0; parent && i < parent->get_children_count(); ++i) {
    litehtml::element::ptr sibling = parent->get_child(static_cast<int>(i));
    if (after) {
      litehtml::element_position pos = sibling->get_element_position();
      if (pos == litehtml::element_position_absolute || pos == litehtml::element_position_fixed)
        return false;
    }
    after = after || sibling == box;
  }
  return true;
}

bool HasPositioned(const litehtml::element::ptr& box)
{
  litehtml::element_position pos = box->get_element_position();
  if (pos == litehtml::element_position_absolute || pos == litehtml::element_position_fixed)
    return true;
  for (size_t i = 0; i < box->get_children_count(); ++i)
    if (HasPositioned(box->get_child(static_cast<int>(i))))
      return true;
  return false;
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
  m_appends.clear();
  m_wholeLayout = true;
  m_dirty = true;
}

litehtml::element::ptr CHtmlLayout::RootBox() const
{
  return m_box ? m_box->root() : nullptr;
}

void CHtmlLayout::Changed()
{
  // Anything but an append lays the whole page out again.
  m_appends.clear();
  m_wholeLayout = true;
  m_dirty = true;
  if (m_changed)
    m_changed();
}

void CHtmlLayout::Appended(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added)
{
  if (!m_dirty) {
    m_wholeLayout = false;
    m_appends.clear();
  }
  if (!m_wholeLayout)
    m_appends.push_back(CAppend{parent, added});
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
  // Line breaks are blocks of no height here, so a break that starts a line
  // gets an invisible space before it to make that line.
  if (node->IsElement("br") && StartsLine(*node)) {
    litehtml::element::ptr space = std::make_shared<litehtml::el_text>("\xC2\xA0", m_box);
    parentBox->appendChild(space);
    if (created != nullptr)
      created->push_back(space);
  }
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

bool CHtmlLayout::RefreshTable(litehtml::element::ptr box)
{
  // A table keeps a grid of its rows and cells, made when it is initialised.
  for (; box; box = box->parent()) {
    if (IsTable(box)) {
      box->init();
      return true;
    }
  }
  return false;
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
  if (RefreshTable(box))
    Changed();
  else
    Appended(box, created);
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
  bool done = !m_wholeLayout && m_laidOutWidth == m_width && !m_appends.empty();
  for (const CAppend& append : m_appends) {
    if (!done)
      break;
    done = LayOutAppended(append.parent, append.added);
  }
  if (!done) {
    m_box->render(m_width);
    m_contentWidth = m_box->width();
    m_contentHeight = m_box->height();
  }
  m_appends.clear();
  m_wholeLayout = false;
  m_laidOutWidth = m_width;
  m_dirty = false;
  ++m_layoutSerial;
  return true;
}

bool CHtmlLayout::LayOutAppended(const litehtml::element::ptr& parent,
                                 const std::vector<litehtml::element::ptr>& added)
{
  // Blocks added at the end of a block, in a chain of blocks whose heights
  // follow their content (the transcript), are laid out on their own: each
  // goes under the one before it, the ancestors grow by their height and what
  // follows the ancestors moves down by as much. Anything else, or a doubt,
  // returns false and the whole page is laid out again.
  if (added.empty() || !IsContentSizedBlock(parent))
    return false;
  litehtml::element::ptr previous;
  for (size_t i = 0; i < parent->get_children_count(); ++i) {
    litehtml::element::ptr child = parent->get_child(static_cast<int>(i));
    if (child == added.front())
      break;
    previous = child;
  }
  litehtml::position& box = parent->get_position();
  if (!previous || !IsFlowBlock(previous) || previous->margin_bottom() != 0 || box.height != previous->bottom())
    return false;
  for (const auto& c : added)
    if (!IsFlowBlock(c) || HasPositioned(c))
      return false;
  // Every ancestor must grow with its content and push what follows it.
  for (litehtml::element::ptr el = parent, up = parent->parent(); up; el = up, up = up->parent())
    if (!IsContentSizedBlock(up) || !GrowsWithLastChild(up) || !FollowersMoveWith(el))
      return false;

  int bottom = previous->bottom();
  for (const auto& c : added) {
    c->render(0, bottom, box.width);
    // Margins would collapse with their neighbours' in a whole layout.
    if (c->margin_top() != 0 || c->margin_bottom() != 0 || c->width() > box.width)
      return false;
    bottom = c->bottom();
  }
  int delta = bottom - box.height;
  box.height = bottom;
  for (litehtml::element::ptr el = parent, up = parent->parent(); up; el = up, up = up->parent()) {
    bool after = false;
    for (size_t i = 0; i < up->get_children_count(); ++i) {
      litehtml::element::ptr sibling = up->get_child(static_cast<int>(i));
      if (after)
        sibling->get_position().y += delta;
      after = after || sibling == el;
    }
    up->get_position().height += delta;
  }
  m_contentHeight += delta;
  return true;
}

int CHtmlLayout::ContentWidth()
{
  Layout();
  return m_box ? m_contentWidth : 0;
}

int CHtmlLayout::ContentHeight()
{
  Layout();
  return m_box ? m_contentHeight : 0;
}

void CHtmlLayout::Draw(HDC dc, int scrollX, int scrollY, const RECT& clip)
{
  Layout();
  litehtml::element::ptr root = RootBox();
  if (!root)
    return;
  // litehtml walks every box on each paint; the blocks of a long list that
  // lie well outside the painted area are set aside for the walk.
  std::vector<litehtml::element::ptr> hidden;
  int slack = std::max<int>(clip.bottom - clip.top, 64);
  SetAsideOutside(root, -scrollX, -scrollY, clip.top - slack, clip.bottom + slack, hidden);
  litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  m_container.BeginDraw(dc);
  m_box->draw(reinterpret_cast<litehtml::uint_ptr>(dc), -scrollX, -scrollY, &area);
  m_container.EndDraw();
  for (const auto& box : hidden)
    box->skip(false);
}

void CHtmlLayout::SetAsideOutside(const litehtml::element::ptr& box, int x, int y, int top, int bottom,
                                  std::vector<litehtml::element::ptr>& hidden)
{
  // Children are placed relative to their parent's content box.
  const litehtml::position& p = box->get_position();
  x += p.x;
  y += p.y;
  size_t count = box->get_children_count();
  const bool longList = count > kLongList;
  for (size_t i = 0; i < count; ++i) {
    litehtml::element::ptr child = box->get_child(static_cast<int>(i));
    if (child->skip() || child->get_children_count() == 0)
      continue;
    if (longList && IsFlowBlock(child) && (y + child->bottom() < top || y + child->top() > bottom)) {
      child->skip(true);
      hidden.push_back(child);
      continue;
    }
    SetAsideOutside(child, x, y, top, bottom, hidden);
  }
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
  m_wholeLayout = true;
  return true;
}

void CHtmlLayout::MouseLeave()
{
  if (!m_box)
    return;
  litehtml::position::vector redraw;
  if (m_box->on_mouse_leave(redraw)) {
    m_dirty = true;
    m_wholeLayout = true;
  }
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
