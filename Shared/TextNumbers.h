// Numbers read from outside texts (replies, headers, settings of other
// programs, markup). A decimal beyond the int range stays at the range's
// end, so it never wraps round into a small, valid-looking one.
#pragma once
#include <climits>
#include "Platform/Afx/Afx.h"

// value * 10 + digit, or INT_MAX when that passes the int range.
inline int AppendDecimalDigit(int value, int digit)
{
  return value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
}

// The decimal integer at the start of text, with an optional sign, read as
// far as it has digits; 0 when there are none.
inline int LeadingInteger(const CString& text)
{
  int i = 0;
  bool negative = false;
  if (i < text.GetLength() && (text[i] == L'-' || text[i] == L'+'))
    negative = text[i++] == L'-';
  int value = 0;
  for (; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    value = AppendDecimalDigit(value, text[i] - L'0');
  return negative ? -value : value;
}

// The value of a hexadecimal digit of either case, or -1 for any other
// character.
inline int HexDigitValue(WCHAR ch)
{
  if (ch >= L'0' && ch <= L'9')
    return ch - L'0';
  if (ch >= L'a' && ch <= L'f')
    return ch - L'a' + 10;
  if (ch >= L'A' && ch <= L'F')
    return ch - L'A' + 10;
  return -1;
}
