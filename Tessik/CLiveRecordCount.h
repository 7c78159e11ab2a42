// Counts the records alive in the process by type code, so that tests can
// check that every record made is destroyed again. A record class holds one
// as a member; copies of the record count as records of their own.
#pragma once
#include "Shared/IDataContainer.h"

class CLiveRecordCount {
public:
  explicit CLiveRecordCount(tagCONTAINER_DATATYPE code);
  CLiveRecordCount(const CLiveRecordCount& other);
  // Assignment changes no record's existence.
  CLiveRecordCount& operator=(const CLiveRecordCount&) { return *this; }
  ~CLiveRecordCount();

  // Records of the code alive now; code 0 sums every code.
  static LONG Get(int code);

private:
  tagCONTAINER_DATATYPE m_code;
};

extern "C" LONG WINAPI TessikLiveRecordCount(int code);
