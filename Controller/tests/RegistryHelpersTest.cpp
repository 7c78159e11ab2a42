// The registry helpers and the auto-start setting against the test prefix's
// HKEY_CURRENT_USER, checked through the platform's own registry calls.
#include <algorithm>
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

// A value read with the platform's calls: its type and bytes, or false.
bool RawValue(const CString& key, const CString& name, DWORD& type, std::string& bytes)
{
  BYTE buffer[2048];
  DWORD size = sizeof(buffer);
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &size) != ERROR_SUCCESS)
    return false;
  bytes.assign(reinterpret_cast<const char*>(buffer), size);
  return true;
}

bool KeyExists(const CString& key)
{
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  RegCloseKey(handle);
  return true;
}

std::string WideBytes(const wchar_t* text)
{
  return std::string(reinterpret_cast<const char*>(text), (static_cast<size_t>(lstrlenW(text)) + 1) * 2);
}

class RegistryHelpers : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_host.Start()); }
  CGlobalConfig* Config() { return m_host.Config(); }
  CString AppKey() const { return CString(L"Software\\") + m_host.BrandName(); }
  CConfigHost m_host;
};

TEST_F(RegistryHelpers, WritesCreateTheBrandsKeyOnAFreshProfile)
{
  ASSERT_FALSE(KeyExists(AppKey()));
  EXPECT_TRUE(Config()->RegWriteString(REGKEY_APP, L"Skin", L"Blue"));
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(RawValue(AppKey(), L"Skin", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, WideBytes(L"Blue"));
  EXPECT_FALSE(RawValue(L"", L"Skin", type, bytes)) << "nothing lands at the root of HKEY_CURRENT_USER";

  EXPECT_TRUE(Config()->RegWriteDwordSub(REGKEY_APP, L"Deep\\Er", L"Count", 7));
  EXPECT_TRUE(KeyExists(AppKey() + L"\\Deep\\Er"));
  EXPECT_EQ(Config()->RegReadDwordSub(REGKEY_APP, L"Deep\\Er", L"Count"), 7u);
}

TEST_F(RegistryHelpers, EveryKindOfValueRoundTripsWithAndWithoutSubkey)
{
  const BYTE blob[] = {0, 1, 2, 0xFE, 0xFF};
  ASSERT_TRUE(Config()->RegWriteDword(REGKEY_APP, L"D", 0x12345678));
  ASSERT_TRUE(Config()->RegWriteDwordValue(REGKEY_APP, L"D1", 1));
  ASSERT_TRUE(Config()->RegWriteDwordValue2(REGKEY_APP, L"D2", 2));
  ASSERT_TRUE(Config()->RegWriteBinary(REGKEY_APP, L"B", blob, sizeof(blob)));
  ASSERT_TRUE(Config()->RegWriteBinaryValue(REGKEY_APP, L"B2", blob, 3));
  ASSERT_TRUE(Config()->RegWriteStringValue(REGKEY_APP, L"S2", L"second"));
  ASSERT_TRUE(Config()->RegWriteStringSub(REGKEY_APP, L"Sub", L"S", L"in sub"));
  ASSERT_TRUE(Config()->RegWriteBinarySub(REGKEY_APP, L"Sub", L"B", blob, 2));

  EXPECT_EQ(Config()->RegReadDword(REGKEY_APP, L"D"), 0x12345678u);
  EXPECT_EQ(Config()->RegReadDword(REGKEY_APP, L"D1"), 1u);
  EXPECT_EQ(Config()->RegReadDword(REGKEY_APP, L"D2"), 2u);
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(RawValue(AppKey(), L"D2", type, raw));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

  BYTE buffer[16] = {0};
  DWORD length = 99;
  EXPECT_TRUE(Config()->RegReadBinary(REGKEY_APP, L"B", buffer, sizeof(buffer), &length));
  EXPECT_EQ(length, sizeof(blob));
  EXPECT_EQ(memcmp(buffer, blob, sizeof(blob)), 0);
  EXPECT_TRUE(Config()->RegReadBinarySub(REGKEY_APP, L"Sub", L"B", buffer, sizeof(buffer), &length));
  EXPECT_EQ(length, 2u);
  EXPECT_FALSE(Config()->RegReadBinary(REGKEY_APP, L"B", buffer, 2, &length)) << "larger than the buffer";
  EXPECT_EQ(length, 0u);

  wchar_t* text = Config()->RegReadStringSub(REGKEY_APP, L"Sub", L"S");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Utf8(CString(text)), "in sub");
  delete[] text;
  text = Config()->RegReadString(REGKEY_APP, L"S2");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Utf8(CString(text)), "second");
  delete[] text;
}

TEST_F(RegistryHelpers, ReadsAndDeletionsOfWhatIsMissingFailWithoutCreatingAnything)
{
  CStringArray names;
  struct Case {
    const char* what;
    bool result;
  } cases[] = {
    {"missing DWORD", Config()->RegReadDword(REGKEY_APP, L"Nope") == 0xFFFFFFFFu},
    {"missing text", Config()->RegReadString(REGKEY_APP, L"Nope") == nullptr},
    {"missing value deleted", !Config()->RegDeleteValue(REGKEY_APP, L"Nope")},
    {"missing subkey deleted", !Config()->RegDeleteSubKey(REGKEY_APP, L"Nope")},
    {"enumeration of a missing key", Config()->RegEnumValues(REGKEY_APP, L"", names) == -1},
    {"key id outside the table", !Config()->RegWriteString(5, L"X", L"Y")},
    {"read under an unknown id", Config()->RegReadDword(9, L"X") == 0xFFFFFFFFu},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.result) << c.what;
  EXPECT_FALSE(KeyExists(AppKey())) << "a failed read or deletion creates no key";
}

TEST_F(RegistryHelpers, EnumerationsListNamesInAnArrayOfAtLeast32Entries)
{
  ASSERT_TRUE(Config()->RegCreateSubKey(REGKEY_APP, L"Alpha"));
  ASSERT_TRUE(Config()->RegCreateSubKey(REGKEY_APP, L"Beta"));
  ASSERT_TRUE(Config()->RegWriteString(REGKEY_APP, L"One", L"1"));
  ASSERT_TRUE(Config()->RegWriteDword(REGKEY_APP, L"Two", 2));
  CStringArray names;
  EXPECT_EQ(Config()->RegEnumValues(REGKEY_APP, L"", names), 2);
  ASSERT_EQ(names.GetSize(), 32);
  std::vector<std::string> values = {Utf8(names[0]), Utf8(names[1])};
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"One", "Two"}));
  EXPECT_TRUE(names[2].IsEmpty());
  EXPECT_EQ(Config()->RegEnumSubKeys(REGKEY_APP, L"", names), 2);
  std::vector<std::string> keys = {Utf8(names[0]), Utf8(names[1])};
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "Beta"}));

  // More than 32 names grow the array.
  for (int i = 0; i < 40; ++i) {
    CString name;
    name.Format(L"v%02d", i);
    ASSERT_TRUE(Config()->RegWriteDwordSub(REGKEY_APP, L"Many", name, static_cast<DWORD>(i)));
  }
  EXPECT_EQ(Config()->RegEnumValues(REGKEY_APP, L"Many", names), 40);
  EXPECT_EQ(names.GetSize(), 40);

  EXPECT_TRUE(Config()->RegDeleteValue(REGKEY_APP, L"One"));
  EXPECT_TRUE(Config()->RegDeleteSubKey(REGKEY_APP, L"Alpha"));
  EXPECT_EQ(Config()->RegEnumValues(REGKEY_APP, L"", names), 1);
  EXPECT_EQ(Config()->RegEnumSubKeys(REGKEY_APP, L"", names), 2) << "Beta and Many";
}

TEST_F(RegistryHelpers, AutoStartSettingWritesAndRemovesTheRunValueAndReportsTheOutcome)
{
  CONFIG_VALUE on;
  on.type = CFGVAL_BOOL;
  on.flag = true;
  CONFIG_VALUE off = on;
  off.flag = false;
  EXPECT_FALSE(m_host.Setting(SETTING_AUTOSTART).flag);
  EXPECT_EQ(m_host.Setting(SETTING_AUTOSTART).type, CFGVAL_BOOL);

  EXPECT_TRUE(Config()->SetSetting(SETTING_AUTOSTART, on));
  EXPECT_TRUE(m_host.Setting(SETTING_AUTOSTART).flag);
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(RawValue(CConfigRegistry::s_runKey, m_host.BrandName(), type, bytes));
  // Quoted, so that a folder with blanks (as under "Program Files") is not
  // read as a shorter program path followed by arguments.
  EXPECT_EQ(bytes, WideBytes(L"\"" + m_host.AppDos() + L"TavuroLauncher.exe\""));

  EXPECT_TRUE(Config()->SetSetting(SETTING_AUTOSTART, off));
  EXPECT_FALSE(m_host.Setting(SETTING_AUTOSTART).flag);
  EXPECT_FALSE(RawValue(CConfigRegistry::s_runKey, m_host.BrandName(), type, bytes));
  EXPECT_TRUE(Config()->SetSetting(SETTING_AUTOSTART, off)) << "already off is no failure";
}

// A registry that selects every key and refuses every write and deletion.
class CRefusingRegistry : public IRegistryService {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
  HRESULT GetVersion(DWORD*) override { return S_OK; }
  HRESULT OpenKey(LPCWSTR) override { return S_OK; }
  HRESULT CloseKey() override { return S_OK; }
  HRESULT GetBinaryValue(LPCWSTR, BYTE**, DWORD, DWORD*) override { return E_FAIL; }
  HRESULT GetDWORDValue(LPCWSTR, DWORD**) override { return E_FAIL; }
  HRESULT GetStringValue(LPCWSTR, wchar_t** out) override
  {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT SetBinaryValue(LPCWSTR, const BYTE*, DWORD) override { return E_FAIL; }
  HRESULT SetIntValue(LPCWSTR, DWORD) override { return E_FAIL; }
  HRESULT SetDWORDValue(LPCWSTR, DWORD) override { return E_FAIL; }
  HRESULT SetStringValue(LPCWSTR, LPCWSTR) override { return E_FAIL; }
  HRESULT DeleteSubKey(LPCWSTR) override { return E_FAIL; }
  HRESULT DeleteValue(LPCWSTR) override { return E_FAIL; }
  HRESULT CreateSubKey(LPCWSTR) override { return E_FAIL; }
  HRESULT WriteBinaryValue(LPCWSTR, const BYTE*, DWORD) override { return E_FAIL; }
  HRESULT WriteIntValue(LPCWSTR, DWORD) override { return E_FAIL; }
  HRESULT WriteDWORDValue(LPCWSTR, DWORD) override { return E_FAIL; }
  HRESULT WriteStringValue(LPCWSTR, LPCWSTR) override { return E_FAIL; }
  ULONG m_refs = 1;
};

TEST_F(RegistryHelpers, AutoStartReportsARegistryThatRefusesTheWrite)
{
  CRefusingRegistry refusing;
  Config()->SetRegistryService(&refusing);
  CONFIG_VALUE on;
  on.type = CFGVAL_BOOL;
  on.flag = true;
  EXPECT_FALSE(Config()->SetSetting(SETTING_AUTOSTART, on));
  EXPECT_FALSE(Config()->RegWriteString(REGKEY_APP, L"X", L"Y"));
  Config()->SetRegistryService(nullptr);
  EXPECT_EQ(refusing.m_refs, 0u) << "the configuration gave up the reference it took over";
}

} // namespace
