// The user's key pair and the encryption of the settings file's texts.
#include "Controller/CSecretStore.h"
#include <wincrypt.h>
#include <vector>
#include "Shared/ISystemService.h"

const wchar_t* const CSecretStore::s_publicKeyName = L"SettingsKey.pub";
const wchar_t* const CSecretStore::s_privateKeyName = L"SettingsKey.key";

namespace {

// A 1024-bit key in the upper half of CryptGenKey's flags.
const DWORD s_keyBits = 1024u << 16;

bool FileExists(const CString& path)
{
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteWholeFile(const CString& path, const std::vector<BYTE>& bytes)
{
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool ExportBlob(HCRYPTKEY key, DWORD blobType, std::vector<BYTE>& out)
{
  DWORD length = 0;
  if (!CryptExportKey(key, 0, blobType, 0, nullptr, &length))
    return false;
  out.resize(length);
  if (!CryptExportKey(key, 0, blobType, 0, out.data(), &length))
    return false;
  out.resize(length);
  return true;
}

// Plain bytes of one character (or surrogate pair) in the ANSI code page.
int AnsiBytes(LPCWSTR chars, int count)
{
  return WideCharToMultiByte(CP_THREAD_ACP, 0, chars, count, nullptr, 0, nullptr, nullptr);
}

} // namespace

void CSecretStore::Attach(ISystemService* service, const CString& dataFolder)
{
  m_service = service;
  m_publicKeyFile.Empty();
  m_privateKeyFile.Empty();
  if (m_service == nullptr)
    return;
  if (dataFolder.IsEmpty()) {
    m_service->InitCrypto(CString(), CString());
    return;
  }
  m_publicKeyFile = dataFolder + L"\\" + s_publicKeyName;
  m_privateKeyFile = dataFolder + L"\\" + s_privateKeyName;
  if (FileExists(m_publicKeyFile) && FileExists(m_privateKeyFile)) {
    m_service->InitCrypto(m_publicKeyFile, m_privateKeyFile);
    // Without a provider nothing imports; the pair itself may be sound.
    if (KeysImported() || m_service->GetCryptProvider() == 0)
      return;
  }
  // No pair yet, or one that no longer imports: texts it encrypted cannot
  // be read anyway, so a new pair takes its place.
  if (MakeKeyFiles(dataFolder))
    m_service->InitCrypto(m_publicKeyFile, m_privateKeyFile);
  else
    m_service->InitCrypto(CString(), CString());
}

void CSecretStore::Detach()
{
  m_service = nullptr;
}

bool CSecretStore::KeysImported() const
{
  return m_service->GetPublicKey() != 0 && m_service->GetPrivateKey() != 0;
}

bool CSecretStore::MakeKeyFiles(const CString& dataFolder)
{
  // The pair is made in a context of its own that keeps nothing, so no key
  // container of the user is touched; only the two files hold it.
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT))
    return false;
  HCRYPTKEY key = 0;
  std::vector<BYTE> publicBlob;
  std::vector<BYTE> privateBlob;
  bool made = CryptGenKey(provider, AT_KEYEXCHANGE, s_keyBits | CRYPT_EXPORTABLE, &key) &&
              ExportBlob(key, PUBLICKEYBLOB, publicBlob) && ExportBlob(key, PRIVATEKEYBLOB, privateBlob);
  if (key != 0)
    CryptDestroyKey(key);
  CryptReleaseContext(provider, 0);
  if (!made)
    return false;
  m_service->CreateDir(dataFolder, nullptr);
  // The private half first: a pair is used only when both files exist.
  bool written = WriteWholeFile(m_privateKeyFile, privateBlob) && WriteWholeFile(m_publicKeyFile, publicBlob);
  SecureZeroMemory(privateBlob.data(), privateBlob.size());
  if (!written) {
    DeleteFileW(m_privateKeyFile);
    DeleteFileW(m_publicKeyFile);
  }
  return written;
}

bool CSecretStore::IsReady()
{
  return m_service != nullptr && !m_publicKeyFile.IsEmpty() && m_service->ImportKeyFile(m_publicKeyFile, TRUE) &&
         m_service->ImportKeyFile(m_privateKeyFile, FALSE);
}

CString CSecretStore::EncryptBlock(const CString& text)
{
  CString out;
  if (!m_service->Encrypt(text, out, TRUE))
    return CString();
  return out;
}

CString CSecretStore::DecryptBlock(const CString& text)
{
  CString out;
  if (!m_service->DecryptBase64(text, out))
    return CString();
  return out;
}

CString CSecretStore::Encrypt(const CString& text)
{
  // The key is imported again before every use, as other callers of the
  // service may have replaced it.
  if (m_service == nullptr || m_publicKeyFile.IsEmpty() || !m_service->ImportKeyFile(m_publicKeyFile, TRUE))
    return CString();
  LPCWSTR chars = text.GetString();
  int length = text.GetLength();
  if (AnsiBytes(chars, length) <= s_blockBytes)
    return EncryptBlock(text);
  // A long text: pieces of at most one block's bytes, never splitting a
  // surrogate pair.
  CString out;
  int start = 0;
  while (start < length) {
    int end = start;
    int bytes = 0;
    while (end < length) {
      int step = IS_HIGH_SURROGATE(chars[end]) && end + 1 < length ? 2 : 1;
      int more = AnsiBytes(chars + end, step);
      if (bytes + more > s_blockBytes)
        break;
      bytes += more;
      end += step;
    }
    if (end == start)
      return CString();
    CString block = EncryptBlock(CString(chars + start, end - start));
    if (block.GetLength() != s_blockChars)
      return CString();
    out += block;
    start = end;
  }
  return out;
}

CString CSecretStore::Decrypt(const CString& text)
{
  if (text.IsEmpty() || m_service == nullptr || m_privateKeyFile.IsEmpty() ||
      !m_service->ImportKeyFile(m_privateKeyFile, FALSE))
    return CString();
  int length = text.GetLength();
  if (length <= s_blockChars || length % s_blockChars != 0)
    return DecryptBlock(text);
  CString out;
  for (int start = 0; start < length; start += s_blockChars) {
    CString piece;
    if (!m_service->DecryptBase64(text.Mid(start, s_blockChars), piece))
      return CString();
    out += piece;
  }
  return out;
}
