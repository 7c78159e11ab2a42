// Markup from the view's document nodes.
#include "Platform/HtmlView/CHtmlSerializer.h"
#include <cstring>

namespace {

const char kNbsp[] = "\xC2\xA0";

void AppendEscaped(const std::string& text, bool attribute, std::string& out)
{
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      if (attribute)
        out += c;
      else
        out += "&lt;";
      break;
    case '>':
      if (attribute)
        out += c;
      else
        out += "&gt;";
      break;
    case '"':
      if (attribute)
        out += "&quot;";
      else
        out += c;
      break;
    case '\xC2':
      if (i + 1 < text.size() && text[i + 1] == kNbsp[1]) {
        out += "&nbsp;";
        ++i;
      } else {
        out += c;
      }
      break;
    default:
      out += c;
    }
  }
}

void AppendChildren(const CHtmlNode& node, std::string& out)
{
  bool raw = CHtmlSerializer::IsRawTextElement(node.Tag());
  for (const auto& child : node.Children()) {
    if (raw && child->Kind() == CHtmlNode::NODE_TEXT)
      out += child->Text();
    else
      CHtmlSerializer::AppendOuter(*child, out);
  }
}

}  // namespace

bool CHtmlSerializer::IsVoidElement(const std::string& tag)
{
  static const char* const tags[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                     "keygen", "link", "meta", "param", "source", "track", "wbr"};
  for (const char* t : tags)
    if (tag == t)
      return true;
  return false;
}

bool CHtmlSerializer::IsRawTextElement(const std::string& tag)
{
  static const char* const tags[] = {"script", "style", "xmp", "iframe", "noembed", "noframes", "plaintext"};
  for (const char* t : tags)
    if (tag == t)
      return true;
  return false;
}

void CHtmlSerializer::AppendOuter(const CHtmlNode& node, std::string& out)
{
  switch (node.Kind()) {
  case CHtmlNode::NODE_TEXT:
    AppendEscaped(node.Text(), false, out);
    return;
  case CHtmlNode::NODE_COMMENT:
    out += "<!--";
    out += node.Text();
    out += "-->";
    return;
  case CHtmlNode::NODE_ELEMENT:
    break;
  }
  // Line breaks come back as "<BR>": the page event text relies on it.
  const std::string& name = node.Tag() == "br" ? std::string("BR") : node.Tag();
  out += '<';
  out += name;
  for (const auto& a : node.Attributes()) {
    out += ' ';
    out += a.first;
    out += "=\"";
    AppendEscaped(a.second, true, out);
    out += '"';
  }
  out += '>';
  if (IsVoidElement(node.Tag()))
    return;
  AppendChildren(node, out);
  out += "</";
  out += name;
  out += '>';
}

std::string CHtmlSerializer::InnerHTML(const CHtmlNode& node)
{
  std::string out;
  AppendChildren(node, out);
  return out;
}
