// The application event: the record (type code 20) that carries all traffic
// between the components of the event ring.
#pragma once
#include "Shared/IDataContainer.h"
#include "Shared/AppEventIds.h"

// SetParameters' answer when the event was already set.
constexpr HRESULT APPEVENT_E_ALREADY_SET = 0x01000002;

struct IApplicationEvent : public IDataContainer {
  // Sets id, source and a clone of data once; E_FAIL for a source above 8 or
  // an id of 0, APPEVENT_E_ALREADY_SET on a second call.
  virtual HRESULT SetParameters(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data) = 0;
  virtual DWORD GetEventId() = 0;
  virtual tagAPPCOM_ID GetSource() = 0;
  // The event's own clone of the data, or null; no reference is added.
  virtual IDataContainer* GetData() = 0;
};
