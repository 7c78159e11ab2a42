// PluginMap: finding, registering, loading and unloading plug-in libraries.
#include "PluginMgr/PluginMap.h"
#include "PluginMgr/PluginManager.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ITavuroBrand2.h"

int PluginMap::m_iPluginId = 0;

namespace {

// The create and free exports of the IPlugin types.
struct PLUGIN_EXPORTS {
  PluginType type;
  const char* create;
  const char* free;  // null: the type has none
};
const PLUGIN_EXPORTS s_pluginExports[] = {
  {PT_VOICE, PLUGIN_CREATE_VOICE_EXPORT, PLUGIN_FREE_VOICE_EXPORT},
  {PT_PROMO, PLUGIN_CREATE_PROMO_EXPORT, nullptr},
  {PT_VOICE_RECORDER, PLUGIN_CREATE_VOICE_RECORDER_EXPORT, PLUGIN_FREE_VOICE_RECORDER_EXPORT},
};

const PLUGIN_EXPORTS* ExportsOf(PluginType type)
{
  for (const PLUGIN_EXPORTS& exports : s_pluginExports)
    if (exports.type == type)
      return &exports;
  return nullptr;
}

// Types from PT_PLUGIN2 on are driven as IPlugin2.
bool IsPlugin2Type(PluginType type)
{
  return static_cast<int>(type) > 1999;
}

// The window elements' list holds the plug-in's own records, lent.
void LoadWindowResources(CPluginWindowElementList& windows, HMODULE library)
{
  for (POSITION pos = windows.GetHeadPosition(); pos != nullptr;) {
    IPluginWindowElement* window = windows.GetNext(pos);
    if (window != nullptr)
      window->LoadResource(library);
  }
}

} // namespace

PluginMap::PluginMap(PluginManager& owner, ISessionDataProvider* provider) : m_owner(owner), m_pProvider(provider)
{
  m_iPluginId = 0;
}

PluginMap::~PluginMap()
{
  Unload();
}

CPluginManagement* PluginMap::Find(UINT pluginId) const
{
  CPluginManagement* record = nullptr;
  if (pluginId > 0xFFFF || !m_records.Lookup(static_cast<WORD>(pluginId), record))
    return nullptr;
  return record;
}

// Loading.

int PluginMap::Load()
{
  CSingleLock lock(&m_lock, TRUE);
  LogWrite(LOGLEVEL_FINEST, L"PluginMap::Load<1>");
  CStringList files;
  GetAllPluginList(files);
  // No source of registered plug-ins exists: the list stays empty.
  CStringList registered;
  int loaded = 0;
  for (POSITION pos = files.GetHeadPosition(); pos != nullptr;) {
    const CString& file = files.GetNext(pos);
    LogWrite(LOGLEVEL_FINEST, L"PluginMap::Load<%s>", static_cast<LPCWSTR>(file));
    if (LoadPlugin(file, registered) == 1)
      ++loaded;
  }
  return loaded;
}

void PluginMap::GetAllPluginList(CStringList& files)
{
  IGlobalConfig2* config = m_owner.GetGlobalConfig();
  CString folder;
  if (config == nullptr || !config->GetFolderPath(FOLDER_PLUGINS, folder))
    return;
  CString pattern = folder + L"\\*.dll";
  LogWrite(LOGLEVEL_FINEST, L"PPluginMap::GetAllPluginList<%s>", static_cast<LPCWSTR>(pattern));
  CFileFind finder;
  BOOL more = finder.FindFile(pattern);
  while (more) {
    more = finder.FindNextFile();
    if (!finder.IsDirectory())
      files.AddTail(finder.GetFileName());
  }
}

bool PluginMap::BrandAllows(IPluginInfo* description)
{
  IGlobalConfig2* config = m_owner.GetGlobalConfig();
  ITavuroBrand2* brand = config != nullptr ? config->GetBrand() : nullptr;
  if (brand == nullptr)
    return false;
  CString name = brand->GetName();
  CString key = description->GetBrandKey();
  return name.MakeLower() == key.MakeLower();
}

int PluginMap::LoadPlugin(const CString& fileName, const CStringList& registered)
{
  IGlobalConfig2* config = m_owner.GetGlobalConfig();
  CString folder;
  if (config == nullptr || !config->GetFolderPath(FOLDER_PLUGINS, folder))
    return 0;
  CString path;
  path.Format(L"%s\\%s", static_cast<LPCWSTR>(folder), static_cast<LPCWSTR>(fileName));
  HMODULE library = AfxLoadLibrary(path);
  if (library == nullptr) {
    LogWrite(LOGLEVEL_FINE, L"PluginMap::LoadPlugin FAILED AFXLOAD LIBRARY<%s>", static_cast<LPCWSTR>(path));
    return 0;
  }
  auto describe = GetModuleExport<PFN_GetPluginInstanceInfo>(library, PLUGIN_INFO_EXPORT);
  if (describe == nullptr) {
    LogWrite(LOGLEVEL_FINE, L"PluginMap::LoadPlugin FAILED  GetProcAddress <%s>", static_cast<LPCWSTR>(path));
    AfxFreeLibrary(library);
    return 0;
  }
  CPluginManagement* record = new CPluginManagement(config);
  IPluginInfo* description = record->GetDescription();
  HRESULT described = E_FAIL;
  // Only the description export has run so far: the library holds nothing
  // of ours, and a refused one is freed at once.
  if (description == nullptr ||
      !CallPlugin(path, L"GetPluginInstanceInfo", [&] { described = describe(description); }) ||
      FAILED(described)) {
    delete record;
    AfxFreeLibrary(library);
    return 0;
  }
  LogWrite(LOGLEVEL_FINE, L"PluginMap::LoadPlugin<PLUGIN:%s AUTHOR:%s TYPE:%d>", static_cast<LPCWSTR>(fileName),
           static_cast<LPCWSTR>(description->GetAuthor()), static_cast<int>(description->GetPluginType()));
  PluginLoadingOption option = description->GetLoadOption();
  if (option == PLO_DISABLED || (option == PLO_BRAND_ONLY && !BrandAllows(description))) {
    delete record;
    AfxFreeLibrary(library);
    return 0;
  }

  // Registered: from here on the record stays in the map.
  incrementPluginId();
  description->SetPluginId(static_cast<unsigned int>(getNewPluginId()));
  description->SetPluginPath(path);
  m_records.SetAt(static_cast<WORD>(getNewPluginId()), record);

  if (option == PLO_REGISTERED_ONLY && !registered.IsEmpty()) {
    CString lowerFile = fileName;
    lowerFile.MakeLower();
    bool listed = false;
    for (POSITION pos = registered.GetHeadPosition(); pos != nullptr && !listed;) {
      CString entry = registered.GetNext(pos);
      listed = entry.MakeLower() == lowerFile;
    }
    if (!listed) {
      AfxFreeLibrary(library);
      return 0;
    }
  }
  return StartInstance(record, library, true);
}

int PluginMap::LoadPlugin(IPluginInfo* description)
{
  if (description == nullptr)
    return 0;
  CPluginManagement* record = Find(description->GetPluginId());
  if (record == nullptr || record->GetDescription() == nullptr || record->IsLoaded())
    return 0;
  HMODULE library = AfxLoadLibrary(record->GetDescription()->GetPluginPath());
  if (library == nullptr)
    return 0;
  return StartInstance(record, library, false);
}

IPlugin* PluginMap::CreatePluginInstance(PluginType type, HMODULE library)
{
  const PLUGIN_EXPORTS* exports = ExportsOf(type);
  if (exports == nullptr)
    return nullptr;
  auto create = GetModuleExport<PFN_CreatePluginInstance>(library, exports->create);
  IPlugin* instance = nullptr;
  HRESULT created = E_FAIL;
  if (create == nullptr || !CallPlugin(CString(exports->create), L"the create export", [&] { created = create(&instance); }) ||
      FAILED(created))
    return nullptr;
  return instance;
}

IPlugin2* PluginMap::CreatePlugin2Instance(PluginType type, HMODULE library)
{
  if (!IsPlugin2Type(type))
    return nullptr;
  auto create = GetModuleExport<PFN_CreatePlugin2Instance>(library, PLUGIN_CREATE_PLUGIN2_EXPORT);
  IPlugin2* instance = nullptr;
  HRESULT created = E_FAIL;
  if (create == nullptr ||
      !CallPlugin(CString(PLUGIN_CREATE_PLUGIN2_EXPORT), L"the create export", [&] { created = create(&instance); }) ||
      FAILED(created))
    return nullptr;
  return instance;
}

int PluginMap::StartInstance(CPluginManagement* record, HMODULE library, bool withWindows)
{
  IPluginInfo* description = record->GetDescription();
  PluginType type = description->GetPluginType();
  IPlugin* instance = nullptr;
  IPlugin2* instance2 = nullptr;
  if (IsPlugin2Type(type))
    instance2 = CreatePlugin2Instance(type, library);
  else
    instance = CreatePluginInstance(type, library);
  IPlugin* plugin = instance != nullptr ? instance : instance2;
  if (plugin == nullptr) {
    LogWrite(LOGLEVEL_FINE, L"PluginMap::LoadPlugin FAILED  CreatePluginInstance <%s>",
             static_cast<LPCWSTR>(description->GetPluginPath()));
    record->SetStatus(false);
    AfxFreeLibrary(library);
    return 0;
  }
  if (instance2 != nullptr)
    record->Attach2(instance2, library);
  else
    record->Attach(instance, library);
  CPluginWindowElementList windows;
  bool started = Call(record, L"Initialize", [&] { plugin->Initialize(m_pProvider, m_pListener, description); }) &&
                 Call(record, L"OnInitialize", [&] { plugin->OnInitialize(); }) &&
                 (!withWindows || Call(record, L"GetWindowElements", [&] { plugin->GetWindowElements(windows); }));
  if (!started) {
    AbandonInstance(record, instance, instance2, library);
    return 0;
  }
  LogWrite(LOGLEVEL_FINE, L"PluginMap::LoadPlugin OK  Oninitialize <%s>", static_cast<LPCWSTR>(description->GetPluginPath()));
  LoadWindowResources(windows, library);
  return 1;
}

void PluginMap::AbandonInstance(CPluginManagement* record, IPlugin* instance, IPlugin2* instance2, HMODULE library)
{
  record->Clear();
  if (CallFreeExport(record, instance, instance2, library))
    m_owner.ReleasePluginLibrary(library);
}

bool PluginMap::CallFreeExport(CPluginManagement* record, IPlugin* instance, IPlugin2* instance2, HMODULE library)
{
  switch (static_cast<int>(record->GetDescription()->GetPluginType())) {
  case PT_VOICE:
  case PT_VOICE_RECORDER: {
    const PLUGIN_EXPORTS* exports = ExportsOf(record->GetDescription()->GetPluginType());
    auto release = GetModuleExport<PFN_FreePluginInstance>(library, exports->free);
    return release == nullptr || Call(record, L"the free export", [&] { release(&instance); });
  }
  case PT_PLUGIN2: {
    auto release = GetModuleExport<PFN_FreePlugin2Instance>(library, PLUGIN_FREE_PLUGIN2_EXPORT);
    return release == nullptr || Call(record, L"the free export", [&] { release(&instance2); });
  }
  default:
    return true;
  }
}

// Unloading.

int PluginMap::UnLoadPlugin(CPluginManagement* record)
{
  if (record == nullptr || record->GetPlugin() == nullptr || record->GetLibrary() == nullptr || !record->IsLoaded())
    return 0;
  IPlugin* plugin = record->GetPlugin();
  IPlugin* instance = record->GetInstance();
  IPlugin2* instance2 = record->GetInstance2();
  HMODULE library = record->GetLibrary();
  CPluginWindowElementList windows;
  Call(record, L"GetWindowElements", [&] { plugin->GetWindowElements(windows); });
  for (POSITION pos = windows.GetHeadPosition(); pos != nullptr;) {
    IPluginWindowElement* window = windows.GetNext(pos);
    if (window != nullptr)
      window->UnloadResource(library);
  }
  // A plug-in that failed to take itself down may still have code running:
  // its library stays loaded.
  bool down = Call(record, L"Uninitialize", [&] { plugin->Uninitialize(); });
  down = CallFreeExport(record, instance, instance2, library) && down;
  record->Clear();
  if (down)
    m_owner.ReleasePluginLibrary(library);
  return 1;
}

void PluginMap::Unload()
{
  CSingleLock lock(&m_lock, TRUE);
  m_iPluginId = 0;
  ForEachRecord([this](CPluginManagement* record) {
    if (record->IsLoaded())
      UnLoadPlugin(record);
  });
  ForEachRecord([](CPluginManagement* record) { delete record; });
  m_records.RemoveAll();
}

// Elements.

int PluginMap::GetUiElements(CPluginUIElementList& elements)
{
  ForEachLoaded([&](CPluginManagement* record) {
    CPluginUIElementList own;
    if (Call(record, L"GetUIElements", [&] { record->GetPlugin()->GetUIElements(own); }))
      elements.AddTail(&own);
  });
  return static_cast<int>(elements.GetCount());
}

int PluginMap::GetUiElements(CPluginUIElementList& elements, IPluginInfo* description)
{
  elements.RemoveAll();
  CPluginManagement* record = description != nullptr ? Find(description->GetPluginId()) : nullptr;
  if (record == nullptr || !record->IsLoaded() || record->GetPlugin() == nullptr)
    return 0;
  CPluginUIElementList own;
  if (Call(record, L"GetUIElements", [&] { record->GetPlugin()->GetUIElements(own); }))
    elements.AddTail(&own);
  return static_cast<int>(elements.GetCount());
}

int PluginMap::GetWindowElements(CPluginWindowElementList& elements)
{
  ForEachLoaded([&](CPluginManagement* record) {
    CPluginWindowElementList own;
    if (Call(record, L"GetWindowElements", [&] { record->GetPlugin()->GetWindowElements(own); }))
      elements.AddTail(&own);
  });
  return static_cast<int>(elements.GetCount());
}
