#include "Tessik/CTvDataCollection.h"

int CTvDataCollection::Add(IDataContainer* record)
{
  if (record != nullptr)
    Append(record->Clone());
  return 0;
}
