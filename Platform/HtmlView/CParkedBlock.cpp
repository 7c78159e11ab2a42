// Parked blocks of long lists.
#include "Platform/HtmlView/CParkedBlock.h"
#include <algorithm>

CParkedBlock::CParkedBlock(const std::shared_ptr<litehtml::document>& document, const litehtml::element& block,
                           int maxWidth, const litehtml::size& reach)
  : litehtml::element(document), m_maxWidth(maxWidth)
{
  m_pos = const_cast<litehtml::element&>(block).get_position();
  m_margins = block.get_margins();
  m_padding = block.get_paddings();
  m_borders = block.get_borders();
  m_reachRight = reach.width - m_pos.x;
  m_reachBottom = reach.height - m_pos.y;
}

int CParkedBlock::render(int x, int y, int max_width, bool)
{
  // As the block renders at the width it was laid out to (the layout brings
  // its boxes back before laying the list out at another): only its place
  // moves, inside its margins, padding and borders.
  m_pos.x = x + content_margins_left();
  m_pos.y = y + content_margins_top();
  return max_width;
}

void CParkedBlock::calc_document_size(litehtml::size& sz, int x, int y)
{
  element::calc_document_size(sz, x, y);
  sz.width = std::max(sz.width, x + m_pos.x + m_reachRight);
  sz.height = std::max(sz.height, y + m_pos.y + m_reachBottom);
}
