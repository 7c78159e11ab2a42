// The global configuration: services, folders, registry keys, settings,
// accounts, system messages and the start-up and stop steps it owns.
#include "Controller/CGlobalConfig.h"
#include <shlobj.h>
#include "Controller/CConfigFiles.h"
#include "Controller/CPortList.h"
#include "Controller/CTextValidator.h"
#include "Logging/Log.h"
#include "Shared/ISystemService.h"
#include "Shared/ITavuroBrand2.h"
#include "Shared/IRegistryService.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IXMPPConnProperties.h"

const wchar_t* const CGlobalConfig::s_userRootVariable = L"TAVURO_TEST_USER_ROOT";

namespace {

CString WithBackslash(const CString& folder)
{
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\')
    return folder + L"\\";
  return folder;
}

CString ExecutableFolder()
{
  WCHAR path[MAX_PATH] = {0};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString full(path, static_cast<int>(length < MAX_PATH ? length : MAX_PATH - 1));
  return full.Left(full.ReverseFind(L'\\') + 1);
}

BOOL CopyCut(const CString& text, BOOL found, wchar_t* out)
{
  if (out == nullptr)
    return FALSE;
  lstrcpynW(out, found ? text.GetString() : L"", MAX_PATH);
  return found;
}

} // namespace

CGlobalConfig::CGlobalConfig() : CGlobalConfig(ExecutableFolder())
{
}

CGlobalConfig::CGlobalConfig(const CString& appFolder) : m_appFolder(WithBackslash(appFolder))
{
  m_folders[FOLDER_APP] = m_appFolder;
}

CGlobalConfig::~CGlobalConfig()
{
  for (IApplicationCom*& service : m_services) {
    if (service != nullptr)
      service->Release();
    service = nullptr;
  }
  if (m_connection != nullptr)
    m_connection->Release();
  m_secrets.Detach();
  if (m_system != nullptr)
    m_system->Release();
}

HRESULT STDMETHODCALLTYPE CGlobalConfig::QueryInterface(REFIID iid, void** out)
{
  if (out == nullptr)
    return E_POINTER;
  if (!TavuroIsEqualIID(iid, IID_TavuroIUnknown) && !TavuroIsEqualIID(iid, IID_IApplicationCom) &&
      !TavuroIsEqualIID(iid, IID_IGlobalConfig2))
    return E_NOINTERFACE;
  *out = static_cast<IGlobalConfig2*>(this);
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE CGlobalConfig::AddRef()
{
  return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG STDMETHODCALLTYPE CGlobalConfig::Release()
{
  // Embedded in its owner, which destroys it; the count never frees it.
  LONG count = InterlockedDecrement(&m_refCount);
  return static_cast<ULONG>(count > 0 ? count : 0);
}

HRESULT CGlobalConfig::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return S_OK;
}

// Services.

void CGlobalConfig::RegisterService(int index, IApplicationCom* service)
{
  if (index < 0 || index >= s_serviceCount)
    return;
  if (service != nullptr)
    service->AddRef();
  if (m_services[index] != nullptr)
    m_services[index]->Release();
  m_services[index] = service;
}

BOOL CGlobalConfig::GetService(int index, IApplicationCom** out) const
{
  if (index < 0 || index >= s_serviceCount || m_services[index] == nullptr)
    return FALSE;
  if (out != nullptr)
    *out = m_services[index];
  return TRUE;
}

IDataFactory2* CGlobalConfig::GetDataFactory()
{
  IDataFactory2* factory = nullptr;
  if (m_services[0] == nullptr ||
      m_services[0]->QueryInterface(IID_IDataFactory2, reinterpret_cast<void**>(&factory)) != S_OK)
    return nullptr;
  return factory;
}

IUtilsServiceFactory* CGlobalConfig::GetUtilsServiceFactory()
{
  IUtilsServiceFactory* factory = nullptr;
  if (m_services[1] == nullptr ||
      m_services[1]->QueryInterface(IID_IUtilsServiceFactory, reinterpret_cast<void**>(&factory)) != S_OK)
    return nullptr;
  return factory;
}

void CGlobalConfig::SetSystemService(ISystemService* service)
{
  if (m_system == service) {
    // The caller's reference is one too many.
    if (service != nullptr)
      service->Release();
    return;
  }
  if (m_system != nullptr) {
    m_secrets.Detach();
    m_system->Release();
  }
  m_system = service;
}

void CGlobalConfig::SetRegistryService(IRegistryService* service)
{
  m_registry.SetService(service);
}

IXMPPConnProperties* CGlobalConfig::GetConnectionProperties()
{
  if (m_connection != nullptr)
    m_connection->AddRef();
  return m_connection;
}

// Folders and registry keys.

void CGlobalConfig::SetFolder(UINT id, const CString& format, const CString& base)
{
  CString path;
  path.Format(format, (LPCWSTR)base);
  m_folders[id] = path;
}

bool CGlobalConfig::FindUserRoot(CString& root) const
{
  WCHAR path[MAX_PATH] = {0};
  DWORD length = GetEnvironmentVariableW(s_userRootVariable, path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    root = WithBackslash(CString(path));
    return true;
  }
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
    return false;
  // The parent of the documents folder, with its backslash.
  CString documents(path);
  root = documents.Left(documents.ReverseFind(L'\\') + 1);
  return !root.IsEmpty();
}

BOOL CGlobalConfig::BuildFolders()
{
  if (m_built)
    return TRUE;
  IUtilsServiceFactory* utils = GetUtilsServiceFactory();
  IDataFactory2* data = GetDataFactory();
  if (data != nullptr)
    data->Release();
  if (utils == nullptr || data == nullptr || m_brand == nullptr) {
    if (utils != nullptr)
      utils->Release();
    return FALSE;
  }
  CString root;
  m_userFolder.Empty();
  if (FindUserRoot(root)) {
    m_userFolder = root + m_brand->GetName();
    m_folders[FOLDER_USER] = m_userFolder;
  }
  m_folders[FOLDER_USER_COPY] = m_userFolder;
  SetFolder(FOLDER_APP_COPY, L"%s", m_appFolder);
  SetFolder(FOLDER_IMAGES, L"%s\\Images", m_appFolder);
  SetFolder(FOLDER_PLUGINS, L"%s\\Plugins", m_appFolder);
  SetFolder(FOLDER_DATA, L"%s\\Data", m_userFolder);
  SetFolder(FOLDER_DATA_CACHE, L"%s\\Data\\Cache", m_userFolder);
  SetFolder(FOLDER_DATA_AVATAR, L"%s\\Data\\Avatar", m_userFolder);
  SetFolder(FOLDER_ADS, L"%sAds", m_appFolder);
  SetFolder(FOLDER_DATA_MMS, L"%s\\Data\\MMS", m_userFolder);
  SetFolder(FOLDER_DATA_MESSAGES, L"%s\\Data\\Messages", m_userFolder);
  SetFolder(FOLDER_LOGS, L"%s\\Logs", m_userFolder);
  SetFolder(FOLDER_LANGUAGE, L"%s\\Language", m_appFolder);
  m_registry.SetKeys(m_brand->GetName());
  m_messages.Clear();

  ISystemService* system = nullptr;
  if (utils->GetService(IID_ISystemService, reinterpret_cast<void**>(&system)) == S_OK && system != nullptr) {
    SetSystemService(system);
    // The user's key files live in the per-user data folder; without a user
    // folder there is nowhere to keep them.
    m_secrets.Attach(m_system, m_userFolder.IsEmpty() ? CString() : m_folders[FOLDER_DATA]);
  }
  utils->Release();
  LoadSettingsFile();
  m_built = true;
  return TRUE;
}

BOOL CGlobalConfig::GetFolderPath(UINT id, CString& path)
{
  auto it = m_folders.find(id);
  if (it == m_folders.end()) {
    path.Empty();
    return FALSE;
  }
  path = it->second;
  return TRUE;
}

BOOL CGlobalConfig::GetFolderPathW(UINT id, wchar_t* path)
{
  CString text;
  return CopyCut(text, GetFolderPath(id, text), path);
}

BOOL CGlobalConfig::GetRegistryKey(UINT id, CString& key)
{
  return m_registry.GetKey(id, key);
}

BOOL CGlobalConfig::GetRegistryKeyW(UINT id, wchar_t* key)
{
  CString text;
  return CopyCut(text, GetRegistryKey(id, text), key);
}

// Registry helpers.

BOOL CGlobalConfig::RegWriteDword(UINT keyId, CString name, DWORD value)
{
  return m_registry.WriteDword(keyId, CString(), name, value);
}

BOOL CGlobalConfig::RegWriteDwordSub(UINT keyId, CString subKey, CString name, DWORD value)
{
  return m_registry.WriteDword(keyId, subKey, name, value);
}

BOOL CGlobalConfig::RegWriteString(UINT keyId, CString name, CString value)
{
  return m_registry.WriteString(keyId, CString(), name, value);
}

BOOL CGlobalConfig::RegWriteStringSub(UINT keyId, CString subKey, CString name, CString value)
{
  return m_registry.WriteString(keyId, subKey, name, value);
}

BOOL CGlobalConfig::RegWriteBinary(UINT keyId, CString name, const BYTE* data, DWORD length)
{
  return m_registry.WriteBinary(keyId, CString(), name, data, length);
}

BOOL CGlobalConfig::RegWriteBinarySub(UINT keyId, CString subKey, CString name, const BYTE* data, DWORD length)
{
  return m_registry.WriteBinary(keyId, subKey, name, data, length);
}

wchar_t* CGlobalConfig::RegReadString(UINT keyId, CString name)
{
  return m_registry.ReadString(keyId, CString(), name);
}

wchar_t* CGlobalConfig::RegReadStringSub(UINT keyId, CString subKey, CString name)
{
  return m_registry.ReadString(keyId, subKey, name);
}

DWORD CGlobalConfig::RegReadDword(UINT keyId, CString name)
{
  return m_registry.ReadDword(keyId, CString(), name);
}

DWORD CGlobalConfig::RegReadDwordSub(UINT keyId, CString subKey, CString name)
{
  return m_registry.ReadDword(keyId, subKey, name);
}

BOOL CGlobalConfig::RegReadBinary(UINT keyId, CString name, BYTE* data, DWORD size, DWORD* length)
{
  return m_registry.ReadBinary(keyId, CString(), name, data, size, length);
}

BOOL CGlobalConfig::RegReadBinarySub(UINT keyId, CString subKey, CString name, BYTE* data, DWORD size,
                                     DWORD* length)
{
  return m_registry.ReadBinary(keyId, subKey, name, data, size, length);
}

BOOL CGlobalConfig::RegCreateSubKey(UINT keyId, CString name)
{
  return m_registry.CreateSubKey(keyId, name);
}

BOOL CGlobalConfig::RegDeleteSubKey(UINT keyId, CString name)
{
  return m_registry.DeleteSubKey(keyId, name);
}

BOOL CGlobalConfig::RegWriteBinaryValue(UINT keyId, CString name, const BYTE* data, DWORD length)
{
  return m_registry.WriteBinaryValue(keyId, name, data, length);
}

BOOL CGlobalConfig::RegWriteDwordValue(UINT keyId, CString name, DWORD value)
{
  return m_registry.WriteIntValue(keyId, name, value);
}

BOOL CGlobalConfig::RegWriteDwordValue2(UINT keyId, CString name, DWORD value)
{
  return m_registry.WriteDwordValue(keyId, name, value);
}

BOOL CGlobalConfig::RegWriteStringValue(UINT keyId, CString name, CString value)
{
  return m_registry.WriteStringValue(keyId, name, value);
}

BOOL CGlobalConfig::RegDeleteValue(UINT keyId, CString name)
{
  return m_registry.DeleteValue(keyId, name);
}

int CGlobalConfig::RegEnumValues(UINT keyId, CString subKey, CStringArray& names)
{
  return m_registry.EnumValues(keyId, subKey, names);
}

int CGlobalConfig::RegEnumSubKeys(UINT keyId, CString subKey, CStringArray& names)
{
  return m_registry.EnumSubKeys(keyId, subKey, names);
}

// File helpers: the CString forms call the wide-pointer forms.

int CGlobalConfig::ReadFileBytes(CString path, BYTE** data)
{
  return ReadFileBytesW(path, data);
}

int CGlobalConfig::ReadFileBytesW(LPCWSTR path, BYTE** data)
{
  return CConfigFiles::ReadBytes(path, data);
}

BOOL CGlobalConfig::ReadTextFile(CString path, CString& text)
{
  wchar_t* chars = nullptr;
  if (!ReadTextFileW(path, &chars))
    return FALSE;
  text = chars;
  delete[] chars;
  return TRUE;
}

BOOL CGlobalConfig::ReadTextFileW(LPCWSTR path, wchar_t** text)
{
  return CConfigFiles::ReadText(path, text);
}

BOOL CGlobalConfig::WriteFileBytes(CString path, const BYTE* data, DWORD length)
{
  return WriteFileBytesW(path, data, length);
}

BOOL CGlobalConfig::WriteFileBytesW(LPCWSTR path, const BYTE* data, DWORD length)
{
  return CConfigFiles::WriteBytes(path, data, length);
}

BOOL CGlobalConfig::WriteTextFile(CString path, CString text)
{
  return WriteTextFileW(path, text);
}

BOOL CGlobalConfig::WriteTextFileW(LPCWSTR path, LPCWSTR text)
{
  return CConfigFiles::WriteText(path, text);
}

// Settings file.

CString CGlobalConfig::GetSettingsFilePath() const
{
  return m_appFolder + CSettingsFile::s_fileName;
}

void CGlobalConfig::LoadSettingsFile()
{
  CString path = GetSettingsFilePath();
  CString text;
  bool read = CConfigFiles::ReadUtf16File(path, text);
  m_settingsSource = m_settings.Load(read ? &text : nullptr, m_secrets);
  // A file that is there but could not be read (held open by another
  // program, say) still holds the user's settings and accounts.
  if (!read && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
    m_settingsSource = CSettingsFile::LOAD_DEFAULT_UNREADABLE;
  if (m_settingsSource != CSettingsFile::LOAD_DEFAULT_MIGRATION)
    MirrorAutoStart();
}

void CGlobalConfig::MirrorAutoStart()
{
  CONFIG_VALUE flags;
  GetSetting(SETTING_FLAGS, &flags);
  if (flags.type != CFGVAL_INT)
    return;
  if (IsAutoStartSet())
    flags.number |= 1;
  else
    flags.number &= ~1;
  SetSetting(SETTING_FLAGS, flags);
}

bool CGlobalConfig::WriteSettingsFile(const CString& text) const
{
  return CConfigFiles::WriteUtf16File(GetSettingsFilePath(), text);
}

CString CGlobalConfig::KeptSettingsFilePath(int number) const
{
  CString path = GetSettingsFilePath() + L".damaged";
  if (number > 1)
    path.AppendFormat(L"-%d", number);
  return path;
}

// The file that did not load moves aside under a name of its own; the copies
// kept before it move one place down, and the oldest goes.
bool CGlobalConfig::KeepDamagedSettingsFile() const
{
  CString path = GetSettingsFilePath();
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
    return true;
  for (int number = s_keptSettingsFiles; number > 1; --number)
    MoveFileExW(KeptSettingsFilePath(number - 1), KeptSettingsFilePath(number), MOVEFILE_REPLACE_EXISTING);
  CString kept = KeptSettingsFilePath(1);
  if (!MoveFileExW(path, kept, MOVEFILE_REPLACE_EXISTING)) {
    LogWrite(LOGLEVEL_SEVERE, L"The settings file %s did not load and cannot be kept aside; it stays as it is",
             path.GetString());
    return false;
  }
  LogWrite(LOGLEVEL_WARNING, L"The settings file %s did not load; it is kept as %s and the defaults replace it",
           path.GetString(), kept.GetString());
  return true;
}

bool CGlobalConfig::SaveAtStop()
{
  if (!m_built)
    return false;
  for (IApplicationCom*& service : m_services) {
    if (service != nullptr)
      service->Release();
    service = nullptr;
  }
  // Without a usable key every text would be written empty, and a file that
  // could not be read at the start would be replaced by the defaults: the
  // file on disk is worth more than this session's changes.
  bool damaged = m_settingsSource == CSettingsFile::LOAD_DEFAULT_UNPARSABLE ||
                 m_settingsSource == CSettingsFile::LOAD_DEFAULT_MIGRATION;
  bool written = m_settingsSource != CSettingsFile::LOAD_DEFAULT_UNREADABLE && m_secrets.IsReady() &&
                 (!damaged || KeepDamagedSettingsFile()) && WriteSettingsFile(m_settings.SaveText(m_secrets));
  if (m_system != nullptr) {
    m_system->ReleaseCrypto();
    m_secrets.Detach();
    m_system->Release();
    m_system = nullptr;
  }
  return written;
}

bool CGlobalConfig::LoadConnectionSettings()
{
  IDataFactory2* factory = GetDataFactory();
  if (factory == nullptr)
    return false;
  IDataContainer* record = nullptr;
  factory->CreateInstance(CDT_XMPP_CONN_PROPERTIES, &record);
  factory->Release();
  if (record == nullptr)
    return false;
  IXMPPConnProperties* properties = nullptr;
  record->GetDataInterface(CDT_XMPP_CONN_PROPERTIES, reinterpret_cast<void**>(&properties));
  record->Release();
  if (properties == nullptr)
    return false;
  if (m_connection != nullptr)
    m_connection->Release();
  m_connection = properties;
  m_settings.ReadConnection(m_connection, m_portList);
  return true;
}

BOOL CGlobalConfig::SetConnectionProperties(IXMPPConnProperties* properties)
{
  if (properties == nullptr)
    return FALSE;
  if (properties != m_connection) {
    properties->AddRef();
    if (m_connection != nullptr)
      m_connection->Release();
    m_connection = properties;
  }
  m_settings.WriteConnection(m_connection);
  return TRUE;
}

// Settings and the auto-start value.

bool CGlobalConfig::IsAutoStartSet()
{
  if (m_brand == nullptr)
    return false;
  wchar_t* value = RegReadString(REGKEY_RUN, m_brand->GetName());
  bool set = value != nullptr && value[0] != 0;
  delete[] value;
  return set;
}

BOOL CGlobalConfig::SetAutoStart(bool enable)
{
  if (m_brand == nullptr)
    return FALSE;
  CString name = m_brand->GetName();
  if (enable) {
    // Quoted: the system reads the value as a command line, and an
    // application folder with blanks would otherwise name a shorter path.
    CString launcher;
    launcher.Format(L"\"%s%s\"", (LPCWSTR)m_appFolder, CConfigRegistry::s_launcherFile);
    return RegWriteString(REGKEY_RUN, name, launcher);
  }
  // Switching auto-start off succeeds when no value is left, also when
  // there was none to delete.
  return RegDeleteValue(REGKEY_RUN, name) || !IsAutoStartSet();
}

void CGlobalConfig::GetSetting(UINT key, CONFIG_VALUE* out)
{
  if (out == nullptr)
    return;
  if (key == SETTING_AUTOSTART) {
    *out = CONFIG_VALUE();
    out->type = CFGVAL_BOOL;
    out->flag = IsAutoStartSet();
    return;
  }
  m_settings.GetSetting(key, out);
}

BOOL CGlobalConfig::SetSetting(UINT key, CONFIG_VALUE value)
{
  if (key == SETTING_AUTOSTART)
    return SetAutoStart(value.flag);
  return m_settings.SetSetting(key, value);
}

BOOL CGlobalConfig::GetAdIds(CMapStringToString& ids)
{
  return m_settings.GetAdIds(ids);
}

// Saved accounts.

int CGlobalConfig::SaveAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus)
{
  return m_settings.SaveAccount(profile, makeDefault, useCurrentStatus, m_secrets);
}

int CGlobalConfig::LoadDefaultAccount(IUserProfile* profile)
{
  return m_settings.LoadDefaultAccount(profile, m_secrets);
}

int CGlobalConfig::LoadAccountStatuses(CString id, IUserProfile* profile)
{
  return m_settings.LoadAccountStatuses(id, profile);
}

// System messages.

BOOL CGlobalConfig::LoadSystemMessages()
{
  CONFIG_VALUE language;
  GetSetting(SETTING_LANGUAGE, &language);
  CString folder;
  GetFolderPath(FOLDER_LANGUAGE, folder);
  m_messages.Load(folder, language.type == CFGVAL_STRING ? language.text : CString());
  return TRUE;
}

BOOL CGlobalConfig::GetSystemMessage(CString key, SYSTEM_MESSAGE* out)
{
  return m_messages.Lookup(key, out);
}

BOOL CGlobalConfig::GetSystemMessageText(CString key, CString& text)
{
  return m_messages.LookupText(key, text);
}

// Validators and ports.

BOOL CGlobalConfig::IsValidUrl(CString text)
{
  return CTextValidator::IsValidUrl(text);
}

BOOL CGlobalConfig::IsValidEmail(CString text)
{
  return CTextValidator::IsValidEmail(text);
}

BOOL CGlobalConfig::HasWideChars(CString text)
{
  return CTextValidator::HasWideChars(text);
}

int CGlobalConfig::GetPort(int index, bool count)
{
  CPortList ports(m_portList);
  return count ? ports.GetCount() : ports.GetAt(index);
}
