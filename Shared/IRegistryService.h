// The utilities library's registry service: values below HKEY_CURRENT_USER
// under one current key, which only OpenKey and CloseKey change. Every result
// is S_OK or E_FAIL.
#pragma once
#include "Shared/ApplicationCom.h"

struct IRegistryService : public IApplicationCom {
  virtual HRESULT OpenKey(LPCWSTR subKey) = 0;
  virtual HRESULT CloseKey() = 0;
  // Reads into the caller's buffer *data of size bytes; on failure *data =
  // null and *length = 0.
  virtual HRESULT GetBinaryValue(LPCWSTR name, BYTE** data, DWORD size, DWORD* length) = 0;
  // *out = a new DWORD the caller deletes; null on failure.
  virtual HRESULT GetDWORDValue(LPCWSTR name, DWORD** out) = 0;
  // *out = a new zero-terminated text the caller deletes as an array; null on
  // failure. Values of more than 1023 bytes fail.
  virtual HRESULT GetStringValue(LPCWSTR name, wchar_t** out) = 0;
  virtual HRESULT SetBinaryValue(LPCWSTR name, const BYTE* data, DWORD length) = 0;
  virtual HRESULT SetIntValue(LPCWSTR name, DWORD value) = 0;
  virtual HRESULT SetDWORDValue(LPCWSTR name, DWORD value) = 0;
  virtual HRESULT SetStringValue(LPCWSTR name, LPCWSTR value) = 0;
  virtual HRESULT DeleteSubKey(LPCWSTR subKey) = 0;
  virtual HRESULT DeleteValue(LPCWSTR name) = 0;
  virtual HRESULT CreateSubKey(LPCWSTR name) = 0;
  virtual HRESULT WriteBinaryValue(LPCWSTR name, const BYTE* data, DWORD length) = 0;
  virtual HRESULT WriteIntValue(LPCWSTR name, DWORD value) = 0;
  virtual HRESULT WriteDWORDValue(LPCWSTR name, DWORD value) = 0;
  virtual HRESULT WriteStringValue(LPCWSTR name, LPCWSTR value) = 0;
};
