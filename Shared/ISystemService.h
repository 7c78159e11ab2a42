// The utilities library's system service: processes, the host address, file
// versions, folders, and RSA encryption and decryption through CryptoAPI.
#pragma once
#include <windows.h>
#include <wincrypt.h>
#include "Platform/Afx/CString.h"
#include "Shared/ApplicationCom.h"

struct ISystemService : public IApplicationCom {
  // *name = a new array of 260 characters (the caller deletes it as an
  // array) with the base name of the process's first module; null on E_FAIL.
  virtual HRESULT GetProcessName(DWORD processId, wchar_t** name) = 0;
  // TRUE when the process could be opened; it is then terminated.
  virtual BOOL KillProcess(DWORD processId) = 0;
  // Dotted IPv4 text of the host's addresses; empty on failure.
  virtual CString GetLocalIPAddress() = 0;
  // "vNN.NN.NN.NNN" into out, at most 14 characters with the terminator.
  virtual HRESULT GetFileVersion(LPCWSTR path, wchar_t* out) = 0;
  virtual BOOL CreateDir(LPCWSTR path, SECURITY_ATTRIBUTES* sa) = 0;
  virtual BOOL IsDir(LPCWSTR path) = 0;
  // Silent shell copy and delete; paths of 260 characters or more fail.
  virtual BOOL CopyFiles(LPCWSTR from, LPCWSTR to) = 0;
  virtual BOOL DeleteDir(LPCWSTR path) = 0;
  virtual HRESULT Reserved12(void* a, void* b, void* c) = 0;
  virtual HRESULT Reserved13(void* a, void* b, void* c) = 0;

  // The process-wide crypto state, shared by every instance.
  virtual HCRYPTPROV GetCryptProvider() = 0;
  virtual HCRYPTKEY GetPublicKey() = 0;
  virtual HCRYPTKEY GetPrivateKey() = 0;
  // (Re)acquires the provider and imports the named key files; 0 when a
  // provider was acquired.
  virtual int InitCrypto(const CString& publicKeyFile, const CString& privateKeyFile) = 0;
  virtual void ReleaseCrypto() = 0;
  // A PUBLICKEYBLOB (isPublic TRUE) or PRIVATEKEYBLOB becomes the key of its kind.
  virtual BOOL ImportKey(const BYTE* blob, DWORD length, BOOL isPublic) = 0;
  virtual BOOL ImportKeyFile(const CString& path, BOOL isPublic) = 0;
  // PKCS #1 v1.5 with the public key; with base64 the ciphertext travels
  // most significant byte first as Base64 without line breaks.
  virtual BOOL Encrypt(const CString& text, CString& out, BOOL base64) = 0;
  virtual BOOL DecryptBase64(const CString& text, CString& out) = 0;
  virtual BOOL DecryptText(LPCWSTR text, CString& out) = 0;
  // Decrypts in place with the private key; out = the plaintext up to its
  // first zero byte, from the thread's ANSI code page.
  virtual BOOL Decrypt(BYTE* data, DWORD length, CString& out) = 0;
};
