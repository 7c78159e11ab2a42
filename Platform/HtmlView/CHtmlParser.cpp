// HTML parsing into the view's document nodes.
//
// The HTML5 parser replaces control characters such as U+0001 by U+FFFD, but
// the page event text carries U+0001 as its separator and must come back from
// innerHTML unchanged. Before parsing, such characters are moved into a block
// of the private use area that the input does not use, and moved back in the
// parsed texts and attribute values.
#include "Platform/HtmlView/CHtmlParser.h"
#include "Platform/HtmlView/HtmlText.h"
#include <gumbo.h>
#include <cstring>

namespace {

bool IsReplacedControl(unsigned c)
{
  return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
}

// Decodes the code point at text[i] and advances i; malformed bytes come back
// one at a time as themselves.
unsigned NextCodePoint(const std::string& text, size_t& i)
{
  unsigned char b = static_cast<unsigned char>(text[i]);
  size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return b;
  }
  unsigned cp = b & (0x3Fu >> extra);
  for (size_t k = 1; k <= extra; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  i += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, unsigned cp)
{
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Moves control characters out of the parser's way and back.
class CControlShelter {
public:
  explicit CControlShelter(const std::string& input) : m_input(input)
  {
    bool any = false;
    for (size_t i = 0; i < input.size() && !any;) {
      unsigned cp = NextCodePoint(input, i);
      any = IsReplacedControl(cp);
    }
    if (!any)
      return;
    static const unsigned bases[] = {0xF700, 0xF600, 0xF500, 0xF400, 0xF300, 0xE700};
    for (unsigned base : bases) {
      if (!Uses(input, base)) {
        m_base = base;
        break;
      }
    }
    if (m_base == 0)
      return;
    for (size_t i = 0; i < input.size();) {
      size_t start = i;
      unsigned cp = NextCodePoint(input, i);
      if (IsReplacedControl(cp))
        AppendUtf8(m_sheltered, m_base + cp);
      else
        m_sheltered.append(input, start, i - start);
    }
  }

  const std::string& Input() const { return m_base != 0 ? m_sheltered : m_input; }

  std::string Restore(const char* text) const
  {
    std::string in = text != nullptr ? text : "";
    if (m_base == 0)
      return in;
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
      size_t start = i;
      unsigned cp = NextCodePoint(in, i);
      if (cp >= m_base && cp < m_base + 0xA0)
        AppendUtf8(out, cp - m_base);
      else
        out.append(in, start, i - start);
    }
    return out;
  }

private:
  // Whether the input holds a character of the block, as itself or as a
  // numeric reference (which the parser turns into the character, and which
  // must not come back as a control character).
  static bool Uses(const std::string& input, unsigned base)
  {
    for (size_t i = 0; i < input.size();) {
      unsigned cp = NextCodePoint(input, i);
      if (cp == '&')
        cp = NumericReference(input, i);
      if (cp >= base && cp < base + 0xA0)
        return true;
    }
    return false;
  }

  // The value of a numeric character reference starting at text[i] (after
  // its "&"), or 0 when there is none there.
  static unsigned NumericReference(const std::string& text, size_t i)
  {
    if (i >= text.size() || text[i] != '#')
      return 0;
    ++i;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
      ++i;
    unsigned value = 0;
    for (; i < text.size(); ++i) {
      char c = text[i];
      int digit = c >= '0' && c <= '9' ? c - '0'
                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : -1;
      if (digit < 0)
        break;
      // Beyond the last code point the value no longer matters.
      value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    }
    return value;
  }

  const std::string& m_input;
  std::string m_sheltered;
  unsigned m_base = 0;
};

std::string TagName(const GumboElement& element)
{
  const char* known = gumbo_normalized_tagname(element.tag);
  if (known != nullptr && known[0] != '\0')
    return known;
  GumboStringPiece original = element.original_tag;
  gumbo_tag_from_original_text(&original);
  if (original.data == nullptr || original.length == 0)
    return "unknown";
  return htmlview::AsciiLower(std::string(original.data, original.length));
}

// Elements nested deeper than this keep only their text: every later step
// walks the tree recursively, and an outside page must not exhaust the stack.
const int kMaxDepth = 256;

void AppendText(const GumboNode* node, const CControlShelter& shelter, std::string& out)
{
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
    out += shelter.Restore(node->v.text.text);
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
    return;
  // An explicit stack: the point is not to recurse as deep as the markup.
  std::vector<std::pair<const GumboNode*, unsigned>> stack{{node, 0}};
  while (!stack.empty()) {
    auto& top = stack.back();
    const GumboVector& children = top.first->v.element.children;
    if (top.second >= children.length) {
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children.data[top.second++]);
    if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
      stack.emplace_back(child, 0);
    else if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE || child->type == GUMBO_NODE_CDATA)
      out += shelter.Restore(child->v.text.text);
  }
}

CHtmlNode::Ptr Convert(const GumboNode* node, const CControlShelter& shelter, int depth)
{
  if (depth > kMaxDepth) {
    std::string text;
    AppendText(node, shelter, text);
    return text.empty() ? nullptr : CHtmlNode::CreateText(text);
  }
  switch (node->type) {
  case GUMBO_NODE_ELEMENT:
  case GUMBO_NODE_TEMPLATE: {
    const GumboElement& element = node->v.element;
    CHtmlNode::Ptr out = CHtmlNode::CreateElement(TagName(element));
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      out->SetAttribute(htmlview::AsciiLower(a->name), shelter.Restore(a->value));
    }
    for (unsigned i = 0; i < element.children.length; ++i) {
      CHtmlNode::Ptr child = Convert(static_cast<const GumboNode*>(element.children.data[i]), shelter, depth + 1);
      if (child)
        out->AppendChild(child);
    }
    return out;
  }
  case GUMBO_NODE_TEXT:
  case GUMBO_NODE_WHITESPACE:
  case GUMBO_NODE_CDATA:
    return CHtmlNode::CreateText(shelter.Restore(node->v.text.text));
  case GUMBO_NODE_COMMENT:
    return CHtmlNode::CreateComment(shelter.Restore(node->v.text.text));
  default:
    return nullptr;
  }
}

GumboTag ContextTag(const std::string& tag)
{
  GumboTag t = gumbo_tag_enum(tag.c_str());
  return t == GUMBO_TAG_UNKNOWN || t == GUMBO_TAG_LAST ? GUMBO_TAG_DIV : t;
}

}  // namespace

CHtmlNode::Ptr CHtmlParser::ParseDocument(const std::string& utf8)
{
  CControlShelter shelter(utf8);
  const std::string& input = shelter.Input();
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, input.data(), input.size());
  CHtmlNode::Ptr root;
  if (output != nullptr && output->root != nullptr)
    root = Convert(output->root, shelter, 0);
  if (output != nullptr)
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  if (!root || !root->IsElement("html")) {
    root = CHtmlNode::CreateElement("html");
    root->AppendChild(CHtmlNode::CreateElement("head"));
    root->AppendChild(CHtmlNode::CreateElement("body"));
  }
  return root;
}

std::vector<CHtmlNode::Ptr> CHtmlParser::ParseFragment(const std::string& utf8, const std::string& contextTag)
{
  CControlShelter shelter(utf8);
  const std::string& input = shelter.Input();
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = ContextTag(contextTag);
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  GumboOutput* output = gumbo_parse_with_options(&options, input.data(), input.size());
  std::vector<CHtmlNode::Ptr> nodes;
  if (output != nullptr && output->root != nullptr && output->root->type == GUMBO_NODE_ELEMENT) {
    const GumboVector& children = output->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      CHtmlNode::Ptr child = Convert(static_cast<const GumboNode*>(children.data[i]), shelter, 1);
      if (child)
        nodes.push_back(child);
    }
  }
  if (output != nullptr)
    gumbo_destroy_output(&options, output);
  return nodes;
}
