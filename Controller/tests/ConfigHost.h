// A test host of the global configuration: the real Tessik and TavuroUtils
// loaded by path from a temporary folder, as the controller loads them; a
// temporary application folder with a Brand.xml under a brand name of its
// own (so registry keys and the per-user folder never meet another test's);
// and a temporary per-user root. It builds the configuration the way the start does and saves
// it the way the stop does; message boxes are recorded instead of shown.
#pragma once
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "Controller/CGlobalConfig.h"
#include "Controller/CTavuroBrand.h"
#include "Controller/JsonText.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "Shared/IRegistryService.h"
#include "Shared/ISystemService.h"
#include "Shared/IUserProfile.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IXMPPConnProperties.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "ComponentModule.h"

namespace config_test {

using tavuro_test::CTempFolder;
using tavuro_test::Narrow;

inline std::string Utf8(const CString& text)
{
  return Narrow(text);
}

inline void WriteBytes(const std::string& unixPath, const std::string& bytes)
{
  std::ofstream out(unixPath, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool Exists(const std::string& unixPath)
{
  return std::ifstream(unixPath).good();
}

// UTF-8 text as the settings file's bytes: the mark FF FE, then UTF-16LE.
inline std::string Utf16File(const std::string& utf8)
{
  CString wide = CString::FromUtf8(utf8.c_str());
  std::string bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char*>(wide.GetString()), static_cast<size_t>(wide.GetLength()) * 2);
  return bytes;
}

// The settings file's bytes back as UTF-8, without the mark.
inline std::string FromUtf16File(const std::string& bytes)
{
  if (bytes.size() < 2)
    return std::string();
  CString wide(reinterpret_cast<LPCWSTR>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
  return Utf8(wide);
}

inline std::string FixtureDir()
{
  return tavuro_test::SourceDirUnix() + "/Controller/tests/fixtures";
}

inline std::string ShippedDataDir()
{
  return tavuro_test::SourceDirUnix() + "/data";
}

inline int RunShell(const std::string& command)
{
  return std::system(command.c_str());
}

// The component libraries are copied once into a folder that lives as long
// as the test program. Wine knows a loaded module by its file's identity: a
// copy made after an earlier copy was deleted may reuse that file's inode,
// and loading it would hand back whichever module had it before.
inline HMODULE LoadComponentLibrary(const char* name)
{
  static CTempFolder s_modules;
  static bool s_copied = s_modules.CopyModule("Tessik") && s_modules.CopyModule("TavuroUtils");
  if (!s_copied)
    return nullptr;
  return LoadLibraryW(tavuro_test::W(s_modules.Dos(std::string(name) + ".dll")));
}

class CConfigHost {
public:
  CConfigHost()
  {
    static int s_hosts = 0;
    m_brandName.Format(L"TavuroCfgTest%u_%d", GetCurrentProcessId(), ++s_hosts);
    WriteBrand();
    m_previousHook = AfxSetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      m_boxes.push_back(Utf8(CString(text)));
      return IDOK;
    });
  }

  ~CConfigHost()
  {
    Destroy();
    AfxSetMessageBoxHook(m_previousHook);
    RemoveRegistryTraces();
  }

  CConfigHost(const CConfigHost&) = delete;
  CConfigHost& operator=(const CConfigHost&) = delete;

  // Fixture files of the application folder.
  std::string AppPath(const std::string& name) const { return m_app.Unix() + "/" + name; }
  CString AppDos() const { return CString(tavuro_test::W(m_app.Dos())) + L"\\"; }
  std::string UserRoot() const { return User().Unix(); }
  std::string UserFolderUnix() const { return User().Unix() + "/" + Utf8(m_brandName); }
  const CString& BrandName() const { return m_brandName; }
  std::string SettingsPath() const { return AppPath("tavuroV5.json"); }

  void WriteSettings(const std::string& utf8) { WriteBytes(SettingsPath(), Utf16File(utf8)); }
  // Brand.xml under another brand name (its registry traces go with the host).
  void SetBrandName(const CString& name)
  {
    RemoveRegistryTraces();
    m_brandName = name;
    WriteBrand();
  }
  // The next Start runs as another Windows user of the same application
  // folder: another per-user root, so another key pair (0 is the first).
  void UseUser(int user) { m_userIndex = user; }
  std::string ReadSettings() const { return FromUtf16File(ReadBytes(SettingsPath())); }
  void WriteBrand(const std::string& extra = std::string())
  {
    WriteBytes(AppPath("Brand.xml"),
               "<?xml version=\"1.0\"?>\n<brand>\n  <name>" + Utf8(m_brandName) +
                 "</name>\n  <key>cfgtest</key>\n  <version>5.0.1</version>\n"
                 "  <nameVersion>Config Test 5.0</nameVersion>\n" + extra + "</brand>\n");
  }
  void CopyLanguageFolder(const std::string& sourceFolder, const std::string& name)
  {
    RunShell("mkdir -p '" + AppPath("Language") + "' && cp -r '" + sourceFolder + "' '" + AppPath("Language/" + name) + "'");
  }
  void WriteLanguageFile(const std::string& folder, const std::string& text)
  {
    RunShell("mkdir -p '" + AppPath("Language/" + folder) + "'");
    WriteBytes(AppPath("Language/" + folder + "/sysmsgs.json"), text);
  }

  // The start's part of the configuration: brand, services, folders and
  // settings, connection settings and system messages.
  bool Start()
  {
    Destroy();
    SetEnvironmentVariableW(CGlobalConfig::s_userRootVariable, tavuro_test::W(User().Dos()));
    m_config.reset(new CGlobalConfig(AppDos()));
    m_brand.reset(new CTavuroBrand());
    if (m_brand->Load(AppDos()))
      m_config->SetBrand(m_brand.get());
    else
      m_brand.reset();
    if (!LoadServices())
      return false;
    if (!m_config->BuildFolders())
      return false;
    if (!m_config->LoadConnectionSettings())
      return false;
    m_config->LoadSystemMessages();
    return true;
  }

  // The stop's part: the settings file is written.
  bool Stop()
  {
    bool saved = m_config != nullptr && m_config->SaveAtStop();
    Destroy();
    return saved;
  }

  CGlobalConfig* Config() const { return m_config.get(); }
  const std::vector<std::string>& Boxes() const { return m_boxes; }

  IUserProfile* NewProfile() const { return static_cast<IUserProfile*>(NewRecord(CDT_USER_PROFILE)); }
  IXMPPConnProperties* NewConnection() const
  {
    return static_cast<IXMPPConnProperties*>(NewRecord(CDT_XMPP_CONN_PROPERTIES));
  }

  // The setting of a key as the interface reports it.
  CONFIG_VALUE Setting(UINT key) const
  {
    CONFIG_VALUE value;
    m_config->GetSetting(key, &value);
    return value;
  }

private:
  bool LoadServices()
  {
    IApplicationCom* data = CreateComponent("Tessik");
    IApplicationCom* utils = CreateComponent("TavuroUtils");
    if (data == nullptr || utils == nullptr)
      return false;
    m_config->RegisterService(0, data);
    m_config->RegisterService(1, utils);
    data->Release();
    utils->Release();
    IUtilsServiceFactory* factory = m_config->GetUtilsServiceFactory();
    ISystemService* system = nullptr;
    IRegistryService* registry = nullptr;
    factory->GetService(IID_ISystemService, reinterpret_cast<void**>(&system));
    factory->GetServiceByName(L"registryservice", reinterpret_cast<void**>(&registry));
    factory->Release();
    m_config->SetSystemService(system);
    m_config->SetRegistryService(registry);
    return system != nullptr && registry != nullptr;
  }

  IApplicationCom* CreateComponent(const char* name)
  {
    HMODULE module = LoadComponentLibrary(name);
    auto create = GetModuleExport<PFN_CreateAppComInstance>(module, TAVURO_CREATE_APPCOM_EXPORT);
    void* object = nullptr;
    if (create == nullptr || create(&object) != S_OK)
      return nullptr;
    return static_cast<IApplicationCom*>(object);
  }

  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code) const
  {
    IDataFactory2* factory = m_config->GetDataFactory();
    IDataContainer* record = nullptr;
    if (factory != nullptr) {
      factory->CreateInstance(code, &record);
      factory->Release();
    }
    return record;
  }

  void Destroy()
  {
    m_config.reset();
    m_brand.reset();
  }

  void RemoveRegistryTraces()
  {
    RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"Software\\") + m_brandName);
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, CConfigRegistry::s_runKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
      RegDeleteValueW(run, m_brandName);
      RegCloseKey(run);
    }
  }

  const CTempFolder& User() const { return m_userIndex == 0 ? m_user : m_otherUser; }

  CTempFolder m_app;
  CTempFolder m_user;
  CTempFolder m_otherUser;
  int m_userIndex = 0;
  CString m_brandName;
  std::unique_ptr<CTavuroBrand> m_brand;
  std::unique_ptr<CGlobalConfig> m_config;
  std::vector<std::string> m_boxes;
  AFX_MESSAGEBOX_HOOK m_previousHook;
};

template <class T>
using CRecord = TReleaseRef<T>;

// The texts of "c" and "s" of a document passed through the configuration's
// encryption (encrypt true) or decryption.
inline CJsonValue TransformSections(CGlobalConfig* config, CJsonValue document, bool encrypt)
{
  for (const char* name : {"c", "s"}) {
    if (!document.contains(name) || !document[name].is_object())
      continue;
    for (auto& member : document[name].items()) {
      if (!member.value().is_string())
        continue;
      CString text = JsonWide(member.value().get<std::string>());
      member.value() = JsonUtf8(encrypt ? config->EncryptSecret(text) : config->DecryptSecret(text));
    }
  }
  return document;
}

// A settings text of the current format, its sections encrypted with the
// user's key pair of the started host.
inline std::string EncryptedSettings(CConfigHost& host, const std::string& plainJson)
{
  return TransformSections(host.Config(), CJsonValue::parse(plainJson), true).dump();
}

// The written settings file with its sections decrypted, as compact JSON.
inline std::string DecryptedSettings(CConfigHost& host)
{
  CJsonValue document;
  if (!JsonReadFirstValue(host.ReadSettings(), document))
    return std::string();
  return TransformSections(host.Config(), document, false).dump();
}

} // namespace config_test
