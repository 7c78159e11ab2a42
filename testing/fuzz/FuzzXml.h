// Pieces of generated XML for the readers of XML inputs: escaped texts,
// elements, texts that hold entities, character references, CDATA and
// comments, and the document types a hostile file may carry (entities that
// expand a billion times, external entities naming local files).
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "FuzzRandom.h"

namespace tavuro_fuzz {

typedef std::vector<std::pair<std::string, std::string>> CXmlAttributes;

inline std::string XmlEscape(const std::string& text)
{
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c; break;
    }
  }
  return out;
}

// An element; attribute values are escaped here, the body is taken as it is.
inline std::string XmlElement(const std::string& name, const CXmlAttributes& attributes, const std::string& body)
{
  std::string out = "<" + name;
  for (const auto& a : attributes)
    out += " " + a.first + "=\"" + XmlEscape(a.second) + "\"";
  if (body.empty())
    return out + "/>";
  return out + ">" + body + "</" + name + ">";
}

// A text as a file may hold it: words, markup characters escaped, entity and
// character references (also to a zero or a surrogate), CDATA, comments, and
// characters outside ASCII.
inline std::string XmlText(CFuzzRandom& random)
{
  static const char* const s_pieces[] = {
      "Sign in", "OK", "Abbrechen", "&amp;", "&lt;b&gt;", "&#65;", "&#x1F600;", "&#0;", "&#xD800;", "&#1114112;",
      "<![CDATA[<b>bold</b> & ]]>", "<!-- a comment -->", "\xC3\xA4\xC3\xB6\xC3\xBC", "\xE2\x82\xAC", "%s%n",
      "\t", "\r\n", "  ", "&unknown;", "\xF0\x9F\x98\x80", "'\"", "[SKIN_PATH]", "http://example.com/?a=1&amp;b=2",
  };
  std::string out;
  for (int i = random.Below(4); i > 0; --i)
    out += random.Pick(s_pieces);
  return out;
}

// A document type before the root element, or nothing.
inline std::string XmlDoctype(CFuzzRandom& random, const std::string& root)
{
  switch (random.Below(6)) {
  case 0: {
    // Each entity ten of the one before it: a billion when expanded.
    std::string d = "<!DOCTYPE " + root + " [<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
      d += "<!ENTITY e" + std::to_string(i) + " \"";
      for (int j = 0; j < 10; ++j)
        d += "&e" + std::to_string(i - 1) + ";";
      d += "\">";
    }
    return d + "]>";
  }
  case 1:
    return "<!DOCTYPE " + root + " [<!ENTITY e9 SYSTEM \"file:///etc/passwd\">]>";
  case 2:
    return "<!DOCTYPE " + root + " SYSTEM \"http://127.0.0.1:1/none.dtd\">";
  case 3:
    return "<!DOCTYPE " + root + " [<!ENTITY e9 \"ent&#38;ity\"><!ATTLIST " + root + " name CDATA \"Default\">]>";
  default:
    return std::string();
  }
}

// The XML declaration, sometimes naming another encoding or none.
inline std::string XmlDeclaration(CFuzzRandom& random)
{
  static const char* const s_declarations[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<?xml version=\"1.0\"?>\n", "",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n",
      "<?xml version=\"1.1\" encoding=\"windows-1252\"?>\n", "<?xml version=\"2.0\" encoding=\"none\"?>\n",
      "<?xml version='1.0' standalone='yes'?>\n", "\n\n<?xml version=\"1.0\"?>",
  };
  return random.Pick(s_declarations);
}

} // namespace tavuro_fuzz
