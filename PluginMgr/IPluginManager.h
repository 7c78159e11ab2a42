// The plug-in manager's own interface: the layer slots of the event ring,
// then a text, the state word and the registry of consumers, which maps the
// event GUID of a UI element to the ids of the plug-ins that asked for its
// actions. Its id is declared here alone, outside the shared table.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ApplicationCom.h"

inline constexpr IID IID_IPluginManager = {0xEEF53B91, 0x1128, 0x4D1D, {0xB3, 0x3C, 0xDD, 0xD6, 0x21, 0xB4, 0x08, 0x7A}};

// A set of plug-in ids, each mapped to itself.
typedef CMap<UINT, UINT, UINT, UINT> CPluginIdSet;

struct IPluginManager : public IPluginLayer2 {
  virtual CString GetText() = 0;  // empty
  virtual int GetState() = 0;     // 1 once Initialize ran
  // With add, enters pluginId in the set of eventGuid (made when missing);
  // without, takes it out of a known set (an emptied set stays). Returns 1.
  virtual int RegisterConsumer(CString eventGuid, UINT pluginId, BOOL add) = 0;
  // The live set of eventGuid, or null; valid until the registry changes.
  virtual CPluginIdSet* GetConsumers(CString eventGuid) = 0;
};
