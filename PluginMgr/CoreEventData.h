// One item of the inbound queue (core to plug-ins): what the inbound thread
// is to do, and the item's own clone of the event's record.
#pragma once
#include "Shared/IDataContainer.h"

enum CoreEvent : int {
  PLGSSN_NONE = 0,
  PLGSSN_STATE_0 = 1,
  PLGSSN_READY = 2,
  PLGSSN_STATE_2 = 3,
  PLGSSN_STATE_3 = 4,
  PLGSSN_STATE_4 = 5,
  PLGSSN_UI_ACTION = 6,
  PLGSSN_SET_PLUGIN_STATE = 7,
  PLGSSN_WEB_RESPONSE = 10,
  PLGSSN_ELEMENT_ACTION = 11,
  PLGSSN_UNLOAD_ALL = 12,
  PLGSSN_UI_BROADCAST = 13,
  PLGSSN_UI_BROADCAST_2 = 14,
  PLGSSN_BUDDY_ADDED = 15,
  PLGSSN_BUDDY_REMOVED = 16,
  PLGSSN_PLUGIN2_NOTIFY = 17,
  // The outbound worker hands a consumer dispatch to the inbound thread, so
  // that plug-ins are called only where they are loaded and unloaded.
  PLGSSN_DISPATCH_TO_CONSUMERS = 18,
};

class CoreEventData {
public:
  // Keeps a clone of record (which may be null).
  CoreEventData(CoreEvent code, IDataContainer* record)
      : m_code(code), m_record(record != nullptr ? record->Clone() : nullptr)
  {
  }
  ~CoreEventData()
  {
    if (m_record != nullptr)
      m_record->Release();
  }
  CoreEventData(const CoreEventData&) = delete;
  CoreEventData& operator=(const CoreEventData&) = delete;

  CoreEvent GetCode() const { return m_code; }
  // The item's clone, lent; null when the event had no data.
  IDataContainer* GetRecord() const { return m_record; }

private:
  CoreEvent m_code;
  IDataContainer* m_record;
};
