// The keys of a profile's custom-status map, in ascending order, so tests
// can compare which statuses a profile holds.
#pragma once
#include <algorithm>
#include <vector>
#include "Platform/Afx/Afx.h"

inline std::vector<int> SortedStatusKeys(const CMapWordToPtr* map)
{
  std::vector<int> keys;
  WORD key = 0;
  void* entry = nullptr;
  for (POSITION pos = map->GetStartPosition(); pos != nullptr;) {
    map->GetNextAssoc(pos, key, entry);
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}
