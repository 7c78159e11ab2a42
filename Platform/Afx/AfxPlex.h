// What the collections share: POSITION, the opaque place of an element that
// iteration hands back, and CPlex, the blocks in which lists and maps keep
// their nodes (allocated nBlockSize nodes at a time, freed all together).
#pragma once
#include <windows.h>
#include <cstddef>
#include <new>
#include "Platform/Afx/AfxExceptions.h"

struct __POSITION {};
typedef __POSITION* POSITION;

// The position before the first element of a map, as GetStartPosition gives
// it to GetNextAssoc.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))

struct alignas(std::max_align_t) CPlex {
  CPlex* pNext;

  void* data() { return this + 1; }

  // A new block of nMax elements of cbElement bytes, linked in front of head.
  static CPlex* PASCAL Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement)
  {
    if (nMax == 0 || cbElement == 0 || nMax > (static_cast<UINT_PTR>(-1) - sizeof(CPlex)) / cbElement)
      AfxThrowInvalidArgException();
    void* p = ::operator new(sizeof(CPlex) + nMax * cbElement, std::nothrow);
    if (p == nullptr)
      AfxThrowMemoryException();
    CPlex* pBlock = static_cast<CPlex*>(p);
    pBlock->pNext = pHead;
    pHead = pBlock;
    return pBlock;
  }

  // Frees this block and every block after it.
  void FreeDataChain()
  {
    CPlex* p = this;
    while (p != nullptr) {
      CPlex* pNextBlock = p->pNext;
      ::operator delete(p);
      p = pNextBlock;
    }
  }
};

// How the collections compare an element with a value (Find, Lookup).
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
  return *pElement1 == *pElement2;
}
