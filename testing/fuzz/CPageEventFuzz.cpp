// The page event text through CSkinHTMLEvent: pairs of keys and values as
// the pages of the HTML views hand them back (EVENTID and the keys of the
// views, values with the escapes the page leaves: entities, "<BR>" and the
// comments "<!--#N-->" with codes at and past every bound, cut short or
// nested), segments without "=", text after the last separator, repeated
// keys, with the shared damage. Each text is parsed, every key it names is
// looked up as text and as a number, and the event is written out again
// with and without escapes and parsed back.
#include "CFuzzInputs.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"

namespace tavuro_fuzz {

namespace {

const char* const s_keys[] = {"EVENTID", "eventid", "URL", "ID", "NAME", "TEXT", "INDEX", "", "=", "KEY WITH SPACE"};
const char* const s_values[] = {
    "1", "42", "-1", "4294967296", "http://example.com/?a=1&amp;b=2", "&lt;b&gt;", "&amp;amp;lt;", "&quot;",
    "&nbsp;", "<BR>", "<br>", "<!--#1-->", "<!--#13-->", "<!--#55296-->", "<!--#0-->", "<!--#99999999999-->",
    "<!--#-->", "<!--#65", "<!--#1--", "<!--<!--#1-->-->", "\\\\", "\\", "'", "\"", "\xC3\xA4", "\xF0\x9F\x98\x80",
    "a=b", "",
};

class CPageEventFuzz : public CFuzzInput {
public:
  std::string Generate(CFuzzRandom& random) override
  {
    std::string text;
    for (int i = random.OneIn(40) ? random.Between(5000, 40000) : random.Below(10); i > 0; --i) {
      std::string value;
      for (int j = random.Below(4); j > 0; --j)
        value += random.OneIn(3) ? random.Number() : random.Pick(s_values);
      if (random.OneIn(10))
        text += value;  // no "="
      else
        text += std::string(random.Pick(s_keys)) + "=" + value;
      text += random.OneIn(15) ? "" : "\x01";
    }
    if (random.OneIn(5))
      text += "TRAIL=after the last separator";
    if (random.OneIn(2))
      DamageSome(text, FORMAT_TEXT, random);
    return text;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    const CString text = CString::FromUtf8(input.data(), static_cast<int>(input.size()));
    CSkinHTMLEvent event(text);
    int separators = 0;
    for (int i = 0; i < text.GetLength(); ++i)
      separators += text[i] == 0x0001 ? 1 : 0;
    if (event.GetCount() > separators)
      return std::to_string(event.GetCount()) + " pairs from " + std::to_string(separators) + " separators";
    for (const char* key : s_keys) {
      CString value;
      UINT number = 0;
      const BOOL found = event.GetData(CString(key), value);
      if (found != event.GetData(CString(key), number))
        return "the two look-ups of one key disagree";
    }
    (void)event.GetEventID();
    // Unescaped, a value may hold the separator; escaped, it never does.
    (void)event.GetFormattedData(FALSE).GetLength();
    const CString escaped = event.GetFormattedData(TRUE);
    CSkinHTMLEvent escapedAgain(escaped);
    if (escapedAgain.GetCount() > event.GetCount())
      return "the event written out escaped holds more pairs than it had";
    (void)CSkinHTMLEvent::HandlerArgument(escaped).GetLength();
    (void)random;
    return std::string();
  }
};

} // namespace

CFuzzInput* NewPageEventFuzz()
{
  return new CPageEventFuzz;
}

} // namespace tavuro_fuzz
