#include "Tessik/CTvDataSource.h"
#include "Tessik/RecordParts.h"

CTvDataSource::CTvDataSource(tagCONTAINER_DATATYPE type, IDataContainer* data)
{
  SetData(type, data);
}

CTvDataSource::CTvDataSource(const CTvDataSource& other) : TRecordBase(other), m_dataType(other.m_dataType)
{
  SetData(other.m_data);
}

CTvDataSource& CTvDataSource::operator=(const CTvDataSource& other)
{
  if (this != &other)
    SetData(other.m_dataType, other.m_data);
  return *this;
}

CTvDataSource::~CTvDataSource()
{
  ReleaseRecord(m_data);
}

void CTvDataSource::SetData(IDataContainer* data)
{
  if (data == nullptr)
    return;
  IDataContainer* clone = data->Clone();
  if (clone == nullptr)
    return;
  ReleaseRecord(m_data);
  m_data = clone;
}

void CTvDataSource::SetData(tagCONTAINER_DATATYPE type, IDataContainer* data)
{
  SetDataType(type);
  SetData(data);
}

int CTvDataSource::KeptPart(tagCONTAINER_DATATYPE code, void** out)
{
  if (out == nullptr)
    return 0;
  *out = nullptr;
  return m_data != nullptr && m_data->GetDataInterface(code, out) ? 1 : 0;
}

int CTvDataSource::GetDataInterfaceBuddyProfile(IBuddyProfile** out)
{
  return KeptPart(CDT_BUDDY_PROFILE, reinterpret_cast<void**>(out));
}

int CTvDataSource::GetDataInterfaceUserProfile(IUserProfile** out)
{
  return KeptPart(CDT_USER_PROFILE, reinterpret_cast<void**>(out));
}
