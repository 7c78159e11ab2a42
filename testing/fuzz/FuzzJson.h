// Pieces of generated JSON for the readers of JSON inputs: texts as the
// service and the files may hold them, values of any type for a member that
// should have another, and the document written out in the ways a writer
// may (compact, indented, with every character escaped).
#pragma once
#include <string>
#include <nlohmann/json.hpp>
#include "FuzzRandom.h"

namespace tavuro_fuzz {

typedef nlohmann::ordered_json CFuzzJson;

inline std::string JsonFuzzText(CFuzzRandom& random)
{
  static const char* const s_pieces[] = {
      "Anna",     "user@example.com", "a b",  "%25%26%3D", "%zz", "%",      "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80", "<b>&amp;</b>", "\t\n", "\\", "\"", "2024-02-30", "23:59:60", "-", ":", "@@", "   ",
      "%s%n", "null", "true", "0", "http://127.0.0.1/x", "\x01\x02", "TavuroDefault English",
  };
  std::string out;
  for (int i = random.Below(3); i >= 0; --i)
    out += random.Pick(s_pieces);
  return out;
}

// A value of any type: what a member of the wrong type holds.
inline CFuzzJson JsonAnyValue(CFuzzRandom& random)
{
  switch (random.Below(10)) {
  case 0: return nullptr;
  case 1: return random.OneIn(2);
  case 2: return random.Between(-3, 3);
  case 3: return static_cast<long long>(random.Next()) * (random.OneIn(2) ? 1 : -1) * 4096LL;
  case 4: return 18446744073709551615ull;
  case 5: return random.OneIn(2) ? 1.5 : -1e300;
  case 6: return CFuzzJson::array({1, "a", nullptr});
  case 7: return CFuzzJson::object({{"x", CFuzzJson::object()}});
  case 8: return CFuzzJson::array();
  default: return JsonFuzzText(random);
  }
}

// The member, or now and then a value of another type in its place.
inline CFuzzJson JsonMaybeWrong(CFuzzRandom& random, CFuzzJson value, int oneIn = 12)
{
  return random.OneIn(oneIn) ? JsonAnyValue(random) : value;
}

inline std::string JsonWrite(const CFuzzJson& value, CFuzzRandom& random)
{
  int indent = random.OneIn(3) ? random.Between(0, 4) : -1;
  bool ascii = random.OneIn(4);
  return value.dump(indent, random.OneIn(5) ? '\t' : ' ', ascii, CFuzzJson::error_handler_t::replace);
}

} // namespace tavuro_fuzz
