// The update reply map, the checks a reply passes before the updater is
// started, and the quoting of the updater's arguments.
#include "Controller/CUpdateReply.h"
#include "TavuroGTest.h"
#include "TestPaths.h"

namespace {

using tavuro_test::Narrow;

TEST(UpdateReply, ReadsTheFlatObjectPieceByPieceAndKeepsEarlierKeys)
{
  CUpdateReply reply;
  reply.Parse(L"{\"core_version\":\"2.0\",\"core_url\":\"http://h:81/c.exe\",,\"odd\"}");
  EXPECT_EQ(Narrow(reply.Get(L"core_version")), "2.0");
  // Cut at the first colon only, so a port stays in the address.
  EXPECT_EQ(Narrow(reply.Get(L"core_url")), "http://h:81/c.exe");
  // A piece without a colon: empty key, the piece as value.
  EXPECT_EQ(Narrow(reply.Get(L"")), "odd");
  EXPECT_EQ(reply.GetCount(), 3);

  reply.Parse(L"{\"core_version\":\"3.0\", \"brand_url\":\"http://b\"}");
  EXPECT_EQ(Narrow(reply.Get(L"core_version")), "3.0");
  EXPECT_EQ(Narrow(reply.Get(L"core_url")), "http://h:81/c.exe");
  // A space after the comma stays in the key.
  EXPECT_EQ(Narrow(reply.Get(L" \"brand_url")), "http://b");
  EXPECT_EQ(Narrow(reply.Get(L"brand_url")), "");
}

TEST(UpdateReply, AcceptsOnlyVersionsOfDigitsAndDotsAndPlainHttpAddresses)
{
  struct CASE {
    const wchar_t* text;
    bool version;
    bool address;
  } cases[] = {
    {L"02.01.00.015", true, false},
    {L"5", true, false},
    {L"", false, false},
    {L"1..2", false, false},
    {L".1", false, false},
    {L"1.", false, false},
    {L"1.2a", false, false},
    {L"1 /x", false, false},
    {L"http://u.example/a.exe", false, true},
    {L"HTTPS://u.example/a?b=1&c=%20", false, true},
    {L"http://", false, false},
    {L"ftp://u.example/a", false, false},
    {L"file:///c:/a.exe", false, false},
    {L"http://u/a b", false, false},
    {L"http://u/a\"b", false, false},
    {L"http://u/a'b", false, false},
    {L"http://u/a\tb", false, false},
    {L"http://u/a\x00A0" L"b", false, false},
    {L"\\\\server\\share\\a.exe", false, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(CUpdateReply::IsVersion(c.text), c.version) << Narrow(c.text);
    EXPECT_EQ(CUpdateReply::IsAddress(c.text), c.address) << Narrow(c.text);
  }
}

TEST(UpdateReply, ComparesVersionsAsNumbersGroupByGroup)
{
  struct CASE {
    const wchar_t* left;
    const wchar_t* right;
    int sign;
  } cases[] = {
    {L"2.1.0.16", L"02.01.00.015", 1}, {L"02.01.00.015", L"2.1.0.15", 0}, {L"5", L"5.0.0", 0},
    {L"5.0.1", L"5", 1},               {L"10", L"9.99", 1},               {L"1.2", L"1.10", -1},
    {L"99999999999999", L"4294967295", 0},
  };
  for (const CASE& c : cases) {
    int result = CUpdateReply::CompareVersions(c.left, c.right);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << Narrow(c.left) << " vs " << Narrow(c.right);
  }
}

TEST(UpdateReply, LaunchesOnlyForANewerVersionWithAnAddressAndValidValues)
{
  struct CASE {
    const wchar_t* text;
    bool launch;
  } cases[] = {
    {L"{\"core_version\":\"2.2\",\"core_url\":\"http://u/c\"}", true},
    {L"{\"brand_version\":\"6\",\"brand_url\":\"https://u/b\"}", true},
    {L"{\"core_version\":\"2.1\",\"core_url\":\"http://u/c\"}", false},   // not newer
    {L"{\"core_version\":\"2.2\"}", false},                               // no address
    {L"{\"core_url\":\"http://u/c\"}", false},                            // no version
    {L"{\"core_version\":\"2.2\", \"core_url\":\"http://u/c\"}", false},  // key with a space
    {L"{\"core_version\":\"2.2 /x\",\"core_url\":\"http://u/c\"}", false},
    {L"{\"core_version\":\"2.2\",\"core_url\":\"http://u/c\",\"brand_url\":\"http://u/b\\\" /x\"}", false},
    {L"", false},
  };
  for (const CASE& c : cases) {
    CUpdateReply reply;
    reply.Parse(c.text);
    EXPECT_EQ(reply.IsLaunchable(L"2.1", L"5"), c.launch) << Narrow(c.text);
  }
  // A version of ours that cannot be read is older than any.
  CUpdateReply reply;
  reply.Parse(L"{\"core_version\":\"0.1\",\"core_url\":\"http://u/c\"}");
  EXPECT_TRUE(reply.IsLaunchable(L"", L"5"));
}

TEST(UpdateReply, QuotesEveryValueSoThePlatformReadsItBackWhole)
{
  struct CASE {
    const wchar_t* value;
    const char* quoted;
  } cases[] = {
    {L"", "\"\""},
    {L"a b", "\"a b\""},
    {L"C:\\app\\updater", "\"C:\\app\\updater\""},
    {L"ends\\", "\"ends\\\\\""},
    {L"say \"x\"", "\"say \\\"x\\\"\""},
    {L"a\\\"b", "\"a\\\\\\\"b\""},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(Narrow(CUpdateReply::Quote(c.value)), c.quoted) << Narrow(c.value);

  CUpdateReply reply;
  reply.Parse(L"{\"core_version\":\"2.2\",\"core_url\":\"http://u/c\",\"brand_version\":\"6\"}");
  EXPECT_EQ(Narrow(reply.BuildArguments(L"My Brand")),
            "/core_version=\"2.2\" /core_url=\"http://u/c\" /brand=\"My Brand\" /brand_version=\"6\" /brand_url=\"\"");
  EXPECT_EQ(Narrow(CUpdateReply::StripVersion(L"v02.01.00.015")), "02.01.00.015");
  EXPECT_EQ(Narrow(CUpdateReply::StripVersion(L"vv5v")), "5");
}

} // namespace
