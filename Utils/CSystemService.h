// The system service: process, host, file-version and folder operations, and
// RSA encryption through CryptoAPI. The factory holds one shared instance;
// the crypto state is process-wide and shared by every instance.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/ISystemService.h"

class CSystemService : public TApplicationCom<CSystemService, ISystemService> {
public:
  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  HRESULT GetProcessName(DWORD processId, wchar_t** name) override;
  BOOL KillProcess(DWORD processId) override;
  CString GetLocalIPAddress() override;
  HRESULT GetFileVersion(LPCWSTR path, wchar_t* out) override;
  BOOL CreateDir(LPCWSTR path, SECURITY_ATTRIBUTES* sa) override;
  BOOL IsDir(LPCWSTR path) override;
  BOOL CopyFiles(LPCWSTR from, LPCWSTR to) override;
  BOOL DeleteDir(LPCWSTR path) override;
  HRESULT Reserved12(void* a, void* b, void* c) override;
  HRESULT Reserved13(void* a, void* b, void* c) override;

  HCRYPTPROV GetCryptProvider() override;
  HCRYPTKEY GetPublicKey() override;
  HCRYPTKEY GetPrivateKey() override;
  int InitCrypto(const CString& publicKeyFile, const CString& privateKeyFile) override;
  void ReleaseCrypto() override;
  BOOL ImportKey(const BYTE* blob, DWORD length, BOOL isPublic) override;
  BOOL ImportKeyFile(const CString& path, BOOL isPublic) override;
  BOOL Encrypt(const CString& text, CString& out, BOOL base64) override;
  BOOL DecryptBase64(const CString& text, CString& out) override;
  BOOL DecryptText(LPCWSTR text, CString& out) override;
  BOOL Decrypt(BYTE* data, DWORD length, CString& out) override;
};
