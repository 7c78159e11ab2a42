// TWSRecordRef: one reference to a record or one of its interface parts,
// released when the scope ends.
#pragma once
#include "Shared/IDataContainer.h"

template <class T>
class TWSRecordRef {
public:
  explicit TWSRecordRef(T* record = nullptr) : m_record(record) {}
  ~TWSRecordRef() { Reset(); }
  TWSRecordRef(const TWSRecordRef&) = delete;
  TWSRecordRef& operator=(const TWSRecordRef&) = delete;

  // The part of a record by its type code, with a reference of its own.
  static T* PartOf(IDataContainer* record, tagCONTAINER_DATATYPE code)
  {
    void* part = nullptr;
    if (record == nullptr || !record->GetDataInterface(code, &part))
      return nullptr;
    return static_cast<T*>(part);
  }

  void Reset(T* record = nullptr)
  {
    if (m_record != nullptr)
      m_record->Release();
    m_record = record;
  }
  T* Get() const { return m_record; }
  T* operator->() const { return m_record; }
  explicit operator bool() const { return m_record != nullptr; }

private:
  T* m_record;
};
