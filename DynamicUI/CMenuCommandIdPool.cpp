// CMenuCommandIdPool: the plug-in menu command ids in use.
#include "DynamicUI/CMenuCommandIdPool.h"
#include <bitset>

namespace {

constexpr UINT s_count = CMenuCommandIdPool::LAST_ID - CMenuCommandIdPool::FIRST_ID + 1;

std::bitset<s_count> s_inUse;
UINT s_counter = CMenuCommandIdPool::FIRST_ID;

} // namespace

UINT CMenuCommandIdPool::Take()
{
  for (UINT tried = 0; tried < s_count; ++tried) {
    if (!s_inUse[s_counter - FIRST_ID]) {
      s_inUse[s_counter - FIRST_ID] = true;
      return s_counter;
    }
    s_counter = s_counter == LAST_ID ? FIRST_ID : s_counter + 1;
  }
  return 0;
}

void CMenuCommandIdPool::GiveBack(UINT id)
{
  if (id >= FIRST_ID && id <= LAST_ID)
    s_inUse[id - FIRST_ID] = false;
}

bool CMenuCommandIdPool::IsInUse(UINT id)
{
  return id >= FIRST_ID && id <= LAST_ID && s_inUse[id - FIRST_ID];
}

int CMenuCommandIdPool::InUseCount()
{
  return static_cast<int>(s_inUse.count());
}

void CMenuCommandIdPool::Reset()
{
  s_inUse.reset();
  s_counter = FIRST_ID;
}
