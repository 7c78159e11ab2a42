// The one configuration object of the process, embedded in the controller
// and handed to every layer as IGlobalConfig2: the configuration services
// (0 the data library, 1 the utilities library), the brand, the connection
// settings, the folder and registry tables, the settings file with the saved
// accounts, the system messages, the validators and the port list.
//
// The per-user folder is named after the brand inside the parent of the
// user's documents folder. Tests point that parent somewhere else with the
// environment variable TAVURO_TEST_USER_ROOT, so that no test touches a real
// profile.
#pragma once
#include <map>
#include "Controller/CConfigRegistry.h"
#include "Controller/ControllerModuleLink.h"
#include "Controller/CSecretStore.h"
#include "Controller/CSettingsFile.h"
#include "Controller/CSystemMessageTables.h"
#include "Shared/IGlobalConfig2.h"

struct ISystemService;
struct IRegistryService;

class CGlobalConfig : public IGlobalConfig2 {
public:
  // The application folder is the folder of the process's executable.
  CGlobalConfig();
  // A host that is not the launcher's process names the application folder.
  explicit CGlobalConfig(const CString& appFolder);
  ~CGlobalConfig();
  CGlobalConfig(const CGlobalConfig&) = delete;
  CGlobalConfig& operator=(const CGlobalConfig&) = delete;

  // IApplicationCom. The object lives as long as its owner: the count is
  // kept, but Release never destroys it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT GetVersion(DWORD* out) override;

  // IGlobalConfig2.
  IDataFactory2* GetDataFactory() override;
  IUtilsServiceFactory* GetUtilsServiceFactory() override;
  ITavuroBrand2* GetBrand() override { return m_brand; }
  void SetBrand(ITavuroBrand2* brand) override { m_brand = brand; }
  IXMPPConnProperties* GetConnectionProperties() override;
  CString GetCoreVersion() override { return m_coreVersion; }
  BOOL GetFolderPath(UINT id, CString& path) override;
  BOOL GetFolderPathW(UINT id, wchar_t* path) override;
  BOOL GetRegistryKey(UINT id, CString& key) override;
  BOOL GetRegistryKeyW(UINT id, wchar_t* key) override;
  BOOL RegWriteDword(UINT keyId, CString name, DWORD value) override;
  BOOL RegWriteDwordSub(UINT keyId, CString subKey, CString name, DWORD value) override;
  BOOL RegWriteString(UINT keyId, CString name, CString value) override;
  BOOL RegWriteStringSub(UINT keyId, CString subKey, CString name, CString value) override;
  BOOL RegWriteBinary(UINT keyId, CString name, const BYTE* data, DWORD length) override;
  BOOL RegWriteBinarySub(UINT keyId, CString subKey, CString name, const BYTE* data, DWORD length) override;
  wchar_t* RegReadString(UINT keyId, CString name) override;
  wchar_t* RegReadStringSub(UINT keyId, CString subKey, CString name) override;
  DWORD RegReadDword(UINT keyId, CString name) override;
  DWORD RegReadDwordSub(UINT keyId, CString subKey, CString name) override;
  BOOL RegReadBinary(UINT keyId, CString name, BYTE* data, DWORD size, DWORD* length) override;
  BOOL RegReadBinarySub(UINT keyId, CString subKey, CString name, BYTE* data, DWORD size,
                        DWORD* length) override;
  BOOL RegCreateSubKey(UINT keyId, CString name) override;
  BOOL RegDeleteSubKey(UINT keyId, CString name) override;
  BOOL RegWriteBinaryValue(UINT keyId, CString name, const BYTE* data, DWORD length) override;
  BOOL RegWriteDwordValue(UINT keyId, CString name, DWORD value) override;
  BOOL RegWriteDwordValue2(UINT keyId, CString name, DWORD value) override;
  BOOL RegWriteStringValue(UINT keyId, CString name, CString value) override;
  BOOL RegDeleteValue(UINT keyId, CString name) override;
  int RegEnumValues(UINT keyId, CString subKey, CStringArray& names) override;
  int RegEnumSubKeys(UINT keyId, CString subKey, CStringArray& names) override;
  int ReadFileBytes(CString path, BYTE** data) override;
  int ReadFileBytesW(LPCWSTR path, BYTE** data) override;
  BOOL ReadTextFile(CString path, CString& text) override;
  BOOL ReadTextFileW(LPCWSTR path, wchar_t** text) override;
  BOOL WriteFileBytes(CString path, const BYTE* data, DWORD length) override;
  BOOL WriteFileBytesW(LPCWSTR path, const BYTE* data, DWORD length) override;
  BOOL WriteTextFile(CString path, CString text) override;
  BOOL WriteTextFileW(LPCWSTR path, LPCWSTR text) override;
  BOOL SetConnectionProperties(IXMPPConnProperties* properties) override;
  BOOL LoadSystemMessages() override;
  BOOL GetSystemMessage(CString key, SYSTEM_MESSAGE* out) override;
  BOOL GetSystemMessageText(CString key, CString& text) override;
  BOOL SetSetting(UINT key, CONFIG_VALUE value) override;
  void GetSetting(UINT key, CONFIG_VALUE* out) override;
  int SaveAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus) override;
  void Reserved(void* unused) override {}
  int LoadDefaultAccount(IUserProfile* profile) override;
  int LoadAccountStatuses(CString id, IUserProfile* profile) override;
  BOOL IsValidUrl(CString text) override;
  BOOL IsValidEmail(CString text) override;
  BOOL HasWideChars(CString text) override;
  int GetPort(int index, bool count) override;
  BOOL GetAdIds(CMapStringToString& ids) override;

  // What the controller calls.
  // Enters the object in slot 0 to 2 with a reference of the table's own.
  void RegisterService(int index, IApplicationCom* service);
  // The entry without a reference; TRUE when present.
  BOOL GetService(int index, IApplicationCom** out) const;
  // Both take over the caller's reference.
  void SetSystemService(ISystemService* service);
  void SetRegistryService(IRegistryService* service);
  ISystemService* GetSystemService() const { return m_system; }
  void SetCoreVersion(const CString& version) { m_coreVersion = version; }
  // Names the folders, registry keys and key files and loads the settings
  // file; 0 without brand, data factory or utilities factory. Runs once.
  BOOL BuildFolders();
  bool IsBuilt() const { return m_built; }
  // The connection-settings record from section "c"; false without one.
  bool LoadConnectionSettings();
  // At stop: releases the configuration services, writes the settings file
  // and releases the system service. Only once the folders were built, only
  // while the user's key pair can encrypt, and never over a file that could
  // not be read at the start (false otherwise). A file that did not load is
  // kept beside it first (KeptSettingsFilePath), or not replaced at all.
  bool SaveAtStop();
  CString EncryptSecret(const CString& text) { return m_secrets.Encrypt(text); }
  CString DecryptSecret(const CString& text) { return m_secrets.Decrypt(text); }
  // How the settings document of the last load came about.
  CSettingsFile::tagLOAD_SOURCE GetSettingsSource() const { return m_settingsSource; }
  CString GetSettingsFilePath() const;
  // Where a settings file that did not load is kept: 1 the newest, up to
  // s_keptSettingsFiles.
  CString KeptSettingsFilePath(int number) const;
  static constexpr int s_keptSettingsFiles = 3;

  static const wchar_t* const s_userRootVariable;
  static constexpr int s_serviceCount = 3;

private:
  void SetFolder(UINT id, const CString& format, const CString& base);
  bool FindUserRoot(CString& root) const;
  void LoadSettingsFile();
  void MirrorAutoStart();
  bool IsAutoStartSet();
  BOOL SetAutoStart(bool enable);
  bool WriteSettingsFile(const CString& text) const;
  bool KeepDamagedSettingsFile() const;

  LONG m_refCount = 1;
  bool m_built = false;
  IApplicationCom* m_services[s_serviceCount] = {};
  CString m_appFolder;
  CString m_userFolder;
  CString m_coreVersion;
  std::map<UINT, CString> m_folders;
  CConfigRegistry m_registry;
  CSecretStore m_secrets;
  CSettingsFile m_settings;
  CSettingsFile::tagLOAD_SOURCE m_settingsSource = CSettingsFile::LOAD_NONE;
  CString m_portList;
  CSystemMessageTables m_messages;
  IXMPPConnProperties* m_connection = nullptr;
  ITavuroBrand2* m_brand = nullptr;
  ISystemService* m_system = nullptr;
};
