// RSA encryption and decryption of the system service against a key pair
// that Debian's openssl makes at test time, cross-checked with openssl in
// both directions on the byte-reversed Base64 form.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "ThreadCodePage.h"
#include "Utils/tests/UtilsModule.h"

namespace {

using tavuro_test::CTempFolder;
using Bytes = std::vector<BYTE>;

Bytes ReadBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Run(const std::string& command)
{
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A key pair made by openssl: the PEM key for openssl itself and the two
// platform key blobs.
class CKeyPair {
public:
  explicit CKeyPair(int bits)
  {
    const std::string d = m_folder.Unix();
    m_ok = Run("openssl genrsa -out '" + d + "/key.pem' " + std::to_string(bits)) &&
           Run("openssl rsa -in '" + d + "/key.pem' -outform MSBLOB -out '" + d + "/private.blob'") &&
           Run("openssl rsa -in '" + d + "/key.pem' -pubout -outform MSBLOB -out '" + d + "/public.blob'") &&
           Run("openssl rsa -in '" + d + "/key.pem' -pubout -out '" + d + "/public.pem'");
    if (m_ok) {
      m_public = ReadBytes(d + "/public.blob");
      m_private = ReadBytes(d + "/private.blob");
    }
  }
  bool Ok() const { return m_ok; }
  const Bytes& PublicBlob() const { return m_public; }
  const Bytes& PrivateBlob() const { return m_private; }
  std::string Path(const std::string& name) const { return m_folder.Unix() + "/" + name; }
  CString DosPath(const std::string& name) const { return CString(tavuro_test::W(m_folder.Dos(name))); }

  // openssl's PKCS #1 v1.5 decryption of a ciphertext, most significant byte first.
  bool OpensslDecrypt(const Bytes& cipher, Bytes& plain) const
  {
    WriteBytes(Path("cipher.bin"), cipher);
    if (!Run("openssl pkeyutl -decrypt -inkey '" + Path("key.pem") + "' -in '" + Path("cipher.bin") + "' -out '" +
             Path("plain.bin") + "'"))
      return false;
    plain = ReadBytes(Path("plain.bin"));
    return true;
  }
  bool OpensslEncrypt(const Bytes& plain, Bytes& cipher) const
  {
    WriteBytes(Path("plain.bin"), plain);
    if (!Run("openssl pkeyutl -encrypt -pubin -inkey '" + Path("public.pem") + "' -in '" + Path("plain.bin") +
             "' -out '" + Path("cipher.bin") + "'"))
      return false;
    cipher = ReadBytes(Path("cipher.bin"));
    return true;
  }

private:
  CTempFolder m_folder;
  bool m_ok = false;
  Bytes m_public;
  Bytes m_private;
};

const CKeyPair& Keys()
{
  static CKeyPair keys(1024);
  return keys;
}

// A key whose block, 512 bytes, fills the whole buffer that Encrypt gives an
// empty text.
const CKeyPair& LargeKeys()
{
  static CKeyPair keys(4096);
  return keys;
}

Bytes DecodeBase64(const CString& text)
{
  CStringA ascii = ToAnsi(text);
  int length = Base64DecodeGetRequiredLength(ascii.GetLength());
  Bytes bytes(static_cast<size_t>(length) + 1);
  if (!Base64Decode(ascii.GetString(), ascii.GetLength(), bytes.data(), &length))
    return Bytes();
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

CString EncodeBase64(const Bytes& bytes)
{
  int length = Base64EncodeGetRequiredLength(static_cast<int>(bytes.size()), ATL_BASE64_FLAG_NOCRLF);
  std::vector<char> text(static_cast<size_t>(length) + 1, 0);
  Base64Encode(bytes.data(), static_cast<int>(bytes.size()), text.data(), &length, ATL_BASE64_FLAG_NOCRLF);
  return CString(text.data(), length);
}

Bytes AnsiBytes(const CString& text, UINT codePage = CP_THREAD_ACP)
{
  CStringA bytes = ToAnsi(text, codePage);
  return Bytes(bytes.GetString(), bytes.GetString() + bytes.GetLength());
}

class Crypto : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Keys().Ok()) << "openssl could not make the key pair";
    ASSERT_TRUE(m_system);
    m_system->ReleaseCrypto();
    ASSERT_EQ(m_system->InitCrypto(CString(), CString()), 0);
  }
  void TearDown() override
  {
    if (m_system)
      m_system->ReleaseCrypto();
  }
  void ImportBoth()
  {
    ASSERT_EQ(m_system->ImportKey(Keys().PublicBlob().data(), static_cast<DWORD>(Keys().PublicBlob().size()), TRUE),
              TRUE);
    ASSERT_EQ(
        m_system->ImportKey(Keys().PrivateBlob().data(), static_cast<DWORD>(Keys().PrivateBlob().size()), FALSE),
        TRUE);
  }

  CUtilsModule m_utils;
  TReleaseRef<ISystemService> m_system{m_utils.Service<ISystemService>(IID_ISystemService)};
};

TEST_F(Crypto, OpensslMakesBlobsOfThePlatformsSizes)
{
  EXPECT_EQ(Keys().PublicBlob().size(), 148u);
  EXPECT_EQ(Keys().PrivateBlob().size(), 596u);
}

TEST_F(Crypto, EncryptionAndDecryptionNeedTheirKeys)
{
  CString out = L"unchanged";
  EXPECT_EQ(m_system->Encrypt(CString(L"secret"), out, TRUE), FALSE);
  EXPECT_EQ(out, L"unchanged");
  EXPECT_EQ(m_system->DecryptBase64(CString(L"AAAA"), out), FALSE);
  EXPECT_EQ(out, L"unchanged");
  EXPECT_EQ(m_system->ImportKey(nullptr, 148, TRUE), FALSE);
  Bytes garbage(148, 0x5A);
  EXPECT_EQ(m_system->ImportKey(garbage.data(), static_cast<DWORD>(garbage.size()), TRUE), FALSE);
  EXPECT_EQ(m_system->GetPublicKey(), 0u);
  EXPECT_EQ(m_system->ImportKeyFile(Keys().DosPath("missing.blob"), TRUE), FALSE);
}

TEST_F(Crypto, Base64RoundTripsAndTheirLimits)
{
  ImportBoth();
  struct Case {
    CString text;
    BOOL encrypted;
    const char* what;
  };
  const Case cases[] = {
    {CString(), TRUE, "empty text"},
    {CString(L"password"), TRUE, "a password"},
    {CString(L'x', 117), TRUE, "117 bytes, the most a 1024-bit key takes"},
    {CString(L'x', 118), FALSE, "118 bytes are refused"},
    {CString(L"gr\u00FC\u00DFe caf\u00E9"), TRUE, "characters outside ASCII in the ANSI code page"},
  };
  for (const Case& c : cases) {
    CString cipher = L"unchanged";
    ASSERT_EQ(m_system->Encrypt(c.text, cipher, TRUE), c.encrypted) << c.what;
    if (!c.encrypted) {
      EXPECT_EQ(cipher, L"") << c.what;
      continue;
    }
    // 128 bytes are 172 Base64 characters ending in "=", on one line.
    EXPECT_EQ(cipher.GetLength(), 172) << c.what;
    EXPECT_EQ(cipher.Right(1), L"=") << c.what;
    EXPECT_EQ(cipher.FindOneOf(L"\r\n"), -1) << c.what;
    CString plain = L"unchanged";
    ASSERT_EQ(m_system->DecryptBase64(cipher, plain), TRUE) << c.what;
    EXPECT_EQ(plain, c.text) << c.what;
  }
}

TEST_F(Crypto, PaddingIsRandomSoEveryEncryptionDiffers)
{
  ImportBoth();
  CString first;
  CString second;
  ASSERT_EQ(m_system->Encrypt(CString(L"same"), first, TRUE), TRUE);
  ASSERT_EQ(m_system->Encrypt(CString(L"same"), second, TRUE), TRUE);
  EXPECT_NE(first, second);
}

TEST_F(Crypto, OpensslDecryptsWhatTheServiceEncrypts)
{
  ImportBoth();
  const CString texts[] = {CString(), CString(L"password"), CString(L"caf\u00E9 \u00E0 la cr\u00E8me")};
  for (const CString& text : texts) {
    CString cipher;
    ASSERT_EQ(m_system->Encrypt(text, cipher, TRUE), TRUE);
    Bytes bytes = DecodeBase64(cipher);
    ASSERT_EQ(bytes.size(), 128u);
    Bytes plain;
    ASSERT_TRUE(Keys().OpensslDecrypt(bytes, plain)) << "openssl refused the most-significant-first ciphertext";
    EXPECT_EQ(plain, AnsiBytes(text));
  }
}

TEST_F(Crypto, ServiceDecryptsWhatOpensslEncrypts)
{
  ImportBoth();
  const CString text(L"from openssl \u00E9");
  Bytes cipher;
  ASSERT_TRUE(Keys().OpensslEncrypt(AnsiBytes(text), cipher));
  CString plain;
  ASSERT_EQ(m_system->DecryptBase64(EncodeBase64(cipher), plain), TRUE);
  EXPECT_EQ(plain, text);

  // Line breaks and padding inside the Base64 text are skipped.
  CString broken = EncodeBase64(cipher);
  for (int i = 64; i < broken.GetLength(); i += 66)
    broken.Insert(i, L"\r\n");
  plain.Empty();
  ASSERT_EQ(m_system->DecryptBase64(broken, plain), TRUE);
  EXPECT_EQ(plain, text);

  // The provider's own byte order is not the Base64 form.
  Bytes reversed(cipher.rbegin(), cipher.rend());
  plain = L"unchanged";
  EXPECT_EQ(m_system->DecryptBase64(EncodeBase64(reversed), plain), FALSE);
  EXPECT_EQ(plain, L"unchanged");
  // Shorter than one block: refused before the provider would overrun it.
  EXPECT_EQ(m_system->DecryptBase64(CString(L"bm90IGEgY2lwaGVydGV4dA=="), plain), FALSE);
  EXPECT_EQ(plain, L"unchanged");
}

TEST_F(Crypto, TextOfAMultibyteCodePageIsEncryptedWhole)
{
  ImportBoth();
  tavuro_test::CThreadCodePage japanese(tavuro_test::CThreadCodePage::Japanese());
  const CString text(L"\u65E5\u672C\u8A9E\u306E\u30D1\u30B9\u30EF\u30FC\u30C9");
  Bytes expected = AnsiBytes(text, 932);
  ASSERT_EQ(AnsiBytes(text), expected) << "the thread's ANSI code page is 932";
  ASSERT_EQ(expected.size(), 2u * text.GetLength());

  CString cipher;
  ASSERT_EQ(m_system->Encrypt(text, cipher, TRUE), TRUE);
  Bytes plain;
  ASSERT_TRUE(Keys().OpensslDecrypt(DecodeBase64(cipher), plain));
  EXPECT_EQ(plain, expected) << "every byte, not as many as the text has characters";
  CString decrypted;
  ASSERT_EQ(m_system->DecryptBase64(cipher, decrypted), TRUE);
  EXPECT_EQ(decrypted, text);
}

TEST_F(Crypto, TextFormWithoutBase64RoundTripsThroughDecryptText)
{
  ImportBoth();
  CString cipher;
  ASSERT_EQ(m_system->Encrypt(CString(L"plain form"), cipher, FALSE), TRUE);
  EXPECT_EQ(cipher.GetLength(), 128) << "almost always a ciphertext without a zero byte";
  CString plain;
  ASSERT_EQ(m_system->DecryptText(cipher, plain), TRUE);
  EXPECT_EQ(plain, L"plain form");
}

TEST_F(Crypto, KeyFilesAreImportedByInitCryptoAndKeptAcrossItsRestarts)
{
  ASSERT_EQ(m_system->InitCrypto(Keys().DosPath("public.blob"), Keys().DosPath("private.blob")), 0);
  ASSERT_NE(m_system->GetPublicKey(), 0u);
  ASSERT_NE(m_system->GetPrivateKey(), 0u);
  CString cipher;
  ASSERT_EQ(m_system->Encrypt(CString(L"from files"), cipher, TRUE), TRUE);

  // Two empty names keep the keys; the provider is acquired again.
  ASSERT_EQ(m_system->InitCrypto(CString(), CString()), 0);
  CString plain;
  ASSERT_EQ(m_system->DecryptBase64(cipher, plain), TRUE);
  EXPECT_EQ(plain, L"from files");
  ASSERT_EQ(m_system->Encrypt(CString(L"again"), cipher, TRUE), TRUE);
  ASSERT_EQ(m_system->DecryptBase64(cipher, plain), TRUE);
  EXPECT_EQ(plain, L"again");

  // A public key file name replaces the public key only.
  HCRYPTKEY privateKey = m_system->GetPrivateKey();
  ASSERT_EQ(m_system->InitCrypto(Keys().DosPath("public.blob"), CString()), 0);
  EXPECT_EQ(m_system->GetPrivateKey(), privateKey);
  ASSERT_EQ(m_system->ImportKeyFile(Keys().DosPath("public.blob"), TRUE), TRUE);
}

TEST_F(Crypto, ReleaseCryptoTwiceAndInitCryptoAfterItStartAfresh)
{
  ImportBoth();
  m_system->ReleaseCrypto();
  EXPECT_EQ(m_system->GetCryptProvider(), 0u);
  EXPECT_EQ(m_system->GetPublicKey(), 0u);
  EXPECT_EQ(m_system->GetPrivateKey(), 0u);
  m_system->ReleaseCrypto();
  ASSERT_EQ(m_system->InitCrypto(CString(), CString()), 0);
  EXPECT_NE(m_system->GetCryptProvider(), 0u);
  CString out;
  EXPECT_EQ(m_system->Encrypt(CString(L"x"), out, TRUE), FALSE) << "no key after a release";
  ImportBoth();
  ASSERT_EQ(m_system->Encrypt(CString(L"x"), out, TRUE), TRUE);
}

CString ProviderName(HCRYPTPROV provider)
{
  char name[256] = {};
  DWORD length = sizeof(name);
  if (!CryptGetProvParam(provider, PP_NAME, reinterpret_cast<BYTE*>(name), &length, 0))
    return CString();
  return CString(name);
}

// Starts the provider as on a fresh profile, which has no default key
// container for either provider: a new container of the second provider is
// made. Another test program of the same prefix may make one between the
// deletion and the start, so the pair is tried a few times.
CString StartOnFreshProfile(ISystemService* system)
{
  CString provider;
  for (int attempt = 0; attempt < 5 && provider != MS_ENHANCED_PROV_W; ++attempt) {
    system->ReleaseCrypto();
    HCRYPTPROV gone = 0;
    CryptAcquireContextW(&gone, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
    CryptAcquireContextW(&gone, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, CRYPT_DELETEKEYSET);
    if (system->InitCrypto(CString(), CString()) != 0)
      return CString();
    provider = ProviderName(system->GetCryptProvider());
  }
  return provider;
}

TEST_F(Crypto, AProfileWithoutDefaultKeyContainerGetsANewOne)
{
  EXPECT_EQ(StartOnFreshProfile(m_system.Get()), CString(MS_ENHANCED_PROV_W))
      << "a new key container of the second provider";
  ImportBoth();
  CString cipher;
  CString plain;
  ASSERT_EQ(m_system->Encrypt(CString(L"fresh"), cipher, TRUE), TRUE);
  ASSERT_EQ(m_system->DecryptBase64(cipher, plain), TRUE);
  EXPECT_EQ(plain, L"fresh");

  // The container now exists, so the next start takes the first provider.
  ASSERT_EQ(m_system->InitCrypto(CString(), CString()), 0);
  EXPECT_EQ(ProviderName(m_system->GetCryptProvider()), CString(MS_DEF_PROV_W));
}

// Frees a heap block of the size class of a 512-byte buffer with every byte
// set, so the next allocation of that class finds no zero past 512 bytes.
void LeaveFilledHeapBlock()
{
  std::vector<char> used(520, 'Z');
}

TEST_F(Crypto, TextFormOfACiphertextThatFillsItsBufferEndsWithTheCiphertext)
{
  ASSERT_TRUE(LargeKeys().Ok());
  // The first provider takes no key of 4096 bits; the second does.
  ASSERT_EQ(StartOnFreshProfile(m_system.Get()), CString(MS_ENHANCED_PROV_W));
  const Bytes& blob = LargeKeys().PublicBlob();
  ASSERT_EQ(m_system->ImportKey(blob.data(), static_cast<DWORD>(blob.size()), TRUE), TRUE);
  // Most attempts end with a ciphertext without a zero byte, which fills
  // the buffer of an empty text to its last byte; a read that looked for a
  // terminator past it would take in what follows in the heap.
  for (int round = 0; round < 8; ++round) {
    LeaveFilledHeapBlock();
    CString cipher = L"unchanged";
    ASSERT_EQ(m_system->Encrypt(CString(), cipher, FALSE), TRUE);
    EXPECT_LE(cipher.GetLength(), 512) << "round " << round;
  }
  CString cipher;
  ASSERT_EQ(m_system->Encrypt(CString(L"large"), cipher, TRUE), TRUE);
  EXPECT_EQ(cipher.GetLength(), 684);
}

} // namespace
