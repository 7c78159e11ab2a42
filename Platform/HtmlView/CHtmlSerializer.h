// Writes the view's document nodes back as markup, the way the host reads
// innerHTML: "&amp;", "&lt;", "&gt;" and "&nbsp;" in text, "<BR>" for line
// breaks, attribute values in double quotes, control characters unchanged.
#pragma once
#include "Platform/HtmlView/CHtmlNode.h"
#include <string>

class CHtmlSerializer {
public:
  static std::string InnerHTML(const CHtmlNode& node);
  static void AppendOuter(const CHtmlNode& node, std::string& out);

  static bool IsVoidElement(const std::string& tag);
  static bool IsRawTextElement(const std::string& tag);
};
