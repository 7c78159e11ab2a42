// One drawing pass of an XHTML static text: reads the markup token by token
// and lays the runs out line by line into a device context, in the fonts,
// colours and styles the tags ask for, collecting the rectangle of every
// link run drawn. The control draws through it into its back buffer; it
// needs no window, so tests draw snippets into memory DCs.
//
// A line is laid out from the left and drawn once it is complete, so that
// a centred line is centred as a whole, however many runs (a bold word, a
// link) it holds.
//
// The markup is outside input: font sizes and rule thicknesses are kept
// within bounds, a pass ends once the text area is full, words are cut at
// a length no line can show, and at most kMaxLinks link rectangles are
// kept, so no text makes a pass slow or large beyond its length.
#pragma once
#include <windows.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CXHTMLReader.h"
#include "Sabrel/SabrelModuleLink.h"

// A link run as drawn: its rectangle (client coordinates) and address.
struct XHTML_LINK_AREA {
  CRect rect;
  CString address;
};

struct XHTML_DRAW_SETUP {
  CRect rcClient;           // the area to draw in
  int nInset = 1;           // shrinks rcClient on every side
  int nLeftMargin = 0;      // shrink the text area further; rules span them
  int nRightMargin = 0;
  LOGFONTW lfStart = {};    // the font the pass starts with and returns to
  COLORREF crText = 0;      // the text colour, also after </FONT>
  COLORREF crLink = 0;      // the colour of link texts
};

class CXHTMLDrawPass {
public:
  static constexpr int kMaxFontHeight = 256;   // pixels, either sign
  static constexpr int kMaxRuleThickness = 512;
  static constexpr int kMaxWordChars = 2048;   // characters of one word measured and drawn
  static constexpr size_t kMaxLinks = 1024;
  static constexpr int kDefaultRuleThickness = 2;

  // Selects nothing yet and clips the DC to the area; its font, background
  // mode and clipping are restored when the pass goes.
  CXHTMLDrawPass(HDC hDC, const XHTML_DRAW_SETUP& setup);
  ~CXHTMLDrawPass();
  CXHTMLDrawPass(const CXHTMLDrawPass&) = delete;
  CXHTMLDrawPass& operator=(const CXHTMLDrawPass&) = delete;

  // Draws the markup from the top of the text area.
  void Draw(const CString& markup);
  // The link runs drawn, in drawing order.
  const std::vector<XHTML_LINK_AREA>& Links() const { return m_links; }

private:
  // A part of a line laid out and not yet drawn: one run's text on it.
  struct LINE_PIECE {
    int x;
    int y;
    int width;
    CString text;
    LOGFONTW lf;
    COLORREF color;
    std::vector<INT> advances;  // of each character, as measured
  };

  // Line layout of one run (entity markers allowed) into rect from xOffset
  // on the line at rect->top, in the DC's current font: words are added to
  // a line while they fit, a word too long for any line is drawn alone,
  // line feeds break lines. rect->top becomes the top of the line where the
  // run ended (the bottom once the area is full). Returns the x where the
  // run ended.
  int FormatText(HDC hDC, LPCWSTR text, RECT* rect, int xOffset);
  // Keeps a laid-out part of the current line, and the run's link
  // rectangle when it is a link (the run's last line replaces an earlier
  // one); returns its width.
  int AddPiece(int x, int y, const CString& text);
  // Draws the current line, moved to the middle when it is centred.
  void FlushLine();
  void Apply(const XHTML_TOKEN& token);
  void DrawRun(const CString& run);
  void DrawRule(int size);
  void LineBreak();
  // Selects the font of the current LOGFONT and counters, made anew only
  // when they changed.
  void SelectRunFont();
  void SetFontHeight(long long height);
  int LineHeight(HDC hDC) const;

  HDC m_hDC;
  XHTML_DRAW_SETUP m_setup;
  CRect m_rcText;              // the client area less inset and margins
  LOGFONTW m_lf;               // the current font, counters not applied
  LOGFONTW m_lfMade = {};
  HFONT m_hFont = nullptr;
  HGDIOBJ m_hOldFont = nullptr;
  int m_nOldBkMode = 0;
  int m_nSavedDC = 0;
  COLORREF m_crCurrent;
  int m_counters[XHTML_COUNTER_COUNT] = {};
  int m_nRuleThickness = kDefaultRuleThickness;
  BOOL m_bInLink = FALSE;
  CString m_strAddress;
  BOOL m_bFontHadSize = FALSE;
  int m_y;                     // the top of the line being drawn
  int m_xOffset = 0;           // from the text area's left
  int m_lineBottom;            // the lowest bottom of text on the current line
  std::vector<LINE_PIECE> m_pieces;
  BOOL m_bLineCentred = FALSE;  // taken from the line's first piece
  int m_nLine = 0;              // the current line's number
  int m_nRunHeight = 0;         // the line height of the run being laid out
  int m_nRunLink = -1;          // the link entry of the run being laid out
  std::vector<XHTML_LINK_AREA> m_links;
  std::vector<int> m_linkLines;  // the line of each link
};
