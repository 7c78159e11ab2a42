// CMap: the class library's hash map. The bucket table has a fixed size (17
// unless InitHashTable says otherwise) and is not grown on its own; entries
// come from blocks of nBlockSize (CPlex). Keys are hashed by HashKey<ARG_KEY>:
// integers, WORDs and pointers by mixing their bits, strings (LPCWSTR, LPCSTR,
// CString, CStringA) by their characters. Iteration with GetStartPosition
// and GetNextAssoc visits every entry once; the entry just returned may be
// removed with RemoveKey before the walk goes on.
#pragma once
#include <new>
#include <type_traits>
#include <utility>
#include "Platform/Afx/AfxPlex.h"
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
  // The 64-bit finaliser of MurmurHash3: every input bit reaches the low
  // bits that pick the bucket, so aligned pointers spread as well as counters.
  UINT64 v = static_cast<UINT64>((UINT_PTR)(key));
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  v *= 0xc4ceb9fe1a85ec53ULL;
  v ^= v >> 33;
  return static_cast<UINT>(v);
}

// Strings hash by their code units (times 33 plus the unit), so the same
// text gives the same hash whichever form the key takes.
template <class CHAR>
inline UINT AfxHashText(const CHAR* psz, int nLength)
{
  UINT nHash = 5381;
  for (int i = 0; i < nLength; ++i)
    nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<typename std::make_unsigned<CHAR>::type>(psz[i]));
  return nHash;
}

template <class CHAR>
inline UINT AfxHashText(const CHAR* psz)
{
  UINT nHash = 5381;
  if (psz != nullptr)
    for (; *psz != 0; ++psz)
      nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<typename std::make_unsigned<CHAR>::type>(*psz));
  return nHash;
}

template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return AfxHashText(key); }
template <>
inline UINT HashKey<LPWSTR>(LPWSTR key) { return AfxHashText<WCHAR>(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return AfxHashText(key); }
template <>
inline UINT HashKey<LPSTR>(LPSTR key) { return AfxHashText<char>(key); }
template <>
inline UINT HashKey<const CString&>(const CString& key) { return AfxHashText(key.GetString(), key.GetLength()); }
template <>
inline UINT HashKey<CString>(CString key) { return AfxHashText(key.GetString(), key.GetLength()); }
template <>
inline UINT HashKey<const CStringA&>(const CStringA& key) { return AfxHashText(key.GetString(), key.GetLength()); }
template <>
inline UINT HashKey<CStringA>(CStringA key) { return AfxHashText(key.GetString(), key.GetLength()); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
  class CPair {
  public:
    const KEY key;
    VALUE value;

  protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

protected:
  class CAssoc : public CPair {
  public:
    explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
    CAssoc* pNext = nullptr;
    UINT nHashValue = 0;
  };

public:
  explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CMap() { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const
  {
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr)
      return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }

  const CPair* PLookup(ARG_KEY key) const
  {
    UINT nHash;
    return GetAssocAt(key, nHash);
  }
  CPair* PLookup(ARG_KEY key)
  {
    UINT nHash;
    return GetAssocAt(key, nHash);
  }

  // The value stored under key; a value-initialised one is added first when
  // the key is new.
  VALUE& operator[](ARG_KEY key)
  {
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc != nullptr)
      return pAssoc->value;
    if (m_pHashTable == nullptr)
      AllocHashTable(m_nHashTableSize);
    pAssoc = NewAssoc(key);
    pAssoc->nHashValue = nHash;
    UINT nBucket = nHash % m_nHashTableSize;
    pAssoc->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = pAssoc;
    return pAssoc->value;
  }

  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key)
  {
    if (m_pHashTable == nullptr)
      return FALSE;
    UINT nHash = HashKey<ARG_KEY>(key);
    CAssoc** ppPrev = &m_pHashTable[nHash % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppPrev; pAssoc != nullptr; ppPrev = &pAssoc->pNext, pAssoc = *ppPrev) {
      if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) {
        *ppPrev = pAssoc->pNext;
        FreeAssoc(pAssoc);
        return TRUE;
      }
    }
    return FALSE;
  }

  void RemoveAll()
  {
    if (m_pHashTable != nullptr) {
      for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
        for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
          pAssoc->~CAssoc();
      delete[] m_pHashTable;
      m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr)
      m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
  }

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
  {
    CAssoc* pAssoc = AssocAt(rNextPosition);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    rNextPosition = reinterpret_cast<POSITION>(NextAssoc(pAssoc));
  }

  const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
  CPair* PGetFirstAssoc() { return FirstAssoc(); }
  const CPair* PGetNextAssoc(const CPair* pAssocRet) const
  {
    return NextAssoc(static_cast<CAssoc*>(const_cast<CPair*>(pAssocRet)));
  }
  CPair* PGetNextAssoc(const CPair* pAssocRet)
  {
    return NextAssoc(static_cast<CAssoc*>(const_cast<CPair*>(pAssocRet)));
  }

  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // Sets the number of buckets. Entries already stored are spread over the
  // new table, so the map stays whole whenever this is called.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
  {
    if (nHashSize == 0)
      AfxThrowInvalidArgException();
    if (m_pHashTable == nullptr) {
      m_nHashTableSize = nHashSize;
      if (bAllocNow)
        AllocHashTable(nHashSize);
      return;
    }
    CAssoc** pOld = m_pHashTable;
    UINT nOldSize = m_nHashTableSize;
    m_pHashTable = nullptr;
    AllocHashTable(nHashSize);
    m_nHashTableSize = nHashSize;
    for (UINT nBucket = 0; nBucket < nOldSize; ++nBucket) {
      CAssoc* pAssoc = pOld[nBucket];
      while (pAssoc != nullptr) {
        CAssoc* pNextInChain = pAssoc->pNext;
        UINT nNew = pAssoc->nHashValue % nHashSize;
        pAssoc->pNext = m_pHashTable[nNew];
        m_pHashTable[nNew] = pAssoc;
        pAssoc = pNextInChain;
      }
    }
    delete[] pOld;
  }

protected:
  void AllocHashTable(UINT nSize)
  {
    CAssoc** pTable = new (std::nothrow) CAssoc*[nSize];
    if (pTable == nullptr)
      AfxThrowMemoryException();
    for (UINT i = 0; i < nSize; ++i)
      pTable[i] = nullptr;
    m_pHashTable = pTable;
    m_nHashTableSize = nSize;
  }

  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
  {
    nHash = HashKey<ARG_KEY>(key);
    if (m_pHashTable == nullptr)
      return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash % m_nHashTableSize]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
      if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key))
        return pAssoc;
    return nullptr;
  }

  CAssoc* AssocAt(POSITION position) const
  {
    if (position == nullptr)
      AfxThrowInvalidArgException();
    if (position == BEFORE_START_POSITION) {
      CAssoc* pFirst = FirstAssoc();
      if (pFirst == nullptr)
        AfxThrowInvalidArgException();
      return pFirst;
    }
    return reinterpret_cast<CAssoc*>(position);
  }

  CAssoc* FirstAssoc() const
  {
    if (m_pHashTable == nullptr)
      return nullptr;
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket)
      if (m_pHashTable[nBucket] != nullptr)
        return m_pHashTable[nBucket];
    return nullptr;
  }

  CAssoc* NextAssoc(CAssoc* pAssoc) const
  {
    if (pAssoc == nullptr)
      return nullptr;
    if (pAssoc->pNext != nullptr)
      return pAssoc->pNext;
    for (UINT nBucket = pAssoc->nHashValue % m_nHashTableSize + 1; nBucket < m_nHashTableSize; ++nBucket)
      if (m_pHashTable[nBucket] != nullptr)
        return m_pHashTable[nBucket];
    return nullptr;
  }

  CAssoc* NewAssoc(ARG_KEY key)
  {
    if (m_pFreeList == nullptr) {
      CPlex* pBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
      CAssoc* pAssoc = static_cast<CAssoc*>(pBlock->data()) + (m_nBlockSize - 1);
      for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
        *reinterpret_cast<CAssoc**>(static_cast<void*>(pAssoc)) = m_pFreeList;
        m_pFreeList = pAssoc;
      }
    }
    CAssoc* pAssoc = m_pFreeList;
    CAssoc* pFreeNext = *reinterpret_cast<CAssoc**>(static_cast<void*>(pAssoc));
    ::new (static_cast<void*>(pAssoc)) CAssoc(key);  // may throw: the entry stays free
    m_pFreeList = pFreeNext;
    ++m_nCount;
    return pAssoc;
  }

  // Returns an entry to the free list; the last one out frees every block.
  void FreeAssoc(CAssoc* pAssoc)
  {
    pAssoc->~CAssoc();
    *reinterpret_cast<CAssoc**>(static_cast<void*>(pAssoc)) = m_pFreeList;
    m_pFreeList = pAssoc;
    if (--m_nCount == 0)
      RemoveAll();
  }

  CAssoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  CAssoc* m_pFreeList = nullptr;
  CPlex* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize;
};
