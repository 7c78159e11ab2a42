#include "Tessik/CGenericData.h"
#include "Tessik/RecordParts.h"

CGenericData::CGenericData(const CGenericData& other) : TRecordBase(other)
{
  POSITION pos = other.m_entries.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    other.m_entries.GetNextAssoc(pos, key, value);
    const CEntry* source = static_cast<const CEntry*>(value);
    CEntry* entry = FindOrAdd(key);
    if (entry == nullptr)
      continue;
    entry->text = source->text;
    entry->number = source->number;
    entry->record = source->record != nullptr ? source->record->Clone() : nullptr;
  }
}

CGenericData::~CGenericData()
{
  POSITION pos = m_entries.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    m_entries.GetNextAssoc(pos, key, value);
    DeleteEntry(static_cast<CEntry*>(value));
  }
  m_entries.RemoveAll();
}

void CGenericData::DeleteEntry(CEntry* entry)
{
  ReleaseRecord(entry->record);
  delete entry;
}

CGenericData::CEntry* CGenericData::Find(const CString& key) const
{
  void* value = nullptr;
  return m_entries.Lookup(key, value) ? static_cast<CEntry*>(value) : nullptr;
}

CGenericData::CEntry* CGenericData::FindOrAdd(const CString& key)
{
  CEntry* entry = Find(key);
  if (entry != nullptr)
    return entry;
  entry = new (std::nothrow) CEntry();
  if (entry != nullptr)
    m_entries.SetAt(key, entry);
  return entry;
}

// A null record is refused: an entry's record is either a clone or none.
int CGenericData::SetValueData(CString key, IDataContainer* record)
{
  IDataContainer* clone = record != nullptr ? record->Clone() : nullptr;
  CEntry* entry = clone != nullptr ? FindOrAdd(key) : nullptr;
  if (entry == nullptr) {
    ReleaseRecord(clone);
    return 0;
  }
  ReleaseRecord(entry->record);
  entry->record = clone;
  return 1;
}

int CGenericData::SetValueInt(CString key, int value)
{
  CEntry* entry = FindOrAdd(key);
  if (entry == nullptr)
    return 0;
  entry->number = value;
  return 1;
}

int CGenericData::SetValueString(CString key, CString value)
{
  CEntry* entry = FindOrAdd(key);
  if (entry == nullptr)
    return 0;
  entry->text = value;
  return 1;
}

int CGenericData::GetValueData(CString key, IDataContainer** out)
{
  const CEntry* entry = out != nullptr ? Find(key) : nullptr;
  if (entry == nullptr || entry->record == nullptr)
    return 0;
  *out = entry->record->Clone();
  return *out != nullptr ? 1 : 0;
}

int CGenericData::GetValueInt(CString key, int* out)
{
  const CEntry* entry = out != nullptr ? Find(key) : nullptr;
  if (entry == nullptr)
    return 0;
  *out = entry->number;
  return 1;
}

int CGenericData::GetValueString(CString key, CString* out)
{
  const CEntry* entry = out != nullptr ? Find(key) : nullptr;
  if (entry == nullptr)
    return 0;
  *out = entry->text;
  return 1;
}

int CGenericData::GetValueBool(CString key, BOOL* out)
{
  const CEntry* entry = out != nullptr ? Find(key) : nullptr;
  if (entry == nullptr)
    return 0;
  *out = entry->number != 0 ? 1 : 0;
  return 1;
}
