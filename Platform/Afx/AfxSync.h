// The class library's synchronisation objects over Win32: critical sections,
// mutexes, events and semaphores, and the lock helpers CSingleLock and
// CMultiLock that release what they hold when they go out of scope.
#pragma once
#include <windows.h>
#include "Platform/Afx/CObject.h"

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)
public:
  explicit CSyncObject(LPCWSTR pstrName);
  virtual ~CSyncObject();

  operator HANDLE() const { return m_hObject; }

  // Waits for the object; TRUE once it is held, FALSE on time-out or failure.
  virtual BOOL Lock(DWORD dwTimeout = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG /*lCount*/, LPLONG /*lpPrevCount*/ = nullptr) { return TRUE; }

  HANDLE m_hObject;
};

class CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)
public:
  CCriticalSection();
  virtual ~CCriticalSection();

  operator CRITICAL_SECTION*() { return &m_sect; }

  BOOL Lock();
  // A critical section has no time-out: it waits however long it takes.
  virtual BOOL Lock(DWORD dwTimeout);
  virtual BOOL Unlock();

  CRITICAL_SECTION m_sect;
};

class CMutex : public CSyncObject {
  DECLARE_DYNAMIC(CMutex)
public:
  // Throws the resource exception when the platform gives no mutex.
  explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCWSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
  virtual BOOL Unlock();
};

class CEvent : public CSyncObject {
  DECLARE_DYNAMIC(CEvent)
public:
  // Throws the resource exception when the platform gives no event.
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCWSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

  BOOL SetEvent();
  BOOL PulseEvent();
  BOOL ResetEvent();
  virtual BOOL Unlock();
};

class CSemaphore : public CSyncObject {
  DECLARE_DYNAMIC(CSemaphore)
public:
  // Throws the resource exception when the platform gives no semaphore.
  explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCWSTR pstrName = nullptr,
                      LPSECURITY_ATTRIBUTES lpsaAttributes = nullptr);

  virtual BOOL Unlock();
  virtual BOOL Unlock(LONG lCount, LPLONG lprevCount = nullptr);
};

// Holds one synchronisation object for a scope.
class CSingleLock {
public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD dwTimeOut = INFINITE);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
  BOOL IsLocked() const { return m_bAcquired; }

protected:
  CSyncObject* m_pObject;
  HANDLE m_hObject;
  BOOL m_bAcquired;
};

// Waits for several kernel objects (mutexes, events, semaphores; not
// critical sections) at once, for all of them or for any one.
class CMultiLock {
public:
  CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock = FALSE);
  ~CMultiLock();
  CMultiLock(const CMultiLock&) = delete;
  CMultiLock& operator=(const CMultiLock&) = delete;

  // The result of WaitForMultipleObjects (or MsgWaitForMultipleObjects when
  // dwWakeMask is not 0): WAIT_OBJECT_0 + i for object i, WAIT_TIMEOUT, ...
  DWORD Lock(DWORD dwTimeOut = INFINITE, BOOL bWaitForAll = TRUE, DWORD dwWakeMask = 0);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LPLONG lPrevCount = nullptr);
  BOOL IsLocked(DWORD dwItem);

protected:
  CSyncObject** m_ppObjectArray;
  HANDLE* m_pHandleArray;
  BOOL* m_bLockedArray;
  DWORD m_dwCount;
};
