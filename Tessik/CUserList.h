// A list of user profiles inside the data library. It does not own the
// profiles: destroying it frees only its nodes, and assigning appends the
// other list's pointers.
#pragma once
#include "Tessik/CUserProfile.h"

class CUserList : public CList<CUserProfile*, CUserProfile*> {
public:
  CUserList() = default;
  CUserList(const CUserList&) = delete;
  CUserList& operator=(const CUserList& other);
};
