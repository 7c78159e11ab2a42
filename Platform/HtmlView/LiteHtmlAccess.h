// Members of litehtml's boxes that its interface keeps to itself and the
// layout of the view needs: a box's children in place (a long list's boxes
// are exchanged one for another, and painted a window at a time), the block
// box of the layout that holds a box, and the document's list of tables.
#pragma once
#include "Platform/HtmlView/LiteHtml.h"

namespace htmlview {

litehtml::elements_vector& ChildBoxes(litehtml::element& box);
litehtml::elements_vector& TabularBoxes(litehtml::document& document);
// The layout's block box that holds box, when box was placed as a block and
// the box says so; nothing is claimed of a box that was not placed.
litehtml::box* LayoutBoxOf(const litehtml::element& box);
// Lets a box take another's place in the block box that holds it.
void ReplaceInLayoutBox(litehtml::element& old, const litehtml::element::ptr& replacement);

}  // namespace htmlview
