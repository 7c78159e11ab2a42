// The settings file: the built-in default, the load with its tolerance and
// migration, the settings, the connection section, and the save at stop.
#include "Controller/tests/ConfigHost.h"
#include <signal.h>
#include <sys/resource.h>

using namespace config_test;

namespace {

// The built-in default as the stop writes it on a profile without
// auto-start (bit 0 of "sb" mirrors the Run value), texts decrypted.
const char s_defaultAfterStart[] =
  "{\"v\":\"6.0\","
  "\"c\":{\"d\":\"tavuro.net\",\"s\":\"xmpp.tavuro.net\",\"bosh\":\"bosh.tavuro.net\",\"p\":\"5222,80\",\"e\":3,"
  "\"r\":\"orv_desktop\",\"t\":1200,\"_w\":false,\"_ssl_warning\":false,\"_p_login\":true},"
  "\"s\":{\"p\":\"\",\"s\":\"Default V.5 Tavuro Theme\",\"l\":\"TavuroDefault English\","
  "\"url_bnr\":\"http://ws.tavuro.net/banners/\",\"url_paidsvcs\":\"http://ws.tavuro.net/paidservices/\","
  "\"ad_ids\":{\"807-1\":\"001\",\"807-2\":\"002\",\"1430\":\"003\"},"
  "\"i\":15,\"sb\":10,\"as\":false},"
  "\"TavuroErs\":{}}";

CONFIG_VALUE Text(const CString& text)
{
  CONFIG_VALUE value;
  value.type = CFGVAL_STRING;
  value.text = text;
  return value;
}

CONFIG_VALUE Number(int number)
{
  CONFIG_VALUE value;
  value.type = CFGVAL_INT;
  value.number = number;
  return value;
}

bool IsBase64Blocks(const std::string& text)
{
  if (text.empty() || text.size() % 172 != 0)
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alphabet = isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
    if (!alphabet && !(c == '=' && i % 172 == 171))
      return false;
  }
  return true;
}

TEST(SettingsFile, WithoutAFileTheStartUsesTheDefaultAndTheStopWritesIt)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_DEFAULT_NO_FILE);
  EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "Default V.5 Tavuro Theme");
  EXPECT_EQ(host.Setting(SETTING_FLAGS).number, 10) << "bit 0 cleared: no auto-start value";
  ASSERT_TRUE(host.Stop());

  std::string bytes = ReadBytes(host.SettingsPath());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  std::string text = host.ReadSettings();
  CJsonValue written = CJsonValue::parse(text);
  EXPECT_EQ(written.dump(), text) << "compact, members in order";
  EXPECT_EQ(written["v"], "6.0");
  for (const char* section : {"c", "s"}) {
    for (auto& member : written[section].items()) {
      if (member.value().is_string()) {
        EXPECT_EQ(member.value().get<std::string>().size(), 172u) << section << "." << member.key();
      }
    }
  }
  EXPECT_EQ(written["s"]["ad_ids"]["1430"], "003");
  EXPECT_EQ(written["s"]["i"], 15);
  EXPECT_EQ(written["c"]["_p_login"], true);

  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_FILE);
  EXPECT_EQ(DecryptedSettings(host), s_defaultAfterStart);
}

TEST(SettingsFile, ChangesSurviveStopAndStartIncludingTextsLongerThanOneBlock)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CString longUrl = L"http://ads.example.com/";
  while (longUrl.GetLength() < 300)
    longUrl += L"segment/";
  longUrl = longUrl.Left(300);
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_BANNER_URL, Text(longUrl)));
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_SKIN, Text(L"Night Sky")));
  // A name the ANSI code page cannot carry.
  const CString language = L"\x65E5\x672C\x8A9E \x0420\x0443\x0441";
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_LANGUAGE, Text(language)));
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_IDLE_MINUTES, Text(L"20")));
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_PAIDSVCS_URL, Text(L"")));
  CRecord<IXMPPConnProperties> connection(host.NewConnection());
  ASSERT_NE(connection.Get(), nullptr);
  connection->SetServer(L"xmpp.example.org");
  connection->SetPort(5333);
  connection->SetDomain(L"example.org");
  connection->SetWeb(1);
  EXPECT_TRUE(host.Config()->SetConnectionProperties(connection.Get()));
  EXPECT_EQ(host.Config()->GetPort(0, true), 2) << "the port list changes only at the next start";
  ASSERT_TRUE(host.Stop());

  CJsonValue written = CJsonValue::parse(host.ReadSettings());
  std::string storedUrl = written["s"]["url_bnr"];
  EXPECT_EQ(storedUrl.size(), 3u * 172u) << "300 bytes take three blocks of 117";
  EXPECT_TRUE(IsBase64Blocks(storedUrl));

  ASSERT_TRUE(host.Start());
  EXPECT_EQ(Utf8(host.Setting(SETTING_BANNER_URL).text), Utf8(longUrl));
  EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "Night Sky");
  EXPECT_EQ(Utf8(host.Setting(SETTING_LANGUAGE).text), Utf8(language));
  CONFIG_VALUE idle = host.Setting(SETTING_IDLE_MINUTES);
  EXPECT_EQ(idle.type, CFGVAL_STRING);
  EXPECT_EQ(Utf8(idle.text), "20");
  EXPECT_EQ(host.Setting(SETTING_PAIDSVCS_URL).type, CFGVAL_STRING);
  EXPECT_TRUE(host.Setting(SETTING_PAIDSVCS_URL).text.IsEmpty());
  CJsonValue plain = CJsonValue::parse(DecryptedSettings(host));
  EXPECT_EQ(plain["c"].dump(),
            "{\"d\":\"example.org\",\"s\":\"xmpp.example.org\",\"bosh\":\"\",\"p\":\"5333\",\"e\":3,"
            "\"r\":\"Home\",\"t\":120000,\"_w\":true,\"_ssl_warning\":false,\"_p_login\":true}");
  EXPECT_EQ(host.Config()->GetPort(0, true), 1);
  EXPECT_EQ(host.Config()->GetPort(0, false), 5333);
  CRecord<IXMPPConnProperties> loaded(host.Config()->GetConnectionProperties());
  EXPECT_EQ(Utf8(loaded->GetServer()), "xmpp.example.org");
  EXPECT_EQ(loaded->IsWeb(), 1);
}

// The settings file lies in the application folder, the key pair in each
// user's own folder: a second Windows user cannot read the first one's
// texts, and must neither lose them nor lock the first user out.
TEST(SettingsFile, TextsAnotherUsersKeyWroteAreKeptAndTheDefaultsServeTheConnectionMeanwhile)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());  // the first user's key pair
  const std::string first = EncryptedSettings(
    host, "{\"v\":\"6.0\",\"c\":{\"d\":\"my.domain\",\"s\":\"my.server\",\"bosh\":\"my.bosh\",\"p\":\"5300\","
          "\"e\":3,\"r\":\"desk\",\"t\":1200,\"_w\":false,\"_ssl_warning\":false,\"_p_login\":true},"
          "\"s\":{\"p\":\"\",\"s\":\"Custom Skin\",\"l\":\"Klingon\",\"url_bnr\":\"http://b/\","
          "\"url_paidsvcs\":\"http://p/\",\"ad_ids\":{},\"i\":5,\"sb\":8,\"as\":false},\"TavuroErs\":{}}");
  host.Stop();
  host.WriteSettings(first);
  const CJsonValue stored = CJsonValue::parse(first);

  host.UseUser(1);
  ASSERT_TRUE(host.Start());
  {
    CRecord<IXMPPConnProperties> connection(host.Config()->GetConnectionProperties());
    EXPECT_EQ(Utf8(connection->GetDomain()), "tavuro.net") << "the built-in default serves";
    EXPECT_EQ(Utf8(connection->GetServer()), "xmpp.tavuro.net");
    EXPECT_EQ(Utf8(connection->GetBoshServer()), "bosh.tavuro.net");
    EXPECT_EQ(host.Config()->GetPort(0, true), 2);
    EXPECT_EQ(host.Config()->GetPort(0, false), 5222);
    EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "") << "a setting this user cannot read is empty";
    EXPECT_EQ(host.Setting(SETTING_IDLE_MINUTES).number, 5) << "numbers are in the clear";
    // This user changes one setting, and hands the connection back as it is.
    EXPECT_TRUE(host.Config()->SetSetting(SETTING_LANGUAGE, Text(L"Vulcan")));
    EXPECT_TRUE(host.Config()->SetConnectionProperties(connection.Get()));
  }
  ASSERT_TRUE(host.Stop());
  CJsonValue second = CJsonValue::parse(host.ReadSettings());
  for (const char* name : {"d", "s", "bosh", "r"})
    EXPECT_EQ(second["c"][name], stored["c"][name]) << "c." << name << " is written back as it came";
  for (const char* name : {"p", "s", "url_bnr", "url_paidsvcs"})
    EXPECT_EQ(second["s"][name], stored["s"][name]) << "s." << name << " is written back as it came";
  EXPECT_NE(second["s"]["l"], stored["s"]["l"]) << "the setting this user changed";

  host.UseUser(0);
  ASSERT_TRUE(host.Start());
  CRecord<IXMPPConnProperties> connection(host.Config()->GetConnectionProperties());
  EXPECT_EQ(Utf8(connection->GetDomain()), "my.domain") << "the first user still signs in";
  EXPECT_EQ(Utf8(connection->GetServer()), "my.server");
  EXPECT_EQ(Utf8(connection->GetBoshServer()), "my.bosh");
  EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "Custom Skin");
  EXPECT_EQ(Utf8(host.Setting(SETTING_LANGUAGE).text), "") << "now the second user's text";
}

TEST(SettingsFile, WithoutAUsableKeyTheStopLeavesTheFileAlone)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_SKIN, Text(L"Kept")));
  ASSERT_TRUE(host.Stop());
  std::string before = ReadBytes(host.SettingsPath());

  ASSERT_TRUE(host.Start());
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_SKIN, Text(L"Changed")));
  RunShell("rm -f '" + host.UserFolderUnix() + "/Data/SettingsKey.pub'");
  EXPECT_FALSE(host.Stop()) << "every text would have been written empty";
  EXPECT_EQ(ReadBytes(host.SettingsPath()), before);
}

// Files of this process cannot grow past the given size while it lives, as
// on a full disk: a write beyond it fails.
class CFileSizeLimit {
public:
  explicit CFileSizeLimit(rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit()
  {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    signal(SIGXFSZ, m_previousSignal);
  }

private:
  rlimit m_previous;
  sighandler_t m_previousSignal;
};

TEST(SettingsFile, AStopWhoseWriteFailsLeavesThePreviousFileWhole)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CRecord<IUserProfile> profile(host.NewProfile());
  profile->setTavuroID(L"grace");
  profile->setPassword(L"pw");
  EXPECT_EQ(host.Config()->SaveAccount(profile.Get(), 1, 1), 1);
  ASSERT_TRUE(host.Stop());
  std::string before = ReadBytes(host.SettingsPath());
  ASSERT_GT(before.size(), 1024u);

  ASSERT_TRUE(host.Start());
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_SKIN, Text(L"Lost with the failed write")));
  {
    CFileSizeLimit full(1024);
    EXPECT_FALSE(host.Stop());
  }
  EXPECT_TRUE(ReadBytes(host.SettingsPath()) == before);
  EXPECT_FALSE(Exists(host.SettingsPath() + ".new")) << "the failed copy is removed";
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_FILE);
  CRecord<IUserProfile> loaded(host.NewProfile());
  EXPECT_EQ(host.Config()->LoadDefaultAccount(loaded.Get()), 1);
  EXPECT_EQ(Utf8(loaded->getPassword()), "pw");
}

TEST(SettingsFile, AFileThatCouldNotBeReadAtTheStartIsNotOverwrittenAtTheStop)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  EXPECT_TRUE(host.Config()->SetSetting(SETTING_SKIN, Text(L"Kept")));
  ASSERT_TRUE(host.Stop());
  std::string before = ReadBytes(host.SettingsPath());

  // Held open without sharing (as a backup or scanner may hold it) while
  // the start reads, and let go before the stop writes.
  HANDLE held = CreateFileW(host.AppDos() + CSettingsFile::s_fileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(host.Start());
  CloseHandle(held);
  EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_DEFAULT_UNREADABLE);
  EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "Default V.5 Tavuro Theme");
  EXPECT_FALSE(host.Stop()) << "the defaults would have replaced the user's file";
  EXPECT_TRUE(ReadBytes(host.SettingsPath()) == before);

  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_FILE);
  EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), "Kept");
}

TEST(SettingsFile, LoadToleratesTextAroundTheDocumentAndMigratesByVersion)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());  // makes the user's key pair
  const std::string accounts = "\"TavuroErs\":{\"kept\":{\"_d\":true,\"def_stat\":2,\"p\":\"\"}}";
  const std::string custom =
    "\"c\":{\"d\":\"my.domain\",\"s\":\"my.server\",\"p\":\"5222,,443\"},"
    "\"s\":{\"s\":\"Custom Skin\",\"l\":\"Klingon\",\"i\":5,\"sb\":8}";
  std::string current = EncryptedSettings(host, "{\"v\":\"6.0\"," + custom + "," + accounts + "}");
  std::string newer = EncryptedSettings(host, "{\"v\":\"7.5\"," + custom + "," + accounts + "}");
  host.Stop();

  struct Case {
    const char* what;
    std::string file;
    CSettingsFile::tagLOAD_SOURCE source;
    const char* skin;
    const char* server;
    int flags;
    bool accountKept;
  } cases[] = {
    {"current version", current, CSettingsFile::LOAD_FILE, "Custom Skin", "my.server", 8, true},
    {"garbage before the first brace and after the document", "#!garbage ]" + current + "}} trailing",
     CSettingsFile::LOAD_FILE, "Custom Skin", "my.server", 8, true},
    {"a newer version", newer, CSettingsFile::LOAD_FILE, "Custom Skin", "my.server", 8, true},
    {"an older version keeps only the accounts", "{\"v\":\"5.9\"," + custom + "," + accounts + "}",
     CSettingsFile::LOAD_FILE, "Default V.5 Tavuro Theme", "xmpp.tavuro.net", 10, true},
    {"no version counts as older", "{" + custom + "," + accounts + "}", CSettingsFile::LOAD_FILE,
     "Default V.5 Tavuro Theme", "xmpp.tavuro.net", 10, true},
    {"plain texts under the current version: settings read as empty, the connection as the default",
     "{\"v\":\"6.0\"," + custom + "," + accounts + "}", CSettingsFile::LOAD_FILE, "", "xmpp.tavuro.net", 8, true},
    {"not JSON", "{\"v\":\"6.0\",\"c\":", CSettingsFile::LOAD_DEFAULT_UNPARSABLE, "Default V.5 Tavuro Theme",
     "xmpp.tavuro.net", 10, false},
    {"no brace at all", "nothing here", CSettingsFile::LOAD_DEFAULT_UNPARSABLE, "Default V.5 Tavuro Theme",
     "xmpp.tavuro.net", 10, false},
    {"an empty document fails its migration; the mirror is skipped", "{}",
     CSettingsFile::LOAD_DEFAULT_MIGRATION, "Default V.5 Tavuro Theme", "xmpp.tavuro.net", 11, false},
  };
  for (const Case& c : cases) {
    host.WriteSettings(c.file);
    ASSERT_TRUE(host.Start()) << c.what;
    EXPECT_EQ(host.Config()->GetSettingsSource(), c.source) << c.what;
    EXPECT_EQ(Utf8(host.Setting(SETTING_SKIN).text), c.skin) << c.what;
    EXPECT_EQ(host.Setting(SETTING_FLAGS).number, c.flags) << c.what;
    CRecord<IXMPPConnProperties> connection(host.Config()->GetConnectionProperties());
    EXPECT_EQ(Utf8(connection->GetServer()), c.server) << c.what;
    CRecord<IUserProfile> profile(host.NewProfile());
    EXPECT_EQ(host.Config()->LoadDefaultAccount(profile.Get()), c.accountKept ? 1 : 0) << c.what;
  }
}

TEST(SettingsFile, AFileThatDidNotLoadIsKeptBesideBeforeTheDefaultsReplaceIt)
{
  CConfigHost host;
  auto kept = [&host](int number) {
    return host.SettingsPath() + ".damaged" + (number > 1 ? "-" + std::to_string(number) : std::string());
  };
  const std::string files[] = {
    "{\"v\":\"6.0\",\"TavuroErs\":{\"first\":",
    "nothing here",
    "{}",
    "{\"v\":\"6.0\",\"TavuroErs\":{\"fourth\":",
  };
  for (const std::string& file : files) {
    host.WriteSettings(file);
    ASSERT_TRUE(host.Start()) << file;
    ASSERT_TRUE(host.Stop()) << file;
    EXPECT_TRUE(CJsonValue::accept(host.ReadSettings())) << file << ": the defaults took its place";
    EXPECT_EQ(ReadBytes(kept(1)), Utf16File(file)) << file << ": kept as it was";
  }
  // The newest three, newest first.
  EXPECT_EQ(ReadBytes(kept(2)), Utf16File(files[2]));
  EXPECT_EQ(ReadBytes(kept(3)), Utf16File(files[1]));
  EXPECT_FALSE(Exists(kept(4)));

  // A file that loads keeps nothing aside.
  ASSERT_TRUE(host.Start());
  ASSERT_TRUE(host.Stop());
  EXPECT_EQ(ReadBytes(kept(1)), Utf16File(files[3]));
}

// The writer and the copies of a document recurse once per level of
// nesting: a file nested deeper than any settings document could be is
// taken as unreadable instead of ending the program at the stop.
TEST(SettingsFile, AFileNestedTooDeeplyIsNotLoadedAndTheStopStillWrites)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  std::string current = EncryptedSettings(host, "{\"v\":\"6.0\",\"s\":{\"s\":\"Custom Skin\"},\"TavuroErs\":{}}");
  host.Stop();
  auto nested = [](size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  auto withMember = [&current](const std::string& value) {
    return current.substr(0, current.size() - 1) + ",\"x\":" + value + "}";
  };
  struct Case {
    const char* what;
    std::string file;
    CSettingsFile::tagLOAD_SOURCE source;
  } cases[] = {
    {"a few levels more than the document needs", withMember(nested(20, '[', ']')), CSettingsFile::LOAD_FILE},
    {"arrays nested very deeply", withMember(nested(200000, '[', ']')), CSettingsFile::LOAD_DEFAULT_UNPARSABLE},
    {"objects nested very deeply",
     withMember([] {
       std::string text;
       for (int i = 0; i < 100000; ++i)
         text += "{\"a\":";
       return text + "0" + std::string(100000, '}');
     }()),
     CSettingsFile::LOAD_DEFAULT_UNPARSABLE},
    {"brackets inside a text do not count", withMember("\"" + nested(200000, '[', ']') + "\""),
     CSettingsFile::LOAD_FILE},
  };
  for (const Case& c : cases) {
    host.WriteSettings(c.file);
    ASSERT_TRUE(host.Start()) << c.what;
    EXPECT_EQ(host.Config()->GetSettingsSource(), c.source) << c.what;
    EXPECT_TRUE(host.Stop()) << c.what;
    EXPECT_TRUE(CJsonValue::accept(host.ReadSettings())) << c.what;
  }
}

TEST(SettingsFile, PortListCountsOnlyTheNumbersBetweenCommas)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  struct Case {
    const char* list;
    std::vector<int> ports;
  } cases[] = {
    {"5222,80", {5222, 80}},
    {",5222,,80,", {5222, 80}},
    {"443", {443}},
    {"", {}},
    {",,,", {}},
    {"5222,http,80", {5222, 0, 80}},
  };
  std::vector<std::string> files;
  for (const Case& c : cases)
    files.push_back(EncryptedSettings(host, std::string("{\"v\":\"6.0\",\"c\":{\"p\":\"") + c.list + "\"},\"s\":{}}"));
  host.Stop();
  for (size_t i = 0; i < files.size(); ++i) {
    const Case& c = cases[i];
    host.WriteSettings(files[i]);
    ASSERT_TRUE(host.Start()) << c.list;
    ASSERT_EQ(host.Config()->GetPort(0, true), static_cast<int>(c.ports.size())) << c.list;
    for (size_t p = 0; p < c.ports.size(); ++p)
      EXPECT_EQ(host.Config()->GetPort(static_cast<int>(p), false), c.ports[p]) << c.list << " #" << p;
    CRecord<IXMPPConnProperties> connection(host.Config()->GetConnectionProperties());
    if (!c.ports.empty()) {
      EXPECT_EQ(connection->GetPort(), c.ports[0]) << c.list;
    }
  }
}

// Without a port list the account has no way to the server at all, so a
// connection member that is missing or of another type than the default's
// is taken from the default.
TEST(SettingsFile, ConnectionMembersMissingOrOfAnotherTypeComeFromTheDefault)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  struct Case {
    const char* what;
    const char* document;
    int ports;
    int port;
    const char* server;
    unsigned timeout;
    int web;
  } cases[] = {
    {"no section c", "{\"v\":\"6.0\",\"s\":{}}", 2, 5222, "xmpp.tavuro.net", 1200, 0},
    {"c of another type", "{\"v\":\"6.0\",\"c\":[1,2],\"s\":{}}", 2, 5222, "xmpp.tavuro.net", 1200, 0},
    {"members of other types",
     "{\"v\":\"6.0\",\"c\":{\"p\":5333,\"s\":7,\"t\":\"60\",\"_w\":1},\"s\":{}}", 2, 5222,
     "xmpp.tavuro.net", 1200, 0},
    {"members of the right types stay",
     "{\"v\":\"6.0\",\"c\":{\"p\":\"5333\",\"s\":\"my.server\",\"t\":60,\"_w\":true},\"s\":{}}", 1,
     5333, "my.server", 60, 1},
  };
  std::vector<std::string> files;
  for (const Case& c : cases)
    files.push_back(EncryptedSettings(host, c.document));
  host.Stop();
  for (size_t i = 0; i < files.size(); ++i) {
    const Case& c = cases[i];
    host.WriteSettings(files[i]);
    ASSERT_TRUE(host.Start()) << c.what;
    EXPECT_EQ(host.Config()->GetSettingsSource(), CSettingsFile::LOAD_FILE) << c.what;
    EXPECT_EQ(host.Config()->GetPort(0, true), c.ports) << c.what;
    CRecord<IXMPPConnProperties> connection(host.Config()->GetConnectionProperties());
    EXPECT_EQ(connection->GetPort(), c.port) << c.what;
    EXPECT_EQ(Utf8(connection->GetServer()), c.server) << c.what;
    EXPECT_EQ(connection->GetTimeout(), c.timeout) << c.what;
    EXPECT_EQ(connection->IsWeb(), c.web) << c.what;
    EXPECT_EQ(Utf8(connection->GetResource()), "orv_desktop") << c.what;
  }
}

TEST(SettingsFile, SettingsReadAndReplaceOnlyWhatSectionSHolds)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  std::string lacking = EncryptedSettings(host, "{\"v\":\"6.0\",\"s\":{\"s\":\"Skin\",\"i\":15,\"sb\":2,\"as\":true}}");
  host.Stop();
  host.WriteSettings(lacking);
  ASSERT_TRUE(host.Start());
  CGlobalConfig* config = host.Config();

  struct Read {
    UINT key;
    tagCONFIG_VALUE_TYPE type;
  } reads[] = {
    {SETTING_SKIN, CFGVAL_STRING},
    {SETTING_IDLE_MINUTES, CFGVAL_INT},
    {SETTING_BANNER_URL, CFGVAL_NONE},  // not in the section
    {SETTING_AD_IDS, CFGVAL_NONE},
    {SETTING_AUTOSTART, CFGVAL_BOOL},
    {9, CFGVAL_NONE},
  };
  for (const Read& r : reads)
    EXPECT_EQ(host.Setting(r.key).type, r.type) << r.key;

  CONFIG_VALUE none;
  EXPECT_FALSE(config->SetSetting(SETTING_SKIN, none)) << "a value without a type";
  EXPECT_FALSE(config->SetSetting(SETTING_BANNER_URL, Text(L"http://x.y.z/"))) << "a member the section lacks";
  EXPECT_EQ(host.Setting(SETTING_BANNER_URL).type, CFGVAL_NONE);
  EXPECT_TRUE(config->SetSetting(SETTING_IDLE_MINUTES, Number(30)));
  EXPECT_EQ(host.Setting(SETTING_IDLE_MINUTES).number, 30);
  CONFIG_VALUE flag;
  flag.type = CFGVAL_BOOL;
  flag.flag = true;
  EXPECT_TRUE(config->SetSetting(SETTING_SKIN, flag));
  EXPECT_EQ(host.Setting(SETTING_SKIN).type, CFGVAL_BOOL);

  CMapStringToString ids;
  EXPECT_TRUE(config->GetAdIds(ids));
  EXPECT_EQ(ids.GetCount(), 0) << "this file has no ad ids";
  host.Stop();
  CJsonValue plain = CJsonValue::parse(DecryptedSettings(host));
  EXPECT_FALSE(plain["s"].contains("url_bnr"));
  EXPECT_EQ(plain["s"]["as"], true) << "carried unread";
}

TEST(SettingsFile, DefaultAdIdsAreReadWhole)
{
  CConfigHost host;
  ASSERT_TRUE(host.Start());
  CMapStringToString ids;
  ids.SetAt(L"other", L"kept");
  EXPECT_TRUE(host.Config()->GetAdIds(ids));
  EXPECT_EQ(ids.GetCount(), 4);
  CString value;
  EXPECT_TRUE(ids.Lookup(L"807-2", value));
  EXPECT_EQ(Utf8(value), "002");
  EXPECT_TRUE(ids.Lookup(L"other", value));
}

} // namespace
