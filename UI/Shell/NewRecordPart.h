// A new record made through the configuration's data factory, handed out as
// its part of the record's type code with one reference; null when the
// configuration, its factory or the record is missing. For the UI's windows
// and the view context, which make their records this way.
#pragma once
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"

template <class Part>
Part* NewRecordPart(IGlobalConfig2* config, tagCONTAINER_DATATYPE code)
{
  if (config == nullptr)
    return nullptr;
  TReleaseRef<IDataFactory2> factory(config->GetDataFactory());
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(code, &record) != 1 || record == nullptr)
    return nullptr;
  Part* part = RecordPart<Part>(record, code);
  record->Release();
  return part;
}
