// Registry helpers of the configuration over the registry service.
#include "Controller/CConfigRegistry.h"
#include "Shared/IRegistryService.h"

const wchar_t* const CConfigRegistry::s_runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const CConfigRegistry::s_launcherFile = L"TavuroLauncher.exe";

namespace {

const DWORD s_enumSize = 32;
const DWORD s_nameChars = 256;  // names of up to 255 characters

} // namespace

CConfigRegistry::~CConfigRegistry()
{
  SetService(nullptr);
}

void CConfigRegistry::SetService(IRegistryService* service)
{
  if (m_service != nullptr && m_service != service)
    m_service->Release();
  m_service = service;
}

void CConfigRegistry::SetKeys(const CString& brandName)
{
  m_keys.clear();
  CString app;
  app.Format(L"Software\\%s", (LPCWSTR)brandName);
  m_keys[REGKEY_APP] = app;
  m_keys[REGKEY_RUN] = s_runKey;
}

BOOL CConfigRegistry::GetKey(UINT id, CString& key) const
{
  auto it = m_keys.find(id);
  if (it == m_keys.end()) {
    key.Empty();
    return FALSE;
  }
  key = it->second;
  return TRUE;
}

BOOL CConfigRegistry::KeyPath(UINT id, const CString& subKey, CString& path) const
{
  if (!GetKey(id, path))
    return FALSE;
  if (!subKey.IsEmpty())
    path += L"\\" + subKey;
  return TRUE;
}

BOOL CConfigRegistry::OpenExisting(const CString& path)
{
  return m_service != nullptr && m_service->OpenKey(path) == S_OK;
}

BOOL CConfigRegistry::OpenForWrite(const CString& path)
{
  if (m_service == nullptr)
    return FALSE;
  if (m_service->OpenKey(path) == S_OK)
    return TRUE;
  // The registry service only selects keys that exist; make it first. A
  // key that still cannot be selected is never written: the service would
  // otherwise write at the root of HKEY_CURRENT_USER.
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return FALSE;
  RegCloseKey(key);
  return m_service->OpenKey(path) == S_OK;
}

template <class Op>
BOOL CConfigRegistry::OnKey(UINT id, const CString& subKey, bool forWrite, Op op)
{
  CString path;
  if (!KeyPath(id, subKey, path) || !(forWrite ? OpenForWrite(path) : OpenExisting(path)))
    return FALSE;
  HRESULT hr = op(m_service);
  m_service->CloseKey();
  return hr == S_OK;
}

template <class Op>
BOOL CConfigRegistry::Write(UINT id, const CString& subKey, Op op)
{
  return OnKey(id, subKey, true, op);
}

template <class Op>
BOOL CConfigRegistry::Existing(UINT id, const CString& subKey, Op op)
{
  return OnKey(id, subKey, false, op);
}

BOOL CConfigRegistry::WriteDword(UINT id, const CString& subKey, const CString& name, DWORD value)
{
  return Write(id, subKey, [&](IRegistryService* s) { return s->SetIntValue(name, value); });
}

BOOL CConfigRegistry::WriteString(UINT id, const CString& subKey, const CString& name, const CString& value)
{
  return Write(id, subKey, [&](IRegistryService* s) { return s->SetStringValue(name, value); });
}

BOOL CConfigRegistry::WriteBinary(UINT id, const CString& subKey, const CString& name, const BYTE* data,
                                  DWORD length)
{
  return Write(id, subKey, [&](IRegistryService* s) { return s->SetBinaryValue(name, data, length); });
}

wchar_t* CConfigRegistry::ReadString(UINT id, const CString& subKey, const CString& name)
{
  wchar_t* text = nullptr;
  if (!Existing(id, subKey, [&](IRegistryService* s) { return s->GetStringValue(name, &text); })) {
    delete[] text;
    return nullptr;
  }
  return text;
}

DWORD CConfigRegistry::ReadDword(UINT id, const CString& subKey, const CString& name)
{
  DWORD* value = nullptr;
  DWORD result = 0xFFFFFFFF;
  if (Existing(id, subKey, [&](IRegistryService* s) { return s->GetDWORDValue(name, &value); }) &&
      value != nullptr)
    result = *value;
  delete value;
  return result;
}

BOOL CConfigRegistry::ReadBinary(UINT id, const CString& subKey, const CString& name, BYTE* data, DWORD size,
                                 DWORD* length)
{
  DWORD read = 0;
  BYTE* buffer = data;
  BOOL ok = data != nullptr &&
            Existing(id, subKey, [&](IRegistryService* s) { return s->GetBinaryValue(name, &buffer, size, &read); });
  if (length != nullptr)
    *length = ok ? read : 0;
  return ok;
}

BOOL CConfigRegistry::CreateSubKey(UINT id, const CString& name)
{
  return Write(id, CString(), [&](IRegistryService* s) { return s->CreateSubKey(name); });
}

BOOL CConfigRegistry::DeleteSubKey(UINT id, const CString& name)
{
  return Existing(id, CString(), [&](IRegistryService* s) { return s->DeleteSubKey(name); });
}

BOOL CConfigRegistry::WriteBinaryValue(UINT id, const CString& name, const BYTE* data, DWORD length)
{
  return Write(id, CString(), [&](IRegistryService* s) { return s->WriteBinaryValue(name, data, length); });
}

BOOL CConfigRegistry::WriteIntValue(UINT id, const CString& name, DWORD value)
{
  return Write(id, CString(), [&](IRegistryService* s) { return s->WriteIntValue(name, value); });
}

BOOL CConfigRegistry::WriteDwordValue(UINT id, const CString& name, DWORD value)
{
  return Write(id, CString(), [&](IRegistryService* s) { return s->WriteDWORDValue(name, value); });
}

BOOL CConfigRegistry::WriteStringValue(UINT id, const CString& name, const CString& value)
{
  return Write(id, CString(), [&](IRegistryService* s) { return s->WriteStringValue(name, value); });
}

BOOL CConfigRegistry::DeleteValue(UINT id, const CString& name)
{
  return Existing(id, CString(), [&](IRegistryService* s) { return s->DeleteValue(name); });
}

int CConfigRegistry::EnumValues(UINT id, const CString& subKey, CStringArray& names)
{
  return Enumerate(id, subKey, names, true);
}

int CConfigRegistry::EnumSubKeys(UINT id, const CString& subKey, CStringArray& names)
{
  return Enumerate(id, subKey, names, false);
}

int CConfigRegistry::Enumerate(UINT id, const CString& subKey, CStringArray& names, bool values)
{
  CString path;
  HKEY key = nullptr;
  if (!KeyPath(id, subKey, path) ||
      RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return -1;
  DWORD subKeys = 0;
  DWORD valueCount = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &valueCount, nullptr, nullptr,
                   nullptr, nullptr);
  DWORD total = values ? valueCount : subKeys;
  names.RemoveAll();
  names.SetSize(total > s_enumSize ? total : s_enumSize);
  int filled = 0;
  for (DWORD index = 0; index < total; ++index) {
    WCHAR name[s_nameChars];
    DWORD chars = s_nameChars;
    LONG status = values ? RegEnumValueW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr)
                         : RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS)
      break;
    if (status != ERROR_SUCCESS)
      continue;  // a name longer than 255 characters
    names.SetAt(filled++, CString(name, static_cast<int>(chars)));
  }
  RegCloseKey(key);
  return filled;
}
