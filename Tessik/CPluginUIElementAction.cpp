#include "Tessik/CPluginUIElementAction.h"
#include "Tessik/RecordParts.h"

CPluginUIElementAction::CPluginUIElementAction(const CPluginUIElementAction& other)
    : TRecordBase(other), m_pluginEvent(other.m_pluginEvent)
{
  SetPluginUIElement(other.m_element);
  SetData(other.m_data);
}

CPluginUIElementAction::~CPluginUIElementAction()
{
  ReleaseRecord(m_element);
  ReleaseRecord(m_data);
}

void CPluginUIElementAction::SetPluginUIElement(IPluginUIElement* element)
{
  IPluginUIElement* copy = element != nullptr ? element->Copy() : nullptr;
  ReleaseRecord(m_element);
  m_element = copy;
}

void CPluginUIElementAction::SetData(IDataSource* data)
{
  IDataSource* clone = ClonePart<IDataSource>(data, CDT_DATA_SOURCE);
  ReleaseRecord(m_data);
  m_data = clone;
}
