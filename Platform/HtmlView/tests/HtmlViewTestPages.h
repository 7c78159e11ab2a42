// Small pages and helpers for the HTML view's tests.
#pragma once
#include "Platform/HtmlView/CHtmlDocument.h"
#include "Platform/HtmlView/HtmlText.h"
#include "TavuroGTest.h"
#include <string>

namespace htmlview_test {

// An own page offering the named page functions, with this body markup.
inline CHtmlDocument::Ptr OwnPage(const std::string& functions, const std::string& body)
{
  std::string html = "<html><head><meta name=\"page-functions\" content=\"" + functions +
                     "\"><style>body { margin: 0 }</style></head><body>" + body + "</body></html>";
  return CHtmlDocument::Create(html, true, u"about:blank");
}

inline std::string Inner(CHtmlDocument& doc, const char* id)
{
  CHtmlNode* node = doc.FindById(id);
  return node != nullptr ? htmlview::Utf8FromU16(doc.GetInnerHTML(node)) : std::string("<missing>");
}

inline std::string ClassOf(CHtmlDocument& doc, const char* id)
{
  CHtmlNode* node = doc.FindById(id);
  return node != nullptr ? node->AttributeValue("class") : std::string("<missing>");
}

inline std::string ToString(BSTR text)
{
  std::string out = htmlview::Utf8FromWide(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return out;
}

inline std::string ReplaceAll(std::string s, const std::string& from, const std::string& to)
{
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// The host's side of the page event text: the formatted (escaped) text of a
// value, and the value read back from the page.
inline std::string FormatValue(const std::string& value)
{
  std::string s = ReplaceAll(value, "\\", "\\\\");
  s = ReplaceAll(s, "<", "&lt;");
  s = ReplaceAll(s, ">", "&gt;");
  s = ReplaceAll(s, "&", "&amp;");
  return ReplaceAll(s, "\r\n", "<BR>");
}

inline std::string UnescapeValue(const std::string& text)
{
  std::string s = ReplaceAll(text, "&lt;", "<");
  s = ReplaceAll(s, "&gt;", ">");
  s = ReplaceAll(s, "&amp;", "&");
  return ReplaceAll(s, "<BR>", "\r\n");
}

// A formatted text as the transcript writes it into a single-quoted script
// string inside a double-quoted attribute.
inline std::string InAttribute(const std::string& formatted)
{
  std::string out;
  for (char c : formatted) {
    if (c == '\'')
      out += "\\'";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace htmlview_test
