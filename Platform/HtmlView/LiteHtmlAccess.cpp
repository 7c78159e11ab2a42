// Access to litehtml members the layout needs, through explicit template
// instantiation, which may name private and protected members.
#include "Platform/HtmlView/LiteHtmlAccess.h"

namespace {

template <typename Tag, typename Tag::type Member>
struct CPrivateMember {
  friend typename Tag::type MemberOf(Tag) { return Member; }
};

struct CChildren {
  using type = litehtml::elements_vector litehtml::element::*;
  friend type MemberOf(CChildren);
};
template struct CPrivateMember<CChildren, &litehtml::element::m_children>;

struct CTabular {
  using type = litehtml::elements_vector litehtml::document::*;
  friend type MemberOf(CTabular);
};
template struct CPrivateMember<CTabular, &litehtml::document::m_tabular_elements>;

struct CLayoutBox {
  using type = litehtml::box* litehtml::element::*;
  friend type MemberOf(CLayoutBox);
};
template struct CPrivateMember<CLayoutBox, &litehtml::element::m_box>;

struct CBlockElement {
  using type = litehtml::element::ptr litehtml::block_box::*;
  friend type MemberOf(CBlockElement);
};
template struct CPrivateMember<CBlockElement, &litehtml::block_box::m_element>;

}  // namespace

namespace htmlview {

litehtml::elements_vector& ChildBoxes(litehtml::element& box)
{
  return box.*MemberOf(CChildren());
}

litehtml::elements_vector& TabularBoxes(litehtml::document& document)
{
  return document.*MemberOf(CTabular());
}

litehtml::box* LayoutBoxOf(const litehtml::element& box)
{
  return box.*MemberOf(CLayoutBox());
}

void ReplaceInLayoutBox(litehtml::element& old, const litehtml::element::ptr& replacement)
{
  litehtml::box* layoutBox = old.*MemberOf(CLayoutBox());
  if (layoutBox == nullptr || layoutBox->get_type() != litehtml::box_block)
    return;
  auto* block = static_cast<litehtml::block_box*>(layoutBox);
  litehtml::element::ptr& held = block->*MemberOf(CBlockElement());
  if (held.get() != &old)
    return;
  held = replacement;
  (*replacement).*MemberOf(CLayoutBox()) = layoutBox;
  old.*MemberOf(CLayoutBox()) = nullptr;
}

}  // namespace htmlview
