// The configuration's registry keys (below HKEY_CURRENT_USER) and the helpers
// that read and write one value under them through the registry service:
// select the key with OpenKey, do one operation, CloseKey. A helper that
// writes creates its key when it is missing, so that the auto-start value and
// the application's values can be written on a fresh profile; a read or a
// deletion of a missing key fails without touching anything.
#pragma once
#include <map>
#include "Shared/IGlobalConfig2.h"

struct IRegistryService;

class CConfigRegistry {
public:
  CConfigRegistry() = default;
  ~CConfigRegistry();
  CConfigRegistry(const CConfigRegistry&) = delete;
  CConfigRegistry& operator=(const CConfigRegistry&) = delete;

  // Takes over the caller's reference (the previous service is released).
  void SetService(IRegistryService* service);
  IRegistryService* GetService() const { return m_service; }

  // Enters REGKEY_APP ("Software\<brand>") and REGKEY_RUN afresh.
  void SetKeys(const CString& brandName);
  BOOL GetKey(UINT id, CString& key) const;

  BOOL WriteDword(UINT id, const CString& subKey, const CString& name, DWORD value);
  BOOL WriteString(UINT id, const CString& subKey, const CString& name, const CString& value);
  BOOL WriteBinary(UINT id, const CString& subKey, const CString& name, const BYTE* data, DWORD length);
  wchar_t* ReadString(UINT id, const CString& subKey, const CString& name);
  DWORD ReadDword(UINT id, const CString& subKey, const CString& name);
  BOOL ReadBinary(UINT id, const CString& subKey, const CString& name, BYTE* data, DWORD size,
                  DWORD* length);
  BOOL CreateSubKey(UINT id, const CString& name);
  BOOL DeleteSubKey(UINT id, const CString& name);
  // The registry service's second write slots (no subkey).
  BOOL WriteBinaryValue(UINT id, const CString& name, const BYTE* data, DWORD length);
  BOOL WriteIntValue(UINT id, const CString& name, DWORD value);
  BOOL WriteDwordValue(UINT id, const CString& name, DWORD value);
  BOOL WriteStringValue(UINT id, const CString& name, const CString& value);
  BOOL DeleteValue(UINT id, const CString& name);
  int EnumValues(UINT id, const CString& subKey, CStringArray& names);
  int EnumSubKeys(UINT id, const CString& subKey, CStringArray& names);

  // The value name and data of the auto-start value.
  static const wchar_t* const s_runKey;
  static const wchar_t* const s_launcherFile;

private:
  BOOL KeyPath(UINT id, const CString& subKey, CString& path) const;
  // Selects the key for reading or deleting; FALSE when it does not exist.
  BOOL OpenExisting(const CString& path);
  // Selects the key for writing, creating it first when it is missing.
  BOOL OpenForWrite(const CString& path);
  // Selects the key, runs one service operation, deselects it.
  template <class Op>
  BOOL OnKey(UINT id, const CString& subKey, bool forWrite, Op op);
  template <class Op>
  BOOL Write(UINT id, const CString& subKey, Op op);
  template <class Op>
  BOOL Existing(UINT id, const CString& subKey, Op op);
  int Enumerate(UINT id, const CString& subKey, CStringArray& names, bool values);

  IRegistryService* m_service = nullptr;
  std::map<UINT, CString> m_keys;
};
