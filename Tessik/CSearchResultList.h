// The placeholder for search results inside the data library: it keeps
// nothing, so every lookup gives a new empty profile.
#pragma once
#include "Tessik/CUserProfile.h"

class CSearchResultList {
public:
  CSearchResultList() = default;
  CSearchResultList& operator=(const CSearchResultList&) = default;

  void add(const CUserProfile&) {}
  CUserProfile get(int) { return CUserProfile(); }
  int count() { return 0; }
};
