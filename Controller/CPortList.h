// The XMPP port list of the settings: a comma-separated text of port
// numbers whose empty pieces do not count.
#pragma once
#include <vector>
#include "Platform/Afx/Afx.h"

class CPortList {
public:
  explicit CPortList(const CString& text);

  int GetCount() const { return static_cast<int>(m_pieces.size()); }
  // The piece at index as a decimal number (0 when it is none); 0 for an
  // index outside the list.
  int GetAt(int index) const;

private:
  std::vector<CString> m_pieces;
};
