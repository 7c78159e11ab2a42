// The description of one plug-in library (type code 9): what the plug-in
// says of itself, and the id, path and status the plug-in manager gives it.
#pragma once
#include "Shared/IPluginRecords.h"
#include "Tessik/TRecordBase.h"

class CPluginInfo final : public TRecordBase<CPluginInfo, IPluginInfo, CDT_PLUGIN_INFO> {
public:
  CPluginInfo() = default;
  CPluginInfo(const CPluginInfo&) = default;

  void SetAuthor(CString author) override { m_author = author; }
  void SetCopyRight(CString copyRight) override { m_copyRight = copyRight; }
  void SetVersion(CString version) override { m_version = version; }
  void SetStatus(bool loaded) override { m_status = loaded; }
  void SetDescription(CString description) override { m_description = description; }
  void SetPluginPath(CString path) override { m_pluginPath = path; }
  void SetPluginType(PluginType type) override { m_pluginType = type; }
  void SetLoadingOption(PluginLoadingOption option) override { m_loadingOption = option; }
  void SetBrandKey(CString brandKey) override { m_brandKey = brandKey; }
  void SetPluginId(unsigned int id) override { m_pluginId = id; }
  CString GetAuthor() override { return m_author; }
  CString GetCopyRight() override { return m_copyRight; }
  CString GetVersion() override { return m_version; }
  CString GetDescription() override { return m_description; }
  CString GetPluginPath() override { return m_pluginPath; }
  CString GetBrandKey() override { return m_brandKey; }
  bool GetStatus() override { return m_status; }
  unsigned int GetPluginId() override { return m_pluginId; }
  PluginType GetPluginType() override { return m_pluginType; }
  PluginLoadingOption GetLoadOption() override { return m_loadingOption; }

private:
  CString m_author;
  CString m_copyRight;
  CString m_version;
  CString m_description;
  CString m_pluginPath;
  CString m_brandKey;
  bool m_status = false;
  unsigned int m_pluginId = 0;
  // A kind no loader knows: a plug-in that leaves it unset is not loaded.
  PluginType m_pluginType = static_cast<PluginType>(3);
  PluginLoadingOption m_loadingOption = PLO_ALWAYS;
};
