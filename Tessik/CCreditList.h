// The account's credits (type code 5): an ordered list of credit records,
// each a copy the list made and holds one reference on.
#pragma once
#include "Shared/IAdsAndCredits.h"
#include "Tessik/TRecordList.h"

class CCreditList final : public TRecordList<CCreditList, ICreditList, CDT_CREDIT_LIST, ICredit> {
public:
  CCreditList() = default;
  CCreditList(const CCreditList&) = default;
  // Appends copies of other's credits behind the ones already held.
  CCreditList& operator=(const CCreditList&) = default;
  ~CCreditList() = default;

  void putCredit(ICredit* credit) override;
  POSITION getHead() override { return Head(); }
  ICredit* getNext(POSITION& pos) override { return Next(pos); }
  int size() override { return Count(); }
  void clear() override { ReleaseItems(); }
};
