// Registry values below HKEY_CURRENT_USER under one current key.
#include "Utils/CRegistryService.h"
#include "Shared/IUtilsServiceFactory.h"

namespace {

// The read buffer of GetStringValue, in bytes.
constexpr DWORD kStringValueBytes = 1023;
// CreateSubKey forms its path in a buffer of this many characters.
constexpr int kSubKeyPathChars = 260;

// HKEY_CURRENT_USER\path, created when missing, opened for writing; null
// when that fails.
HKEY CreateKey(LPCWSTR path)
{
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HRESULT ResultOf(LSTATUS status)
{
  return status == ERROR_SUCCESS ? S_OK : E_FAIL;
}

// The one registry call of an operation on an opened key, which is closed
// again before the result is returned.
template <class F>
HRESULT CallAndClose(HKEY key, F call)
{
  if (key == nullptr)
    return E_FAIL;
  LSTATUS status = call(key);
  RegCloseKey(key);
  return ResultOf(status);
}

} // namespace

bool CRegistryService::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IRegistryService);
}

HRESULT CRegistryService::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_SERVICE_VERSION;
  return 0;
}

HKEY CRegistryService::OpenCurrentKey(REGSAM access) const
{
  if (m_openFailed)
    return nullptr;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, m_currentKey, 0, access, &key) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CRegistryService::CreateCurrentKey() const
{
  if (m_openFailed)
    return nullptr;
  return CreateKey(m_currentKey);
}

HRESULT CRegistryService::OpenKey(LPCWSTR subKey)
{
  m_currentKey.Empty();
  m_openFailed = true;
  HKEY key = nullptr;
  if (subKey == nullptr || RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return E_FAIL;
  RegCloseKey(key);
  m_currentKey = subKey;
  m_openFailed = false;
  return S_OK;
}

HRESULT CRegistryService::CloseKey()
{
  m_currentKey.Empty();
  m_openFailed = false;
  return S_OK;
}

bool CRegistryService::ReadValue(LPCWSTR name, BYTE* buffer, DWORD capacity, DWORD& length) const
{
  length = capacity;
  return CallAndClose(OpenCurrentKey(KEY_QUERY_VALUE), [&](HKEY key) {
           return RegQueryValueExW(key, name, nullptr, nullptr, buffer, &length);
         }) == S_OK;
}

HRESULT CRegistryService::GetBinaryValue(LPCWSTR name, BYTE** data, DWORD size, DWORD* length)
{
  if (data == nullptr || length == nullptr)
    return E_FAIL;
  DWORD read = 0;
  if (*data == nullptr || !ReadValue(name, *data, size, read)) {
    *data = nullptr;
    *length = 0;
    return E_FAIL;
  }
  *length = read;
  return S_OK;
}

HRESULT CRegistryService::GetDWORDValue(LPCWSTR name, DWORD** out)
{
  if (out == nullptr)
    return E_FAIL;
  *out = nullptr;
  DWORD value = 0;
  DWORD read = 0;
  if (!ReadValue(name, reinterpret_cast<BYTE*>(&value), sizeof(value), read))
    return E_FAIL;
  *out = new DWORD(value);
  return S_OK;
}

HRESULT CRegistryService::GetStringValue(LPCWSTR name, wchar_t** out)
{
  if (out == nullptr)
    return E_FAIL;
  *out = nullptr;
  // One character more than the read buffer holds, so the copy below always
  // finds a terminator: a value stored without one is read whole and ended.
  wchar_t buffer[kStringValueBytes / sizeof(wchar_t) + 1] = {};
  DWORD read = 0;
  if (!ReadValue(name, reinterpret_cast<BYTE*>(buffer), kStringValueBytes, read))
    return E_FAIL;
  buffer[read / sizeof(wchar_t)] = 0;
  int length = lstrlenW(buffer);
  wchar_t* copy = new wchar_t[length + 1];
  memcpy(copy, buffer, (length + 1) * sizeof(wchar_t));
  *out = copy;
  return S_OK;
}

HRESULT CRegistryService::StoreValue(LPCWSTR name, DWORD type, const BYTE* data, DWORD length)
{
  return CallAndClose(CreateCurrentKey(), [&](HKEY key) { return RegSetValueExW(key, name, 0, type, data, length); });
}

HRESULT CRegistryService::SetBinaryValue(LPCWSTR name, const BYTE* data, DWORD length)
{
  return StoreValue(name, REG_BINARY, data, length);
}

HRESULT CRegistryService::SetIntValue(LPCWSTR name, DWORD value)
{
  return SetDWORDValue(name, value);
}

HRESULT CRegistryService::SetDWORDValue(LPCWSTR name, DWORD value)
{
  return StoreValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

HRESULT CRegistryService::SetStringValue(LPCWSTR name, LPCWSTR value)
{
  if (value == nullptr)
    return E_FAIL;
  DWORD bytes = static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(WCHAR));
  return StoreValue(name, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
}

HRESULT CRegistryService::DeleteSubKey(LPCWSTR subKey)
{
  if (subKey == nullptr)
    return E_FAIL;
  return CallAndClose(OpenCurrentKey(KEY_SET_VALUE), [&](HKEY key) { return RegDeleteKeyW(key, subKey); });
}

HRESULT CRegistryService::DeleteValue(LPCWSTR name)
{
  return CallAndClose(OpenCurrentKey(KEY_SET_VALUE), [&](HKEY key) { return RegDeleteValueW(key, name); });
}

HRESULT CRegistryService::CreateSubKey(LPCWSTR name)
{
  if (name == nullptr || m_openFailed)
    return E_FAIL;
  CString path;
  path.Format(L"%s\\%s", m_currentKey.GetString(), name);
  // A path that does not fit its buffer is refused rather than cut, since a
  // cut path would create some other key.
  if (path.GetLength() >= kSubKeyPathChars)
    return E_FAIL;
  return CallAndClose(CreateKey(path), [](HKEY) { return ERROR_SUCCESS; });
}

HRESULT CRegistryService::WriteBinaryValue(LPCWSTR name, const BYTE* data, DWORD length)
{
  return SetBinaryValue(name, data, length);
}

HRESULT CRegistryService::WriteIntValue(LPCWSTR name, DWORD value)
{
  return SetIntValue(name, value);
}

HRESULT CRegistryService::WriteDWORDValue(LPCWSTR name, DWORD value)
{
  return SetDWORDValue(name, value);
}

HRESULT CRegistryService::WriteStringValue(LPCWSTR name, LPCWSTR value)
{
  return SetStringValue(name, value);
}
