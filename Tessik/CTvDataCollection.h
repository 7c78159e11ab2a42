// An ordered list of records of one kind (type code 21), a clone of each
// record added; plug-in lists, UI elements and window elements travel in it.
#pragma once
#include "Shared/IGenericData.h"
#include "Tessik/TRecordList.h"

class CTvDataCollection final
    : public TRecordList<CTvDataCollection, ITvDataCollection, CDT_DATA_COLLECTION, IDataContainer> {
public:
  CTvDataCollection() = default;
  CTvDataCollection(const CTvDataCollection&) = default;
  CTvDataCollection& operator=(const CTvDataCollection&) = delete;
  ~CTvDataCollection() = default;

  POSITION GetHeadPosition() override { return Head(); }
  IDataContainer* GetNext(POSITION& pos) override { return Next(pos); }
  // Appends a clone; a null record adds nothing.
  int Add(IDataContainer* record) override;
  int GetCount() override { return Count(); }
  void SetDataType(tagCONTAINER_DATATYPE type) override { m_dataType = type; }
  tagCONTAINER_DATATYPE GetDataType() override { return m_dataType; }
  void clear() override { ReleaseItems(); }
  void RemoveAt(POSITION& pos) override { ReleaseAt(pos); }

private:
  tagCONTAINER_DATATYPE m_dataType = static_cast<tagCONTAINER_DATATYPE>(0);
};
