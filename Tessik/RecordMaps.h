// Copying the class library's maps, which have no copy operations of their
// own: records copy their keyed values entry by entry, and list their keys.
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

// Empties out and adds every key of the map, in the map's order; returns the
// count.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
int MapKeysInto(const CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& map, CStringArray& out)
{
  out.RemoveAll();
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    KEY key;
    VALUE value;
    map.GetNextAssoc(pos, key, value);
    out.Add(key);
  }
  return static_cast<int>(out.GetSize());
}
