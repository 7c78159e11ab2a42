// Empties a class-library map whose values point to objects it owns,
// deleting each object as a T.
#pragma once
#include "Platform/Afx/Afx.h"

template <class T, class MAP>
void DeleteMapValues(MAP& map)
{
  for (const auto* pair = map.PGetFirstAssoc(); pair != nullptr; pair = map.PGetNextAssoc(pair))
    delete static_cast<T*>(pair->value);
  map.RemoveAll();
}
