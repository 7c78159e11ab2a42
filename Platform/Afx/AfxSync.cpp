// The synchronisation objects and lock helpers.
#include "Platform/Afx/AfxSync.h"
#include "Platform/Afx/AfxExceptions.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

namespace {
HANDLE Checked(HANDLE h)
{
  if (h == nullptr)
    AfxThrowResourceException();
  return h;
}
} // namespace

CSyncObject::CSyncObject(LPCWSTR) : m_hObject(nullptr) {}

CSyncObject::~CSyncObject()
{
  if (m_hObject != nullptr)
    ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
  DWORD result = ::WaitForSingleObject(m_hObject, dwTimeout);
  // An abandoned mutex is held by the caller now, as the class library counts it.
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr)
{
  ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
  ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
  ::EnterCriticalSection(&m_sect);
  return TRUE;
}

BOOL CCriticalSection::Lock(DWORD)
{
  return Lock();
}

BOOL CCriticalSection::Unlock()
{
  ::LeaveCriticalSection(&m_sect);
  return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCWSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName)
{
  m_hObject = Checked(::CreateMutexW(lpsaAttribute, bInitiallyOwn, lpszName));
}

BOOL CMutex::Unlock()
{
  return ::ReleaseMutex(m_hObject);
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCWSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName)
{
  m_hObject = Checked(::CreateEventW(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName));
}

BOOL CEvent::SetEvent()
{
  return ::SetEvent(m_hObject);
}

BOOL CEvent::PulseEvent()
{
  return ::PulseEvent(m_hObject);
}

BOOL CEvent::ResetEvent()
{
  return ::ResetEvent(m_hObject);
}

BOOL CEvent::Unlock()
{
  return TRUE;
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCWSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName)
{
  m_hObject = Checked(::CreateSemaphoreW(lpsaAttributes, lInitialCount, lMaxCount, pstrName));
}

BOOL CSemaphore::Unlock()
{
  return Unlock(1, nullptr);
}

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount)
{
  return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr), m_bAcquired(FALSE)
{
  if (pObject == nullptr)
    AfxThrowInvalidArgException();
  if (bInitialLock)
    Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
  // Locking twice through one lock object would hold the object twice but
  // release it once.
  if (m_bAcquired)
    return TRUE;
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
  if (m_bAcquired)
    m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
  if (m_bAcquired)
    m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects), m_pHandleArray(nullptr), m_bLockedArray(nullptr), m_dwCount(dwCount)
{
  if (ppObjects == nullptr || dwCount == 0 || dwCount > MAXIMUM_WAIT_OBJECTS)
    AfxThrowInvalidArgException();
  m_pHandleArray = new HANDLE[dwCount];
  m_bLockedArray = new BOOL[dwCount];
  for (DWORD i = 0; i < dwCount; ++i) {
    if (ppObjects[i] == nullptr || ppObjects[i]->m_hObject == nullptr) {
      delete[] m_pHandleArray;
      delete[] m_bLockedArray;
      AfxThrowInvalidArgException();
    }
    m_pHandleArray[i] = ppObjects[i]->m_hObject;
    m_bLockedArray[i] = FALSE;
  }
  if (bInitialLock)
    Lock();
}

CMultiLock::~CMultiLock()
{
  Unlock();
  delete[] m_pHandleArray;
  delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask)
{
  DWORD result = dwWakeMask == 0
                     ? ::WaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut)
                     : ::MsgWaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut, dwWakeMask);
  DWORD first = result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + m_dwCount ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
  if (result >= first && result < first + m_dwCount) {
    if (bWaitForAll) {
      for (DWORD i = 0; i < m_dwCount; ++i)
        m_bLockedArray[i] = TRUE;
    } else {
      m_bLockedArray[result - first] = TRUE;
    }
  }
  return result;
}

BOOL CMultiLock::Unlock()
{
  for (DWORD i = 0; i < m_dwCount; ++i)
    if (m_bLockedArray[i])
      m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
  return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
  BOOL bGotOne = FALSE;
  for (DWORD i = 0; i < m_dwCount; ++i) {
    if (m_bLockedArray[i] && m_ppObjectArray[i]->IsKindOf(RUNTIME_CLASS(CSemaphore))) {
      m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
      bGotOne = TRUE;
    }
  }
  return bGotOne;
}

BOOL CMultiLock::IsLocked(DWORD dwObject)
{
  if (dwObject >= m_dwCount)
    AfxThrowInvalidArgException();
  return m_bLockedArray[dwObject];
}
