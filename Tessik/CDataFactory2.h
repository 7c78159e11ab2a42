// Tessik's component object: the data factory every component reaches
// through the global configuration (service 0).
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IDataContainer.h"

class CDataFactory2 final : public TApplicationCom<CDataFactory2, IDataFactory2> {
public:
  bool AnswersInterface(REFIID iid) const;

  HRESULT GetVersion(DWORD* out) override;
  int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) override;
  int ReleaseInstance(IDataContainer** in) override;
};
