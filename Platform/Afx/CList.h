// CList: the class library's doubly linked list. Nodes come from blocks of
// nBlockSize (CPlex) and go back to a free list; a POSITION is a node, so an
// element can be removed by position while the list is walked:
//   POSITION pos = list.GetHeadPosition();
//   while (pos != NULL) { POSITION cur = pos; if (Drop(list.GetNext(pos))) list.RemoveAt(cur); }
#pragma once
#include <utility>
#include "Platform/Afx/AfxPlex.h"
#include "Platform/Afx/CObject.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

public:
  explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CList() { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // Head and tail; on an empty list these throw the invalid-argument
  // exception.
  TYPE& GetHead() { return NonEmptyHead()->data; }
  const TYPE& GetHead() const { return NonEmptyHead()->data; }
  TYPE& GetTail() { return NonEmptyTail()->data; }
  const TYPE& GetTail() const { return NonEmptyTail()->data; }

  TYPE RemoveHead()
  {
    CNode* pOld = NonEmptyHead();
    TYPE value(std::move(pOld->data));
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = nullptr;
    else
      m_pNodeTail = nullptr;
    FreeNode(pOld);
    return value;
  }

  TYPE RemoveTail()
  {
    CNode* pOld = NonEmptyTail();
    TYPE value(std::move(pOld->data));
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = nullptr;
    else
      m_pNodeHead = nullptr;
    FreeNode(pOld);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement)
  {
    CNode* pNew = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    m_pNodeHead = pNew;
    return ToPosition(pNew);
  }

  POSITION AddTail(ARG_TYPE newElement)
  {
    CNode* pNew = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = pNew;
    else
      m_pNodeHead = pNew;
    m_pNodeTail = pNew;
    return ToPosition(pNew);
  }

  // Every element of another list (or of this one: its elements as they were
  // before the call), keeping their order.
  void AddHead(const CList* pNewList)
  {
    if (pNewList == nullptr)
      AfxThrowInvalidArgException();
    INT_PTR n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pPrev)
      AddHead(pNode->data);
  }

  void AddTail(const CList* pNewList)
  {
    if (pNewList == nullptr)
      AfxThrowInvalidArgException();
    INT_PTR n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pNext)
      AddTail(pNode->data);
  }

  void RemoveAll()
  {
    for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
      pNode->data.~TYPE();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks != nullptr)
      m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
  }

  // Iteration.
  POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

  TYPE& GetNext(POSITION& rPosition)
  {
    CNode* pNode = FromPosition(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const
  {
    CNode* pNode = FromPosition(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
  }
  TYPE& GetPrev(POSITION& rPosition)
  {
    CNode* pNode = FromPosition(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const
  {
    CNode* pNode = FromPosition(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
  }

  TYPE& GetAt(POSITION position) { return FromPosition(position)->data; }
  const TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { FromPosition(pos)->data = newElement; }

  void RemoveAt(POSITION position)
  {
    CNode* pOld = FromPosition(position);
    if (pOld->pPrev != nullptr)
      pOld->pPrev->pNext = pOld->pNext;
    else
      m_pNodeHead = pOld->pNext;
    if (pOld->pNext != nullptr)
      pOld->pNext->pPrev = pOld->pPrev;
    else
      m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
  }

  // Inserting before or after a null position adds at the head or the tail.
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
  {
    if (position == nullptr)
      return AddHead(newElement);
    CNode* pOld = FromPosition(position);
    CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
    if (pOld->pPrev != nullptr)
      pOld->pPrev->pNext = pNew;
    else
      m_pNodeHead = pNew;
    pOld->pPrev = pNew;
    return ToPosition(pNew);
  }

  POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
  {
    if (position == nullptr)
      return AddTail(newElement);
    CNode* pOld = FromPosition(position);
    CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
    if (pOld->pNext != nullptr)
      pOld->pNext->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    pOld->pNext = pNew;
    return ToPosition(pNew);
  }

  // The first element equal to searchValue after startAfter (from the head
  // when null), or null.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
  {
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : FromPosition(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext)
      if (CompareElements(&pNode->data, &searchValue))
        return ToPosition(pNode);
    return nullptr;
  }

  // The position of the zero-based nIndex-th element, or null.
  POSITION FindIndex(INT_PTR nIndex) const
  {
    if (nIndex < 0 || nIndex >= m_nCount)
      return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
      pNode = pNode->pNext;
    return ToPosition(pNode);
  }

protected:
  static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
  static CNode* FromPosition(POSITION position)
  {
    if (position == nullptr)
      AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(position);
  }
  CNode* NonEmptyHead() const
  {
    if (m_pNodeHead == nullptr)
      AfxThrowInvalidArgException();
    return m_pNodeHead;
  }
  CNode* NonEmptyTail() const
  {
    if (m_pNodeTail == nullptr)
      AfxThrowInvalidArgException();
    return m_pNodeTail;
  }

  CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value)
  {
    if (m_pNodeFree == nullptr) {
      CPlex* pBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CNode));
      CNode* pNode = static_cast<CNode*>(pBlock->data()) + (m_nBlockSize - 1);
      for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pNode) {
        pNode->pNext = m_pNodeFree;
        m_pNodeFree = pNode;
      }
    }
    CNode* pNode = m_pNodeFree;
    CNode* pFreeNext = pNode->pNext;
    ::new (static_cast<void*>(&pNode->data)) TYPE(value);  // may throw: the node stays free
    m_pNodeFree = pFreeNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
  }

  // Returns a node to the free list; the last one out frees every block.
  void FreeNode(CNode* pNode)
  {
    pNode->data.~TYPE();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    if (--m_nCount == 0)
      RemoveAll();
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
  CNode* m_pNodeFree = nullptr;
  CPlex* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize;
};
