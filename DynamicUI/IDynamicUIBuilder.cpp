// IDynamicUIBuilder's statics: the one builder of the process and the data
// factory its actions are made with.
#include "DynamicUI/IDynamicUIBuilder.h"
#include "DynamicUI/CDynamicUIBuilder.h"

IDynamicUIBuilder* IDynamicUIBuilder::m_pInstance = nullptr;
IDataFactory2* IDynamicUIBuilder::m_pDataFactory = nullptr;

IDynamicUIBuilder* IDynamicUIBuilder::CreateInstance(IPluginUIActionSender* sender, IDataFactory2* factory)
{
  if (m_pInstance == nullptr) {
    m_pDataFactory = factory;
    m_pInstance = new CDynamicUIBuilder(sender);
  }
  return m_pInstance;
}

IDynamicUIBuilder* IDynamicUIBuilder::GetInstance()
{
  return m_pInstance;
}

void IDynamicUIBuilder::DestroyInstance()
{
  if (m_pInstance == nullptr)
    return;
  delete static_cast<CDynamicUIBuilder*>(m_pInstance);
  m_pInstance = nullptr;
  m_pDataFactory = nullptr;
}

IDataFactory2* IDynamicUIBuilder::GetDataFatory()
{
  return m_pDataFactory;
}
