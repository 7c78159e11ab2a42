// One item of the outbound queue (plug-ins to core): a plug-in's event, in
// the manager's own event record, and what the item owns. A plug-in's
// record or list is copied when the event is posted, so the plug-in may let
// go of its own at once and nothing of it is read later; a library item
// frees a plug-in library once every event before it has been delivered.
#pragma once
#include "PluginMgr/PluginEventData.h"
#include "Shared/IPlugin.h"

class PluginEventItem {
public:
  enum tagITEM_KIND { PEI_EVENT, PEI_FREE_LIBRARY };

  // Takes over the reference of record (which may be null).
  static PluginEventItem* ForRecord(PluginEvent code, IDataContainer* record);
  // Takes over list and the reference of each of its records.
  static PluginEventItem* ForList(PluginEvent code, CPluginRecordList* list);
  static PluginEventItem* ForLibrary(HMODULE library);
  // Copies a plug-in's event: a clone of its record, or of each record of
  // its list for the codes that carry one; codes the core does not know
  // keep no data.
  static PluginEventItem* CopyOf(IPluginEventData& event);
  // Whether a code's data is a CPluginRecordList.
  static bool CarriesList(PluginEvent code);
  // Whether a code's data is a record the core reads.
  static bool CarriesRecord(PluginEvent code);

  ~PluginEventItem();
  PluginEventItem(const PluginEventItem&) = delete;
  PluginEventItem& operator=(const PluginEventItem&) = delete;

  tagITEM_KIND GetKind() const { return m_kind; }
  plugin_manager::PluginEventData& GetEvent() { return m_event; }
  // The item's record, lent, or null.
  IDataContainer* GetRecord() const { return m_record; }
  // The item's list, lent, or null.
  CPluginRecordList* GetList() const { return m_list; }
  HMODULE GetLibrary() const { return m_library; }

private:
  PluginEventItem() = default;

  tagITEM_KIND m_kind = PEI_EVENT;
  plugin_manager::PluginEventData m_event;
  IDataContainer* m_record = nullptr;
  CPluginRecordList* m_list = nullptr;
  HMODULE m_library = nullptr;
};

// Appends a clone of each record of source to target; the caller keeps
// source.
void ClonePluginRecords(CPluginRecordList& source, CPluginRecordList& target);
// Releases every record of list and empties it.
void ReleasePluginRecords(CPluginRecordList& list);
