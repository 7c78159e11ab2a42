// The registry service: values below HKEY_CURRENT_USER under one current
// key. No handle lives between calls; each operation opens the key itself.
#pragma once
#include "Platform/Afx/CString.h"
#include "Shared/ComBase.h"
#include "Shared/IRegistryService.h"

class CRegistryService : public TApplicationCom<CRegistryService, IRegistryService> {
public:
  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  HRESULT OpenKey(LPCWSTR subKey) override;
  HRESULT CloseKey() override;
  HRESULT GetBinaryValue(LPCWSTR name, BYTE** data, DWORD size, DWORD* length) override;
  HRESULT GetDWORDValue(LPCWSTR name, DWORD** out) override;
  HRESULT GetStringValue(LPCWSTR name, wchar_t** out) override;
  HRESULT SetBinaryValue(LPCWSTR name, const BYTE* data, DWORD length) override;
  HRESULT SetIntValue(LPCWSTR name, DWORD value) override;
  HRESULT SetDWORDValue(LPCWSTR name, DWORD value) override;
  HRESULT SetStringValue(LPCWSTR name, LPCWSTR value) override;
  HRESULT DeleteSubKey(LPCWSTR subKey) override;
  HRESULT DeleteValue(LPCWSTR name) override;
  HRESULT CreateSubKey(LPCWSTR name) override;
  HRESULT WriteBinaryValue(LPCWSTR name, const BYTE* data, DWORD length) override;
  HRESULT WriteIntValue(LPCWSTR name, DWORD value) override;
  HRESULT WriteDWORDValue(LPCWSTR name, DWORD value) override;
  HRESULT WriteStringValue(LPCWSTR name, LPCWSTR value) override;

private:
  // The current key opened with the access; null when it cannot be.
  HKEY OpenCurrentKey(REGSAM access) const;
  HKEY CreateCurrentKey() const;
  HRESULT StoreValue(LPCWSTR name, DWORD type, const BYTE* data, DWORD length);
  // Reads a value of at most capacity bytes into buffer; its size on success.
  bool ReadValue(LPCWSTR name, BYTE* buffer, DWORD capacity, DWORD& length) const;

  CString m_currentKey;
  // Set by an OpenKey that failed: until the next OpenKey or CloseKey no
  // operation touches the registry, so a write meant for a missing key does
  // not land at the root of HKEY_CURRENT_USER instead.
  bool m_openFailed = false;
};
