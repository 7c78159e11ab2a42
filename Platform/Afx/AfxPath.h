// Path pieces the layer's file classes share: where the name starts in a
// path and a name without its extension.
#pragma once
#include "Platform/Afx/CString.h"

// The index after the last '\', '/' or ':' of path (0 when it has none).
inline int AfxPathNameStart(const CString& path)
{
  int slash = path.ReverseFind(L'\\');
  int other = path.ReverseFind(L'/');
  int colon = path.ReverseFind(L':');
  int last = slash > other ? slash : other;
  return (last > colon ? last : colon) + 1;
}

// A file name without its last extension (".profile" keeps its dot).
inline CString AfxPathTitle(const CString& name)
{
  int dot = name.ReverseFind(L'.');
  return dot > 0 ? name.Left(dot) : name;
}
