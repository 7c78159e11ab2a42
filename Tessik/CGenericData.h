// Typed values by text key (type code 30): each key's entry holds a text,
// an integer and a record side by side, whichever setter made it. Keys match
// exactly, case included.
#pragma once
#include "Shared/IGenericData.h"
#include "Tessik/TRecordBase.h"

class CGenericData final : public TRecordBase<CGenericData, IGenericDataContainer, CDT_GENERIC_DATA> {
public:
  CGenericData() = default;
  // Copies every entry; the copy keeps clones of the records.
  CGenericData(const CGenericData& other);
  CGenericData& operator=(const CGenericData&) = delete;
  ~CGenericData();

  int SetValueData(CString key, IDataContainer* record) override;
  int SetValueInt(CString key, int value) override;
  int SetValueString(CString key, CString value) override;
  int GetValueData(CString key, IDataContainer** out) override;
  int GetValueInt(CString key, int* out) override;
  int GetValueString(CString key, CString* out) override;
  int GetValueBool(CString key, BOOL* out) override;

private:
  struct CEntry {
    CString text;
    int number = 0;
    IDataContainer* record = nullptr;  // the entry's own clone, or null
  };

  CEntry* Find(const CString& key) const;
  // The key's entry, made empty when it is missing; null only when out of
  // memory.
  CEntry* FindOrAdd(const CString& key);
  static void DeleteEntry(CEntry* entry);

  CMapStringToPtr m_entries{10};
};
