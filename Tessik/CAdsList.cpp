#include "Tessik/CAdsList.h"

CAdsList::CAdsList(const CAdsList& other) : CList(10)
{
  AppendCopies(other);
}

CAdsList& CAdsList::operator=(const CAdsList& other)
{
  if (this != &other)
    AppendCopies(other);
  return *this;
}

CAdsList::~CAdsList()
{
  POSITION pos = GetHeadPosition();
  while (pos != nullptr)
    delete GetNext(pos);
  RemoveAll();
}

void CAdsList::AppendCopies(const CAdsList& other)
{
  POSITION pos = other.GetHeadPosition();
  while (pos != nullptr) {
    CAds* copy = new (std::nothrow) CAds(*other.GetNext(pos));
    if (copy != nullptr)
      AddTail(copy);
  }
}
