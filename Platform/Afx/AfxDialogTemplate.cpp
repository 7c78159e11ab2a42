// Dialog templates: the copy in which WebBrowser controls become HTML views.
#include "Platform/Afx/AfxDialogTemplate.h"
#include <cstdint>
#include <cstring>
#include "Platform/HtmlView/HtmlViewClassName.h"

namespace {

// Walks a template as the dialog manager reads it: WORD units, strings ended
// by a zero WORD, 0xFFFF before an ordinal, items on DWORD boundaries of the
// address. Like the dialog manager, it trusts the template's counts and
// terminators.
class CTemplateReader {
public:
  explicit CTemplateReader(const BYTE* pBase) : m_pBase(pBase) {}

  size_t Offset() const { return m_nOffset; }
  WORD WordAt(size_t nOffset) const
  {
    WORD w;
    memcpy(&w, m_pBase + nOffset, sizeof w);
    return w;
  }
  DWORD DwordAt(size_t nOffset) const
  {
    DWORD d;
    memcpy(&d, m_pBase + nOffset, sizeof d);
    return d;
  }
  WORD PeekWord() const { return WordAt(m_nOffset); }
  WORD ReadWord()
  {
    WORD w = PeekWord();
    m_nOffset += sizeof w;
    return w;
  }
  void Skip(size_t n) { m_nOffset += n; }
  void SkipString()
  {
    while (ReadWord() != 0) {
    }
  }
  void SkipStringOrOrdinal()
  {
    if (PeekWord() == 0xFFFF)
      Skip(2 * sizeof(WORD));
    else
      SkipString();
  }
  void AlignDword()
  {
    uintptr_t address = reinterpret_cast<uintptr_t>(m_pBase) + m_nOffset;
    m_nOffset += static_cast<size_t>(((address + 3) & ~static_cast<uintptr_t>(3)) - address);
  }
  // The string at nOffset equals text, ASCII case ignored.
  bool StringEquals(size_t nOffset, LPCWSTR text) const
  {
    auto upper = [](WCHAR c) { return c >= L'a' && c <= L'z' ? static_cast<WCHAR>(c - L'a' + L'A') : c; };
    for (size_t i = 0;; ++i) {
      WCHAR c = static_cast<WCHAR>(WordAt(nOffset + 2 * i));
      if (upper(c) != upper(text[i]))
        return false;
      if (c == 0)
        return true;
    }
  }

private:
  const BYTE* m_pBase;
  size_t m_nOffset = 0;
};

// Where the parts of one control item lie in the template.
struct CItemSpan {
  size_t nStart;       // the fixed part
  size_t nClass;       // the class (string or ordinal)
  size_t nAfterClass;  // the title and the creation data
  size_t nEnd;
  bool bBrowser;
};

void AppendBytes(std::vector<WORD>& out, const BYTE* p, size_t n)
{
  // Every part of a template is a whole number of WORDs.
  size_t at = out.size();
  out.resize(at + n / sizeof(WORD));
  memcpy(out.data() + at, p, n);
}

} // namespace

BOOL AfxCopyTemplateWithHtmlViews(LPCDLGTEMPLATE lpTemplate, std::vector<WORD>& copy)
{
  if (lpTemplate == nullptr)
    return FALSE;
  const BYTE* pBase = reinterpret_cast<const BYTE*>(lpTemplate);
  CTemplateReader reader(pBase);

  // DLGTEMPLATEEX starts with version 1 and signature 0xFFFF.
  bool bEx = reader.WordAt(0) == 1 && reader.WordAt(2) == 0xFFFF;
  DWORD dwStyle = reader.DwordAt(bEx ? 12 : 0);
  WORD nItems = reader.WordAt(bEx ? 16 : 8);
  reader.Skip(bEx ? 26 : 18);
  reader.SkipStringOrOrdinal();  // menu
  reader.SkipStringOrOrdinal();  // window class
  reader.SkipString();           // caption
  if (dwStyle & DS_SETFONT) {
    // Point size 0x7FFF: the message box font, and nothing more is given.
    if (reader.ReadWord() != 0x7FFF) {
      if (bEx)
        reader.Skip(2 * sizeof(WORD));  // weight, italic and character set
      reader.SkipString();
    }
  }
  size_t nHeader = reader.Offset();

  std::vector<CItemSpan> items;
  bool bAnyBrowser = false;
  for (WORD i = 0; i < nItems; ++i) {
    CItemSpan item = {};
    reader.AlignDword();
    item.nStart = reader.Offset();
    reader.Skip(bEx ? 24 : 18);
    item.nClass = reader.Offset();
    bool bNamed = reader.PeekWord() != 0xFFFF;
    reader.SkipStringOrOrdinal();
    item.bBrowser = bNamed && reader.StringEquals(item.nClass, AFX_WEBBROWSER_CLASS);
    item.nAfterClass = reader.Offset();
    reader.SkipStringOrOrdinal();  // title
    // The creation data: a byte count and the bytes, read as the dialog
    // manager reads them.
    WORD cbData = reader.ReadWord();
    reader.Skip(cbData / sizeof(WORD) * sizeof(WORD));
    item.nEnd = reader.Offset();
    bAnyBrowser = bAnyBrowser || item.bBrowser;
    items.push_back(item);
  }
  if (!bAnyBrowser)
    return FALSE;

  std::vector<WORD> out;
  AppendBytes(out, pBase, nHeader);
  static const WCHAR szHtmlView[] = HTMLVIEW_CLASSNAME;
  for (const CItemSpan& item : items) {
    // Items start on a DWORD boundary of the copy, whose start is aligned.
    if (out.size() % 2 != 0)
      out.push_back(0);
    AppendBytes(out, pBase + item.nStart, item.nClass - item.nStart);
    if (item.bBrowser)
      AppendBytes(out, reinterpret_cast<const BYTE*>(szHtmlView), sizeof szHtmlView);
    else
      AppendBytes(out, pBase + item.nClass, item.nAfterClass - item.nClass);
    AppendBytes(out, pBase + item.nAfterClass, item.nEnd - item.nAfterClass);
  }
  copy.swap(out);
  return TRUE;
}
