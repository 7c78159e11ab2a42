// A plain list of ads that owns them outright: it deletes its ads instead of
// releasing them. It is no record and crosses no module.
#pragma once
#include "Tessik/CAds.h"

class CAdsList : public CList<CAds*, CAds*> {
public:
  CAdsList() : CList(10) {}
  CAdsList(const CAdsList& other);
  // Appends copies of other's ads behind the ones already held.
  CAdsList& operator=(const CAdsList& other);
  ~CAdsList();

private:
  void AppendCopies(const CAdsList& other);
};
