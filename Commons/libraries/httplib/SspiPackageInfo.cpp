// The SSPI library's function table and security package descriptions.
#include "Commons/libraries/httplib/SspiPackageInfo.h"
#include "Commons/libraries/httplib/SspiException.h"

namespace {

// Written once by SspiInitialize and kept for the process.
PSecurityFunctionTableW g_functionTable = nullptr;
HMODULE g_securityLibrary = nullptr;

LPWSTR Duplicate(LPCWSTR text)
{
  if (text == nullptr)
    return nullptr;
  const int length = lstrlenW(text);
  LPWSTR copy = new WCHAR[length + 1];
  CopyMemory(copy, text, (length + 1) * sizeof(WCHAR));
  return copy;
}

} // namespace

void SspiInitialize()
{
  if (g_functionTable != nullptr)
    return;
  if (g_securityLibrary == nullptr)
    g_securityLibrary = LoadLibraryW(L"security.dll");
  if (g_securityLibrary == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNoLibrary, ::GetLastError());
  auto init = reinterpret_cast<INIT_SECURITY_INTERFACE_W>(
    reinterpret_cast<void*>(GetProcAddress(g_securityLibrary, "InitSecurityInterfaceW")));
  if (init == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNoSecurityInterface);
  PSecurityFunctionTableW table = init();
  if (table == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNoSecurityInterface);
  g_functionTable = table;
}

PSecurityFunctionTableW SspiFunctionTable()
{
  return g_functionTable;
}

SspiPackageInfo::SspiPackageInfo(LPCWSTR packageName) : m_valid(false), m_info{}
{
  if (g_functionTable == nullptr)
    SspiInitialize();
  PSecPkgInfoW info = nullptr;
  SECURITY_STATUS status =
    g_functionTable->QuerySecurityPackageInfoW(const_cast<LPWSTR>(packageName), &info);
  if (status != SEC_E_OK)
    SspiException::Throw(__LINE__, SspiException::ErrorNoPackage, static_cast<DWORD>(status));
  try {
    CopyFrom(info, info != nullptr);
  } catch (...) {
    if (g_functionTable->FreeContextBuffer != nullptr && info != nullptr)
      g_functionTable->FreeContextBuffer(info);
    throw;
  }
  if (g_functionTable->FreeContextBuffer != nullptr)
    g_functionTable->FreeContextBuffer(info);
}

SspiPackageInfo::SspiPackageInfo(const SspiPackageInfo& other) : m_valid(false), m_info{}
{
  CopyFrom(&other.m_info, other.m_valid);
}

SspiPackageInfo& SspiPackageInfo::operator=(const SspiPackageInfo& other)
{
  if (this != &other) {
    Free();
    CopyFrom(&other.m_info, other.m_valid);
  }
  return *this;
}

SspiPackageInfo::~SspiPackageInfo()
{
  Free();
}

void SspiPackageInfo::CopyFrom(const SecPkgInfoW* info, bool valid)
{
  if (!valid || info == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNoPackage);
  m_info = *info;
  m_info.Name = Duplicate(info->Name);
  m_info.Comment = Duplicate(info->Comment);
  m_valid = true;
}

void SspiPackageInfo::Free()
{
  delete[] m_info.Name;
  delete[] m_info.Comment;
  m_info = SecPkgInfoW{};
  m_valid = false;
}
