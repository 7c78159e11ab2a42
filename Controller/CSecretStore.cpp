// The user's key pair and the encryption of the settings file's texts.
#include "Controller/CSecretStore.h"
#include <wincrypt.h>
#include <cstring>
#include <vector>
#include "Controller/JsonText.h"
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

// The service encrypts the bytes of a text in the ANSI code page. A text
// that does not survive that code page, or that starts with this mark, is
// stored as the mark and the Base64 of its UTF-8 bytes, which every code
// page carries unchanged.
const wchar_t s_utf8Mark[] = L"\x0001U8:";
const int s_utf8MarkLength = 4;

bool SurvivesAnsi(const CString& text)
{
  int length = text.GetLength();
  if (length == 0)
    return true;
  int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0)
    return false;
  std::vector<char> ansi(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, ansi.data(), bytes, nullptr, nullptr);
  int chars = MultiByteToWideChar(CP_THREAD_ACP, 0, ansi.data(), bytes, nullptr, 0);
  if (chars != length)
    return false;
  std::vector<wchar_t> back(static_cast<size_t>(chars));
  MultiByteToWideChar(CP_THREAD_ACP, 0, ansi.data(), bytes, back.data(), chars);
  return memcmp(back.data(), text.GetString(), static_cast<size_t>(length) * sizeof(wchar_t)) == 0;
}

bool HasUtf8Mark(const CString& text)
{
  return text.GetLength() >= s_utf8MarkLength && text.Left(s_utf8MarkLength) == s_utf8Mark;
}

// The text as the service can carry it.
CString ToStoredPlain(const CString& text)
{
  if (SurvivesAnsi(text) && !HasUtf8Mark(text))
    return text;
  std::string utf8 = JsonUtf8(text);
  int size = static_cast<int>(utf8.size());
  int length = Base64EncodeGetRequiredLength(size, ATL_BASE64_FLAG_NOCRLF);
  std::string encoded(static_cast<size_t>(length), '\0');
  if (!Base64Encode(reinterpret_cast<const BYTE*>(utf8.data()), size, &encoded[0], &length, ATL_BASE64_FLAG_NOCRLF))
    return CString();
  encoded.resize(static_cast<size_t>(length));
  return CString(s_utf8Mark) + CString(encoded.c_str());
}

// The text that ToStoredPlain was given; false when its mark holds no
// Base64.
bool FromStoredPlain(const CString& plain, CString& text)
{
  if (!HasUtf8Mark(plain)) {
    text = plain;
    return true;
  }
  std::string encoded = JsonUtf8(plain.Mid(s_utf8MarkLength));
  int size = static_cast<int>(encoded.size());
  int length = Base64DecodeGetRequiredLength(size);
  std::string utf8(static_cast<size_t>(length) + 1, '\0');
  if (!Base64Decode(encoded.c_str(), size, reinterpret_cast<BYTE*>(&utf8[0]), &length))
    return false;
  utf8.resize(static_cast<size_t>(length));
  text = JsonWide(utf8);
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

CString CSecretStore::Encrypt(const CString& text)
{
  return EncryptAnsi(ToStoredPlain(text));
}

CString CSecretStore::Decrypt(const CString& text)
{
  CString plain;
  return TryDecrypt(text, plain) ? plain : CString();
}

bool CSecretStore::TryDecrypt(const CString& text, CString& plain)
{
  plain.Empty();
  if (text.IsEmpty())
    return true;
  CString stored;
  return DecryptAnsi(text, stored) && FromStoredPlain(stored, plain);
}

CString CSecretStore::EncryptAnsi(const CString& text)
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

bool CSecretStore::DecryptAnsi(const CString& text, CString& plain)
{
  plain.Empty();
  if (text.IsEmpty() || m_service == nullptr || m_privateKeyFile.IsEmpty() ||
      !m_service->ImportKeyFile(m_privateKeyFile, FALSE))
    return false;
  int length = text.GetLength();
  if (length <= s_blockChars || length % s_blockChars != 0)
    return m_service->DecryptBase64(text, plain) != FALSE;
  for (int start = 0; start < length; start += s_blockChars) {
    CString piece;
    if (!m_service->DecryptBase64(text.Mid(start, s_blockChars), piece)) {
      plain.Empty();
      return false;
    }
    plain += piece;
  }
  return true;
}
