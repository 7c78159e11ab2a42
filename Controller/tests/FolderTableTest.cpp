// The folder and registry-key tables, the configuration services and what
// building the folders needs.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

TEST(FolderTable, FreshStartNamesEveryFolderUnderTheApplicationAndUserFolders)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CString app = host.AppDos();
  CString user = CString(tavuro_test::W(tavuro_test::DosPath(host.UserRoot()))) + L"\\" + host.BrandName();
  struct Case {
    UINT id;
    CString expected;
  } cases[] = {
    {FOLDER_APP_COPY, app},
    {FOLDER_APP, app},
    {FOLDER_USER, user},
    {FOLDER_USER_COPY, user},
    {FOLDER_DATA, user + L"\\Data"},
    {FOLDER_DATA_CACHE, user + L"\\Data\\Cache"},
    {FOLDER_DATA_AVATAR, user + L"\\Data\\Avatar"},
    {FOLDER_IMAGES, app + L"\\Images"},  // the separator is written after the folder's own
    {FOLDER_ADS, app + L"Ads"},
    {FOLDER_DATA_MMS, user + L"\\Data\\MMS"},
    {FOLDER_DATA_MESSAGES, user + L"\\Data\\Messages"},
    {FOLDER_PLUGINS, app + L"\\Plugins"},
    {FOLDER_LOGS, user + L"\\Logs"},
    {FOLDER_LANGUAGE, app + L"\\Language"},
  };
  for (const Case& c : cases) {
    CString path(L"stale");
    EXPECT_TRUE(host.Config()->GetFolderPath(c.id, path)) << c.id;
    EXPECT_EQ(Utf8(path), Utf8(c.expected)) << c.id;
  }
  CString path(L"stale");
  EXPECT_FALSE(host.Config()->GetFolderPath(CONFIG_FOLDER_COUNT, path));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(Utf8(app.Right(1)), "\\");
}

TEST(FolderTable, RegistryKeysAreNamedAfterTheBrand)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CString key;
  EXPECT_TRUE(host.Config()->GetRegistryKey(REGKEY_APP, key));
  EXPECT_EQ(Utf8(key), "Software\\" + Utf8(host.BrandName()));
  EXPECT_TRUE(host.Config()->GetRegistryKey(REGKEY_RUN, key));
  EXPECT_EQ(Utf8(key), "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  EXPECT_FALSE(host.Config()->GetRegistryKey(2, key));
  EXPECT_TRUE(key.IsEmpty());
  wchar_t buffer[MAX_PATH];
  EXPECT_FALSE(host.Config()->GetRegistryKeyW(7, buffer));
  EXPECT_EQ(buffer[0], 0);
}

TEST(FolderTable, WideCopiesAreCutAt259CharactersAndTerminated)
{
  // An application folder of 300 characters.
  CString longFolder = L"Z:\\";
  while (longFolder.GetLength() < 299)
    longFolder += L"x";
  CGlobalConfig config(longFolder);
  CString full;
  ASSERT_TRUE(config.GetFolderPath(FOLDER_APP, full));
  ASSERT_EQ(full.GetLength(), 300);
  wchar_t buffer[MAX_PATH + 8];
  for (wchar_t& c : buffer)
    c = L'#';
  EXPECT_TRUE(config.GetFolderPathW(FOLDER_APP, buffer));
  EXPECT_EQ(CString(buffer), full.Left(259));
  EXPECT_EQ(buffer[259], 0);
  EXPECT_EQ(buffer[260], L'#') << "nothing beyond the 260-character buffer is written";
  EXPECT_FALSE(config.GetFolderPathW(FOLDER_LANGUAGE, buffer)) << "not built yet";
  EXPECT_EQ(buffer[0], 0);
}

TEST(FolderTable, BuildingNeedsTheBrandAndBothFactories)
{
  CConfigHost host;
  CGlobalConfig config(host.AppDos());
  EXPECT_FALSE(config.BuildFolders()) << "no brand, no services";
  CTavuroBrand brand;
  ASSERT_TRUE(brand.Load(host.AppDos()));
  config.SetBrand(&brand);
  EXPECT_FALSE(config.BuildFolders()) << "still no factories";
  EXPECT_FALSE(config.IsBuilt());
  CString path;
  EXPECT_FALSE(config.GetFolderPath(FOLDER_DATA, path));
  EXPECT_FALSE(config.SaveAtStop()) << "nothing is written for a configuration that was never built";
  EXPECT_FALSE(Exists(host.SettingsPath()));
}

TEST(FolderTable, FactoriesAndConnectionSettingsComeWithAReferenceForTheCaller)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CGlobalConfig* config = host.Config();
  IDataFactory2* data = config->GetDataFactory();
  ASSERT_NE(data, nullptr);
  data->AddRef();
  EXPECT_EQ(data->Release(), 2u) << "the service table's reference and the caller's";
  data->Release();
  IUtilsServiceFactory* utils = config->GetUtilsServiceFactory();
  ASSERT_NE(utils, nullptr);
  utils->Release();
  IApplicationCom* entry = nullptr;
  EXPECT_TRUE(config->GetService(1, &entry));
  EXPECT_EQ(static_cast<void*>(entry), static_cast<void*>(utils));
  EXPECT_FALSE(config->GetService(2, &entry));

  IXMPPConnProperties* first = config->GetConnectionProperties();
  IXMPPConnProperties* second = config->GetConnectionProperties();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  first->Release();
  second->Release();

  // The configuration answers its own ids and never frees itself.
  void* self = nullptr;
  EXPECT_EQ(config->QueryInterface(IID_IGlobalConfig2, &self), S_OK);
  EXPECT_EQ(self, static_cast<void*>(static_cast<IGlobalConfig2*>(config)));
  EXPECT_EQ(config->QueryInterface(IID_IDataFactory2, &self), E_NOINTERFACE);
  config->Release();
  config->Release();
  DWORD version = 0;
  EXPECT_EQ(config->GetVersion(&version), S_OK);
  EXPECT_EQ(version, 0x01000001u);
}

TEST(FolderTable, TheUsersKeyPairIsMadeOnFirstUseAndKeptInTheDataFolder)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  std::string publicKey = host.UserFolderUnix() + "/Data/SettingsKey.pub";
  std::string privateKey = host.UserFolderUnix() + "/Data/SettingsKey.key";
  ASSERT_TRUE(Exists(publicKey));
  ASSERT_TRUE(Exists(privateKey));
  EXPECT_EQ(ReadBytes(publicKey).size(), 148u) << "a 1024-bit public key blob";
  EXPECT_EQ(ReadBytes(privateKey).size(), 596u) << "a 1024-bit private key blob";
  CString secret = host.Config()->EncryptSecret(L"hunter2");
  EXPECT_EQ(secret.GetLength(), 172);
  std::string keyBefore = ReadBytes(privateKey);
  host.Stop();

  // The next start reads the same pair, so what it encrypted still reads.
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(ReadBytes(privateKey), keyBefore);
  EXPECT_EQ(Utf8(host.Config()->DecryptSecret(secret)), "hunter2");

  // A pair that no longer imports is replaced by a new one.
  host.Stop();
  WriteBytes(privateKey, "not a key");
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(ReadBytes(privateKey).size(), 596u);
  EXPECT_NE(ReadBytes(privateKey), keyBefore);
  CString again = host.Config()->EncryptSecret(L"x");
  EXPECT_EQ(Utf8(host.Config()->DecryptSecret(again)), "x");
}

} // namespace
