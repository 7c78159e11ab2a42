// CArray: the class library's growable array. Capacity grows by nGrowBy
// elements (or by an eighth of the size, between 4 and 1024, when nGrowBy is
// 0); new elements are value-initialised. Elements are moved, not copied
// bytewise, when the storage is reallocated. An index outside the array
// throws the invalid-argument exception, as the class library does.
#pragma once
#include <new>
#include <utility>
#include "Platform/Afx/AfxPlex.h"
#include "Platform/Afx/CObject.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
  CArray() = default;
  ~CArray() { SetSize(0, -1); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
  {
    if (nNewSize < 0)
      AfxThrowInvalidArgException();
    if (nGrowBy >= 0)
      m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
      Release();
    } else if (m_pData == nullptr) {
      INT_PTR nAlloc = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
      m_pData = Allocate(nAlloc);
      m_nMaxSize = nAlloc;
      ConstructElements(0, nNewSize);
      m_nSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
      if (nNewSize > m_nSize)
        ConstructElements(m_nSize, nNewSize);
      else
        DestroyElements(nNewSize, m_nSize);
      m_nSize = nNewSize;
    } else {
      INT_PTR nStep = m_nGrowBy;
      if (nStep == 0) {
        nStep = m_nSize / 8;
        nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
      }
      INT_PTR nNewMax = m_nMaxSize + nStep > nNewSize ? m_nMaxSize + nStep : nNewSize;
      Reallocate(nNewMax);
      ConstructElements(m_nSize, nNewSize);
      m_nSize = nNewSize;
    }
  }

  // Gives back the capacity beyond the current size.
  void FreeExtra()
  {
    if (m_nSize == m_nMaxSize)
      return;
    if (m_nSize == 0)
      Release();
    else
      Reallocate(m_nSize);
  }

  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Sets an element, growing the array first when nIndex is past its end.
  // The value is taken before the storage moves, so it may be an element of
  // this array.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
  {
    if (nIndex < 0)
      AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
      TYPE value(newElement);
      SetSize(nIndex + 1, -1);
      m_pData[nIndex] = std::move(value);
    } else {
      m_pData[nIndex] = newElement;
    }
  }

  INT_PTR Add(ARG_TYPE newElement)
  {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }

  // Appends every element of src; returns the index of the first appended.
  INT_PTR Append(const CArray& src)
  {
    if (this == &src)
      AfxThrowInvalidArgException();
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
      m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
  }

  void Copy(const CArray& src)
  {
    if (this == &src)
      return;
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
      m_pData[i] = src.m_pData[i];
  }

  // Inserts nCount copies of newElement at nIndex; past the end the array
  // grows to nIndex + nCount.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
  {
    if (nIndex < 0 || nCount <= 0)
      AfxThrowInvalidArgException();
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
      SetSize(nIndex + nCount, -1);
    } else {
      INT_PTR nOldSize = m_nSize;
      SetSize(m_nSize + nCount, -1);
      for (INT_PTR i = nOldSize - 1; i >= nIndex; --i)
        m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i)
      m_pData[nIndex + i] = value;
  }

  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
  {
    if (pNewArray == nullptr || pNewArray == this || nStartIndex < 0)
      AfxThrowInvalidArgException();
    INT_PTR n = pNewArray->m_nSize;
    if (n == 0)
      return;
    InsertAt(nStartIndex, pNewArray->m_pData[0], n);
    for (INT_PTR i = 1; i < n; ++i)
      m_pData[nStartIndex + i] = pNewArray->m_pData[i];
  }

  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
  {
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
      AfxThrowInvalidArgException();
    for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i)
      m_pData[i] = std::move(m_pData[i + nCount]);
    DestroyElements(m_nSize - nCount, m_nSize);
    m_nSize -= nCount;
  }

protected:
  INT_PTR Checked(INT_PTR nIndex) const
  {
    if (nIndex < 0 || nIndex >= m_nSize)
      AfxThrowInvalidArgException();
    return nIndex;
  }

  static TYPE* Allocate(INT_PTR nCount)
  {
    if (static_cast<UINT_PTR>(nCount) > static_cast<UINT_PTR>(-1) / sizeof(TYPE))
      AfxThrowMemoryException();
    void* p = ::operator new(static_cast<size_t>(nCount) * sizeof(TYPE), std::nothrow);
    if (p == nullptr)
      AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
  }

  void ConstructElements(INT_PTR nFrom, INT_PTR nTo)
  {
    for (INT_PTR i = nFrom; i < nTo; ++i)
      ::new (static_cast<void*>(m_pData + i)) TYPE();
  }

  void DestroyElements(INT_PTR nFrom, INT_PTR nTo)
  {
    for (INT_PTR i = nFrom; i < nTo; ++i)
      m_pData[i].~TYPE();
  }

  // Moves the elements into new storage of nNewMax elements.
  void Reallocate(INT_PTR nNewMax)
  {
    TYPE* pNew = Allocate(nNewMax);
    for (INT_PTR i = 0; i < m_nSize; ++i) {
      ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
      m_pData[i].~TYPE();
    }
    ::operator delete(m_pData);
    m_pData = pNew;
    m_nMaxSize = nNewMax;
  }

  void Release()
  {
    DestroyElements(0, m_nSize);
    ::operator delete(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
  }

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};
