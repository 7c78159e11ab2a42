// Writes the settings file of an application folder as the client itself
// would read it: the texts of the connection and settings sections
// encrypted with the user's own key pair (made on first use in the user's
// data folder, as the client makes it). The run command and the whole-client
// tests point the client at their local servers this way. The process must
// see the same per-user root as the client it prepares (the environment
// variable TAVURO_TEST_USER_ROOT, or the user's documents folder).
#pragma once
#include <memory>
#include <string>
#include "Controller/CGlobalConfig.h"
#include "Controller/CTavuroBrand.h"
#include "Controller/JsonText.h"
#include "Shared/ApplicationCom.h"
#include "Shared/IRegistryService.h"
#include "Shared/ISystemService.h"
#include "Shared/IUtilsServiceFactory.h"

namespace tavuro_test {

// The component object of a library of the application folder (by full
// path, as the controller loads it); null when it does not load.
inline IApplicationCom* NewAppComponent(const CString& appFolder, LPCWSTR stub)
{
  HMODULE module = LoadLibraryW(appFolder + stub);
  auto create = GetModuleExport<PFN_CreateAppComInstance>(module, TAVURO_CREATE_APPCOM_EXPORT);
  void* object = nullptr;
  if (create == nullptr || create(&object) != S_OK)
    return nullptr;
  return static_cast<IApplicationCom*>(object);
}

// appFolder ends with a backslash; plainJson is the whole document with its
// texts in the clear ({"v":"6.0","c":{...},"s":{...},"TavuroErs":{...}}),
// the accounts' passwords ("p") too. With autoSignIn the client signs in
// by itself at start with the default account ("_d": true): auto-start is
// switched on the way the client switches it. Empty on success, else what
// went wrong.
inline std::string WriteAppSettingsFile(const CString& appFolder, const std::string& plainJson,
                                        bool autoSignIn = false)
{
  CJsonValue document;
  if (!JsonReadFirstValue(plainJson, document) || !document.is_object())
    return "the settings are no JSON object";
  CTavuroBrand brand;
  if (!brand.Load(appFolder))
    return "Brand.xml of the application folder did not load";
  std::unique_ptr<CGlobalConfig> config(new CGlobalConfig(appFolder));
  config->SetBrand(&brand);
  IApplicationCom* data = NewAppComponent(appFolder, L"Tessik.dll");
  IApplicationCom* utils = NewAppComponent(appFolder, L"TavuroUtils.dll");
  if (data == nullptr || utils == nullptr)
    return "Tessik or TavuroUtils of the application folder did not load";
  config->RegisterService(0, data);
  config->RegisterService(1, utils);
  data->Release();
  utils->Release();
  IUtilsServiceFactory* factory = config->GetUtilsServiceFactory();
  ISystemService* system = nullptr;
  IRegistryService* registry = nullptr;
  if (factory != nullptr) {
    factory->GetService(IID_ISystemService, reinterpret_cast<void**>(&system));
    factory->GetServiceByName(L"registryservice", reinterpret_cast<void**>(&registry));
    factory->Release();
  }
  config->SetSystemService(system);
  config->SetRegistryService(registry);
  if (system == nullptr || registry == nullptr || !config->BuildFolders())
    return "the configuration could not name its folders";
  for (const char* name : {"c", "s"}) {
    if (!document.contains(name) || !document[name].is_object())
      continue;
    for (auto& member : document[name].items())
      if (member.value().is_string())
        member.value() = JsonUtf8(config->EncryptSecret(JsonWide(member.value().get<std::string>())));
  }
  if (document.contains("TavuroErs") && document["TavuroErs"].is_object())
    for (auto& account : document["TavuroErs"].items())
      if (account.value().is_object() && account.value().contains("p") && account.value()["p"].is_string())
        account.value()["p"] = JsonUtf8(config->EncryptSecret(JsonWide(account.value()["p"].get<std::string>())));
  if (autoSignIn) {
    CONFIG_VALUE on;
    on.type = CFGVAL_BOOL;
    on.flag = true;
    if (!config->SetSetting(SETTING_AUTOSTART, on))
      return "auto sign-in could not be switched on";
  }
  const CString path = config->GetSettingsFilePath();
  config.reset();
  const CString text = JsonWide(document.dump());
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "the settings file could not be written";
  const WCHAR mark = 0xFEFF;
  DWORD written = 0;
  BOOL ok = WriteFile(file, &mark, sizeof mark, &written, nullptr) &&
            WriteFile(file, text.GetString(), static_cast<DWORD>(text.GetLength()) * sizeof(WCHAR), &written, nullptr);
  CloseHandle(file);
  return ok ? std::string() : "the settings file could not be written";
}

} // namespace tavuro_test
