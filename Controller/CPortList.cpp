// The port list of the settings.
#include "Controller/CPortList.h"

CPortList::CPortList(const CString& text)
{
  int start = 0;
  int length = text.GetLength();
  while (start <= length) {
    int comma = text.Find(L',', start);
    int end = comma < 0 ? length : comma;
    if (end > start)
      m_pieces.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
}

int CPortList::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return 0;
  // Decimal digits after optional blanks and sign, as the C library's
  // integer conversion reads them.
  const CString& piece = m_pieces[static_cast<size_t>(index)];
  int i = 0;
  int length = piece.GetLength();
  while (i < length && (piece[i] == L' ' || piece[i] == L'\t'))
    ++i;
  bool negative = false;
  if (i < length && (piece[i] == L'-' || piece[i] == L'+'))
    negative = piece[i++] == L'-';
  long long value = 0;
  while (i < length && piece[i] >= L'0' && piece[i] <= L'9' && value < 0x7FFFFFFF)
    value = value * 10 + (piece[i++] - L'0');
  if (value > 0x7FFFFFFF)
    value = 0x7FFFFFFF;
  return static_cast<int>(negative ? -value : value);
}
