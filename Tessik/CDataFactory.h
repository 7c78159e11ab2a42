// The older data factory behind CreateDataFactoryInstance; no library of the
// system calls it, but its contract is kept for outside callers.
#pragma once
#include "Shared/IDataContainer.h"

class CDataFactory final : public IDataFactory {
public:
  int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) override;
  int Copy(tagCONTAINER_DATATYPE code, IDataContainer** source, IDataContainer** target) override;
  int ReleaseInstance(tagCONTAINER_DATATYPE code, IDataContainer** in) override;

  // The codes this factory creates: 1 to 19, 21, 27 and 32.
  static bool Creates(tagCONTAINER_DATATYPE code);
};
