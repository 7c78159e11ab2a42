// Layout and drawing of XHTML static texts.
#include "Sabrel/Controls/CXHTMLDrawPass.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr WCHAR kLineHeightSample[] = L"abcdefgABCDEFG";
constexpr WCHAR kCodeFace[] = L"Courier New";

int TextWidth(HDC hDC, const CString& text)
{
  SIZE size = {};
  if (!text.IsEmpty())
    ::GetTextExtentPoint32W(hDC, text, text.GetLength(), &size);
  return size.cx;
}

void CopyFace(LOGFONTW& lf, const CString& face)
{
  const int n = std::min(face.GetLength(), LF_FACESIZE - 1);
  for (int i = 0; i < n; ++i)
    lf.lfFaceName[i] = face[i];
  lf.lfFaceName[n] = 0;
}

} // namespace

CXHTMLDrawPass::CXHTMLDrawPass(HDC hDC, const XHTML_DRAW_SETUP& setup)
    : m_hDC(hDC), m_setup(setup), m_lf(setup.lfStart), m_crCurrent(setup.crText)
{
  m_rcText = setup.rcClient;
  m_rcText.DeflateRect(setup.nInset, setup.nInset);
  m_rcText.left += setup.nLeftMargin;
  m_rcText.right -= setup.nRightMargin;
  m_y = m_rcText.top;
  m_lineBottom = m_y;
  // Nothing lands outside the area: not a raised first line, a rule or a
  // word too long for its line.
  m_nSavedDC = ::SaveDC(m_hDC);
  ::IntersectClipRect(m_hDC, setup.rcClient.left, setup.rcClient.top, setup.rcClient.right, setup.rcClient.bottom);
  m_nOldBkMode = ::SetBkMode(m_hDC, TRANSPARENT);
  // A font of height 0 has the platform's default size; BIG and SMALL need
  // the size it stands for.
  SetFontHeight(m_lf.lfHeight);
  m_setup.lfStart = m_lf;
}

CXHTMLDrawPass::~CXHTMLDrawPass()
{
  if (m_hOldFont != nullptr)
    ::SelectObject(m_hDC, m_hOldFont);
  if (m_hFont != nullptr)
    ::DeleteObject(m_hFont);
  ::SetBkMode(m_hDC, m_nOldBkMode);
  if (m_nSavedDC != 0)
    ::RestoreDC(m_hDC, m_nSavedDC);
}

void CXHTMLDrawPass::Draw(const CString& markup)
{
  CXHTMLReader reader(markup);
  XHTML_TOKEN token;
  // Once the area is full nothing more can show: the rest is not read.
  while (m_y < m_rcText.bottom - 1 && reader.Next(token))
    Apply(token);
  FlushLine();
}

void CXHTMLDrawPass::Apply(const XHTML_TOKEN& token)
{
  switch (token.type) {
  case XHTML_TEXT:
    DrawRun(token.text);
    break;
  case XHTML_STYLE: {
    int& counter = m_counters[token.counter];
    counter = std::max(0, counter + token.delta);
    break;
  }
  case XHTML_BIGGER:
    SetFontHeight(m_lf.lfHeight < 0 ? static_cast<long long>(m_lf.lfHeight) - 1
                                    : static_cast<long long>(m_lf.lfHeight) + 1);
    break;
  case XHTML_SMALLER:
    SetFontHeight(m_lf.lfHeight < 0 ? static_cast<long long>(m_lf.lfHeight) + 1
                                    : static_cast<long long>(m_lf.lfHeight) - 1);
    break;
  case XHTML_FONT:
    if (token.bHasColor)
      m_crCurrent = token.color;
    if (token.bHasFace)
      CopyFace(m_lf, token.face);
    if (token.bHasSize) {
      SetFontHeight(static_cast<long long>(m_lf.lfHeight) - token.size);
      m_bFontHadSize = TRUE;
    }
    break;
  case XHTML_FONT_END:
    if (m_bFontHadSize) {
      SelectRunFont();
      TEXTMETRICW tm = {};
      ::GetTextMetricsW(m_hDC, &tm);
      m_y += tm.tmDescent;
      m_bFontHadSize = FALSE;
    }
    m_crCurrent = m_setup.crText;
    m_lf = m_setup.lfStart;
    break;
  case XHTML_CODE:
    CopyFace(m_lf, kCodeFace);
    break;
  case XHTML_CODE_END:
    m_lf = m_setup.lfStart;
    break;
  case XHTML_LINK:
    m_bInLink = TRUE;
    m_strAddress = token.text;
    m_crCurrent = m_setup.crLink;
    break;
  case XHTML_LINK_END:
    m_bInLink = FALSE;
    break;
  case XHTML_RULE:
    DrawRule(token.size);
    break;
  case XHTML_BREAK:
    LineBreak();
    break;
  case XHTML_END:
    break;
  }
}

void CXHTMLDrawPass::SetFontHeight(long long height)
{
  if (height == 0) {
    // The size the platform would give: the selected font's character
    // height.
    SelectRunFont();
    TEXTMETRICW tm = {};
    ::GetTextMetricsW(m_hDC, &tm);
    height = -(static_cast<long long>(tm.tmHeight) - tm.tmInternalLeading);
    if (height == 0)
      height = -1;
  }
  const long long magnitude = std::min<long long>(std::max<long long>(height < 0 ? -height : height, 1),
                                                  kMaxFontHeight);
  m_lf.lfHeight = static_cast<LONG>(height < 0 ? -magnitude : magnitude);
}

void CXHTMLDrawPass::SelectRunFont()
{
  LOGFONTW lf = m_lf;
  lf.lfWeight = m_counters[XHTML_BOLD] > 0 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = m_counters[XHTML_ITALIC] > 0;
  lf.lfUnderline = m_counters[XHTML_UNDERLINE] > 0;
  lf.lfStrikeOut = m_counters[XHTML_STRIKE] > 0;
  if (m_hFont != nullptr && std::memcmp(&lf, &m_lfMade, sizeof lf) == 0)
    return;
  HFONT hFont = ::CreateFontIndirectW(&lf);
  if (hFont == nullptr)
    return;
  HGDIOBJ hPrevious = ::SelectObject(m_hDC, hFont);
  if (m_hOldFont == nullptr)
    m_hOldFont = hPrevious;
  if (m_hFont != nullptr)
    ::DeleteObject(m_hFont);
  m_hFont = hFont;
  m_lfMade = lf;
}

int CXHTMLDrawPass::LineHeight(HDC hDC) const
{
  SIZE size = {};
  ::GetTextExtentPoint32W(hDC, kLineHeightSample, ::lstrlenW(kLineHeightSample), &size);
  return std::max<int>(size.cy, 1);
}

void CXHTMLDrawPass::LineBreak()
{
  FlushLine();
  SelectRunFont();
  m_y = std::max(m_y + LineHeight(m_hDC), m_lineBottom);
  m_lineBottom = m_y;
  m_xOffset = 0;
}

void CXHTMLDrawPass::DrawRule(int size)
{
  LineBreak();
  if (size >= 0)
    m_nRuleThickness = std::min(size, kMaxRuleThickness);
  // The rule spans the margins.
  RECT rule = {m_rcText.left - m_setup.nLeftMargin, m_y, m_rcText.right + m_setup.nRightMargin,
               m_y + m_nRuleThickness};
  HBRUSH hBrush = ::CreateSolidBrush(m_crCurrent);
  if (hBrush != nullptr) {
    ::FillRect(m_hDC, &rule, hBrush);
    ::DeleteObject(hBrush);
  }
  m_y += m_nRuleThickness;
  m_lineBottom = m_y;
  m_xOffset = 0;
}

void CXHTMLDrawPass::DrawRun(const CString& run)
{
  SelectRunFont();
  const int height = LineHeight(m_hDC);
  int shift = 0;
  if (m_counters[XHTML_SUB] > 0)
    shift += height / 2;
  if (m_counters[XHTML_SUP] > 0)
    shift -= height / 2;
  m_nRunHeight = height;
  m_nRunLink = -1;
  RECT rect = {m_rcText.left, m_y + shift, m_rcText.right, m_rcText.bottom};
  const int endX = FormatText(m_hDC, run, &rect, m_xOffset);
  m_y = rect.top >= m_rcText.bottom ? m_rcText.bottom : rect.top - shift;
  m_xOffset = endX - m_rcText.left;
}

int CXHTMLDrawPass::AddPiece(int x, int y, const CString& text)
{
  if (m_pieces.empty())
    m_bLineCentred = m_counters[XHTML_CENTER] > 0;
  // Each character is placed at the advance the layout measured, so runs
  // drawn one after another meet where the layout put them (the platform's
  // own spacing of a string can be narrower than its measured extent).
  LINE_PIECE piece = {x, y, 0, text, m_lfMade, m_crCurrent, std::vector<INT>(text.GetLength())};
  SIZE size = {};
  if (!text.IsEmpty() &&
      ::GetTextExtentExPointW(m_hDC, text, text.GetLength(), 0, nullptr, piece.advances.data(), &size)) {
    for (size_t i = piece.advances.size() - 1; i > 0; --i)
      piece.advances[i] -= piece.advances[i - 1];
    piece.width = size.cx;
  }
  const int width = piece.width;
  m_pieces.push_back(std::move(piece));
  // A link run is clickable on its last line.
  if (!m_bInLink || width <= 0)
    return width;
  const XHTML_LINK_AREA area = {CRect(x, y, x + width, y + m_nRunHeight), m_strAddress};
  if (m_nRunLink >= 0) {
    m_links[m_nRunLink] = area;
    m_linkLines[m_nRunLink] = m_nLine;
  } else if (m_links.size() < kMaxLinks) {
    m_nRunLink = static_cast<int>(m_links.size());
    m_links.push_back(area);
    m_linkLines.push_back(m_nLine);
  }
  return width;
}

void CXHTMLDrawPass::FlushLine()
{
  if (m_pieces.empty()) {
    ++m_nLine;
    return;
  }
  int shift = 0;
  if (m_bLineCentred) {
    int right = m_rcText.left;
    for (const LINE_PIECE& piece : m_pieces)
      right = std::max(right, piece.x + piece.width);
    shift = std::max(0, (m_rcText.right - right) / 2);
  }
  HFONT hFont = nullptr;
  LOGFONTW lfSelected = {};
  for (const LINE_PIECE& piece : m_pieces) {
    if (hFont == nullptr || std::memcmp(&piece.lf, &lfSelected, sizeof lfSelected) != 0) {
      HFONT hNext = ::CreateFontIndirectW(&piece.lf);
      if (hNext == nullptr)
        continue;
      ::SelectObject(m_hDC, hNext);
      if (hFont != nullptr)
        ::DeleteObject(hFont);
      hFont = hNext;
      lfSelected = piece.lf;
    }
    ::SetTextColor(m_hDC, piece.color);
    ::ExtTextOutW(m_hDC, piece.x + shift, piece.y, 0, nullptr, piece.text, piece.text.GetLength(),
                  piece.advances.empty() ? nullptr : piece.advances.data());
  }
  // The layout goes on in the run's font.
  if (m_hFont != nullptr)
    ::SelectObject(m_hDC, m_hFont);
  if (hFont != nullptr)
    ::DeleteObject(hFont);
  for (size_t i = 0; i < m_links.size(); ++i)
    if (m_linkLines[i] == m_nLine)
      m_links[i].rect.OffsetRect(shift, 0);
  m_pieces.clear();
  m_bLineCentred = FALSE;
  ++m_nLine;
}

int CXHTMLDrawPass::FormatText(HDC hDC, LPCWSTR text, RECT* rect, int xOffset)
{
  if (text == nullptr || rect == nullptr || rect->top >= rect->bottom - 1)
    return rect != nullptr ? rect->left + xOffset : xOffset;
  const int lineHeight = LineHeight(hDC);
  const int n = ::lstrlenW(text);
  int y = rect->top;
  int lineX = xOffset;
  int endX = rect->left + xOffset;
  CString line;
  int lineWidth = 0;
  bool full = false;

  auto drawLine = [&]() {
    if (y > rect->bottom - lineHeight) {
      full = true;
      return;
    }
    const int drawn = AddPiece(rect->left + lineX, y, line);
    m_lineBottom = std::max(m_lineBottom, y + lineHeight);
    endX = rect->left + lineX + drawn;
  };
  auto newLine = [&]() {
    FlushLine();
    y = std::max(y + lineHeight, m_lineBottom);
    m_lineBottom = y;
    lineX = 0;
    line.Empty();
    lineWidth = 0;
    endX = rect->left;
  };
  // A word that starts a line there: a lone space is dropped unless the line
  // continues an earlier run.
  auto startLine = [&](const CString& word, int width, bool loneSpace) {
    if (loneSpace && lineX == 0)
      return;
    line = word;
    lineWidth = width;
  };

  int i = 0;
  while (i < n && !full) {
    // A word runs up to and including the next space, or to a line feed,
    // which ends it with a space and breaks the line. An entity is one
    // character and never ends a word.
    CString word;
    bool lineFeed = false;
    int units = 0;
    while (i < n) {
      WCHAR ch = text[i++];
      if (ch == L'\r')
        continue;
      if (ch == L'\n') {
        ch = L' ';
        lineFeed = true;
      } else if (ch == CXHTMLReader::kMarker) {
        if (i >= n)
          break;
        const WCHAR drawn = CXHTMLReader::MarkerCharacter(text[i++]);
        if (units++ < kMaxWordChars)
          word.AppendChar(drawn);
        continue;
      }
      if (units++ < kMaxWordChars)
        word.AppendChar(ch);
      if (ch == L' ')
        break;
    }
    const bool loneSpace = !lineFeed && word == L" ";
    const int width = TextWidth(hDC, word);
    const int room = rect->right - (rect->left + lineX) - 1;
    if (line.IsEmpty() && lineX == 0) {
      startLine(word, width, loneSpace);
    } else if (lineWidth + width < room) {
      line += word;
      lineWidth += width;
    } else if (!line.IsEmpty()) {
      drawLine();
      if (full)
        break;
      newLine();
      startLine(word, width, loneSpace);
    } else {
      // Nothing of this run on the line yet and the word does not fit after
      // the earlier run: it goes to a line of its own.
      newLine();
      startLine(word, width, loneSpace);
    }
    if (lineFeed) {
      if (!line.IsEmpty())
        drawLine();
      if (full)
        break;
      newLine();
    }
  }
  if (!full && !line.IsEmpty())
    drawLine();
  rect->top = full ? rect->bottom : y;
  return endX;
}
