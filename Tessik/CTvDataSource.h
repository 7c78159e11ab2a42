// A typed payload (type code 14): one kept record, the data source's own
// clone, and the type code that says what it is. Containers of plug-in UI
// elements and plug-in actions carry one.
#pragma once
#include "Shared/IGenericData.h"
#include "Tessik/TRecordBase.h"

class CTvDataSource final : public TRecordBase<CTvDataSource, IDataSource, CDT_DATA_SOURCE> {
public:
  CTvDataSource() = default;
  // Keeps a clone of data when it is not null.
  CTvDataSource(tagCONTAINER_DATATYPE type, IDataContainer* data);
  CTvDataSource(const CTvDataSource& other);
  // Takes other's type; takes a clone of other's record only when other
  // keeps one, else keeps its own.
  CTvDataSource& operator=(const CTvDataSource& other);
  ~CTvDataSource();

  void SetDataType(tagCONTAINER_DATATYPE type) override { m_dataType = type; }
  void SetData(IDataContainer* data) override;
  tagCONTAINER_DATATYPE GetDataType() override { return m_dataType; }
  IDataContainer* GetData() override { return m_data; }
  int GetDataInterfaceBuddyProfile(IBuddyProfile** out) override;
  int GetDataInterfaceUserProfile(IUserProfile** out) override;

  void SetData(tagCONTAINER_DATATYPE type, IDataContainer* data);

private:
  int KeptPart(tagCONTAINER_DATATYPE code, void** out);

  tagCONTAINER_DATATYPE m_dataType = static_cast<tagCONTAINER_DATATYPE>(0);
  IDataContainer* m_data = nullptr;
};
