// The application event record (type code 20): an event id, the firing
// component's key and the event's own clone of one data record.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"

class CApplicationEvent final : public IApplicationEvent {
public:
  CApplicationEvent() = default;

  tagCONTAINER_DATATYPE GetType() override { return CDT_APPLICATION_EVENT; }
  IDataContainer* Clone() override;
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override;
  TAVURO_RECORD_REFCOUNT()

  HRESULT SetParameters(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data) override;
  DWORD GetEventId() override { return m_eventId; }
  tagAPPCOM_ID GetSource() override { return m_source; }
  IDataContainer* GetData() override { return m_data; }

private:
  ~CApplicationEvent();
  CApplicationEvent(const CApplicationEvent&) = delete;
  CApplicationEvent& operator=(const CApplicationEvent&) = delete;

  CRecordRefCount m_refs;
  IDataContainer* m_data = nullptr;
  DWORD m_eventId = 0;
  tagAPPCOM_ID m_source = APPCOM_UNSET;
};
