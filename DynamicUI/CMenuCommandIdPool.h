// The process-wide pool of menu command ids for plug-in menu items: 65001
// to 65512. Ids are handed out round the range from a counter that stays on
// the last id handed out, so a freed id comes back only once the counter
// has gone round. UI thread only.
#pragma once
#include <windows.h>

class CMenuCommandIdPool {
public:
  static constexpr UINT FIRST_ID = 65001;
  static constexpr UINT LAST_ID = 65512;

  // A free id, now in use; 0 when every id is in use.
  static UINT Take();
  // The id is free again; an id not in use is ignored.
  static void GiveBack(UINT id);
  static bool IsInUse(UINT id);
  static int InUseCount();
  // Every id free, the counter at the start: for tests.
  static void Reset();
};
