// Text selection of an HTML view: the visible words of the laid-out page in
// document order, a range over them made with the mouse or Select All, its
// highlight and its text for the clipboard.
#pragma once
#include "Platform/HtmlView/LiteHtml.h"

class CGdiContainer;
#include <windows.h>
#include <string>
#include <vector>

class CHtmlSelection {
public:
  struct CPosition {
    size_t run = 0;
    size_t offset = 0;
    bool operator<(const CPosition& o) const { return run < o.run || (run == o.run && offset < o.offset); }
    bool operator==(const CPosition& o) const { return run == o.run && offset == o.offset; }
  };

  // Reads the words of the page after a layout; the range is kept, clamped.
  void Build(const litehtml::element::ptr& root, CGdiContainer& container);
  void Reset();

  CPosition PositionAt(int x, int y) const;
  void Select(const CPosition& anchor, const CPosition& focus);
  void SelectAll();
  void Clear() { m_active = false; }
  bool HasSelection() const;
  std::u16string SelectedText() const;
  // Inverts the selected parts of the words that lie in the clip.
  void Paint(HDC dc, int scrollX, int scrollY, const RECT& clip) const;

private:
  struct CRun {
    std::u16string text;
    RECT rect;
    HFONT font;
    bool lineBreak;
  };
  void Collect(const litehtml::element::ptr& box, bool hidden);
  size_t OffsetAt(const CRun& run, int x) const;
  int PrefixWidth(const CRun& run, size_t count) const;

  std::vector<CRun> m_runs;
  CGdiContainer* m_container = nullptr;
  CPosition m_anchor;
  CPosition m_focus;
  bool m_active = false;
};
