// JsonNestsDeeperThan: whether the first value of a JSON text nests its
// arrays and objects deeper than a limit; brackets inside strings do not
// count. The JSON library copies and writes values recursively, once per
// level, so a value nested far deeper than any real document (damaged or
// hostile) would exhaust the stack; readers refuse it before parsing.
#pragma once
#include <string>

inline bool JsonNestsDeeperThan(const std::string& text, int limit)
{
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        return true;
    } else if ((c == ']' || c == '}') && depth > 0 && --depth == 0) {
      return false;  // the first value is complete
    }
  }
  return false;
}
