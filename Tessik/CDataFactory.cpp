#include "Tessik/CDataFactory.h"
#include "Tessik/RecordFactory.h"

bool CDataFactory::Creates(tagCONTAINER_DATATYPE code)
{
  return (code >= CDT_USER_PROFILE && code <= CDT_MESSAGE_LIST) || code == CDT_DATA_COLLECTION ||
         code == CDT_MESSAGE_01 || code == CDT_MESSAGE_02;
}

int CDataFactory::CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out)
{
  if (out == nullptr)
    return 0;
  *out = Creates(code) ? CreateRecord(code) : nullptr;
  return *out != nullptr ? 1 : 0;
}

int CDataFactory::Copy(tagCONTAINER_DATATYPE, IDataContainer**, IDataContainer**)
{
  return 0;
}

int CDataFactory::ReleaseInstance(tagCONTAINER_DATATYPE code, IDataContainer** in)
{
  if (in == nullptr)
    return 0;
  bool known = code == CDT_USER_PROFILE || code == CDT_BUDDY_PROFILE || code == CDT_BUDDY_LIST ||
               (code >= CDT_CONNECTION_PROPERTIES && code <= CDT_DATA_SOURCE) ||
               code == CDT_PLUGIN_CONTROL_COMMAND || code == CDT_DATA_COLLECTION;
  // The record may be shared: give back the caller's reference rather than
  // destroying a record that others still hold.
  if (known && *in != nullptr)
    (*in)->Release();
  *in = nullptr;
  return known ? 1 : 0;
}
