// Damage done to a near-valid input, the same kinds for every reader:
// truncation, bit flips, stray bytes, zero bytes, invalid UTF-8, byte-order
// marks, the whole text in UTF-16, nesting thousands deep, a piece repeated
// a huge number of times, huge numbers and sizes, values of the wrong type
// and duplicate keys. The format says what nesting, a value and a key look
// like in the text.
#pragma once
#include <string>
#include "FuzzRandom.h"

namespace tavuro_fuzz {

enum tagFUZZ_FORMAT {
  FORMAT_XML,
  FORMAT_JSON,
  FORMAT_INI,
  FORMAT_HTTP,
  FORMAT_TEXT,
};

// Nesting deeper than any reader of ours allows, and deeper than a stack
// that recurses once per level survives.
constexpr int s_deepNesting = 8000;

namespace detail {

inline size_t At(CFuzzRandom& random, const std::string& text)
{
  return text.empty() ? 0 : static_cast<size_t>(random.Below(static_cast<int>(text.size()) + 1));
}

// A position just after a character of the set, or anywhere when none is
// found from a random start.
inline size_t After(CFuzzRandom& random, const std::string& text, const char* set)
{
  size_t from = At(random, text);
  size_t found = text.find_first_of(set, from);
  if (found == std::string::npos)
    found = text.find_first_of(set);
  return found == std::string::npos ? from : found + 1;
}

inline const char* InvalidUtf8(CFuzzRandom& random)
{
  static const char* const s_sequences[] = {
      "\xC3\x28",          // a lead byte without its continuation
      "\xA0\xA1",          // continuations without a lead byte
      "\xE2\x28\xA1",      // a broken three-byte form
      "\xF0\x28\x8C\xBC",  // a broken four-byte form
      "\xED\xA0\x80",      // a UTF-16 surrogate in UTF-8
      "\xF8\x88\x80\x80\x80", "\xC0\xAF", "\xE0\x80\xAF",  // five bytes, overlong forms
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF", "\xFE\xFF", "\xEF\xBF\xBE",
      "\xC2",              // cut short at the end
  };
  return random.Pick(s_sequences);
}

inline std::string ByteOrderMark(CFuzzRandom& random)
{
  static const char* const s_marks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xFF\xFE\x00\x00", "\x00\x00\xFE\xFF"};
  static const int s_lengths[] = {3, 2, 2, 4, 4};
  int which = random.Below(5);
  return std::string(s_marks[which], static_cast<size_t>(s_lengths[which]));
}

// The text as UTF-16 (bytes that are no UTF-8 taken as Latin-1), little or
// big endian, with or without its mark, sometimes with an odd last byte.
inline std::string ToUtf16(CFuzzRandom& random, const std::string& text)
{
  bool big = random.OneIn(3);
  std::string out;
  if (!random.OneIn(4))
    out = big ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  auto unit = [&out, big](unsigned u) {
    char hi = static_cast<char>((u >> 8) & 0xFF);
    char lo = static_cast<char>(u & 0xFF);
    out += big ? hi : lo;
    out += big ? lo : hi;
  };
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned code = c;
    size_t length = 1;
    if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size())
      code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F), length = 2;
    else if (c >= 0xE0 && c <= 0xEF && i + 2 < text.size())
      code = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
             (static_cast<unsigned char>(text[i + 2]) & 0x3F),
      length = 3;
    if (code >= 0x10000 || (length > 1 && (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80))
      code = c, length = 1;
    unit(code);
    i += length;
  }
  if (random.OneIn(10))
    out += '\x41';
  return out;
}

inline std::string Nesting(CFuzzRandom& random, tagFUZZ_FORMAT format, int depth)
{
  std::string out;
  switch (format) {
  case FORMAT_XML: {
    static const char* const s_names[] = {"a", "SKIN", "DIALOG", "message", "x", "BUTTONS", "name"};
    std::string name = random.Pick(s_names);
    bool closed = random.OneIn(2);
    for (int i = 0; i < depth; ++i)
      out += "<" + name + ">";
    if (closed)
      for (int i = 0; i < depth; ++i)
        out += "</" + name + ">";
    break;
  }
  case FORMAT_JSON: {
    bool objects = random.OneIn(2);
    for (int i = 0; i < depth; ++i)
      out += objects ? "{\"a\":" : "[";
    out += "1";
    if (random.OneIn(2))
      for (int i = 0; i < depth; ++i)
        out += objects ? "}" : "]";
    break;
  }
  case FORMAT_INI:
    for (int i = 0; i < depth; ++i)
      out += "[";
    out += "\r\n";
    break;
  case FORMAT_HTTP:
    for (int i = 0; i < depth; ++i)
      out += "X-Nested-" + std::to_string(i) + ": (\r\n";
    break;
  case FORMAT_TEXT:
    for (int i = 0; i < depth; ++i)
      out += "<";
    break;
  }
  return out;
}

inline const char* HugeNumber(CFuzzRandom& random)
{
  static const char* const s_numbers[] = {
      "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296",
      "18446744073709551615", "18446744073709551616", "99999999999999999999999999999999", "-0", "1e308", "1e-400",
      "-1", "0x7FFFFFFF", "FFFFFFFFFFFFFFFF", "7FFFFFFFFFFFFFF", "1.7976931348623157e309", "NaN", "Infinity"};
  return random.Pick(s_numbers);
}

// Replaces a run of digits by a huge or edge number.
inline void HugeNumberInPlace(CFuzzRandom& random, std::string& text)
{
  size_t from = At(random, text);
  size_t digit = text.find_first_of("0123456789", from);
  if (digit == std::string::npos)
    digit = text.find_first_of("0123456789");
  if (digit == std::string::npos) {
    text.insert(At(random, text), HugeNumber(random));
    return;
  }
  size_t end = text.find_first_not_of("0123456789abcdefABCDEF", digit);
  text.replace(digit, (end == std::string::npos ? text.size() : end) - digit, HugeNumber(random));
}

// One piece of the text (up to a line end or a closing mark) repeated so
// often that the text grows to megabytes or holds tens of thousands of
// entries.
inline void HugeRepeat(CFuzzRandom& random, std::string& text, tagFUZZ_FORMAT format)
{
  if (text.empty())
    return;
  const char* ends = format == FORMAT_XML ? ">" : format == FORMAT_JSON ? ",}]" : "\n";
  size_t start = After(random, text, format == FORMAT_XML ? "<" : ends);
  if (format == FORMAT_XML && start > 0)
    --start;
  size_t end = text.find_first_of(ends, start);
  end = end == std::string::npos ? text.size() : end + 1;
  std::string piece = text.substr(start, end - start);
  if (piece.empty())
    piece = text.substr(0, 64);
  const size_t most = (random.OneIn(3) ? 4u : 1u) << 20;
  size_t times = static_cast<size_t>(random.Between(1000, 60000));
  if (piece.size() * times > most)
    times = most / piece.size() + 1;
  std::string repeated;
  repeated.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i)
    repeated += piece;
  text.insert(end, repeated);
}

// A value, or a long one: megabytes of one letter.
inline void HugeValue(CFuzzRandom& random, std::string& text, tagFUZZ_FORMAT format)
{
  std::string value(static_cast<size_t>(random.Between(70000, 3 << 20)), random.OneIn(2) ? 'A' : '9');
  const char* after = format == FORMAT_XML ? "\"'>" : format == FORMAT_JSON ? "\":" : "=:";
  text.insert(After(random, text, after), value);
}

// A value replaced by one of another type.
inline void WrongType(CFuzzRandom& random, std::string& text, tagFUZZ_FORMAT format)
{
  static const char* const s_json[] = {"null", "true", "false", "0", "-1", "1.5", "\"\"", "\"text\"", "[]", "{}",
                                       "[1,\"a\",null]", "{\"x\":{}}", "1e999", "\"\\u0000\"", "\"\\ud800\""};
  static const char* const s_plain[] = {"", "true", "TRUE", "-1", "0", "abc", "1.5", "0x10", "  ", "null", "NULL",
                                        "&amp;", "%s%n", "\t"};
  if (format == FORMAT_JSON) {
    // The value after a colon or a comma, up to the next comma or closing mark.
    size_t start = After(random, text, ":,[");
    size_t end = text.find_first_of(",}]", start);
    if (end == std::string::npos)
      end = text.size();
    text.replace(start, end - start, random.Pick(s_json));
    return;
  }
  const char* opens = format == FORMAT_XML ? "\">" : "=:";
  const char* closes = format == FORMAT_XML ? "\"<" : "\r\n";
  size_t start = After(random, text, opens);
  size_t end = text.find_first_of(closes, start);
  if (end == std::string::npos)
    end = text.size();
  text.replace(start, end - start, random.Pick(s_plain));
}

// A key of the text again beside itself: a JSON member, an XML element or
// attribute, an INI line or section, an HTTP header.
inline void DuplicateKey(CFuzzRandom& random, std::string& text, tagFUZZ_FORMAT format)
{
  if (text.empty())
    return;
  if (format == FORMAT_JSON) {
    size_t quote = text.find('"', At(random, text));
    if (quote == std::string::npos)
      quote = text.find('"');
    if (quote == std::string::npos)
      return;
    size_t end = text.find_first_of(",}", quote);
    if (end == std::string::npos)
      return;
    text.insert(end, "," + text.substr(quote, end - quote));
    return;
  }
  if (format == FORMAT_XML) {
    size_t open = text.find('<', At(random, text));
    if (open == std::string::npos)
      open = text.find('<');
    if (open == std::string::npos)
      return;
    if (random.OneIn(3)) {
      // An attribute twice on its element.
      size_t eq = text.find('=', open);
      size_t space = text.rfind(' ', eq);
      size_t valueEnd = eq == std::string::npos ? eq : text.find_first_of("\"'", text.find_first_of("\"'", eq) + 1);
      if (eq != std::string::npos && space != std::string::npos && space > open && valueEnd != std::string::npos)
        text.insert(valueEnd + 1, text.substr(space, valueEnd + 1 - space));
      return;
    }
    size_t close = text.find('>', open);
    if (close == std::string::npos)
      return;
    std::string name = text.substr(open + 1, text.find_first_of(" />", open + 1) - open - 1);
    size_t end = close + 1;
    if (!name.empty() && name[0] != '/' && name[0] != '?' && name[0] != '!' && text[close - 1] != '/') {
      size_t closing = text.find("</" + name + ">", close);
      if (closing != std::string::npos && closing - close < (1u << 16))
        end = closing + name.size() + 3;
    }
    text.insert(end, text.substr(open, end - open));
    return;
  }
  // A whole line again, right after itself or at the end.
  size_t start = text.rfind('\n', At(random, text));
  start = start == std::string::npos ? 0 : start + 1;
  size_t end = text.find('\n', start);
  end = end == std::string::npos ? text.size() : end + 1;
  std::string line = text.substr(start, end - start);
  if (line.empty() || line.back() != '\n')
    line += "\r\n";
  text.insert(random.OneIn(2) ? end : text.size(), line);
}

} // namespace detail

// A name for each kind of damage, as reports print them.
enum tagFUZZ_DAMAGE {
  DAMAGE_TRUNCATE,
  DAMAGE_BIT_FLIPS,
  DAMAGE_BYTES,
  DAMAGE_NUL,
  DAMAGE_INVALID_UTF8,
  DAMAGE_BYTE_ORDER_MARK,
  DAMAGE_UTF16,
  DAMAGE_DEEP_NESTING,
  DAMAGE_HUGE_COUNT,
  DAMAGE_HUGE_NUMBER,
  DAMAGE_HUGE_VALUE,
  DAMAGE_WRONG_TYPE,
  DAMAGE_DUPLICATE_KEY,
  DAMAGE_KINDS,
};

// One kind of damage done once.
inline void Damage(std::string& text, tagFUZZ_DAMAGE kind, tagFUZZ_FORMAT format, CFuzzRandom& random)
{
  using namespace detail;
  switch (kind) {
  case DAMAGE_TRUNCATE:
    // Mostly near the end, where a file cut short by a full disk ends.
    text.resize(random.OneIn(2) ? At(random, text) : text.size() - std::min<size_t>(text.size(), random.Below(40)));
    break;
  case DAMAGE_BIT_FLIPS:
    for (int i = random.Between(1, 8); i > 0 && !text.empty(); --i)
      text[static_cast<size_t>(random.Below(static_cast<int>(text.size())))] ^= static_cast<char>(1 << random.Below(8));
    break;
  case DAMAGE_BYTES:
    text.insert(At(random, text), random.Bytes(random.Between(1, 24)));
    break;
  case DAMAGE_NUL:
    for (int i = random.Between(1, 3); i > 0; --i)
      text.insert(At(random, text), std::string(static_cast<size_t>(random.Between(1, 4)), '\0'));
    break;
  case DAMAGE_INVALID_UTF8:
    for (int i = random.Between(1, 3); i > 0; --i)
      text.insert(After(random, text, format == FORMAT_XML ? "\">" : "\"="), InvalidUtf8(random));
    break;
  case DAMAGE_BYTE_ORDER_MARK:
    text.insert(random.OneIn(4) ? At(random, text) : 0, ByteOrderMark(random));
    break;
  case DAMAGE_UTF16:
    text = ToUtf16(random, text);
    break;
  case DAMAGE_DEEP_NESTING:
    text.insert(After(random, text, format == FORMAT_XML ? ">" : format == FORMAT_JSON ? ":[," : "\n"),
                Nesting(random, format, s_deepNesting + random.Below(12000)));
    break;
  case DAMAGE_HUGE_COUNT:
    HugeRepeat(random, text, format);
    break;
  case DAMAGE_HUGE_NUMBER:
    HugeNumberInPlace(random, text);
    break;
  case DAMAGE_HUGE_VALUE:
    HugeValue(random, text, format);
    break;
  case DAMAGE_WRONG_TYPE:
    WrongType(random, text, format);
    break;
  case DAMAGE_DUPLICATE_KEY:
  case DAMAGE_KINDS:
    DuplicateKey(random, text, format);
    break;
  }
}

// Up to a few kinds of damage, chosen at random; the large ones (deep
// nesting, huge counts and values, which cost a reader the most time) are
// rarer, so that a run reaches many cases.
inline void DamageSome(std::string& text, tagFUZZ_FORMAT format, CFuzzRandom& random, int most = 3)
{
  for (int i = random.Between(1, most); i > 0; --i) {
    tagFUZZ_DAMAGE kind = static_cast<tagFUZZ_DAMAGE>(random.Below(DAMAGE_KINDS));
    bool large = kind == DAMAGE_DEEP_NESTING || kind == DAMAGE_HUGE_COUNT || kind == DAMAGE_HUGE_VALUE;
    if (large && !random.OneIn(8))
      kind = random.OneIn(2) ? DAMAGE_WRONG_TYPE : DAMAGE_DUPLICATE_KEY;
    Damage(text, kind, format, random);
  }
}

} // namespace tavuro_fuzz
