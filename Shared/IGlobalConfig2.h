// The global configuration as every component sees it: the data and
// utilities factories, the brand, the XMPP connection settings, the folder
// and registry tables with their helpers, whole-file helpers, the settings of
// the settings file, the saved accounts, the system messages, the validators,
// the port list and the ad ids. The slot order is fixed; pairs that differ
// only by an extra argument carry a suffix (Sub: with a subkey; W: with a
// wide-text path) so that no virtual member is overloaded.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/ApplicationCom.h"
#include "Shared/IDataContainer.h"

struct ITavuroBrand2;
struct IUtilsServiceFactory;
struct IXMPPConnProperties;
struct IUserProfile;

// Folder ids of GetFolderPath.
enum tagCONFIG_FOLDER : UINT {
  FOLDER_APP_COPY = 0,
  FOLDER_APP = 1,
  FOLDER_USER = 2,
  FOLDER_USER_COPY = 3,
  FOLDER_DATA = 4,
  FOLDER_DATA_CACHE = 5,
  FOLDER_DATA_AVATAR = 6,
  FOLDER_IMAGES = 7,
  FOLDER_ADS = 8,
  FOLDER_DATA_MMS = 9,
  FOLDER_DATA_MESSAGES = 10,
  FOLDER_PLUGINS = 11,
  FOLDER_LOGS = 12,
  FOLDER_LANGUAGE = 13,
};
constexpr UINT CONFIG_FOLDER_COUNT = 14;

// Registry key ids of GetRegistryKey; both keys lie below HKEY_CURRENT_USER.
enum tagCONFIG_REGKEY : UINT {
  REGKEY_APP = 0,  // "Software\<brand name>"
  REGKEY_RUN = 1,  // the current user's Run key
};

// Setting keys of GetSetting and SetSetting.
enum tagCONFIG_SETTING : UINT {
  SETTING_P = 0,
  SETTING_SKIN = 1,
  SETTING_LANGUAGE = 2,
  SETTING_IDLE_MINUTES = 3,
  SETTING_FLAGS = 4,
  SETTING_AUTOSTART = 5,  // the auto-start registry value, not in the file
  SETTING_BANNER_URL = 6,
  SETTING_AD_IDS = 7,
  SETTING_PAIDSVCS_URL = 8,
};

enum tagCONFIG_VALUE_TYPE : int {
  CFGVAL_NONE = 0,
  CFGVAL_INT = 1,
  CFGVAL_BOOL = 2,
  CFGVAL_STRING = 3,
};

// A setting as a tagged value; only the field that the type names counts.
struct CONFIG_VALUE {
  tagCONFIG_VALUE_TYPE type = CFGVAL_NONE;
  CString text;
  int number = 0;
  bool flag = false;
};

// One entry of a language's system-message table.
struct SYSTEM_MESSAGE {
  CString event;
  int type = 0;
  CString header;
  CString message;
};

struct IGlobalConfig2 : public IApplicationCom {
  // Both factories come with a reference for the caller; null when absent.
  virtual IDataFactory2* GetDataFactory() = 0;
  virtual IUtilsServiceFactory* GetUtilsServiceFactory() = 0;
  // Lent, never reference counted; null without a brand.
  virtual ITavuroBrand2* GetBrand() = 0;
  virtual void SetBrand(ITavuroBrand2* brand) = 0;
  // With a reference for the caller; null before the connection settings load.
  virtual IXMPPConnProperties* GetConnectionProperties() = 0;
  virtual CString GetCoreVersion() = 0;

  // TRUE and the path for a known id; FALSE and an empty text otherwise.
  // The W forms fill a buffer of MAX_PATH characters, cut and terminated.
  virtual BOOL GetFolderPath(UINT id, CString& path) = 0;
  virtual BOOL GetFolderPathW(UINT id, wchar_t* path) = 0;
  virtual BOOL GetRegistryKey(UINT id, CString& key) = 0;
  virtual BOOL GetRegistryKeyW(UINT id, wchar_t* key) = 0;

  // Registry helpers over the registry key table (tagCONFIG_REGKEY). Writes
  // create a missing key; reads and deletions of a missing key fail.
  virtual BOOL RegWriteDword(UINT keyId, CString name, DWORD value) = 0;
  virtual BOOL RegWriteDwordSub(UINT keyId, CString subKey, CString name, DWORD value) = 0;
  virtual BOOL RegWriteString(UINT keyId, CString name, CString value) = 0;
  virtual BOOL RegWriteStringSub(UINT keyId, CString subKey, CString name, CString value) = 0;
  virtual BOOL RegWriteBinary(UINT keyId, CString name, const BYTE* data, DWORD length) = 0;
  virtual BOOL RegWriteBinarySub(UINT keyId, CString subKey, CString name, const BYTE* data,
                                 DWORD length) = 0;
  // A new text the caller deletes as an array, or null.
  virtual wchar_t* RegReadString(UINT keyId, CString name) = 0;
  virtual wchar_t* RegReadStringSub(UINT keyId, CString subKey, CString name) = 0;
  // The value, or 0xFFFFFFFF.
  virtual DWORD RegReadDword(UINT keyId, CString name) = 0;
  virtual DWORD RegReadDwordSub(UINT keyId, CString subKey, CString name) = 0;
  // Into the caller's buffer of size bytes; *length = bytes read.
  virtual BOOL RegReadBinary(UINT keyId, CString name, BYTE* data, DWORD size, DWORD* length) = 0;
  virtual BOOL RegReadBinarySub(UINT keyId, CString subKey, CString name, BYTE* data, DWORD size,
                                DWORD* length) = 0;
  virtual BOOL RegCreateSubKey(UINT keyId, CString name) = 0;
  virtual BOOL RegDeleteSubKey(UINT keyId, CString name) = 0;
  virtual BOOL RegWriteBinaryValue(UINT keyId, CString name, const BYTE* data, DWORD length) = 0;
  // Through the registry service's int write.
  virtual BOOL RegWriteDwordValue(UINT keyId, CString name, DWORD value) = 0;
  // Through the registry service's DWORD write.
  virtual BOOL RegWriteDwordValue2(UINT keyId, CString name, DWORD value) = 0;
  virtual BOOL RegWriteStringValue(UINT keyId, CString name, CString value) = 0;
  virtual BOOL RegDeleteValue(UINT keyId, CString name) = 0;
  // The names of the key (and subkey when not empty) into names, sized to at
  // least 32 entries; the count filled, or -1 when the key does not open.
  virtual int RegEnumValues(UINT keyId, CString subKey, CStringArray& names) = 0;
  virtual int RegEnumSubKeys(UINT keyId, CString subKey, CStringArray& names) = 0;

  // Whole-file helpers. ReadFileBytes: a new array of length + 1 bytes (last
  // byte 0) the caller deletes, and the length; -1 for an empty or unreadable
  // file. Texts pass through the thread's ANSI code page. A file that cannot
  // be opened or written is reported in a message box.
  virtual int ReadFileBytes(CString path, BYTE** data) = 0;
  virtual int ReadFileBytesW(LPCWSTR path, BYTE** data) = 0;
  virtual BOOL ReadTextFile(CString path, CString& text) = 0;
  virtual BOOL ReadTextFileW(LPCWSTR path, wchar_t** text) = 0;
  virtual BOOL WriteFileBytes(CString path, const BYTE* data, DWORD length) = 0;
  virtual BOOL WriteFileBytesW(LPCWSTR path, const BYTE* data, DWORD length) = 0;
  virtual BOOL WriteTextFile(CString path, CString text) = 0;
  virtual BOOL WriteTextFileW(LPCWSTR path, LPCWSTR text) = 0;

  // Keeps its own reference to the record and rewrites the connection
  // section of the settings in memory from it.
  virtual BOOL SetConnectionProperties(IXMPPConnProperties* properties) = 0;

  // System messages of the current language.
  virtual BOOL LoadSystemMessages() = 0;
  virtual BOOL GetSystemMessage(CString key, SYSTEM_MESSAGE* out) = 0;
  virtual BOOL GetSystemMessageText(CString key, CString& text) = 0;

  // Settings (tagCONFIG_SETTING). Changes stay in memory until the stop.
  virtual BOOL SetSetting(UINT key, CONFIG_VALUE value) = 0;
  virtual void GetSetting(UINT key, CONFIG_VALUE* out) = 0;

  // Saved accounts. The password is kept only when makeDefault is 1.
  virtual int SaveAccount(IUserProfile* profile, int makeDefault, int useCurrentStatus) = 0;
  virtual void Reserved(void* unused) = 0;
  virtual int LoadDefaultAccount(IUserProfile* profile) = 0;
  virtual int LoadAccountStatuses(CString id, IUserProfile* profile) = 0;

  // Unanchored, case-insensitive pattern tests.
  virtual BOOL IsValidUrl(CString text) = 0;
  virtual BOOL IsValidEmail(CString text) = 0;
  virtual BOOL HasWideChars(CString text) = 0;

  // With count true the number of ports in the list, otherwise the port at
  // index (which must be below the count).
  virtual int GetPort(int index, bool count) = 0;
  virtual BOOL GetAdIds(CMapStringToString& ids) = 0;
};
