// TReleaseRef: one reference to a component object, service, record or
// record part, given back when the scope ends, so an early return leaks
// nothing. RecordPart: the part of a record by its type code, with a
// reference of its own.
#pragma once
#include "Shared/IDataContainer.h"

template <class T>
class TReleaseRef {
public:
  explicit TReleaseRef(T* object = nullptr) : m_object(object) {}
  ~TReleaseRef() { Reset(); }
  TReleaseRef(const TReleaseRef&) = delete;
  TReleaseRef& operator=(const TReleaseRef&) = delete;

  void Reset(T* object = nullptr)
  {
    if (m_object != nullptr)
      m_object->Release();
    m_object = object;
  }
  // Hands the reference over to the caller.
  T* Detach()
  {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }
  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

private:
  T* m_object;
};

template <class T>
T* RecordPart(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  void* part = nullptr;
  if (record == nullptr || record->GetDataInterface(code, &part) != 1)
    return nullptr;
  return static_cast<T*>(part);
}
