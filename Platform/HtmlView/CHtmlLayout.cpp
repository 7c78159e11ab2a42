// The litehtml boxes of a view's document and their incremental upkeep.
#include "Platform/HtmlView/CHtmlLayout.h"
#include "Platform/HtmlView/CParkedBlock.h"
#include "Platform/HtmlView/HtmlText.h"
#include "Platform/HtmlView/LiteHtmlAccess.h"
#include "Platform/HtmlView/MasterCss.h"
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const char kEmptyPage[] = "<html><head></head><body></body></html>";

// Lists of more blocks than this are painted a window at a time and park
// their far blocks.
const size_t kLongList = 64;
// Blocks within this many view heights above and below the view keep their
// boxes (at least kNearPixels).
const int kNearViews = 1;
const int kNearPixels = 256;
// Blocks nearest the view that keep their boxes even when not near it.
const size_t kLiveBlocks = 1000;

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
  // A parked block stands for a block of the flow.
  if (dynamic_cast<litehtml::html_tag*>(box.get()) == nullptr && dynamic_cast<CParkedBlock*>(box.get()) == nullptr)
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

// Whether a block's last box in the flow is child, with no margin below.
bool EndsWith(const litehtml::element::ptr& box, const litehtml::element::ptr& child)
{
  for (size_t i = box->get_children_count(); i > 0; --i) {
    litehtml::element::ptr last = box->get_child(static_cast<int>(i - 1));
    if (last->is_white_space() || last->skip() || last->get_display() == litehtml::display_none)
      continue;
    return last == child && child->margin_bottom() == 0;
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

// How far the visible boxes of a subtree reach, in the coordinates of the
// content box of the subtree's parent; false when one of them is positioned
// (it may be painted anywhere).
struct CReach {
  int top = INT_MAX;
  int bottom = INT_MIN;
  int right = INT_MIN;
};

bool ReachOf(const litehtml::element::ptr& box, int x, int y, CReach& reach, bool clipped = false)
{
  if (box->get_element_position() != litehtml::element_position_static)
    return false;
  if (box->get_display() == litehtml::display_none)
    return true;
  if (box->is_visible() && !clipped) {
    reach.top = std::min(reach.top, y + box->top());
    reach.bottom = std::max(reach.bottom, y + box->bottom());
    reach.right = std::max(reach.right, x + box->right());
  }
  // What overflows a box that clips it is not painted outside it (but a
  // positioned box inside may be).
  clipped = clipped || box->get_overflow() != litehtml::overflow_visible;
  const litehtml::position& p = box->get_position();
  for (size_t i = 0; i < box->get_children_count(); ++i)
    if (!ReachOf(box->get_child(static_cast<int>(i)), x + p.x, y + p.y, reach, clipped))
      return false;
  return true;
}

// A block of a list that holds everything it paints within its own box, so
// that it can be left out when the box is out of sight.
bool IsContainedBlock(const litehtml::element::ptr& child, CReach* reach)
{
  if (dynamic_cast<CParkedBlock*>(child.get()) != nullptr)
    return true;
  if (!IsFlowBlock(child) || child->get_element_position() != litehtml::element_position_static ||
      !child->is_visible())
    return false;
  CReach r;
  if (!ReachOf(child, 0, 0, r) || r.top < child->top() || r.bottom > child->bottom())
    return false;
  if (reach != nullptr)
    *reach = r;
  return true;
}

// The children of a list whose boxes reach into [top, bottom) of the list's
// content box; the children are blocks one below the other.
std::pair<size_t, size_t> WindowOf(const litehtml::elements_vector& children, int top, int bottom)
{
  auto first = std::partition_point(children.begin(), children.end(),
                                    [top](const litehtml::element::ptr& c) { return c->bottom() <= top; });
  auto last = std::partition_point(first, children.end(),
                                   [bottom](const litehtml::element::ptr& c) { return c->top() < bottom; });
  return {static_cast<size_t>(first - children.begin()), static_cast<size_t>(last - children.begin())};
}

// Selectors by which a box's style depends on its siblings.
bool DependsOnSiblings(const litehtml::css& css)
{
  static const char* const structural[] = {"first-child", "last-child", "only-child", "nth-child", "nth-last-child",
                                           "first-of-type", "last-of-type", "only-of-type", "nth-of-type",
                                           "nth-last-of-type"};
  for (const auto& selector : css.selectors()) {
    for (const litehtml::css_selector* sel = selector.get(); sel != nullptr; sel = sel->m_left.get()) {
      if (sel->m_left && (sel->m_combinator == litehtml::combinator_adjacent_sibling ||
                          sel->m_combinator == litehtml::combinator_general_sibling))
        return true;
      for (const auto& attr : sel->m_right.m_attrs) {
        if (attr.condition != litehtml::select_pseudo_class)
          continue;
        for (const char* name : structural)
          if (attr.val.compare(0, strlen(name), name) == 0)
            return true;
      }
    }
  }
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
  m_container.Images().SetOwnPage(document->IsOwnPage());
  document->SetObserver(this);
  Rebuild();
}

void CHtmlLayout::Detach()
{
  if (m_document)
    m_document->SetObserver(nullptr);
  m_document.reset();
  m_nodes.clear();
  m_lists.clear();
  m_keepAll = false;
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
  // Laid out at once when nothing else waits, so a long list's new blocks
  // far from the view are parked before more come.
  if (!m_wholeLayout && m_laidOutWidth == m_width) {
    if (LayOutAppends()) {
      m_dirty = false;
      ++m_layoutSerial;
      KeepWindow();
    }
  }
  if (m_changed)
    m_changed();
}

void CHtmlLayout::DropTabularList()
{
  // litehtml collects every table box it styles in a list of the document
  // that only its own whole-page parser empties. Boxes built here never need
  // what it does with that list, and keeping it would keep every replaced
  // table alive.
  if (m_box)
    htmlview::TabularBoxes(*m_box).clear();
}

void CHtmlLayout::Rebuild()
{
  m_nodes.clear();
  m_lists.clear();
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
  m_siblingFreeStyles = !DependsOnSiblings(m_pageCss) && !DependsOnSiblings(m_context.master_css());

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
  if (!box || dynamic_cast<CParkedBlock*>(box.get()) != nullptr) {
    // Inside a parked block: its boxes come back from its nodes as they are now.
    if (UnparkAround(parent))
      Changed();
    return;
  }
  litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
  for (const auto& child : children)
    Forget(child);
  children.clear();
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
  if (!box || dynamic_cast<CParkedBlock*>(box.get()) != nullptr) {
    if (UnparkAround(parent))
      Changed();
    return;
  }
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
  if (!old || dynamic_cast<CParkedBlock*>(old.get()) != nullptr) {
    if (UnparkAround(element))
      Changed();
    else if (!old)
      Rebuild();
    return;
  }
  litehtml::element::ptr parentBox = old->parent();
  if (!parentBox) {
    Rebuild();
    return;
  }
  // The element gets new boxes in the place of its old ones.
  litehtml::elements_vector& siblings = htmlview::ChildBoxes(*parentBox);
  auto at = std::find(siblings.begin(), siblings.end(), old);
  if (at == siblings.end()) {
    Rebuild();
    return;
  }
  size_t index = static_cast<size_t>(at - siblings.begin());
  Forget(old);
  std::vector<litehtml::element::ptr> created;
  BuildChild(parentBox, element, &created);
  // BuildChild appended them: they move into the old boxes' place.
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
  std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(index),
              siblings.end() - static_cast<std::ptrdiff_t>(created.size()), siblings.end());
  Style(created);
  RefreshTable(parentBox);
  Changed();
}

void CHtmlLayout::OnNodeRemoved(CHtmlNode* parent, CHtmlNode* node)
{
  litehtml::element::ptr box = node->m_box.lock();
  if (!box) {
    // A node inside a parked block: the block's boxes come back without it.
    if (UnparkAround(parent))
      Changed();
    return;
  }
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
  // A block brought back whose boxes come out of another size (it changed
  // while parked) makes one more round.
  for (int round = 0; round < 3 && (m_dirty || m_laidOutWidth != m_width); ++round)
    LayOutOnce();
  ++m_layoutSerial;
  return true;
}

void CHtmlLayout::LayOutOnce()
{
  bool done = !m_wholeLayout && m_laidOutWidth == m_width && !m_appends.empty() && LayOutAppends();
  if (!done) {
    m_box->render(m_width);
    // Parked blocks keep the heights they had at the width they were laid
    // out to: at another, each is measured again, one at a time, and the
    // page laid out with their new heights.
    if (m_laidOutWidth != m_width && Remeasure())
      m_box->render(m_width);
    m_contentWidth = m_box->width();
    m_contentHeight = m_box->height();
    FindLists();
  }
  m_appends.clear();
  m_wholeLayout = false;
  m_laidOutWidth = m_width;
  m_dirty = false;
  KeepWindow();
}

bool CHtmlLayout::LayOutAppends()
{
  for (size_t i = 0; i < m_appends.size(); ++i) {
    if (!LayOutAppended(m_appends[i].parent, m_appends[i].added)) {
      m_wholeLayout = true;
      return false;
    }
    ListGrew(m_appends[i].parent, m_appends[i].added);
  }
  m_appends.clear();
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
  // The added boxes are among the parent's last ones (later appends come
  // after them): the one before them is looked for from the end.
  litehtml::element::ptr previous;
  bool first = false;
  for (size_t i = parent->get_children_count(); i > 0; --i) {
    if (parent->get_child(static_cast<int>(i - 1)) == added.front()) {
      first = i == 1;
      if (!first)
        previous = parent->get_child(static_cast<int>(i - 2));
      break;
    }
  }
  litehtml::position& box = parent->get_position();
  if (first ? box.height != 0
            : !previous || !IsFlowBlock(previous) || previous->margin_bottom() != 0 || box.height != previous->bottom())
    return false;
  // A relative position would shift a block only in a whole layout.
  for (const auto& c : added)
    if (!IsFlowBlock(c) || c->get_element_position() != litehtml::element_position_static || HasPositioned(c))
      return false;
  // Every ancestor must grow with its content and push what follows it. The
  // root is as tall as the view while its content is shorter: it must end
  // with the chain's block.
  for (litehtml::element::ptr el = parent, up = parent->parent(); up; el = up, up = up->parent()) {
    if (!IsContentSizedBlock(up) || !FollowersMoveWith(el))
      return false;
    if (up->parent() ? !GrowsWithLastChild(up) : !EndsWith(up, el))
      return false;
  }

  int bottom = first ? 0 : previous->bottom();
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
    if (up->parent()) {
      up->get_position().height += delta;
    } else {
      // As litehtml sizes the root: its content, or the view when taller.
      int margins = up->content_margins_top() + up->content_margins_bottom();
      up->get_position().height = std::max(el->bottom() + margins, m_height) - margins;
    }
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

// The long lists' children outside a band of the page, taken out of their
// lists while it lives, so that litehtml's walks over the boxes of a paint
// or a hit test pass only what may be seen.
class CHtmlLayout::CWindows {
public:
  CWindows(CHtmlLayout& layout, int top, int bottom)
  {
    for (CBlockList& list : layout.m_lists) {
      litehtml::element::ptr box = list.box.lock();
      if (!box)
        continue;
      litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
      int origin = box->get_placement().y;
      std::pair<size_t, size_t> window = WindowOf(children, top - origin, bottom - origin);
      if (window.first == 0 && window.second == children.size())
        continue;
      litehtml::elements_vector shown(children.begin() + static_cast<std::ptrdiff_t>(window.first),
                                      children.begin() + static_cast<std::ptrdiff_t>(window.second));
      shown.swap(children);
      m_taken.emplace_back(box, std::move(shown));
    }
  }
  ~CWindows()
  {
    for (auto it = m_taken.rbegin(); it != m_taken.rend(); ++it)
      htmlview::ChildBoxes(*it->first).swap(it->second);
  }
  CWindows(const CWindows&) = delete;
  CWindows& operator=(const CWindows&) = delete;

private:
  std::vector<std::pair<litehtml::element::ptr, litehtml::elements_vector>> m_taken;
};

void CHtmlLayout::Draw(HDC dc, int scrollX, int scrollY, const RECT& clip)
{
  m_viewTop = scrollY;
  Layout();
  KeepWindow();
  if (m_dirty)
    Layout();
  litehtml::element::ptr root = RootBox();
  if (!root)
    return;
  CWindows windows(*this, scrollY + clip.top, scrollY + clip.bottom);
  litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  m_container.BeginDraw(dc);
  m_box->draw(reinterpret_cast<litehtml::uint_ptr>(dc), -scrollX, -scrollY, &area);
  m_container.EndDraw();
}

CHtmlNode* CHtmlLayout::ElementAt(int x, int y, int clientX, int clientY)
{
  m_viewTop = y - clientY;
  Layout();
  KeepWindow();
  if (m_dirty)
    Layout();
  litehtml::element::ptr root = RootBox();
  if (!root)
    return nullptr;
  CWindows windows(*this, y - 1, y + 1);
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
  litehtml::element::ptr box = LiveBox(element);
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

// Long lists of blocks

CHtmlLayout::CBlockList* CHtmlLayout::ListOf(const litehtml::element* box)
{
  for (CBlockList& list : m_lists)
    if (list.box.lock().get() == box)
      return &list;
  return nullptr;
}

void CHtmlLayout::FindLists()
{
  m_lists.clear();
  if (litehtml::element::ptr root = RootBox())
    FindLists(root);
}

void CHtmlLayout::FindLists(const litehtml::element::ptr& box)
{
  size_t count = box->get_children_count();
  if (count > kLongList && Register(box))
    return;
  for (size_t i = 0; i < count; ++i)
    FindLists(box->get_child(static_cast<int>(i)));
}

bool CHtmlLayout::Register(const litehtml::element::ptr& box)
{
  // Every child must be a block that holds what it paints, for the list to
  // be painted a window at a time. Its blocks may be parked when the list's
  // ancestors are plain blocks (none of them sizes itself to its content's
  // width) and no style depends on siblings.
  if (dynamic_cast<litehtml::html_tag*>(box.get()) == nullptr)
    return false;
  const litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
  for (const auto& child : children)
    if (!IsContainedBlock(child, nullptr))
      return false;
  CBlockList list;
  list.box = box;
  list.parkable = m_siblingFreeStyles;
  for (litehtml::element::ptr up = box; up && up->parent(); up = up->parent())
    list.parkable = list.parkable && IsFlowBlock(up);
  for (size_t i = 0; i < children.size(); ++i)
    if (dynamic_cast<CParkedBlock*>(children[i].get()) == nullptr)
      list.live.insert(list.live.end(), i);
  m_lists.push_back(std::move(list));
  return true;
}

void CHtmlLayout::ListGrew(const litehtml::element::ptr& parent, const std::vector<litehtml::element::ptr>& added)
{
  const litehtml::elements_vector& children = htmlview::ChildBoxes(*parent);
  CBlockList* list = ListOf(parent.get());
  if (list == nullptr) {
    // A list that just became long; lists inside it are left as they are.
    if (children.size() > kLongList)
      Register(parent);
    return;
  }
  // The added boxes lie at the end, before those of later appends.
  size_t at = children.size();
  while (at > 0 && children[at - 1] != added.front())
    --at;
  if (at == 0)
    return;
  for (size_t i = at - 1; i < at - 1 + added.size() && i < children.size(); ++i) {
    if (!IsContainedBlock(children[i], nullptr)) {
      // No longer a list of such blocks: all of them get their boxes back.
      UnparkAll(*list, true);
      m_lists.erase(m_lists.begin() + (list - m_lists.data()));
      return;
    }
    list->live.insert(list->live.end(), i);
  }
}

void CHtmlLayout::KeepWindow()
{
  // Blocks near the view keep or get back their boxes. Of the others, those
  // beyond the kLiveBlocks nearest the view are parked, so a list of a few
  // hundred blocks keeps them all and a long one keeps its memory bounded.
  // Only when the layout holds, since parking keeps positions.
  if (m_dirty || m_keepAll)
    return;
  int margin = std::max(m_height * kNearViews, kNearPixels);
  for (size_t l = 0; l < m_lists.size(); ++l) {
    CBlockList& list = m_lists[l];
    litehtml::element::ptr box = list.box.lock();
    if (!box || !list.parkable)
      continue;
    const litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
    int origin = box->get_placement().y;
    std::pair<size_t, size_t> nearby =
      WindowOf(children, m_viewTop - margin - origin, m_viewTop + m_height + margin - origin);
    for (size_t i = nearby.first; i < nearby.second; ++i)
      if (dynamic_cast<CParkedBlock*>(children[i].get()) != nullptr)
        Unpark(list, i, true);
    std::pair<size_t, size_t> kept = nearby;
    size_t count = kept.second - kept.first;
    size_t room = count < kLiveBlocks ? kLiveBlocks - count : 0;
    size_t below = std::min(children.size() - kept.second, room / 2);
    size_t above = std::min(kept.first, room - below);
    below = std::min(children.size() - kept.second, room - above);
    kept.first -= above;
    kept.second += below;
    std::vector<size_t> away;
    for (size_t i : list.live)
      if (i < kept.first || i >= kept.second)
        away.push_back(i);
    for (size_t i : away)
      Park(list, i);
  }
}

void CHtmlLayout::Park(CBlockList& list, size_t index)
{
  litehtml::element::ptr box = list.box.lock();
  if (!box)
    return;
  litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
  if (index >= children.size())
    return;
  litehtml::element::ptr block = children[index];
  auto node = m_nodes.find(block.get());
  CReach reach;
  if (node == m_nodes.end() || !IsContainedBlock(block, &reach)) {
    list.live.erase(index);
    return;
  }
  CHtmlNode* owner = node->second;
  litehtml::size extent;
  extent.width = reach.right;
  extent.height = reach.bottom;
  auto parked = std::make_shared<CParkedBlock>(m_box, *block, box->get_position().width, extent);
  Forget(block);
  parked->parent(box);
  htmlview::ReplaceInLayoutBox(*block, parked);
  children[index] = parked;
  owner->m_box = parked;
  m_nodes[parked.get()] = owner;
  list.live.erase(index);
}

bool CHtmlLayout::Unpark(CBlockList& list, size_t index, bool layOut)
{
  // The block's boxes are built from its nodes again, in its place, and laid
  // out there; false when they come out of another size than the parked
  // block's, and then the page is laid out again.
  litehtml::element::ptr box = list.box.lock();
  if (!box)
    return false;
  litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
  if (index >= children.size())
    return false;
  auto parked = std::dynamic_pointer_cast<CParkedBlock>(children[index]);
  auto node = parked ? m_nodes.find(parked.get()) : m_nodes.end();
  if (node == m_nodes.end())
    return false;
  CHtmlNode* owner = node->second;
  m_nodes.erase(node);
  owner->m_box.reset();
  std::vector<litehtml::element::ptr> created;
  BuildChild(box, owner, &created);
  if (created.size() != 1 || children.back() != created.front()) {
    // Not one box as when it was parked: the list is built again.
    for (const auto& c : created) {
      Forget(c);
      box->removeChild(c);
    }
    m_nodes[parked.get()] = owner;
    owner->m_box = parked;
    Changed();
    return false;
  }
  litehtml::element::ptr block = created.front();
  children.pop_back();
  children[index] = block;
  htmlview::ReplaceInLayoutBox(*parked, block);
  Style(created);
  list.live.insert(index);
  if (!layOut)
    return true;
  block->render(0, parked->top(), parked->LaidOutWidth());
  const litehtml::position& was = parked->get_position();
  const litehtml::position& is = block->get_position();
  if (is.x != was.x || is.y != was.y || is.width != was.width || is.height != was.height ||
      block->margin_bottom() != parked->margin_bottom() || block->margin_top() != parked->margin_top()) {
    Changed();
    return false;
  }
  return true;
}

void CHtmlLayout::UnparkAll(CBlockList& list, bool layOut)
{
  litehtml::element::ptr box = list.box.lock();
  if (!box)
    return;
  const litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
  for (size_t i = 0; i < children.size(); ++i)
    if (dynamic_cast<CParkedBlock*>(children[i].get()) != nullptr && !Unpark(list, i, layOut) && layOut)
      layOut = false;  // the page is laid out again anyway
}

bool CHtmlLayout::Remeasure()
{
  bool any = false;
  for (CBlockList& list : m_lists) {
    litehtml::element::ptr box = list.box.lock();
    if (!box)
      continue;
    int width = box->get_position().width;
    const litehtml::elements_vector& children = htmlview::ChildBoxes(*box);
    for (size_t i = 0; i < children.size(); ++i) {
      auto parked = std::dynamic_pointer_cast<CParkedBlock>(children[i]);
      if (!parked || parked->LaidOutWidth() == width)
        continue;
      any = true;
      int top = parked->top();
      if (Unpark(list, i, false)) {
        children[i]->render(0, top, width);
        Park(list, i);
      }
    }
  }
  return any;
}

bool CHtmlLayout::UnparkAround(CHtmlNode* node)
{
  // The parked block that holds node, or is node, gets its boxes back.
  for (CHtmlNode* n = node; n != nullptr; n = n->Parent()) {
    litehtml::element::ptr box = n->m_box.lock();
    if (!box)
      continue;
    if (dynamic_cast<CParkedBlock*>(box.get()) == nullptr)
      return false;
    litehtml::element::ptr listBox = box->parent();
    CBlockList* list = listBox ? ListOf(listBox.get()) : nullptr;
    if (list == nullptr)
      return false;
    const litehtml::elements_vector& children = htmlview::ChildBoxes(*listBox);
    auto at = std::find(children.begin(), children.end(), box);
    return at != children.end() && Unpark(*list, static_cast<size_t>(at - children.begin()), !m_dirty);
  }
  return false;
}

litehtml::element::ptr CHtmlLayout::LiveBox(CHtmlNode* node)
{
  litehtml::element::ptr box = node->m_box.lock();
  if (box && dynamic_cast<CParkedBlock*>(box.get()) != nullptr)
    return box;  // a parked block answers for its own geometry
  if (!box && UnparkAround(node)) {
    if (m_dirty)
      Layout();
    box = node->m_box.lock();
  }
  return box;
}

void CHtmlLayout::KeepAllBoxes(bool keep)
{
  if (keep == m_keepAll)
    return;
  m_keepAll = keep;
  if (keep) {
    Layout();
    for (CBlockList& list : m_lists)
      UnparkAll(list, true);
    Layout();
  } else {
    KeepWindow();
  }
}
