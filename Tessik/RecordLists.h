// Helpers for records that hold a list of other records, one reference on
// each.
#pragma once
#include "Platform/Afx/Afx.h"

// Releases every record of the list and empties it.
template <class Part>
void ReleaseEach(CList<Part*, Part*>& records)
{
  POSITION pos = records.GetHeadPosition();
  while (pos != nullptr)
    records.GetNext(pos)->Release();
  records.RemoveAll();
}

// Appends copy(record) of every record of source to target, in order; a
// copy that could not be made is left out.
template <class Part, class MakeCopy>
void AppendEach(const CList<Part*, Part*>& source, CList<Part*, Part*>& target, const MakeCopy& copy)
{
  POSITION pos = source.GetHeadPosition();
  while (pos != nullptr) {
    Part* made = copy(source.GetNext(pos));
    if (made != nullptr)
      target.AddTail(made);
  }
}
