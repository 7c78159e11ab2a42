#include "Tessik/CGenericEvent.h"
#include "Tessik/RecordMaps.h"

CGenericEvent::CGenericEvent(const CGenericEvent& other) : TRecordBase(other), m_id(other.m_id), m_name(other.m_name)
{
  CopyMap(other.m_paramNames, m_paramNames);
}

int CGenericEvent::SetParam(CString name)
{
  m_paramNames.SetAt(name, name);
  return 1;
}

int CGenericEvent::GetParamNames(CStringArray& names)
{
  return MapKeysInto(m_paramNames, names);
}
