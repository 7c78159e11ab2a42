// The port list of the settings.
#include "Controller/CPortList.h"
#include "Shared/TextNumbers.h"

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
  CString piece = m_pieces[static_cast<size_t>(index)];
  piece.TrimLeft(L" \t");
  return LeadingInteger(piece);
}
