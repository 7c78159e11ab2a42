// PluginEventItem: the outbound queue's items and the copies they own.
#include "PluginMgr/PluginEventItem.h"

using plugin_manager::PluginEventData;

PluginEventItem* PluginEventItem::ForRecord(PluginEvent code, IDataContainer* record)
{
  PluginEventItem* item = new PluginEventItem();
  item->m_record = record;
  item->m_event = PluginEventData(code, record);
  return item;
}

PluginEventItem* PluginEventItem::ForList(PluginEvent code, CPluginRecordList* list)
{
  PluginEventItem* item = new PluginEventItem();
  item->m_list = list;
  item->m_event = PluginEventData(code, list);
  return item;
}

PluginEventItem* PluginEventItem::ForLibrary(HMODULE library)
{
  PluginEventItem* item = new PluginEventItem();
  item->m_kind = PEI_FREE_LIBRARY;
  item->m_library = library;
  return item;
}

bool PluginEventItem::CarriesList(PluginEvent code)
{
  switch (code) {
  case PE_UI_ELEMENTS_ADD:
  case PE_UI_ELEMENTS_REMOVE:
  case PE_PLUGIN_LIST:
  case PE_WINDOWS:
  case PE_WINDOWS_2:
    return true;
  default:
    return false;
  }
}

bool PluginEventItem::CarriesRecord(PluginEvent code)
{
  switch (code) {
  case PE_4:
  case PE_7:
  case PE_UI_ELEMENT_EVENT:
  case PE_12:
  case PE_14:
  case PE_15:
  case PE_WEB_REQUEST:
  case PE_17:
  case PE_DISPATCH_TO_CONSUMERS:
  case PE_REGISTER_CONSUMER:
  case PE_20:
  case PE_23:
  case PE_24:
  case PE_MESSAGE_RECEIVED:
    return true;
  default:
    return false;
  }
}

PluginEventItem* PluginEventItem::CopyOf(IPluginEventData& event)
{
  PluginEvent code = event.GetEventId();
  void* data = event.GetData();
  if (CarriesList(code)) {
    CPluginRecordList* list = new CPluginRecordList();
    if (data != nullptr)
      ClonePluginRecords(*static_cast<CPluginRecordList*>(data), *list);
    return ForList(code, list);
  }
  IDataContainer* record = nullptr;
  if (CarriesRecord(code) && data != nullptr)
    record = static_cast<IDataContainer*>(data)->Clone();
  return ForRecord(code, record);
}

PluginEventItem::~PluginEventItem()
{
  if (m_record != nullptr)
    m_record->Release();
  if (m_list != nullptr) {
    ReleasePluginRecords(*m_list);
    delete m_list;
  }
}

void ClonePluginRecords(CPluginRecordList& source, CPluginRecordList& target)
{
  for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) {
    IDataContainer* record = source.GetNext(pos);
    IDataContainer* clone = record != nullptr ? record->Clone() : nullptr;
    if (clone != nullptr)
      target.AddTail(clone);
  }
}

void ReleasePluginRecords(CPluginRecordList& list)
{
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    list.GetNext(pos)->Release();
  list.RemoveAll();
}
