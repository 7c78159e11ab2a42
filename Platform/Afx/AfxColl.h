// The class library's typed collections: arrays, lists and maps of strings,
// bytes, integers and pointers, built on CArray, CList and CMap with their
// semantics (block sizes, positions, invalid-argument exceptions).
#pragma once
#include "Platform/Afx/CArray.h"
#include "Platform/Afx/CList.h"
#include "Platform/Afx/CMap.h"
#include "Platform/Afx/CString.h"

class CStringArray : public CArray<CString, const CString&> {
  DECLARE_DYNAMIC(CStringArray)
};

class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_DYNAMIC(CByteArray)
};

class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_DYNAMIC(CDWordArray)
};

class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_DYNAMIC(CObArray)
};

// Unlike the other collections a string list may be copied: records hand
// token lists over by value.
class CStringList : public CList<CString, const CString&> {
  DECLARE_DYNAMIC(CStringList)
public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  CStringList(const CStringList& other) : CList(other.m_nBlockSize) { AddTail(&other); }
  CStringList& operator=(const CStringList& other)
  {
    if (this != &other) {
      RemoveAll();
      AddTail(&other);
    }
    return *this;
  }
};

class CObList : public CList<CObject*, CObject*> {
  DECLARE_DYNAMIC(CObList)
public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// What the string-keyed maps add to CMap.
template <class VALUE, class ARG_VALUE>
class CMapStringKeyed : public CMap<CString, LPCWSTR, VALUE, ARG_VALUE> {
public:
  explicit CMapStringKeyed(INT_PTR nBlockSize) : CMap<CString, LPCWSTR, VALUE, ARG_VALUE>(nBlockSize) {}

  // The stored key equal to key (its own characters), for callers that keep
  // a pointer to the key while the entry lives.
  BOOL LookupKey(LPCWSTR key, LPCWSTR& rKey) const
  {
    auto* pPair = this->PLookup(key);
    if (pPair == nullptr)
      return FALSE;
    rKey = pPair->key;
    return TRUE;
  }
};

class CMapStringToPtr : public CMapStringKeyed<void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
public:
  explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMapStringKeyed(nBlockSize) {}
};

class CMapStringToString : public CMapStringKeyed<CString, LPCWSTR> {
  DECLARE_DYNAMIC(CMapStringToString)
public:
  explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMapStringKeyed(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
public:
  explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_DYNAMIC(CMapWordToOb)
public:
  explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
public:
  explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
