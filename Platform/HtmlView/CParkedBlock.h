// A block of a long list (a transcript's message) whose boxes the layout let
// go of while it lies far from the view: a box of no content that keeps the
// block's place, size and margins in the list and the reach of its content,
// so the list lays out, scrolls and sizes as before. Its node builds the
// boxes again when the block comes near the view or is asked about.
#pragma once
#include "Platform/HtmlView/LiteHtml.h"

class CParkedBlock final : public litehtml::element {
public:
  // block: laid out at the width maxWidth of its list; reach: the right and
  // bottom edges of its content, as calc_document_size gives them.
  CParkedBlock(const std::shared_ptr<litehtml::document>& document, const litehtml::element& block, int maxWidth,
               const litehtml::size& reach);

  // The width of the list the block was laid out to.
  int LaidOutWidth() const { return m_maxWidth; }

  int render(int x, int y, int max_width, bool second_pass = false) override;
  litehtml::style_display get_display() const override { return litehtml::display_block; }
  void calc_document_size(litehtml::size& sz, int x = 0, int y = 0) override;

private:
  int m_maxWidth;
  // The reach of the content beyond the box, from the box's position.
  int m_reachRight;
  int m_reachBottom;
};
