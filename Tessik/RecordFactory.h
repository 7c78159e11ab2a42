// Creation of a record by type code, shared by both data factories.
#pragma once
#include "Shared/IDataContainer.h"

// A new record of the code's class (count 1, owned by the caller) as the
// interface part the code names, or null for a code without a class.
IDataContainer* CreateRecord(tagCONTAINER_DATATYPE code);
