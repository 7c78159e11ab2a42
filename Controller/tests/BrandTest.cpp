// The brand description read from Brand.xml fixtures through the XML DOM.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

CString Fixture(const char* name)
{
  return CString(tavuro_test::W(tavuro_test::DosPath(FixtureDir() + "/brand/" + name)));
}

TEST(Brand, LoadingNeedsAllFourTextsAndARootWithMoreThanOneChild)
{
  struct Case {
    const char* file;
    BOOL loads;
    const char* name;
  } cases[] = {
    {"nested.xml", TRUE, "Last"},
    {"one-child.xml", FALSE, ""},  // the root's only child is never visited
    {"missing-version.xml", FALSE, "NoVersion"},
    {"malformed.xml", FALSE, ""},
    {"no-such-file.xml", FALSE, ""},
  };
  for (const Case& c : cases) {
    CTavuroBrand brand;
    EXPECT_EQ(brand.LoadFile(Fixture(c.file)), c.loads) << c.file;
    EXPECT_EQ(Utf8(brand.GetName()), c.name) << c.file;
  }
}

TEST(Brand, ElementsActWhereverTheyStandAndListsStopAtTheFirstEmptyChild)
{
  CTavuroBrand brand;
  ASSERT_TRUE(brand.LoadFile(Fixture("nested.xml")));
  EXPECT_EQ(Utf8(brand.GetName()), "Last") << "the last name visited, even inside a list";
  EXPECT_EQ(Utf8(brand.GetKey()), "nested");
  EXPECT_EQ(Utf8(brand.GetVersion()), "2.1");
  EXPECT_EQ(Utf8(brand.GetNameVersion()), "Nested 2.1");
  EXPECT_TRUE(brand.GetExtra().IsEmpty());
  EXPECT_TRUE(brand.HasWallet()) << "an empty wallet element counts";

  struct Plugin {
    const wchar_t* file;
    int allowed;
  } plugins[] = {{L"Voice.dll", 1}, {L"Promo.dll", 1}, {L"Recorder.dll", 1}, {L"voice.dll", 0}, {L"", 0}};
  for (const Plugin& p : plugins)
    EXPECT_EQ(brand.IsPluginAllowed(p.file), p.allowed) << Utf8(p.file);
  EXPECT_EQ(brand.GetPluginList().size(), 3u);

  ASSERT_EQ(brand.GetDataList().size(), 1u) << "reading stops at the empty item";
  EXPECT_TRUE(brand.HasDataKey(0));
  EXPECT_FALSE(brand.HasDataKey(1));
  EXPECT_FALSE(brand.HasDataKey(-1));
  EXPECT_EQ(brand.GetLoginList().size(), 2u);
  EXPECT_EQ(brand.IsLoginAllowed(L"anything"), 1);
  EXPECT_EQ(brand.IsOnlineAlertAllowed(L"anything"), 1);
}

TEST(Brand, ABrandWithoutWalletElementHasNoWallet)
{
  CTavuroBrand brand;
  brand.LoadFile(Fixture("missing-version.xml"));
  EXPECT_FALSE(brand.HasWallet());
}

// The name names the user's folder, its registry key and the single-instance
// mutex: one that cannot would leave the settings unsaved at the stop.
TEST(Brand, ANameThatCannotNameTheUsersFolderIsRefusedAtTheStart)
{
  struct Case {
    const char* what;
    CString name;
    bool starts;
  } cases[] = {
    {"as long as a name may be", CString(L'n', CTavuroBrand::s_maxNameChars), true},
    {"one character more", CString(L'n', CTavuroBrand::s_maxNameChars + 1), false},
    {"far too long for a folder", CString(L'n', 300), false},
    {"a path separator", L"Tavuro\\Other", false},
    {"a colon", L"Tavuro:Other", false},
    {"a wildcard", L"Tavuro*", false},
  };
  for (const Case& c : cases) {
    CConfigHost host;
    host.SetBrandName(c.name);
    EXPECT_EQ(host.Start(), c.starts) << c.what;
    if (c.starts) {
      EXPECT_TRUE(host.Stop()) << c.what << ": the settings are saved";
      EXPECT_TRUE(Exists(host.SettingsPath())) << c.what;
    }
  }
}

TEST(Brand, TheShippedBrandLoadsFromTheApplicationFolder)
{
  // The application folder path ends with a backslash, so the file's path
  // holds two in a row; the platform takes that.
  CString app = CString(tavuro_test::W(tavuro_test::AppDir())) + L"\\";
  CTavuroBrand brand;
  ASSERT_TRUE(brand.Load(app));
  EXPECT_EQ(Utf8(brand.GetName()), "Tavuro");
  EXPECT_FALSE(brand.GetVersion().IsEmpty());
}

} // namespace
