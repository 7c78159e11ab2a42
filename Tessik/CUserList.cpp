#include "Tessik/CUserList.h"

CUserList& CUserList::operator=(const CUserList& other)
{
  if (this != &other)
    AddTail(&other);
  return *this;
}
