// The registry service below HKEY_CURRENT_USER of the test prefix, checked
// through the service, through the platform and with wine64's reg query.
#include <vector>
#include "Utils/tests/UtilsModule.h"

namespace {

constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);

// A key of this test run, removed afterwards.
CString TestKeyPath()
{
  CString path;
  path.Format(L"Software\\TavuroTests\\Registry%u", GetCurrentProcessId());
  return path;
}

std::string Narrow(const CString& text)
{
  return tavuro_test::Narrow(text);
}

// What "wine64 reg query" of the same prefix prints for one value.
std::string RegQuery(const CString& key, const char* name)
{
  std::string path = key.IsEmpty() ? "HKCU" : "HKCU\\" + Narrow(key);
  std::string command = "\"${WINE64:-wine64}\" reg query '" + path + "' /v '" + name + "' 2>/dev/null";
  return CommandOutput(command);
}

bool PlatformKeyExists(const CString& path)
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

class RegistryService : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_registry);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
  }
  void TearDown() override
  {
    if (m_registry)
      m_registry->CloseKey();
    RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
  }
  // Makes the test key and selects it.
  void OpenTestKey()
  {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(m_registry->OpenKey(m_key), S_OK);
  }
  CString ReadString(LPCWSTR name, HRESULT* result = nullptr)
  {
    wchar_t* text = reinterpret_cast<wchar_t*>(0x1);
    HRESULT hr = m_registry->GetStringValue(name, &text);
    if (result != nullptr)
      *result = hr;
    if (hr != S_OK) {
      EXPECT_EQ(text, nullptr);
      return CString(L"<failed>");
    }
    CString value(text);
    delete[] text;
    return value;
  }

  CUtilsModule m_utils;
  TReleaseRef<IRegistryService> m_registry{m_utils.Service<IRegistryService>(IID_IRegistryService)};
  CString m_key = TestKeyPath();
};

TEST_F(RegistryService, ValuesOfEveryTypeRoundTripAndReachTheRegistry)
{
  OpenTestKey();
  ASSERT_EQ(m_registry->SetStringValue(L"Text", L"hello \u00E9\u4E16"), S_OK);
  ASSERT_EQ(m_registry->WriteStringValue(L"Written", L"via write"), S_OK);
  ASSERT_EQ(m_registry->SetDWORDValue(L"Number", 0xDEADBEEF), S_OK);
  ASSERT_EQ(m_registry->SetIntValue(L"Int", 42), S_OK);
  ASSERT_EQ(m_registry->WriteDWORDValue(L"WrittenNumber", 7), S_OK);
  ASSERT_EQ(m_registry->WriteIntValue(L"WrittenInt", 8), S_OK);
  const BYTE blob[5] = {0x00, 0x01, 0xFE, 0xFF, 0x7F};
  ASSERT_EQ(m_registry->SetBinaryValue(L"Blob", blob, sizeof(blob)), S_OK);
  ASSERT_EQ(m_registry->WriteBinaryValue(L"WrittenBlob", blob, 2), S_OK);

  EXPECT_EQ(ReadString(L"Text"), L"hello \u00E9\u4E16");
  EXPECT_EQ(ReadString(L"Written"), L"via write");
  struct DwordCase {
    LPCWSTR name;
    DWORD value;
  };
  for (const DwordCase& c : {DwordCase{L"Number", 0xDEADBEEF}, DwordCase{L"Int", 42}, DwordCase{L"WrittenNumber", 7},
                             DwordCase{L"WrittenInt", 8}}) {
    DWORD* value = nullptr;
    ASSERT_EQ(m_registry->GetDWORDValue(c.name, &value), S_OK);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, c.value);
    delete value;
  }
  BYTE buffer[16] = {};
  BYTE* data = buffer;
  DWORD length = 0;
  ASSERT_EQ(m_registry->GetBinaryValue(L"Blob", &data, sizeof(buffer), &length), S_OK);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(data, buffer);
  EXPECT_EQ(memcmp(buffer, blob, 5), 0);

  // The stored types, as another program sees them.
  std::string text = RegQuery(m_key, "Written");
  EXPECT_NE(text.find("REG_SZ"), std::string::npos) << text;
  EXPECT_NE(text.find("via write"), std::string::npos) << text;
  std::string number = RegQuery(m_key, "Number");
  EXPECT_NE(number.find("REG_DWORD"), std::string::npos) << number;
  EXPECT_NE(number.find("0xdeadbeef"), std::string::npos) << number;
  std::string binary = RegQuery(m_key, "Blob");
  EXPECT_NE(binary.find("REG_BINARY"), std::string::npos) << binary;
  EXPECT_NE(binary.find("0001FEFF7F"), std::string::npos) << binary;
}

TEST_F(RegistryService, EmptyTextIsStoredAsTwoBytes)
{
  OpenTestKey();
  ASSERT_EQ(m_registry->SetStringValue(L"Empty", L""), S_OK);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, m_key, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(ReadString(L"Empty"), L"");
}

TEST_F(RegistryService, StringReadsStopAtTheirBufferOf1023BytesAndAlwaysEnd)
{
  OpenTestKey();
  struct Case {
    DWORD type;
    int characters;
    bool terminated;  // stored with a terminating zero
    bool read;
    const char* what;
  };
  // Reads do not check the type, so a binary value is read as text too, and
  // nothing then ends it but the service.
  const Case cases[] = {
    {REG_SZ, 500, true, true, "500 characters, 1002 bytes"},
    {REG_SZ, 510, true, true, "510 characters, 1022 bytes with the terminator"},
    {REG_SZ, 511, true, false, "511 characters, 1024 bytes with the terminator"},
    {REG_SZ, 600, true, false, "600 characters, 1202 bytes"},
    {REG_SZ, 5, false, true, "a short text stored without terminator"},
    {REG_BINARY, 5, false, true, "a short binary value without zero"},
    {REG_BINARY, 511, false, true, "1022 bytes without zero fill the buffer and are ended"},
    {REG_BINARY, 512, false, false, "1024 bytes do not fit"},
  };
  for (const Case& c : cases) {
    CString text(L'a', c.characters);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, m_key, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    DWORD bytes = static_cast<DWORD>((c.characters + (c.terminated ? 1 : 0)) * 2);
    ASSERT_EQ(RegSetValueExW(key, L"Long", 0, c.type, reinterpret_cast<const BYTE*>(text.GetString()), bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    HRESULT hr = S_OK;
    CString read = ReadString(L"Long", &hr);
    EXPECT_EQ(hr, c.read ? S_OK : kFail) << c.what;
    if (c.read) {
      EXPECT_EQ(read, text) << c.what;
    }
  }
}

TEST_F(RegistryService, BinaryReadsFailWhenTheValueDoesNotFit)
{
  OpenTestKey();
  struct Case {
    DWORD stored;
    HRESULT result;
    DWORD length;
  };
  for (const Case& c : {Case{20, kFail, 0}, Case{16, S_OK, 16}, Case{12, S_OK, 12}}) {
    std::vector<BYTE> value(c.stored, 0xAB);
    ASSERT_EQ(m_registry->SetBinaryValue(L"Bin", value.data(), c.stored), S_OK);
    BYTE buffer[16] = {};
    BYTE* data = buffer;
    DWORD length = 99;
    EXPECT_EQ(m_registry->GetBinaryValue(L"Bin", &data, sizeof(buffer), &length), c.result) << c.stored;
    EXPECT_EQ(length, c.length) << c.stored;
    EXPECT_EQ(data, c.result == S_OK ? buffer : nullptr) << c.stored;
  }
}

TEST_F(RegistryService, MissingValuesAndKeysFailWithNullResults)
{
  OpenTestKey();
  DWORD* number = reinterpret_cast<DWORD*>(0x1);
  EXPECT_EQ(m_registry->GetDWORDValue(L"Missing", &number), kFail);
  EXPECT_EQ(number, nullptr);
  HRESULT hr = S_OK;
  ReadString(L"Missing", &hr);
  EXPECT_EQ(hr, kFail);
  EXPECT_EQ(m_registry->DeleteValue(L"Missing"), kFail);

  ASSERT_EQ(m_registry->SetStringValue(L"Gone", L"soon"), S_OK);
  EXPECT_EQ(m_registry->DeleteValue(L"Gone"), S_OK);
  ReadString(L"Gone", &hr);
  EXPECT_EQ(hr, kFail);
}

TEST_F(RegistryService, WritesCreateTheCurrentKeyButOpenKeyNeedsItToExist)
{
  CString missing = m_key + L"\\NotYet";
  EXPECT_EQ(m_registry->OpenKey(missing), kFail);
  // A write after the failed open lands nowhere, least of all at the root
  // of HKEY_CURRENT_USER.
  EXPECT_EQ(m_registry->SetStringValue(L"TavuroStray", L"x"), kFail);
  EXPECT_EQ(m_registry->SetDWORDValue(L"TavuroStray", 1), kFail);
  EXPECT_EQ(m_registry->CreateSubKey(L"TavuroStray"), kFail);
  HKEY root = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &root), ERROR_SUCCESS);
  EXPECT_NE(RegQueryValueExW(root, L"TavuroStray", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(root);
  EXPECT_FALSE(PlatformKeyExists(L"TavuroStray"));
  EXPECT_EQ(RegQuery(CString(), "TavuroStray").find("TavuroStray"), std::string::npos);

  // A key that an open found, then deleted by someone else, is made again
  // by the next write.
  OpenTestKey();
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, m_key), ERROR_SUCCESS);
  EXPECT_EQ(m_registry->SetStringValue(L"Again", L"made"), S_OK);
  EXPECT_TRUE(PlatformKeyExists(m_key));
  EXPECT_EQ(ReadString(L"Again"), L"made");
}

TEST_F(RegistryService, SubKeysAreCreatedBelowAndDeletedOnlyWhenLeaves)
{
  OpenTestKey();
  ASSERT_EQ(m_registry->CreateSubKey(L"Y"), S_OK);
  EXPECT_TRUE(PlatformKeyExists(m_key + L"\\Y"));
  ASSERT_EQ(m_registry->OpenKey(m_key + L"\\Y"), S_OK);
  ASSERT_EQ(m_registry->CreateSubKey(L"Z"), S_OK);
  ASSERT_EQ(m_registry->OpenKey(m_key), S_OK);

  EXPECT_EQ(m_registry->DeleteSubKey(L"Y"), kFail) << "Y still has Z";
  EXPECT_TRUE(PlatformKeyExists(m_key + L"\\Y"));
  ASSERT_EQ(m_registry->OpenKey(m_key + L"\\Y"), S_OK);
  EXPECT_EQ(m_registry->DeleteSubKey(L"Z"), S_OK);
  ASSERT_EQ(m_registry->OpenKey(m_key), S_OK);
  EXPECT_EQ(m_registry->DeleteSubKey(L"Y"), S_OK);
  EXPECT_FALSE(PlatformKeyExists(m_key + L"\\Y"));
  EXPECT_EQ(m_registry->DeleteSubKey(L"Y"), kFail);

  // The path is formed in 260 characters; a longer one is refused whole.
  CString longName(L'n', 259 - m_key.GetLength());
  EXPECT_EQ(m_registry->CreateSubKey(longName), kFail);
  EXPECT_FALSE(PlatformKeyExists(m_key + L"\\" + longName.Left(258 - m_key.GetLength())));
  EXPECT_EQ(m_registry->CreateSubKey(longName.Left(258 - m_key.GetLength())), S_OK);
}

TEST_F(RegistryService, CloseKeyEmptiesTheCurrentKey)
{
  OpenTestKey();
  ASSERT_EQ(m_registry->SetStringValue(L"Here", L"1"), S_OK);
  EXPECT_EQ(m_registry->CloseKey(), S_OK);
  HRESULT hr = S_OK;
  ReadString(L"Here", &hr);
  EXPECT_EQ(hr, kFail) << "read at the root of HKEY_CURRENT_USER now";
  ASSERT_EQ(m_registry->OpenKey(m_key), S_OK);
  EXPECT_EQ(ReadString(L"Here"), L"1");
}

} // namespace
