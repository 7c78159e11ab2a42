// A list of ad records (type code 17), one reference held on each. Unlike
// every other record, AddTail takes over the caller's reference.
#pragma once
#include "Shared/IAdsAndCredits.h"
#include "Tessik/TRecordList.h"

class CIAdsList final : public TRecordList<CIAdsList, IAdsList, CDT_ADS_LIST, IAds> {
public:
  CIAdsList() = default;
  CIAdsList(const CIAdsList&) = default;
  // Appends copies of other's ads behind the ones already held.
  CIAdsList& operator=(const CIAdsList&) = default;
  ~CIAdsList() = default;

  void AddTail(IAds* ad) override { Append(ad); }
  void clear() override { ReleaseItems(); }
  int GetSize() override { return Count(); }
  POSITION GetHeadPosition() override { return Head(); }
  IAds* GetNext(POSITION& pos) override { return Next(pos); }
};
