#include "Tessik/CApplicationEvent.h"

CApplicationEvent::~CApplicationEvent()
{
  if (m_data != nullptr)
    m_data->Release();
}

IDataContainer* CApplicationEvent::Clone()
{
  CApplicationEvent* copy = new (std::nothrow) CApplicationEvent();
  if (copy == nullptr)
    return nullptr;
  // An event that was never set clones into an event that is not set either.
  if (m_eventId != 0)
    copy->SetParameters(m_eventId, m_source, m_data);
  return copy;
}

int CApplicationEvent::GetDataInterface(tagCONTAINER_DATATYPE code, void** out)
{
  if (code != CDT_APPLICATION_EVENT || out == nullptr)
    return 0;
  AddRef();
  *out = static_cast<IApplicationEvent*>(this);
  return 1;
}

HRESULT CApplicationEvent::SetParameters(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data)
{
  if (static_cast<unsigned>(source) > APPCOM_WS || eventId == 0)
    return E_FAIL;
  if (m_eventId != 0)
    return APPEVENT_E_ALREADY_SET;
  m_source = source;
  m_eventId = eventId;
  m_data = data != nullptr ? data->Clone() : nullptr;
  return S_OK;
}
