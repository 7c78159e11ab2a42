// Numbers read from outside texts (replies, headers, settings of other
// programs, ports, markup). A decimal beyond its type's range stays at the
// range's end, so it never wraps round into a small, valid-looking one.
// One reader serves every character type (CString, std::string, UTF-16
// strings) and every integer width.
#pragma once
#include <climits>
#include <cstddef>
#include <limits>
#include <string>

// value * 10 + digit, or the type's largest value when that passes its range.
template <class Int>
inline Int AppendDecimalDigit(Int value, int digit)
{
  const Int most = std::numeric_limits<Int>::max();
  return value > (most - digit) / 10 ? most : static_cast<Int>(value * 10 + digit);
}

namespace text_numbers {

template <class Ch>
inline bool IsDigit(Ch c)
{
  return c >= Ch('0') && c <= Ch('9');
}

// The digits of text[pos, length) as far as they go; pos moves past them,
// digits tells how many there were.
template <class Int, class Ch>
inline Int ReadDigits(const Ch* text, size_t length, size_t& pos, size_t& digits)
{
  Int value = 0;
  size_t start = pos;
  for (; pos < length && IsDigit(text[pos]); ++pos)
    value = AppendDecimalDigit<Int>(value, static_cast<int>(text[pos] - Ch('0')));
  digits = pos - start;
  return value;
}

// An optional sign, then digits; a negative number reaches INT_MIN.
template <class Ch>
inline int ReadSignedInt(const Ch* text, size_t length)
{
  size_t pos = 0;
  bool negative = false;
  if (pos < length && (text[pos] == Ch('-') || text[pos] == Ch('+')))
    negative = text[pos++] == Ch('-');
  size_t digits = 0;
  // Counted one past INT_MAX, so that INT_MIN is reached exactly.
  long long magnitude = ReadDigits<long long>(text, length, pos, digits);
  const long long limit = static_cast<long long>(INT_MAX) + 1;
  if (magnitude > limit)
    magnitude = limit;
  if (negative)
    return static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

// All of the text, at least one digit and nothing else, as a number; -1
// for anything else.
template <class Int, class Ch>
inline Int ReadWholeNumber(const Ch* text, size_t length)
{
  size_t pos = 0;
  size_t digits = 0;
  Int value = ReadDigits<Int>(text, length, pos, digits);
  return digits > 0 && pos == length ? value : Int(-1);
}

// The characters of a CString (GetString, GetLength) or a std::basic_string.
template <class Text>
inline auto Length(const Text& text) -> decltype(text.GetLength(), size_t())
{
  return static_cast<size_t>(text.GetLength());
}
template <class Ch>
inline size_t Length(const std::basic_string<Ch>& text)
{
  return text.size();
}
template <class Text>
inline auto Chars(const Text& text) -> decltype(text.GetString())
{
  return text.GetString();
}
template <class Ch>
inline const Ch* Chars(const std::basic_string<Ch>& text)
{
  return text.data();
}

} // namespace text_numbers

// The decimal integer at the start of text, with an optional sign, read as
// far as it has digits; 0 when there are none.
template <class Ch>
inline int LeadingInteger(const Ch* text, size_t length)
{
  return text_numbers::ReadSignedInt(text, length);
}
template <class Text>
inline int LeadingInteger(const Text& text)
{
  return text_numbers::ReadSignedInt(text_numbers::Chars(text), text_numbers::Length(text));
}

// The digits at the start of text (no sign), as far as they go, as a
// number of type Int; 0 when there are none.
template <class Int = int, class Text>
inline Int LeadingDigits(const Text& text)
{
  size_t pos = 0;
  size_t digits = 0;
  return text_numbers::ReadDigits<Int>(text_numbers::Chars(text), text_numbers::Length(text), pos, digits);
}

// A text that is all digits as a number of type Int (a length, a status);
// -1 when it is empty or holds anything but digits.
template <class Int = int, class Text>
inline Int WholeNumber(const Text& text)
{
  return text_numbers::ReadWholeNumber<Int>(text_numbers::Chars(text), text_numbers::Length(text));
}

// A TCP port: all digits, from 1 to 65535; 0 for anything else.
template <class Text>
inline int PortNumber(const Text& text)
{
  int value = WholeNumber(text);
  return value >= 1 && value <= 65535 ? value : 0;
}

// The value of a hexadecimal digit of either case, or -1 for any other
// character.
template <class Ch>
inline int HexDigitValue(Ch c)
{
  if (c >= Ch('0') && c <= Ch('9'))
    return static_cast<int>(c - Ch('0'));
  if (c >= Ch('a') && c <= Ch('f'))
    return static_cast<int>(c - Ch('a')) + 10;
  if (c >= Ch('A') && c <= Ch('F'))
    return static_cast<int>(c - Ch('A')) + 10;
  return -1;
}
