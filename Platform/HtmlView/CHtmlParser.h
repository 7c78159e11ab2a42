// Parses HTML into the view's document nodes with the HTML5 parser (gumbo):
// whole pages and innerHTML fragments in the context of their element.
#pragma once
#include "Platform/HtmlView/CHtmlNode.h"
#include <string>
#include <vector>

class CHtmlParser {
public:
  // The page's "html" element, with its head and body.
  static CHtmlNode::Ptr ParseDocument(const std::string& utf8);
  // The nodes of a fragment parsed as the content of an element "contextTag".
  static std::vector<CHtmlNode::Ptr> ParseFragment(const std::string& utf8, const std::string& contextTag);
};
