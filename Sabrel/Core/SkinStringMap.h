// A copy of a string map (smileys, avatars, icons) for a view that keeps
// its own: the target's entries are removed first.
#pragma once
#include "Platform/Afx/Afx.h"

inline void SkinCopyStringMap(CMapStringToString& target, const CMapStringToString& source)
{
  if (&target == &source)
    return;
  target.RemoveAll();
  POSITION pos = source.GetStartPosition();
  while (pos != nullptr) {
    CString key, value;
    source.GetNextAssoc(pos, key, value);
    target.SetAt(key, value);
  }
}
