// CPluginManagement: what the plug-in map keeps of one registered plug-in:
// its description (whose status says whether it is loaded), its instance
// and the module handle of its library.
#pragma once
#include "Shared/IPlugin.h"

struct IGlobalConfig2;

class CPluginManagement {
public:
  // Creates the description through the configuration's data factory; it
  // stays null when there is none.
  explicit CPluginManagement(IGlobalConfig2* config);
  ~CPluginManagement();
  CPluginManagement(const CPluginManagement&) = delete;
  CPluginManagement& operator=(const CPluginManagement&) = delete;

  // The description, lent; null when it could not be made.
  IPluginInfo* GetDescription() const { return m_pDescription; }
  bool IsLoaded() const { return m_pDescription != nullptr && m_pDescription->GetStatus(); }
  void SetStatus(bool loaded);
  // The IPlugin instance, else the IPlugin2 instance, else null.
  IPlugin* GetPlugin() const { return m_pInstance != nullptr ? m_pInstance : m_pInstance2; }
  IPlugin* GetInstance() const { return m_pInstance; }
  IPlugin2* GetInstance2() const { return m_pInstance2; }
  HMODULE GetLibrary() const { return m_hLibrary; }

  void Attach(IPlugin* instance, HMODULE library);
  void Attach2(IPlugin2* instance, HMODULE library);
  // Not loaded, no instance, no library.
  void Clear();

private:
  IPluginInfo* m_pDescription = nullptr;
  IPlugin* m_pInstance = nullptr;
  IPlugin2* m_pInstance2 = nullptr;
  HMODULE m_hLibrary = nullptr;
};
