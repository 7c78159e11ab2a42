// Handle maps: permanent entries shared by the process, temporary objects
// per thread.
#include "Platform/Afx/AfxHandleMap.h"
#include <atomic>
#include <vector>

namespace {

struct TempMap {
  CAfxHandleMap::PFN_DELETETEMP pfnDelete = nullptr;
  std::unordered_map<HANDLE, CObject*> objects;
};

// The calling thread's temporary objects of every map, freed when the
// thread ends.
struct ThreadTempMaps {
  std::vector<TempMap> maps;
  int nLockCount = 0;

  ~ThreadTempMaps() { DeleteAll(); }

  void DeleteAll()
  {
    for (TempMap& map : maps) {
      // Deleting an object may make new temporaries (a destructor asking
      // for a handle's object); keep going until the map stays empty.
      while (!map.objects.empty()) {
        std::unordered_map<HANDLE, CObject*> objects;
        objects.swap(map.objects);
        for (auto& entry : objects)
          map.pfnDelete(entry.second);
      }
    }
  }
};

// Reached through a function that is never inlined, as all thread-local
// data of the layer (see AfxGetWinThreadState).
thread_local ThreadTempMaps t_tempMaps;

__attribute__((noinline)) ThreadTempMaps& ThreadTempMapsOfThread()
{
  return t_tempMaps;
}
std::atomic<int> s_nextSlot{0};

TempMap& ThreadMap(int nSlot, CAfxHandleMap::PFN_DELETETEMP pfnDelete)
{
  if (ThreadTempMapsOfThread().maps.size() <= static_cast<size_t>(nSlot))
    ThreadTempMapsOfThread().maps.resize(nSlot + 1);
  TempMap& map = ThreadTempMapsOfThread().maps[nSlot];
  map.pfnDelete = pfnDelete;
  return map;
}

} // namespace

CAfxHandleMap::CAfxHandleMap(PFN_NEWTEMP pfnNewTemp, PFN_DELETETEMP pfnDeleteTemp)
    : m_pfnNewTemp(pfnNewTemp), m_pfnDeleteTemp(pfnDeleteTemp), m_nSlot(s_nextSlot++)
{
}

CObject* CAfxHandleMap::FromHandle(HANDLE h)
{
  if (h == nullptr)
    return nullptr;
  if (CObject* pObject = LookupPermanent(h))
    return pObject;
  TempMap& map = ThreadMap(m_nSlot, m_pfnDeleteTemp);
  auto it = map.objects.find(h);
  if (it != map.objects.end())
    return it->second;
  CObject* pTemp = m_pfnNewTemp(h);
  if (pTemp != nullptr)
    map.objects[h] = pTemp;
  return pTemp;
}

CObject* CAfxHandleMap::LookupPermanent(HANDLE h)
{
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_permanent.find(h);
  return it == m_permanent.end() ? nullptr : it->second;
}

CObject* CAfxHandleMap::LookupTemporary(HANDLE h)
{
  TempMap& map = ThreadMap(m_nSlot, m_pfnDeleteTemp);
  auto it = map.objects.find(h);
  return it == map.objects.end() ? nullptr : it->second;
}

void CAfxHandleMap::SetPermanent(HANDLE h, CObject* pPermOb)
{
  std::lock_guard<std::mutex> guard(m_lock);
  m_permanent[h] = pPermOb;
}

void CAfxHandleMap::RemoveHandle(HANDLE h)
{
  // A temporary object the thread made for the handle before it became
  // permanent stays in its map: it stands for the handle again and goes
  // with the thread's other temporaries.
  std::lock_guard<std::mutex> guard(m_lock);
  m_permanent.erase(h);
}

void CAfxHandleMap::DeleteTemp()
{
  TempMap& map = ThreadMap(m_nSlot, m_pfnDeleteTemp);
  while (!map.objects.empty()) {
    std::unordered_map<HANDLE, CObject*> objects;
    objects.swap(map.objects);
    for (auto& entry : objects)
      m_pfnDeleteTemp(entry.second);
  }
}

void AfxLockTempMaps()
{
  ++ThreadTempMapsOfThread().nLockCount;
}

BOOL AfxUnlockTempMaps(BOOL bDeleteTemps)
{
  if (ThreadTempMapsOfThread().nLockCount > 0 && --ThreadTempMapsOfThread().nLockCount > 0)
    return FALSE;
  if (bDeleteTemps)
    ThreadTempMapsOfThread().DeleteAll();
  return TRUE;
}
