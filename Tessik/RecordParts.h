// Small helpers for records: handing out one of a record's parts, releasing
// a kept record and cloning a record into one of its parts.
#pragma once
#include "Shared/IDataContainer.h"

// Hands part of record to the caller with a reference added, as
// GetDataInterface does: 1, or 0 and nothing written when out or part is
// null.
inline int AnswerRecordPart(IDataContainer* record, void* part, void** out)
{
  if (out == nullptr || part == nullptr)
    return 0;
  record->AddRef();
  *out = part;
  return 1;
}

// Releases the record's reference, if any, and forgets the pointer.
template <class Part>
void ReleaseRecord(Part*& record)
{
  if (record != nullptr)
    record->Release();
  record = nullptr;
}

// A clone of record as its part of code, holding the clone's one reference;
// null when record is null or its clone has no such part.
template <class Part>
Part* ClonePart(IDataContainer* record, tagCONTAINER_DATATYPE code)
{
  if (record == nullptr)
    return nullptr;
  IDataContainer* clone = record->Clone();
  if (clone == nullptr)
    return nullptr;
  void* part = nullptr;
  int found = clone->GetDataInterface(code, &part);
  clone->Release();
  return found ? static_cast<Part*>(part) : nullptr;
}
