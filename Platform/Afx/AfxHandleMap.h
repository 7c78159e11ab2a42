// Handle maps: which object of the class library stands for a window, DC,
// GDI object or menu handle. Permanent entries are the objects that own or
// wrap a handle (Attach, creation, subclassing) and are seen by every
// thread. Temporary objects are made on demand by FromHandle for handles
// without a permanent object; they belong to the thread that asked and are
// deleted when its message loop goes idle, so a temporary pointer must not
// be kept across messages.
#pragma once
#include <windows.h>
#include <mutex>
#include <unordered_map>
#include "Platform/Afx/CObject.h"

class CAfxHandleMap {
public:
  // Makes a temporary object that wraps the handle; takes the handle out of
  // a temporary object again and deletes it (without freeing the handle).
  typedef CObject* (*PFN_NEWTEMP)(HANDLE h);
  typedef void (*PFN_DELETETEMP)(CObject* pObject);

  CAfxHandleMap(PFN_NEWTEMP pfnNewTemp, PFN_DELETETEMP pfnDeleteTemp);
  CAfxHandleMap(const CAfxHandleMap&) = delete;
  CAfxHandleMap& operator=(const CAfxHandleMap&) = delete;

  // The permanent object, else the calling thread's temporary one (made now
  // if needed); null for a null handle or when no object can be made.
  CObject* FromHandle(HANDLE h);
  CObject* LookupPermanent(HANDLE h);
  CObject* LookupTemporary(HANDLE h);

  void SetPermanent(HANDLE h, CObject* pPermOb);
  // Forgets the permanent entry; a temporary object of the handle stays
  // until the thread's temporaries are deleted.
  void RemoveHandle(HANDLE h);
  // Deletes the calling thread's temporary objects of this map.
  void DeleteTemp();

private:
  PFN_NEWTEMP m_pfnNewTemp;
  PFN_DELETETEMP m_pfnDeleteTemp;
  int m_nSlot;  // index of this map among the calling thread's temporary maps
  std::mutex m_lock;
  std::unordered_map<HANDLE, CObject*> m_permanent;
};

// While locked, the idle clean-up keeps temporary objects. Unlocking the
// last lock deletes the calling thread's temporary objects of every map
// when bDeleteTemps is set; returns TRUE when that lock was the last.
void AfxLockTempMaps();
BOOL AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);
