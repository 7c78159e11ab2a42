// CPluginManagement: one plug-in's record in the plug-in map.
#include "PluginMgr/CPluginManagement.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"

CPluginManagement::CPluginManagement(IGlobalConfig2* config)
{
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(CDT_PLUGIN_INFO, &record) != 1 || record == nullptr)
    return;
  m_pDescription = RecordPart<IPluginInfo>(record, CDT_PLUGIN_INFO);
  record->Release();
}

CPluginManagement::~CPluginManagement()
{
  if (m_pDescription != nullptr)
    m_pDescription->Release();
}

void CPluginManagement::SetStatus(bool loaded)
{
  if (m_pDescription != nullptr)
    m_pDescription->SetStatus(loaded);
}

void CPluginManagement::Attach(IPlugin* instance, HMODULE library)
{
  SetStatus(true);
  m_pInstance = instance;
  m_hLibrary = library;
}

void CPluginManagement::Attach2(IPlugin2* instance, HMODULE library)
{
  SetStatus(true);
  m_pInstance2 = instance;
  m_hLibrary = library;
}

void CPluginManagement::Clear()
{
  SetStatus(false);
  m_pInstance = nullptr;
  m_pInstance2 = nullptr;
  m_hLibrary = nullptr;
}
