// The logging module: line and time format, the level mask, starting and
// closing, messages that are long or look like formats, the ANSI code page,
// and one copy of the state per module.
#include <regex>
#include "Logging/DefaultLogFormatter.h"
#include "Logging/tests/LogFile.h"
#include "Shared/ApplicationCom.h"
#include "ThreadCodePage.h"

namespace {

TEST(Log, LineCarriesNameLocalTimeWithDayBeforeMonthLevelAndMessage)
{
  CTestLog log(128);
  ASSERT_EQ(log.Started(), 1);
  CTime before = CTime::GetCurrentTime();
  LogWrite(LOGLEVEL_SEVERE, L"disk %s at %d%%", L"full", 97);
  CTime after = CTime::GetCurrentTime();

  std::string bytes = FileBytes(log.Unix());
  std::smatch m;
  ASSERT_TRUE(std::regex_match(bytes, m,
                               std::regex("\\[TestLog-(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\]"
                                          "\\[SEVERE\\]=disk full at 97%\n")))
      << bytes;
  // Year, then day, then month.
  CTime written(std::stoi(m[1]), std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[4]), std::stoi(m[5]),
                std::stoi(m[6]));
  EXPECT_GE(written.GetTime(), before.GetTime());
  EXPECT_LE(written.GetTime(), after.GetTime());
}

TEST(Log, FormatLogTimeWritesYearDayMonth)
{
  EXPECT_EQ(FormatLogTime(CTime(2011, 2, 25, 14, 5, 9).GetTime()), L"2011-25-02 14:05:09");
  EXPECT_EQ(FormatLogTime(CTime(1999, 12, 3, 0, 0, 0).GetTime()), L"1999-03-12 00:00:00");
}

TEST(Log, LevelNamesFollowTheBitPosition)
{
  struct Case {
    int level;
    const wchar_t* name;
  };
  const Case cases[] = {{0, L"FINEST"}, {1, L"FINEST"}, {2, L"FINER"},   {4, L"FINE"},  {8, L"CONFIG"},
                        {16, L"INFO"},  {32, L"WARNING"}, {64, L"SEVERE"}, {128, L"OFF"}, {256, L"OFF"},
                        {48, L"INFO"}};
  for (const Case& c : cases)
    EXPECT_EQ(CString(DefaultLogFormatter::LevelName(c.level)), c.name) << c.level;
}

TEST(Log, MaskDecidesWhichLevelsReachTheFile)
{
  struct Case {
    unsigned int mask;
    std::vector<std::string> levels;  // of the lines written, in order
    const char* what;
  };
  const Case cases[] = {
    {128, {"FINEST", "FINER", "FINE", "CONFIG", "INFO", "WARNING", "SEVERE", "OFF", "OFF"}, "128 lets every level through"},
    {1, {"FINEST", "OFF"}, "mask 1: level 1 and the unlevelled print"},
    {8 | 32, {"CONFIG", "WARNING", "OFF"}, "two bits"},
    {255, {"FINEST", "FINER", "FINE", "CONFIG", "INFO", "WARNING", "SEVERE", "OFF", "OFF"}, "every bit"},
  };
  for (const Case& c : cases) {
    CTestLog log(c.mask);
    ASSERT_EQ(log.Started(), 1) << c.what;
    for (int level = 1; level <= 128; level <<= 1)
      LogWrite(level, L"level %d", level);
    LogPrint(L"print");
    std::vector<std::string> levels;
    for (const std::string& line : log.Lines())
      levels.push_back(LevelOf(line));
    EXPECT_EQ(levels, c.levels) << c.what;
  }
}

TEST(Log, NothingIsWrittenBeforeAStartOrAfterAClose)
{
  LogWrite(LOGLEVEL_SEVERE, L"before any start %s", L"x");
  LogPrint(L"before any start");
  LogClose();  // nothing to close

  tavuro_test::CTempFolder folder;
  CString path(tavuro_test::W(folder.Dos("zero.log")));
  EXPECT_EQ(LogInit(0, CString(L"Zero"), path, nullptr), 0) << "mask 0 logs nothing";
  LogPrint(L"with mask 0");
  EXPECT_FALSE(std::ifstream(folder.Unix() + "/zero.log").good()) << "no file for mask 0";

  {
    CTestLog log(128);
    ASSERT_EQ(log.Started(), 1);
    LogPrint(L"one");
    LogClose();
    LogPrint(L"after close");
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST(Log, StartingTwiceKeepsTheFirstFileAndAStartEmptiesAnOldFile)
{
  tavuro_test::CTempFolder folder;
  std::system(("printf 'old line\\n' > '" + folder.Unix() + "/first.log'").c_str());
  CString first(tavuro_test::W(folder.Dos("first.log")));
  CString second(tavuro_test::W(folder.Dos("second.log")));
  ASSERT_EQ(LogInit(128, CString(L"One"), first, nullptr), 1);
  EXPECT_EQ(LogInit(128, CString(L"Two"), second, nullptr), 0);
  LogPrint(L"still first");
  LogClose();
  std::vector<std::string> lines = FileLines(folder.Unix() + "/first.log");
  ASSERT_EQ(lines.size(), 1u) << "the old content is gone";
  EXPECT_EQ(lines[0].rfind("[One-", 0), 0u) << lines[0];
  EXPECT_EQ(MessageOf(lines[0]), "still first");
  EXPECT_FALSE(std::ifstream(folder.Unix() + "/second.log").good());

  // After a close the module may start again.
  ASSERT_EQ(LogInit(128, CString(L"Two"), second, nullptr), 1);
  LogPrint(L"second");
  LogClose();
  EXPECT_EQ(FileLines(folder.Unix() + "/second.log").size(), 1u);
}

TEST(Log, StartCreatesTheFilesFolderAndFailsWhenTheFileCannotBeOpened)
{
  tavuro_test::CTempFolder folder;
  CString nested(tavuro_test::W(folder.Dos("logs\\app.log")));
  ASSERT_EQ(LogInit(128, CString(L"Nested"), nested, nullptr), 1);
  LogPrint(L"in a new folder");
  LogClose();
  EXPECT_EQ(FileLines(folder.Unix() + "/logs/app.log").size(), 1u);

  CString twoLevels(tavuro_test::W(folder.Dos("a\\b\\app.log")));
  EXPECT_EQ(LogInit(128, CString(L"Deep"), twoLevels, nullptr), 0) << "only one folder level is made";
  LogPrint(L"nowhere");
  LogClose();
  EXPECT_EQ(LogInit(128, CString(L"Folder"), CString(tavuro_test::W(folder.Dos("logs"))), nullptr), 0)
      << "a folder is not a file";
  LogClose();
}

TEST(Log, MessagesAreCutAt2047CharactersAndNeverReadAsFormats)
{
  CTestLog log(128);
  ASSERT_EQ(log.Started(), 1);
  CString longText(L'm', 3000);
  LogWrite(LOGLEVEL_INFO, L"%s", longText.GetString());
  // Outside text passed as an argument stays as it is, "%" and all.
  LogPrint(L"%s", L"100%s done %d %n %x");
  LogWrite(LOGLEVEL_INFO, L"%s=%d", L"%s", 5);
  CString name(L"%s%s%n");
  LogPrint(L"user %s", name.GetString());

  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(MessageOf(lines[0]), std::string(2047, 'm'));
  EXPECT_EQ(MessageOf(lines[1]), "100%s done %d %n %x");
  EXPECT_EQ(MessageOf(lines[2]), "%s=5");
  EXPECT_EQ(MessageOf(lines[3]), "user %s%s%n");
}

TEST(Log, LinesAreWrittenWholeInTheThreadsAnsiCodePage)
{
  CTestLog log(128);
  ASSERT_EQ(log.Started(), 1);
  const CString latin(L"caf\u00E9");
  LogPrint(L"%s", latin.GetString());
  const CString japanese(L"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0");
  {
    tavuro_test::CThreadCodePage cp932(tavuro_test::CThreadCodePage::Japanese());
    LogPrint(L"%s", japanese.GetString());
  }
  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  CStringA latinBytes = ToAnsi(latin);
  EXPECT_EQ(MessageOf(lines[0]), std::string(latinBytes.GetString(), latinBytes.GetLength()));
  CStringA japaneseBytes = ToAnsi(japanese, 932);
  ASSERT_EQ(japaneseBytes.GetLength(), 2 * japanese.GetLength());
  EXPECT_EQ(MessageOf(lines[1]), std::string(japaneseBytes.GetString(), japaneseBytes.GetLength()))
      << "every byte of the line, not as many as it has characters";
}

class CUpperFormatter : public ILogFormatter {
public:
  CString Format(int level, LPCWSTR name, LPCWSTR message) override
  {
    ++m_calls;
    CString line;
    line.Format(L"%s|%d|%s\n", name, level, message);
    return line;
  }
  int m_calls = 0;
};

TEST(Log, CallersFormatterMakesTheLinesAndStaysTheCallers)
{
  CUpperFormatter formatter;
  {
    CTestLog log(128, "own.log", &formatter);
    ASSERT_EQ(log.Started(), 1);
    LogWrite(LOGLEVEL_WARNING, L"w");
    LogPrint(L"p");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TestLog|32|w", "TestLog|128|p"}));
  }
  EXPECT_EQ(formatter.m_calls, 2) << "closing does not touch the caller's formatter";
}

typedef int(WINAPI* PFN_ProbeLogInit)(LPCWSTR path, unsigned int mask);
typedef void(WINAPI* PFN_ProbeLogText)(LPCWSTR text);
typedef void(WINAPI* PFN_ProbeLogClose)();

TEST(Log, EveryModuleKeepsItsOwnLog)
{
  std::string bin = tavuro_test::Env("TAVURO_BINARY_DIR") + "/bin";
  // Loaded by the path of its ELF part, which Wine takes from there even
  // outside the DLL search path.
  HMODULE probe = LoadLibraryW(tavuro_test::W(tavuro_test::DosPath(bin + "/logprobe.dll.so")));
  ASSERT_NE(probe, nullptr);
  auto probeInit = GetModuleExport<PFN_ProbeLogInit>(probe, "ProbeLogInit");
  auto probePrint = GetModuleExport<PFN_ProbeLogText>(probe, "ProbeLogPrint");
  auto probeClose = GetModuleExport<PFN_ProbeLogClose>(probe, "ProbeLogClose");
  ASSERT_TRUE(probeInit != nullptr && probePrint != nullptr && probeClose != nullptr);

  tavuro_test::CTempFolder folder;
  LogPrint(L"nobody has started this module's log");
  ASSERT_EQ(probeInit(tavuro_test::W(folder.Dos("probe.log")), 128), 1);
  LogPrint(L"still not started here");
  ASSERT_EQ(LogInit(1, CString(L"Own"), CString(tavuro_test::W(folder.Dos("own.log"))), nullptr), 1)
      << "the probe's open file does not count as this module's";
  probePrint(L"from the probe");
  LogPrint(L"from the test");
  LogWrite(LOGLEVEL_INFO, L"filtered by this module's mask 1");
  probeClose();
  LogPrint(L"still open here");
  probePrint(L"closed there");
  LogClose();

  std::vector<std::string> probeLines = FileLines(folder.Unix() + "/probe.log");
  ASSERT_EQ(probeLines.size(), 1u);
  EXPECT_EQ(probeLines[0].rfind("[Probe-", 0), 0u);
  EXPECT_EQ(MessageOf(probeLines[0]), "from the probe");
  std::vector<std::string> ownLines = FileLines(folder.Unix() + "/own.log");
  ASSERT_EQ(ownLines.size(), 2u);
  EXPECT_EQ(MessageOf(ownLines[0]), "from the test");
  EXPECT_EQ(MessageOf(ownLines[1]), "still open here");
  FreeLibrary(probe);
}

} // namespace
