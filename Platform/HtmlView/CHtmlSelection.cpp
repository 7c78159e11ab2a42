// Text selection over the laid-out words of a page.
#include "Platform/HtmlView/CHtmlSelection.h"
#include "Platform/HtmlView/CGdiContainer.h"
#include "Platform/HtmlView/HtmlText.h"
#include <algorithm>

void CHtmlSelection::Reset()
{
  m_runs.clear();
  m_active = false;
  m_anchor = CPosition();
  m_focus = CPosition();
}

void CHtmlSelection::Build(const litehtml::element::ptr& root, CGdiContainer& container)
{
  m_container = &container;
  m_runs.clear();
  if (root)
    Collect(root, false);
  auto clamp = [this](CPosition& p) {
    if (m_runs.empty()) {
      p = CPosition();
      return;
    }
    if (p.run >= m_runs.size()) {
      p.run = m_runs.size() - 1;
      p.offset = m_runs.back().text.size();
    }
    p.offset = std::min(p.offset, m_runs[p.run].text.size());
  };
  clamp(m_anchor);
  clamp(m_focus);
  if (m_runs.empty())
    m_active = false;
}

void CHtmlSelection::Collect(const litehtml::element::ptr& box, bool hidden)
{
  if (box->get_display() == litehtml::display_none)
    return;
  hidden = hidden || box->get_visibility() != litehtml::visibility_visible;
  if (dynamic_cast<litehtml::el_break*>(box.get()) != nullptr) {
    if (!hidden)
      m_runs.push_back(CRun{std::u16string(), RECT{0, 0, 0, 0}, nullptr, true});
    return;
  }
  if (auto* text = dynamic_cast<litehtml::el_text*>(box.get())) {
    if (hidden || box->skip())
      return;
    std::string utf8;
    text->get_text(utf8);
    std::u16string wide = htmlview::U16FromUtf8(utf8);
    for (char16_t& c : wide)
      if (c == u'\u00A0' || c == u'\t' || c == u'\n' || c == u'\r')
        c = u' ';
    if (wide.empty())
      return;
    litehtml::position p = box->get_placement();
    m_runs.push_back(CRun{wide, RECT{p.x, p.y, p.x + p.width, p.y + p.height},
                          CGdiContainer::FontOf(box->get_font()), false});
    return;
  }
  for (size_t i = 0; i < box->get_children_count(); ++i)
    Collect(box->get_child(static_cast<int>(i)), hidden);
}

int CHtmlSelection::PrefixWidth(const CRun& run, size_t count) const
{
  if (count == 0 || run.font == nullptr || m_container == nullptr)
    return 0;
  if (count >= run.text.size())
    return run.rect.right - run.rect.left;
  SIZE size = m_container->TextExtent(run.font, run.text.c_str(), static_cast<int>(count));
  return std::min<int>(size.cx, run.rect.right - run.rect.left);
}

size_t CHtmlSelection::OffsetAt(const CRun& run, int x) const
{
  if (x <= run.rect.left)
    return 0;
  if (x >= run.rect.right)
    return run.text.size();
  // The character boundary nearest to x.
  size_t best = 0;
  int bestDistance = x - run.rect.left;
  for (size_t i = 1; i <= run.text.size(); ++i) {
    int distance = std::abs(run.rect.left + PrefixWidth(run, i) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

CHtmlSelection::CPosition CHtmlSelection::PositionAt(int x, int y) const
{
  CPosition at;
  if (m_runs.empty())
    return at;
  // Words on the line under the point, the nearest one horizontally.
  bool onLine = false;
  long bestDistance = 0;
  size_t lastAbove = SIZE_MAX;
  for (size_t i = 0; i < m_runs.size(); ++i) {
    const CRun& r = m_runs[i];
    if (r.lineBreak)
      continue;
    if (y >= r.rect.top && y < r.rect.bottom) {
      long distance = x < r.rect.left ? r.rect.left - x : x > r.rect.right ? x - r.rect.right : 0;
      if (!onLine || distance < bestDistance) {
        onLine = true;
        bestDistance = distance;
        at.run = i;
        at.offset = OffsetAt(r, x);
      }
    } else if (r.rect.bottom <= y) {
      lastAbove = i;
    }
  }
  if (onLine)
    return at;
  if (lastAbove != SIZE_MAX) {
    at.run = lastAbove;
    at.offset = m_runs[lastAbove].text.size();
  }
  return at;
}

void CHtmlSelection::Select(const CPosition& anchor, const CPosition& focus)
{
  m_anchor = anchor;
  m_focus = focus;
  m_active = !m_runs.empty();
}

void CHtmlSelection::SelectAll()
{
  if (m_runs.empty()) {
    m_active = false;
    return;
  }
  m_anchor = CPosition();
  m_focus.run = m_runs.size() - 1;
  m_focus.offset = m_runs.back().text.size();
  m_active = true;
}

bool CHtmlSelection::HasSelection() const
{
  return m_active && !(m_anchor == m_focus);
}

std::u16string CHtmlSelection::SelectedText() const
{
  std::u16string text;
  if (!HasSelection())
    return text;
  CPosition from = std::min(m_anchor, m_focus);
  CPosition to = std::max(m_anchor, m_focus);
  const CRun* previous = nullptr;
  auto newLine = [&text]() {
    while (!text.empty() && text.back() == u' ')
      text.pop_back();
    text += u"\r\n";
  };
  for (size_t i = from.run; i <= to.run && i < m_runs.size(); ++i) {
    const CRun& r = m_runs[i];
    if (r.lineBreak) {
      // A break that ends the selection ends its line, and starts no other.
      if (i < to.run)
        newLine();
      previous = nullptr;
      continue;
    }
    // A word that starts below the previous one starts a new line.
    if (previous != nullptr && r.rect.top >= previous->rect.bottom)
      newLine();
    size_t a = i == from.run ? from.offset : 0;
    size_t b = i == to.run ? to.offset : r.text.size();
    if (b > a)
      text.append(r.text, a, b - a);
    previous = &r;
  }
  return text;
}

void CHtmlSelection::Paint(HDC dc, int scrollX, int scrollY, const RECT& clip) const
{
  if (!HasSelection())
    return;
  CPosition from = std::min(m_anchor, m_focus);
  CPosition to = std::max(m_anchor, m_focus);
  for (size_t i = from.run; i <= to.run && i < m_runs.size(); ++i) {
    const CRun& r = m_runs[i];
    if (r.lineBreak)
      continue;
    RECT area = r.rect;
    OffsetRect(&area, -scrollX, -scrollY);
    if (area.bottom <= clip.top || area.top >= clip.bottom)
      continue;
    size_t a = i == from.run ? from.offset : 0;
    size_t b = i == to.run ? to.offset : r.text.size();
    if (b <= a)
      continue;
    RECT part = area;
    part.left = area.left + PrefixWidth(r, a);
    part.right = area.left + PrefixWidth(r, b);
    InvertRect(dc, &part);
  }
}
