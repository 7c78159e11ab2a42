// The system service's process, host, file-version and folder slots.
// Winsock must come before the C library's headers.
#include <winsock2.h>
#include "Utils/CSystemService.h"
#include <psapi.h>
#include "Shared/IUtilsServiceFactory.h"
#include "Utils/CDirectory.h"

namespace {

constexpr DWORD kProcessAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE;
constexpr int kProcessNameChars = 260;
// "vNN.NN.NN.NNN" and its terminator.
constexpr int kFileVersionChars = 14;
constexpr int kHostNameBytes = 128;

// Winsock's gethostname: its header leaves it undeclared in a Winelib build,
// where the name belongs to the C library.
int WinsockHostName(char* name, int length)
{
  typedef int(WINAPI * PFN_gethostname)(char*, int);
  auto hostName = GetModuleExport<PFN_gethostname>(GetModuleHandleW(L"ws2_32.dll"), "gethostname");
  return hostName != nullptr ? hostName(name, length) : SOCKET_ERROR;
}

} // namespace

bool CSystemService::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_ISystemService);
}

HRESULT CSystemService::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_SERVICE_VERSION;
  return 0;
}

HRESULT CSystemService::GetProcessName(DWORD processId, wchar_t** name)
{
  if (name == nullptr)
    return E_FAIL;
  *name = nullptr;
  HANDLE process = OpenProcess(kProcessAccess, FALSE, processId);
  if (process == nullptr)
    return E_FAIL;
  HRESULT hr = E_FAIL;
  HMODULE firstModule = nullptr;
  DWORD needed = 0;
  if (EnumProcessModules(process, &firstModule, sizeof(firstModule), &needed)) {
    wchar_t* buffer = new wchar_t[kProcessNameChars]();
    GetModuleBaseNameW(process, firstModule, buffer, kProcessNameChars);
    buffer[kProcessNameChars - 1] = 0;
    *name = buffer;
    hr = S_OK;
  }
  CloseHandle(process);
  return hr;
}

BOOL CSystemService::KillProcess(DWORD processId)
{
  HANDLE process = OpenProcess(kProcessAccess, FALSE, processId);
  if (process == nullptr)
    return FALSE;
  TerminateProcess(process, 0);
  CloseHandle(process);
  return TRUE;
}

CString CSystemService::GetLocalIPAddress()
{
  // The caller may not have started Winsock; this slot starts and ends its
  // own use of it.
  CString address;
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
    return address;
  char host[kHostNameBytes + 1] = {};
  if (WinsockHostName(host, kHostNameBytes) == 0) {
    const hostent* entry = gethostbyname(host);
    if (entry != nullptr && entry->h_addrtype == AF_INET && entry->h_length == 4) {
      for (char** item = entry->h_addr_list; *item != nullptr; ++item) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*item);
        address.AppendFormat(L"%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
      }
    }
  }
  WSACleanup();
  return address;
}

HRESULT CSystemService::GetFileVersion(LPCWSTR path, wchar_t* out)
{
  if (path == nullptr || out == nullptr)
    return E_FAIL;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0)
    return E_FAIL;
  BYTE* block = new BYTE[size];
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  HRESULT hr = E_FAIL;
  if (GetFileVersionInfoW(path, 0, size, block) &&
      VerQueryValueW(block, L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) && fixed != nullptr &&
      fixedLength >= sizeof(VS_FIXEDFILEINFO)) {
    CString text;
    text.Format(L"v%02d.%02d.%02d.%03d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    // A part wider than its field makes the text longer than the caller's
    // 14 characters: it is cut there instead of running past them.
    int length = text.GetLength() < kFileVersionChars - 1 ? text.GetLength() : kFileVersionChars - 1;
    memcpy(out, text.GetString(), length * sizeof(wchar_t));
    out[length] = 0;
    hr = S_OK;
  }
  delete[] block;
  return hr;
}

BOOL CSystemService::CreateDir(LPCWSTR path, SECURITY_ATTRIBUTES* sa)
{
  return CDirectory().CreateDir(path, sa);
}

BOOL CSystemService::IsDir(LPCWSTR path)
{
  return CDirectory().IsDir(path);
}

BOOL CSystemService::CopyFiles(LPCWSTR from, LPCWSTR to)
{
  if (from == nullptr || to == nullptr)
    return FALSE;
  return CDirectory().CopyDir(CString(from), CString(to));
}

BOOL CSystemService::DeleteDir(LPCWSTR path)
{
  return CDirectory().DeleteDir(path);
}

HRESULT CSystemService::Reserved12(void*, void*, void*)
{
  return E_FAIL;
}

HRESULT CSystemService::Reserved13(void*, void*, void*)
{
  return E_FAIL;
}
