// The XHTML static text: markup of its tags and entities, with attributes of
// every kind (colours named, numbered and broken, faces, sizes far past
// any font, rules of any thickness, addresses quoted or not, of every
// scheme), tags nested thousands deep or never closed, words longer than
// any line and thousands of links, with the shared damage. Each text is
// read token by token by CXHTMLReader, drawn by CXHTMLDrawPass into a
// memory canvas of a size of the case's choosing, and now and then shown by
// the control itself in a window, with its link tool tips.
#include <memory>
#include "CFuzzInputs.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Controls/CXHTMLDrawPass.h"
#include "Sabrel/Controls/CXHTMLReader.h"
#include "WindowTestHelpers.h"

namespace tavuro_fuzz {

namespace {

const char* const s_tags[] = {
    "<B>", "</B>", "<I>", "</I>", "<U>", "</U>", "<STRIKE>", "</STRIKE>", "<CENTER>", "</CENTER>", "<SUB>", "</SUB>",
    "<SUP>", "</SUP>", "<BIG>", "</BIG>", "<SMALL>", "</SMALL>", "</FONT>", "<CODE>", "</CODE>", "</A>", "<BR>",
    "<b>", "</i>", "<br>", "<", ">", "</", "<B", "<A HREF=", "<FONT", "<HR", "<hr>", "<HR SIZE=>",
};
const char* const s_entities[] = {"&amp;", "&lt;", "&gt;", "&nbsp;", "&euro;", "&quot;", "&bull;", "&frac12;",
                                  "&unknown;", "&", "&amp", "&#65;", "&#x41;", "&lt;B&gt;", "\x01", "\x01\x02"};
const char* const s_colours[] = {"red", "#FF0000", "#f00", "#GGGGGG", "#", "", "0xFF", "#FFFFFFFFFF", "Red",
                                 "\"blue\"", "'green'", "transparent", "-1"};
const char* const s_addresses[] = {"http://example.com/", "\"https://example.com/a?b=1&amp;c=2\"", "mailto:a@b.c",
                                   "APP:OPEN", "\"APP:none\"", "file:///c:/windows/", "javascript:alert(1)",
                                   "\\\\host\\share", "", "\"", "''", "cmd.exe /c x"};
const char* const s_words[] = {"Hello", "world", " ", "  ", "\t", "\r\n", "\n", "M\xC3\xBCller", "\xE2\x82\xAC",
                               "\xF0\x9F\x98\x80", "a-b", "%s", "x"};

class CXhtmlStaticFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    LPCWSTR className = AfxRegisterWndClass(0);
    if (!m_owner.CreateEx(0, className, L"xhtml", WS_POPUP, 0, 0, 420, 200, nullptr, nullptr)) {
      why = "no window for the static text";
      return false;
    }
    return true;
  }

  ~CXhtmlStaticFuzz() override
  {
    if (m_owner.m_hWnd != nullptr)
      m_owner.DestroyWindow();
  }

  std::string Generate(CFuzzRandom& random) override
  {
    std::string text;
    for (int i = random.Below(60); i > 0; --i)
      text += Piece(random);
    if (random.OneIn(40))
      for (int i = random.Between(1000, 5000); i > 0; --i)
        text += "<A HREF=http://x/>l</A> ";
    if (random.OneIn(40))
      text += std::string(static_cast<size_t>(random.Between(3000, 100000)), 'w');
    if (random.OneIn(40))
      for (int i = random.Between(8000, 20000); i > 0; --i)
        text += random.OneIn(2) ? "<B>" : "<FONT SIZE=+9>";
    if (random.OneIn(2))
      DamageSome(text, random.OneIn(2) ? FORMAT_TEXT : FORMAT_XML, random);
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    CString markup = CString::FromUtf8(input.data(), static_cast<int>(input.size()));
    // The reader reads each character once: at most a token per character.
    const int bound = CXHTMLReader::ReplaceEntities(markup).GetLength() + 2;
    CXHTMLReader reader(markup);
    XHTML_TOKEN token;
    int tokens = 0;
    while (reader.Next(token))
      if (++tokens > bound)
        return "the reader gave more tokens than the text has characters";
    if (token.type != XHTML_END)
      return "the last token is not the end";

    XHTML_DRAW_SETUP setup;
    const int width = random.OneIn(10) ? random.Between(1, 3) : random.Between(20, 700);
    const int height = random.OneIn(10) ? random.Between(1, 3) : random.Between(10, 400);
    setup.rcClient = CRect(0, 0, width, height);
    setup.nInset = random.Between(0, 4);
    setup.nLeftMargin = random.OneIn(8) ? random.Between(-50, 800) : random.Between(0, 10);
    setup.nRightMargin = random.OneIn(8) ? random.Between(-50, 800) : random.Between(0, 10);
    setup.lfStart.lfHeight = random.OneIn(6) ? random.Between(-300, 300) : -13;
    ::lstrcpynW(setup.lfStart.lfFaceName, L"Tahoma", LF_FACESIZE);
    setup.crText = RGB(0, 0, 0);
    setup.crLink = RGB(0, 0, 255);
    tavuro_test::CMemoryCanvas canvas(width, height);
    std::vector<XHTML_LINK_AREA> links;
    {
      CXHTMLDrawPass pass(canvas.Dc(), setup);
      pass.Draw(markup);
      links = pass.Links();
    }
    if (links.size() > CXHTMLDrawPass::kMaxLinks)
      return "the pass kept " + std::to_string(links.size()) + " links";

    if (random.OneIn(5))
      return ShowInControl(markup, random);
    return std::string();
  }

private:
  static std::string Piece(CFuzzRandom& random)
  {
    switch (random.Below(9)) {
    case 0:
    case 1: return random.Pick(s_tags);
    case 2: return random.Pick(s_entities);
    case 3: {
      std::string font = "<FONT";
      for (int i = random.Below(4); i > 0; --i) {
        switch (random.Below(4)) {
        case 0: font += " COLOR=" + std::string(random.Pick(s_colours)); break;
        case 1: font += " FACE=\"" + std::string(random.OneIn(4) ? std::string(200, 'F') : "Courier New") + "\""; break;
        case 2: font += " SIZE=" + std::string(random.OneIn(3) ? "+" : "") + random.Number(); break;
        default: font += " " + std::string(random.OneIn(2) ? "SIZE" : "COLOR=\"red"); break;
        }
      }
      return font + (random.OneIn(10) ? "" : ">");
    }
    case 4:
      return "<A HREF=" + std::string(random.Pick(s_addresses)) + (random.OneIn(10) ? "" : ">") + "link" +
             (random.OneIn(4) ? "" : "</A>");
    case 5: return "<HR" + std::string(random.OneIn(2) ? " SIZE=" + random.Number() : "") + ">";
    default: return random.Pick(s_words);
    }
  }

  std::string ShowInControl(const CString& markup, CFuzzRandom& random)
  {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0,
                                    random.Between(1, 400), random.Between(1, 180), m_owner.m_hWnd, nullptr,
                                    nullptr, nullptr);
    if (window == nullptr)
      return "no static window";
    std::string fault;
    {
      CSkinnableXHTMLStatic control;
      control.SubclassWindow(window);
      control.EnableTooltip(random.OneIn(2));
      if (random.OneIn(3))
        control.SetMargins(random.Between(-20, 500), random.Between(-20, 500));
      control.SetWindowTextW(markup);
      control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      if (control.GetLinks().size() > CXHTMLDrawPass::kMaxLinks)
        fault = "the control kept too many links";
      control.DestroyWindow();
    }
    return fault;
  }

  CWnd m_owner;
};

} // namespace

CFuzzInput* NewXhtmlStaticFuzz()
{
  return new CXhtmlStaticFuzz;
}

} // namespace tavuro_fuzz
