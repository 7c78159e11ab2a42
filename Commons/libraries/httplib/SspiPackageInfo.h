// SspiPackageInfo: a copy of one security package's description (NTLM for
// the proxy socket), asked of the platform's SSPI library by name.
#pragma once
#include <windows.h>
#define SECURITY_WIN32
#include <security.h>
#include <rpc.h>

// Loads "security.dll" and keeps its function table for the process; throws
// an SspiException when the library or its table is missing. Later calls
// keep what the first one found.
void SspiInitialize();
// The kept function table, or null before SspiInitialize.
PSecurityFunctionTableW SspiFunctionTable();

class SspiPackageInfo {
public:
  // Throws ErrorNoPackage (with the platform's status) when the package is
  // not known.
  explicit SspiPackageInfo(LPCWSTR packageName);
  SspiPackageInfo(const SspiPackageInfo& other);
  SspiPackageInfo& operator=(const SspiPackageInfo& other);
  ~SspiPackageInfo();

  bool IsValid() const { return m_valid; }
  ULONG GetCapabilities() const { return m_info.fCapabilities; }
  USHORT GetVersion() const { return m_info.wVersion; }
  USHORT GetRPCID() const { return m_info.wRPCID; }
  ULONG GetMaxToken() const { return m_info.cbMaxToken; }
  LPCWSTR GetName() const { return m_info.Name; }
  LPCWSTR GetComment() const { return m_info.Comment; }

private:
  // Copies a description; an invalid one throws ErrorNoPackage.
  void CopyFrom(const SecPkgInfoW* info, bool valid);
  void Free();

  bool m_valid;
  SecPkgInfoW m_info;
};
