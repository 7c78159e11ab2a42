// The system service's RSA slots: one process-wide provider and key pair,
// PKCS #1 v1.5 through CryptoAPI, and the Base64 form that carries the
// ciphertext most significant byte first (the provider's own order is the
// reverse).
#include <algorithm>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Utils/CSystemService.h"

namespace {

// An imported key and the provider context it was imported into. The key
// holds a reference to that context, so it stays usable after InitCrypto
// has released the context and acquired a new one.
struct CKeySlot {
  HCRYPTKEY key = 0;
  HCRYPTPROV owner = 0;
};

// Shared by every instance and unguarded: all callers run on the thread that
// drives the component host.
HCRYPTPROV g_provider = 0;
CKeySlot g_publicKey;
CKeySlot g_privateKey;

constexpr int kEncryptAttempts = 10;
// Room the provider may use beyond the plaintext for its padded block.
constexpr DWORD kEncryptSlack = 512;

DWORD KeyBlockBytes(HCRYPTKEY key)
{
  DWORD bits = 0;
  DWORD size = sizeof(bits);
  if (!CryptGetKeyParam(key, KP_BLOCKLEN, reinterpret_cast<BYTE*>(&bits), &size, 0))
    return 0;
  return bits / 8;
}

void DestroyKey(CKeySlot& slot)
{
  if (slot.key != 0)
    CryptDestroyKey(slot.key);
  if (slot.owner != 0)
    CryptReleaseContext(slot.owner, 0);
  slot = CKeySlot();
}

void ReleaseProvider()
{
  if (g_provider != 0)
    CryptReleaseContext(g_provider, 0);
  g_provider = 0;
}

bool AcquireProvider()
{
  if (CryptAcquireContextW(&g_provider, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, 0))
    return true;
  // No default key container yet (a fresh profile): make one.
  g_provider = 0;
  if (CryptAcquireContextW(&g_provider, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_NEWKEYSET))
    return true;
  g_provider = 0;
  return false;
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>& content, DWORD& size)
{
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  LARGE_INTEGER length = {};
  bool ok = GetFileSizeEx(file, &length) && length.QuadPart < 0x7FFFFFFF;
  if (ok) {
    size = static_cast<DWORD>(length.QuadPart);
    content.assign(size + 1, 0);
    DWORD read = 0;
    ok = size == 0 || (ReadFile(file, content.data(), size, &read, nullptr) && read == size);
  }
  CloseHandle(file);
  return ok;
}

// The Base64 alphabet is ASCII; anything else in the text is skipped by the
// decoder anyway, so it is dropped here rather than turned into bytes of the
// ANSI code page that might look like alphabet characters.
CStringA AsciiOnly(const CString& text)
{
  CStringA ascii;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < 0x80)
      ascii.AppendChar(static_cast<char>(text[i]));
  return ascii;
}

} // namespace

HCRYPTPROV CSystemService::GetCryptProvider()
{
  return g_provider;
}

HCRYPTKEY CSystemService::GetPublicKey()
{
  return g_publicKey.key;
}

HCRYPTKEY CSystemService::GetPrivateKey()
{
  return g_privateKey.key;
}

int CSystemService::InitCrypto(const CString& publicKeyFile, const CString& privateKeyFile)
{
  ReleaseProvider();
  if (!AcquireProvider())
    return 1;
  if (!publicKeyFile.IsEmpty()) {
    DestroyKey(g_publicKey);
    ImportKeyFile(publicKeyFile, TRUE);
  }
  if (!privateKeyFile.IsEmpty()) {
    DestroyKey(g_privateKey);
    ImportKeyFile(privateKeyFile, FALSE);
  }
  return 0;
}

void CSystemService::ReleaseCrypto()
{
  DestroyKey(g_publicKey);
  DestroyKey(g_privateKey);
  ReleaseProvider();
}

BOOL CSystemService::ImportKey(const BYTE* blob, DWORD length, BOOL isPublic)
{
  if (blob == nullptr)
    return FALSE;
  HCRYPTKEY key = 0;
  if (!CryptImportKey(g_provider, blob, length, 0, 0, &key))
    return FALSE;
  // The key it replaces would otherwise stay allocated for the life of the
  // process; the configuration imports before every encryption.
  CKeySlot& slot = isPublic ? g_publicKey : g_privateKey;
  DestroyKey(slot);
  slot.key = key;
  if (CryptContextAddRef(g_provider, nullptr, 0))
    slot.owner = g_provider;
  return TRUE;
}

BOOL CSystemService::ImportKeyFile(const CString& path, BOOL isPublic)
{
  std::vector<BYTE> content;
  DWORD size = 0;
  if (!ReadWholeFile(path, content, size))
    return FALSE;
  return ImportKey(content.data(), size, isPublic);
}

BOOL CSystemService::Encrypt(const CString& text, CString& out, BOOL base64)
{
  if (g_publicKey.key == 0)
    return FALSE;
  // The whole byte length of the text in the ANSI code page is encrypted,
  // so a text of a multibyte code page is not cut at its character count.
  CStringA plain = ToAnsi(text);
  DWORD plainLength = static_cast<DWORD>(plain.GetLength());
  std::vector<BYTE> buffer;
  DWORD cipherLength = 0;
  for (int attempt = 0; attempt < kEncryptAttempts; ++attempt) {
    out.Empty();
    buffer.assign(plainLength + kEncryptSlack, 0);
    memcpy(buffer.data(), plain.GetString(), plainLength);
    cipherLength = plainLength;
    if (!CryptEncrypt(g_publicKey.key, 0, TRUE, 0, buffer.data(), &cipherLength,
                      static_cast<DWORD>(buffer.size())))
      return FALSE;
    // The text form ends at a zero byte; the padding is random, so another
    // attempt usually gives a ciphertext without one. A ciphertext as long
    // as the buffer has no terminator after it, so the text ends with it.
    const BYTE* zero = static_cast<const BYTE*>(memchr(buffer.data(), 0, cipherLength));
    DWORD textLength = zero != nullptr ? static_cast<DWORD>(zero - buffer.data()) : cipherLength;
    out = FromAnsi(reinterpret_cast<const char*>(buffer.data()), static_cast<int>(textLength));
    if (zero == nullptr)
      break;
  }
  if (!base64)
    return TRUE;

  std::reverse(buffer.begin(), buffer.begin() + cipherLength);
  int encodedLength = Base64EncodeGetRequiredLength(static_cast<int>(cipherLength), ATL_BASE64_FLAG_NOCRLF);
  std::vector<char> encoded(encodedLength + 1, 0);
  if (!Base64Encode(buffer.data(), static_cast<int>(cipherLength), encoded.data(), &encodedLength,
                    ATL_BASE64_FLAG_NOCRLF))
    return FALSE;
  out = CString(encoded.data(), encodedLength);
  return TRUE;
}

BOOL CSystemService::DecryptBase64(const CString& text, CString& out)
{
  CStringA ascii = AsciiOnly(text);
  int decodedLength = Base64DecodeGetRequiredLength(ascii.GetLength());
  std::vector<BYTE> decoded(decodedLength + 1, 0);
  if (!Base64Decode(ascii.GetString(), ascii.GetLength(), decoded.data(), &decodedLength))
    return FALSE;
  std::reverse(decoded.begin(), decoded.begin() + decodedLength);
  CString plain;
  if (!Decrypt(decoded.data(), static_cast<DWORD>(decodedLength), plain))
    return FALSE;
  out = plain;
  return TRUE;
}

BOOL CSystemService::DecryptText(LPCWSTR text, CString& out)
{
  if (text == nullptr)
    return FALSE;
  CStringA cipher = ToAnsi(CString(text));
  std::vector<BYTE> buffer(cipher.GetLength() + 1, 0);
  memcpy(buffer.data(), cipher.GetString(), cipher.GetLength());
  CString plain;
  if (!Decrypt(buffer.data(), static_cast<DWORD>(cipher.GetLength()), plain))
    return FALSE;
  out = plain;
  return TRUE;
}

BOOL CSystemService::Decrypt(BYTE* data, DWORD length, CString& out)
{
  if (g_privateKey.key == 0 || data == nullptr)
    return FALSE;
  // The provider decrypts a whole key-sized block in place whatever length
  // it is told, so anything but exactly one block (a short or damaged text
  // from a settings file) would be read and written past its buffer.
  if (length != KeyBlockBytes(g_privateKey.key))
    return FALSE;
  DWORD plainLength = length;
  if (!CryptDecrypt(g_privateKey.key, 0, TRUE, 0, data, &plainLength))
    return FALSE;
  DWORD end = 0;
  while (end < plainLength && data[end] != 0)
    ++end;
  out = FromAnsi(reinterpret_cast<const char*>(data), static_cast<int>(end));
  return TRUE;
}
