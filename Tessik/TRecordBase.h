// The record contract shared by record classes with one interface part:
// type code, Clone through the class's copy constructor, the part query,
// one reference count and the live-record counter. A copy gets a count of
// its own (1); assignment leaves the target's count alone.
#pragma once
#include <new>
#include "Shared/ComBase.h"
#include "Tessik/CLiveRecordCount.h"
#include "Tessik/RecordParts.h"

template <class Derived, class Iface, tagCONTAINER_DATATYPE Code>
class TRecordBase : public Iface {
public:
  tagCONTAINER_DATATYPE GetType() override { return Code; }
  IDataContainer* Clone() override
  {
    return static_cast<Iface*>(new (std::nothrow) Derived(static_cast<const Derived&>(*this)));
  }
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override
  {
    return code == Code ? AnswerPart(static_cast<Iface*>(this), out) : 0;
  }
  int AddRef() override
  {
    m_refs.AddRef();
    return 1;
  }
  int Release() override
  {
    switch (m_refs.Release()) {
    case CRecordRefCount::RR_ALREADY_ZERO:
      return 0;
    case CRecordRefCount::RR_LAST:
      delete static_cast<Derived*>(this);
      return 1;
    default:
      return 1;
    }
  }

protected:
  TRecordBase() = default;
  TRecordBase(const TRecordBase&) : Iface() {}
  TRecordBase& operator=(const TRecordBase&) { return *this; }
  ~TRecordBase() = default;

  // Hands out one of the record's parts with a reference for the caller.
  template <class Part>
  int AnswerPart(Part* part, void** out)
  {
    return AnswerRecordPart(static_cast<Iface*>(this), part, out);
  }

private:
  CRecordRefCount m_refs;
  CLiveRecordCount m_live{Code};
};
