// System messages: the tables of every language folder, the look-ups in the
// current language's table, and the messages the application ships with.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

CONFIG_VALUE Language(const wchar_t* name)
{
  CONFIG_VALUE value;
  value.type = CFGVAL_STRING;
  value.text = name;
  return value;
}

// Copies the fixture language folders in the given order, so that the file
// system lists them in an order of its own.
void CopyFixtures(CConfigHost& host, const std::vector<std::string>& folders)
{
  for (const std::string& folder : folders)
    host.CopyLanguageFolder(FixtureDir() + "/sysmsgs/" + folder, folder);
  RunShell("mkdir -p '" + host.AppPath("Language/f-no-file") + "'");
}

SYSTEM_MESSAGE Message(CGlobalConfig* config, const wchar_t* key, BOOL& found)
{
  SYSTEM_MESSAGE message;
  found = config->GetSystemMessage(key, &message);
  return message;
}

TEST(SystemMessages, HeadersReplaceMessagesAndABrokenFileDoesNotStopTheOthers)
{
  const std::vector<std::vector<std::string>> orders = {
    {"a-first", "b-broken", "c-second", "d-same-name"},
    {"d-same-name", "c-second", "b-broken", "a-first"},
  };
  for (const std::vector<std::string>& order : orders) {
    CConfigHost host;
    CopyFixtures(host, order);
    ASSERT_TRUE(host.Start());
    CGlobalConfig* config = host.Config();
    ASSERT_TRUE(config->SetSetting(SETTING_LANGUAGE, Language(L"Fixture")));
    EXPECT_TRUE(config->LoadSystemMessages());

    BOOL found = FALSE;
    SYSTEM_MESSAGE one = Message(config, L"PC-ONE", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(Utf8(one.message), "one from d") << "the later folder by name wins, whatever the listing order";
    EXPECT_EQ(Utf8(one.event), "PC-ONE");
    EXPECT_EQ(one.type, 2);
    EXPECT_EQ(Utf8(one.header), "PC-HDR-X");

    SYSTEM_MESSAGE two = Message(config, L"PC-TWO", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(Utf8(two.message), "two as a header");
    EXPECT_EQ(two.type, 0);
    EXPECT_TRUE(two.header.IsEmpty());

    CString text;
    EXPECT_TRUE(config->GetSystemMessageText(L"PC-HDR-X", text));
    EXPECT_EQ(Utf8(text), "Header X");
    EXPECT_FALSE(config->GetSystemMessage(L"PC-ONE", nullptr)) << "no out-pointer";
    EXPECT_FALSE(config->GetSystemMessageText(L"pc-one", text)) << "keys match exactly";
    text = L"untouched";
    EXPECT_FALSE(config->GetSystemMessageText(L"PC-MISSING", text));
    EXPECT_EQ(Utf8(text), "untouched");

    // The folder after the broken one still loaded.
    ASSERT_TRUE(config->SetSetting(SETTING_LANGUAGE, Language(L"Second")));
    config->LoadSystemMessages();
    EXPECT_TRUE(config->GetSystemMessageText(L"PC-ONE", text));
    EXPECT_EQ(Utf8(text), "one in the second language");
  }
}

// The text as UTF-16 bytes, little- or big-endian, with or without the mark.
std::string Utf16Bytes(const std::string& utf8, bool bigEndian, bool marked)
{
  CString text = CString::FromUtf8(utf8.c_str());
  std::string bytes = marked ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (int i = 0; i < text.GetLength(); ++i) {
    char low = static_cast<char>(text[i] & 0xFF);
    char high = static_cast<char>(text[i] >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(SystemMessages, AFileWithAUtf8MarkOrInUtf16IsReadAsWhatItIs)
{
  const std::string text = "Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC";  // beyond the ANSI code page
  auto file = [](const std::string& language, const std::string& message) {
    return "{\"name\":\"" + language + "\",\"messages\":[{\"event\":\"PC-X\",\"message\":\"" + message +
           "\",\"type\":1,\"header\":\"h\"}],\"headers\":[]}";
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  } cases[] = {
    {"the ANSI code page", file("Ansi", "Caf\xE9"), Utf8(FromAnsi("Caf\xE9"))},
    {"UTF-8 with its mark", "\xEF\xBB\xBF" + file("Utf8", text), text},
    {"UTF-16 little-endian with its mark", Utf16Bytes(file("Utf16le", text), false, true), text},
    {"UTF-16 big-endian with its mark", Utf16Bytes(file("Utf16be", text), true, true), text},
    {"UTF-16 little-endian without a mark", Utf16Bytes(file("Utf16bare", text), false, false), text},
  };
  CConfigHost host;
  for (const Case& c : cases)
    host.WriteLanguageFile(c.what, c.bytes);
  ASSERT_TRUE(host.Start());
  CGlobalConfig* config = host.Config();
  const wchar_t* languages[] = {L"Ansi", L"Utf8", L"Utf16le", L"Utf16be", L"Utf16bare"};
  for (size_t i = 0; i < sizeof(languages) / sizeof(languages[0]); ++i) {
    ASSERT_TRUE(config->SetSetting(SETTING_LANGUAGE, Language(languages[i])));
    config->LoadSystemMessages();
    CString message;
    EXPECT_TRUE(config->GetSystemMessageText(L"PC-X", message)) << cases[i].what;
    EXPECT_EQ(Utf8(message), cases[i].expected) << cases[i].what;
  }
}

TEST(SystemMessages, AChangedLanguageIsUsedOnlyAfterTheNextLoad)
{
  CConfigHost host;
  CopyFixtures(host, {"a-first", "c-second"});
  ASSERT_TRUE(host.Start());
  CGlobalConfig* config = host.Config();
  CString text;
  EXPECT_FALSE(config->GetSystemMessageText(L"PC-ONE", text)) << "no table for the default language here";
  ASSERT_TRUE(config->SetSetting(SETTING_LANGUAGE, Language(L"Fixture")));
  EXPECT_FALSE(config->GetSystemMessageText(L"PC-ONE", text)) << "still the old table";
  config->LoadSystemMessages();
  EXPECT_TRUE(config->GetSystemMessageText(L"PC-ONE", text));
  EXPECT_EQ(Utf8(text), "one from a");
}

TEST(SystemMessages, TheShippedLanguageCarriesEveryKeyTheSystemShows)
{
  CConfigHost host;
  host.CopyLanguageFolder(ShippedDataDir() + "/Language/English", "English");
  ASSERT_TRUE(host.Start());
  CGlobalConfig* config = host.Config();
  EXPECT_EQ(Utf8(host.Setting(SETTING_LANGUAGE).text), "TavuroDefault English");
  const wchar_t* keys[] = {
    L"PC-ERROR", L"PC-HDR-DEFAULT", L"PC-LOGIN-ERR1", L"PC-LOGIN-FREEZE", L"PC-LOGOUT-NONET", L"PC-LOGOUT-OK",
    L"PC-NO-UPDATE", L"PC-ADD-BLOCK", L"PC-ADD-EXIST", L"PC-ADD-SELF", L"PC-ADD-SRC-ERR", L"PC-ADD-SRC-INV",
    L"PC-ADD-SRC-OK", L"PC-ADD-UNSUP", L"PC-BLOCK-OK", L"PC-BLOCK-Q", L"PC-DEL-Q", L"PC-CREDITS-ERR",
    L"PC-EPASS-BLANK", L"PC-EPASS-ERR", L"PC-EPASS-INV", L"PC-EPASS-MM", L"PC-EPASS-OK", L"PC-INV-SCREEN",
    L"PC-OFF-MOB", L"PC-PASS-INV", L"PC-PASS-MOB", L"PC-PASS-NOACCT", L"PC-PASS-PC",
    L"PC-PROFILE-EMAIL-BLANK", L"PC-PROFILE-EMAIL-INV", L"PC-PROFILE-EMAIL-OK", L"PC-PROFILE-EMAIL-USED",
    L"PC-PROFILE-NAME-ERR1", L"PC-PROFILE-NAME-ERR2", L"PC-SEARCH-INV",
  };
  for (const wchar_t* key : keys) {
    SYSTEM_MESSAGE message;
    ASSERT_TRUE(config->GetSystemMessage(key, &message)) << Utf8(key);
    EXPECT_FALSE(message.message.IsEmpty()) << Utf8(key);
    CString header;
    if (!message.header.IsEmpty()) {
      EXPECT_TRUE(config->GetSystemMessageText(message.header, header)) << Utf8(key) << " names a header it lacks";
    }
  }
  // The texts the callers fill in carry the placeholders they replace.
  struct Placeholder {
    const wchar_t* key;
    const wchar_t* text;
  } placeholders[] = {
    {L"PC-BLOCK-OK", L"<B_SCREENNAME>"},
    {L"PC-BLOCK-Q", L"[B_FIRSTNAME] [B_LASTNAME]"},
    {L"PC-DEL-Q", L"[B_FIRSTNAME] [B_LASTNAME]"},
    {L"PC-OFF-MOB", L"[B_TAVUROID]"},
  };
  for (const Placeholder& p : placeholders) {
    CString text;
    ASSERT_TRUE(config->GetSystemMessageText(p.key, text));
    EXPECT_GE(text.Find(p.text), 0) << Utf8(p.key);
  }
  CString blockOk;
  config->GetSystemMessageText(L"PC-BLOCK-OK", blockOk);
  EXPECT_LT(blockOk.Find(L'['), 0) << "shown with its own text as the parameter, so no bracket";
}

} // namespace
