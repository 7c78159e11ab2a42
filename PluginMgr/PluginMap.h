// PluginMap: the plug-ins of the plug-ins folder. Load registers every
// library of the folder that describes itself as a plug-in and passes its
// load option and brand check, and loads it through the create export of
// its type; UnLoadPlugin and Unload take them down again. The map also
// gathers the plug-ins' UI and window elements.
//
// Threads: everything here runs on the plug-in manager's inbound thread;
// Load and Unload hold the map's lock besides. Every call into a plug-in is
// guarded (Shared/PluginCall.h): a plug-in that throws while it is started
// is not loaded, and one that throws later only loses that call. A library whose
// plug-in code ran is freed through the outbound queue (after the events it
// posted before), one whose Uninitialize or free export threw is kept loaded.
#pragma once
#include "Platform/Afx/Afx.h"
#include "PluginMgr/CPluginManagement.h"
#include "Shared/PluginCall.h"

class PluginManager;

class PluginMap {
public:
  PluginMap(PluginManager& owner, ISessionDataProvider* provider);
  ~PluginMap();
  PluginMap(const PluginMap&) = delete;
  PluginMap& operator=(const PluginMap&) = delete;

  void SetEventListener(IPluginInitiatedEventListener* listener) { m_pListener = listener; }
  IPluginInitiatedEventListener* GetEventListener() const { return m_pListener; }

  // Registers and loads every plug-in of the folder; the number loaded.
  int Load();
  // One library of the plug-ins folder; 1 when it was loaded.
  int LoadPlugin(const CString& fileName, const CStringList& registered);
  // Loads a registered, unloaded plug-in again; 1 when it was loaded.
  int LoadPlugin(IPluginInfo* description);
  // 1 when the plug-in was loaded and is now unloaded (its record stays).
  int UnLoadPlugin(CPluginManagement* record);
  // Unloads every plug-in and forgets every record; ids start again at 1.
  void Unload();

  IPlugin* CreatePluginInstance(PluginType type, HMODULE library);
  IPlugin2* CreatePlugin2Instance(PluginType type, HMODULE library);

  // Append the elements of every loaded plug-in; the list's count.
  int GetUiElements(CPluginUIElementList& elements);
  // Empties elements, then appends those of one plug-in; 0 when unknown.
  int GetUiElements(CPluginUIElementList& elements, IPluginInfo* description);
  int GetWindowElements(CPluginWindowElementList& elements);

  // The record of an id, or null.
  CPluginManagement* Find(UINT pluginId) const;
  // fn(record) for every record; fn(record) for every loaded one with an
  // instance.
  template <class Fn>
  void ForEachRecord(Fn&& fn) const;
  template <class Fn>
  void ForEachLoaded(Fn&& fn) const;

  // The call through the guard, with the record's file name in the log.
  template <class Fn>
  static bool Call(CPluginManagement* record, LPCWSTR call, Fn&& fn);

  static int incrementPluginId() { return ++m_iPluginId; }
  static int getNewPluginId() { return m_iPluginId; }

private:
  typedef CMap<WORD, WORD, CPluginManagement*, CPluginManagement*> CRecordMap;

  void GetAllPluginList(CStringList& files);
  bool BrandAllows(IPluginInfo* description);
  // Creates the instance of a registered record's type and starts it; 1
  // when it runs. withWindows: GetWindowElements and their resources too.
  int StartInstance(CPluginManagement* record, HMODULE library, bool withWindows);
  // Frees the library of a plug-in that failed to start.
  void AbandonInstance(CPluginManagement* record, IPlugin* instance, IPlugin2* instance2, HMODULE library);
  // false when the plug-in threw.
  bool CallFreeExport(CPluginManagement* record, IPlugin* instance, IPlugin2* instance2, HMODULE library);

  static int m_iPluginId;

  PluginManager& m_owner;
  ISessionDataProvider* m_pProvider;
  IPluginInitiatedEventListener* m_pListener = nullptr;
  CCriticalSection m_lock;
  CRecordMap m_records;
};

template <class Fn>
void PluginMap::ForEachRecord(Fn&& fn) const
{
  for (POSITION pos = m_records.GetStartPosition(); pos != nullptr;) {
    WORD id = 0;
    CPluginManagement* record = nullptr;
    m_records.GetNextAssoc(pos, id, record);
    fn(record);
  }
}

template <class Fn>
void PluginMap::ForEachLoaded(Fn&& fn) const
{
  ForEachRecord([&](CPluginManagement* record) {
    if (record->IsLoaded() && record->GetPlugin() != nullptr)
      fn(record);
  });
}

template <class Fn>
bool PluginMap::Call(CPluginManagement* record, LPCWSTR call, Fn&& fn)
{
  CString path = record->GetDescription() != nullptr ? record->GetDescription()->GetPluginPath() : CString();
  return CallPlugin(path, call, std::forward<Fn>(fn));
}
