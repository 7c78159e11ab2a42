#include "Tessik/RecordFactory.h"
#include <new>
#include "Tessik/CApplicationEvent.h"

namespace {

// Hands out the record as the part named by code, keeping exactly one
// reference: the part's own, which the caller owns.
IDataContainer* AsPart(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  if (record == nullptr)
    return nullptr;
  void* part = nullptr;
  int found = record->GetDataInterface(code, &part);
  record->Release();
  return found ? static_cast<IDataContainer*>(part) : nullptr;
}

// Codes 27, 28, 29 and 32 create the class of another code and differ only
// in the part handed out.
tagCONTAINER_DATATYPE MainCode(tagCONTAINER_DATATYPE code)
{
  switch (code) {
  case CDT_MESSAGE_01:
  case CDT_MESSAGE_02:
    return CDT_MESSAGE;
  case CDT_BUDDY_PROFILE_01:
    return CDT_BUDDY_PROFILE;
  case CDT_PLUGIN_UI_ELEMENT2:
    return CDT_PLUGIN_UI_ELEMENT;
  default:
    return code;
  }
}

IDataContainer* CreateMainRecord(tagCONTAINER_DATATYPE code)
{
  switch (code) {
  case CDT_APPLICATION_EVENT:
    return new (std::nothrow) CApplicationEvent();
  default:
    return nullptr;
  }
}

} // namespace

IDataContainer* CreateRecord(tagCONTAINER_DATATYPE code)
{
  if (code < CDT_FIRST || code > CDT_LAST || code == CDT_USER_PROFILE_01 || code == CDT_USER_PROFILE_02)
    return nullptr;
  return AsPart(CreateMainRecord(MainCode(code)), code);
}
