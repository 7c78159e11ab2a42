// Reusable reference counting and interface query for the system's objects:
// TApplicationCom for component objects and services (COM rules), and
// CRecordRefCount for records (the record rules of IDataContainer).
#pragma once
#include <windows.h>
#include <new>
#include "Shared/ApplicationCom.h"

// A component object or service whose every answered id yields the same
// pointer: the object's primary interface Iface. Derived supplies
//   bool AnswersInterface(REFIID iid) const
// for the ids beyond IID_IUnknown.
template <class Derived, class Iface>
class TApplicationCom : public Iface {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
  {
    if (out == nullptr)
      return E_POINTER;
    if (!TavuroIsEqualIID(iid, IID_TavuroIUnknown) &&
        !static_cast<const Derived*>(this)->AnswersInterface(iid))
      return E_NOINTERFACE;
    *out = static_cast<Iface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override
  {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
  }
  ULONG STDMETHODCALLTYPE Release() override
  {
    LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
      delete static_cast<Derived*>(this);
    return static_cast<ULONG>(count);
  }

protected:
  TApplicationCom() = default;
  virtual ~TApplicationCom() = default;
  TApplicationCom(const TApplicationCom&) = delete;
  TApplicationCom& operator=(const TApplicationCom&) = delete;

private:
  LONG m_refCount = 1;
};

// The body of every library's CreateAppComInstance: makes the object and
// hands its IApplicationCom pointer to the caller with exactly one reference.
// *out stays null when the object cannot be made.
template <class T>
HRESULT CreateComponentInstance(void** out)
{
  if (out == nullptr)
    return E_POINTER;
  T* object = new (std::nothrow) T();
  if (object == nullptr)
    return E_OUTOFMEMORY;
  HRESULT hr = object->QueryInterface(IID_IApplicationCom, out);
  object->Release();
  return hr;
}

// The body of every library's DestroyAppComInstance.
inline HRESULT DestroyComponentInstance(IApplicationCom** pp)
{
  if (pp == nullptr || *pp == nullptr)
    return E_FAIL;
  (*pp)->Release();
  return S_OK;
}

// A record's one count, shared by all its interface parts. It starts at 1
// and never goes below 0.
class CRecordRefCount {
public:
  enum tagRELEASE_RESULT { RR_ALREADY_ZERO, RR_RELEASED, RR_LAST };

  void AddRef() { InterlockedIncrement(&m_count); }
  tagRELEASE_RESULT Release()
  {
    for (;;) {
      LONG count = m_count;
      if (count <= 0)
        return RR_ALREADY_ZERO;
      if (InterlockedCompareExchange(&m_count, count - 1, count) == count)
        return count == 1 ? RR_LAST : RR_RELEASED;
    }
  }
  LONG Get() const { return m_count; }

private:
  volatile LONG m_count = 1;
};

// AddRef and Release of a record class that has a CRecordRefCount m_refs and
// a destructor reachable from the class.
#define TAVURO_RECORD_REFCOUNT()                                     \
  int AddRef() override                                              \
  {                                                                  \
    m_refs.AddRef();                                                 \
    return 1;                                                        \
  }                                                                  \
  int Release() override                                             \
  {                                                                  \
    switch (m_refs.Release()) {                                      \
    case CRecordRefCount::RR_ALREADY_ZERO:                           \
      return 0;                                                      \
    case CRecordRefCount::RR_LAST:                                   \
      delete this;                                                   \
      return 1;                                                      \
    default:                                                         \
      return 1;                                                      \
    }                                                                \
  }
