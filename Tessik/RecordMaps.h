// Copying the class library's maps, which have no copy operations of their
// own: records copy their keyed values entry by entry.
#pragma once
#include "Platform/Afx/Afx.h"

// Files every entry of source in target, replacing entries of equal keys.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CopyMap(const CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& source, CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& target)
{
  POSITION pos = source.GetStartPosition();
  while (pos != nullptr) {
    KEY key;
    VALUE value;
    source.GetNextAssoc(pos, key, value);
    target.SetAt(key, value);
  }
}
