// Generated profile files (sections in brackets, key=value lines) for the
// readers that go through the platform's profile functions: the sections
// and lines of a reader's vocabulary, written with the variations such
// files have (blanks around "=", comments, line ends of every kind, lines
// without "=", brackets left open, lines longer than any buffer).
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "FuzzRandom.h"

namespace tavuro_fuzz {

struct CIniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> lines;
};

inline std::string IniText(const std::vector<CIniSection>& sections, CFuzzRandom& random)
{
  static const char* const s_ends[] = {"\r\n", "\r\n", "\n", "\r", "\n\r"};
  const char* end = random.Pick(s_ends);
  std::string out;
  if (random.OneIn(5))
    out += "; written by hand" + std::string(end);
  for (const CIniSection& section : sections) {
    if (random.OneIn(25))
      out += "[" + section.name + end;  // left open
    else
      out += (random.OneIn(10) ? " [" : "[") + section.name + "]" + (random.OneIn(10) ? " ; note" : "") + end;
    for (const auto& line : section.lines) {
      switch (random.Below(20)) {
      case 0: out += line.first + end; break;                                  // no "="
      case 1: out += " " + line.first + " = " + line.second + " " + end; break;  // blanks
      case 2: out += ";" + line.first + "=" + line.second + end; break;          // commented out
      case 3: out += line.first + "=" + line.second + "=" + line.second + end; break;
      case 4: out += line.first + "=" + line.second + "|" + line.first + "=x" + end; break;
      case 5: out += "=" + line.second + end; break;                             // no key
      default: out += line.first + "=" + line.second + end; break;
      }
    }
    if (random.OneIn(6))
      out += end;
  }
  return out;
}

// A value of a profile line: a word of the reader's, a number, or what
// such a file may hold instead.
inline std::string IniValue(CFuzzRandom& random, const std::string& usual)
{
  static const char* const s_odd[] = {"", " ", "null", "NULL", "true", "TRUE", "\"quoted\"", "%s%n", "a=b", "a|b",
                                      "\xC3\xA4\xE2\x82\xAC", "\xC3\x28", "{x},{y}", ",,", "http://", "-1"};
  switch (random.Below(8)) {
  case 0: return random.Pick(s_odd);
  case 1: return random.Number();
  case 2: return usual + std::string(static_cast<size_t>(random.Between(300, 5000)), 'x');
  default: return usual;
  }
}

} // namespace tavuro_fuzz
