// The parser fuzz program: every input the client reads from outside, made
// by a seeded generator of near-valid texts with damage done to them, and
// handed to the client's own reader. A case passes when the reader neither
// crashes nor hangs nor keeps a result it could not have given, and the
// run passes when the process's memory stays bounded: no case raises the
// peak working set far above where it started, and the working set after
// the run is not far above where it was once the input had warmed up.
//
//   ParserFuzz --short                       the run inside the test command
//   ParserFuzz [--cases N] [--seconds S]     a long run by hand (N cases per
//              [--seed X] [--input a,b]      input, at most S seconds each)
//   ParserFuzz --input NAME --seed X --case K   one case again (--dump-only:
//                                               write its input, read nothing)
//   ParserFuzz --list
//
// Adding a reader: a class deriving from CFuzzInput in a file of its own
// (its generator and its Read), its factory in CFuzzInputs.h, its file in
// CMakeLists.txt, and its factory in the table below in place of the slot.
#include <windows.h>
#include <winternl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "CFuzzInputs.h"
#include "CFuzzWatch.h"
#include "TestPaths.h"

using namespace tavuro_fuzz;

namespace {

struct CInputEntry {
  const char* name;
  const char* reader;
  CFuzzInput* (*create)();  // null: a slot for a reader that lands later
  int shortCases;           // cases of the short run
  const char* lands;        // for a slot: what brings its reader
};

// Every input the client reads from outside.
const CInputEntry s_inputs[] = {
  {"skin.xml", "CSkinData", NewSkinXmlFuzz, 1500, nullptr},
  {"Language.xml", "CLanguagePackStore, CXMLData", NewLanguageXmlFuzz, 2500, nullptr},
  {"sysmsgs.json", "CSystemMessageTables", NewSystemMessagesFuzz, 3000, nullptr},
  {"tavuroV5.json", "CSettingsFile", NewSettingsFileFuzz, 2500, nullptr},
  {"ws.ini", "CWSConfig, CWSEntry", NewWsIniFuzz, 3000, nullptr},
  {"ui.ini", "the dialogs' ui.ini readers", NewUiIniFuzz, 2500, nullptr},
  {"Brand.xml", "CTavuroBrand", NewBrandXmlFuzz, 3000, nullptr},
  {"json-reply", "CJSONParser, CUpdateReply", NewJsonReplyFuzz, 4000, nullptr},
  {"http-reply", "CHttpResponseParser", NewHttpFramingFuzz, 5000, nullptr},
  {"wininet-reply", "CWebAccess over WinInet", NewWinInetReplyFuzz, 1500, nullptr},
  {"xmpp-stanza", "TavuroXMPP through Prosody", NewXmppStanzaFuzz, 12, nullptr},
  {"page-event", "CSkinHTMLEvent", NewPageEventFuzz, 3000, nullptr},
  {"combo-history", "CSkinnableComboBox::LoadData", NewComboHistoryFuzz, 1500, nullptr},
  {"gif", "CPictureEx", NewGifFuzz, 1000, nullptr},
  {"xhtml-static", "CXHTMLReader, CXHTMLDrawPass", NewXhtmlStaticFuzz, 3000, nullptr},
};

struct COptions {
  bool shortRun = false;
  bool list = false;
  bool dumpOnly = false;
  long long cases = -1;      // per input; -1: the short count or the long default
  long long from = 0;
  long long only = -1;       // one case
  double seconds = 0;        // per input; 0: no limit
  unsigned long long seed = 20240517;
  std::vector<std::string> inputs;
};

constexpr long long s_longRunCases = 20000;
// The short run's bound per input, whatever its count.
constexpr double s_shortRunSeconds = 5;
// A case that raises the peak working set this far over where it began
// holds memory in proportion to what the input claims, not to its size.
constexpr double s_maxCasePeakMb = 400;
// The working set after the run over the one after the warm-up: more is
// memory that cases leave behind.
constexpr double s_maxKeptMb = 96;

double Mb(SIZE_T bytes)
{
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double NowSeconds()
{
  LARGE_INTEGER f;
  LARGE_INTEGER c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::vector<std::string> SplitNames(const char* text)
{
  std::vector<std::string> names;
  std::string name;
  for (const char* p = text;; ++p) {
    if (*p == ',' || *p == 0) {
      if (!name.empty())
        names.push_back(name);
      name.clear();
      if (*p == 0)
        break;
    } else {
      name += *p;
    }
  }
  return names;
}

bool ParseOptions(int argc, char** argv, COptions& options)
{
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto take = [&]() {
      ++i;
      return value;
    };
    if (arg == "--short")
      options.shortRun = true;
    else if (arg == "--list")
      options.list = true;
    else if (arg == "--dump-only")
      options.dumpOnly = true;
    else if (arg == "--cases" && value != nullptr)
      options.cases = std::atoll(take());
    else if (arg == "--from" && value != nullptr)
      options.from = std::atoll(take());
    else if (arg == "--case" && value != nullptr)
      options.only = std::atoll(take());
    else if (arg == "--seconds" && value != nullptr)
      options.seconds = std::atof(take());
    else if (arg == "--seed" && value != nullptr)
      options.seed = std::strtoull(take(), nullptr, 10);
    else if (arg == "--input" && value != nullptr)
      options.inputs = SplitNames(take());
    else
      return false;
  }
  return true;
}

bool Selected(const COptions& options, const CInputEntry& entry)
{
  return options.inputs.empty() ||
         std::find(options.inputs.begin(), options.inputs.end(), std::string(entry.name)) != options.inputs.end();
}

struct CInputResult {
  long long cases = 0;
  double seconds = 0;
  double peakMb = 0;
  long long peakCase = -1;
  double keptMb = 0;
  int failures = 0;
  bool cappedByTime = false;
};

void ReportFailure(const CInputEntry& entry, const COptions& options, long long caseNumber, const std::string& text,
                   const std::string& what)
{
  std::string file = CFuzzWatch::Dump(entry.name, caseNumber, text);
  std::printf("FAULT: input %s, case %lld: %s\n  input kept in %s\n  run alone: %s\n", entry.name, caseNumber,
              what.c_str(), file.c_str(), CFuzzWatch::ReplayLine(entry.name, options.seed, caseNumber).c_str());
  std::fflush(stdout);
}

// Runs the cases of one input; false when it could not start.
bool RunInput(const CInputEntry& entry, const COptions& options, CInputResult& result)
{
  std::unique_ptr<CFuzzInput> input(entry.create());
  std::string why;
  if (!input->Prepare(why)) {
    std::printf("FAULT: input %s cannot run: %s\n", entry.name, why.c_str());
    ++result.failures;
    return false;
  }
  long long first = options.only >= 0 ? options.only : options.from;
  long long count = options.only >= 0 ? 1
                    : options.cases >= 0 ? options.cases
                    : options.shortRun  ? entry.shortCases
                                        : s_longRunCases;
  double limit = options.seconds > 0 ? options.seconds : options.shortRun ? s_shortRunSeconds : 0;
  const long long warmUp = std::max<long long>(1, std::min<long long>(50, count / 10));
  SIZE_T warmedUp = 0;
  double start = NowSeconds();
  for (long long n = first; n < first + count; ++n) {
    if (limit > 0 && NowSeconds() - start > limit) {
      result.cappedByTime = true;
      break;
    }
    CFuzzRandom random(CFuzzRandom::CaseSeed(options.seed, entry.name, static_cast<uint64_t>(n)));
    std::string text = input->Generate(random);
    if (options.dumpOnly) {
      std::printf("%s\n", CFuzzWatch::Dump(entry.name, n, text).c_str());
      ++result.cases;
      continue;
    }
    CFuzzWatch::ResetPeak();
    SIZE_T before = CFuzzWatch::WorkingSet();
    CFuzzWatch::Begin(entry.name, options.seed, n, text, input->CaseTimeoutSeconds());
    std::string fault;
    try {
      fault = input->Read(text, random);
    } catch (const std::exception& e) {
      fault = std::string("the reader threw ") + e.what();
    } catch (...) {
      fault = "the reader threw";
    }
    CFuzzWatch::End();
    SIZE_T peak = CFuzzWatch::PeakWorkingSet();
    double rise = peak > before ? Mb(peak - before) : 0;
    if (rise > result.peakMb) {
      result.peakMb = rise;
      result.peakCase = n;
    }
    if (rise > s_maxCasePeakMb)
      fault += (fault.empty() ? "" : "; ") + std::string("the peak working set rose ") + std::to_string(rise) + " MB";
    if (!fault.empty()) {
      ++result.failures;
      ReportFailure(entry, options, n, text, fault);
    }
    ++result.cases;
    if (result.cases == warmUp)
      warmedUp = CFuzzWatch::TrimmedWorkingSet();
  }
  std::string finish = input->Finish();
  if (!finish.empty()) {
    ++result.failures;
    std::printf("FAULT: input %s: %s\n", entry.name, finish.c_str());
  }
  result.seconds = NowSeconds() - start;
  SIZE_T after = CFuzzWatch::TrimmedWorkingSet();
  result.keptMb = warmedUp != 0 && after > warmedUp ? Mb(after - warmedUp) : 0;
  if (result.cases > warmUp * 4 && result.keptMb > s_maxKeptMb) {
    ++result.failures;
    std::printf("FAULT: input %s: the working set grew %.1f MB over the run\n", entry.name, result.keptMb);
  }
  input.reset();
  return true;
}

// How a case is run again by hand: the program with a test's environment.
std::string ProgramLine()
{
  return "TAVURO_BUILD_DIR=" + tavuro_test::Env("TAVURO_BINARY_DIR") + " " + tavuro_test::SourceDirUnix() +
         "/testing/fuzz/run.sh";
}

} // namespace

int main(int argc, char** argv)
{
  COptions options;
  if (!ParseOptions(argc, argv, options) || (options.only >= 0 && options.inputs.size() != 1)) {
    std::printf("usage: ParserFuzz [--short] [--cases N] [--from K] [--seconds S] [--seed X] [--input a,b]\n"
                "                  [--case K --input NAME [--dump-only]] [--list]\n");
    return 2;
  }
  if (options.list) {
    for (const CInputEntry& entry : s_inputs)
      std::printf("%-15s %-36s %s%s\n", entry.name, entry.reader, entry.create != nullptr ? "" : "slot: lands with ",
                  entry.create != nullptr ? "" : entry.lands);
    return 0;
  }
  std::string dumpFolder = tavuro_test::Env("TAVURO_BINARY_DIR");
  dumpFolder = (dumpFolder.empty() ? std::string("/tmp") : dumpFolder) + "/fuzz";
  std::system(("mkdir -p '" + dumpFolder + "'").c_str());
  CFuzzWatch::Start(dumpFolder, ProgramLine());

  std::printf("parser fuzz, seed %llu%s\n\n", options.seed, options.shortRun ? ", short run" : "");
  std::printf("%-15s %-36s %7s %8s %10s %9s %9s  %s\n", "input", "reader", "cases", "seconds", "cases/s",
              "peak MB", "kept MB", "result");
  std::fflush(stdout);
  int failures = 0;
  int ran = 0;
  double started = NowSeconds();
  for (const CInputEntry& entry : s_inputs) {
    if (!Selected(options, entry))
      continue;
    if (entry.create == nullptr) {
      std::printf("%-15s %-36s %7s %8s %10s %9s %9s  slot: lands with %s\n", entry.name, entry.reader, "-", "-", "-",
                  "-", "-", entry.lands);
      continue;
    }
    CInputResult result;
    RunInput(entry, options, result);
    ++ran;
    failures += result.failures;
    std::printf("%-15s %-36s %7lld %8.1f %10.1f %9.1f %9.1f  %s%s\n", entry.name, entry.reader, result.cases,
                result.seconds, result.seconds > 0 ? result.cases / result.seconds : 0.0, result.peakMb,
                result.keptMb, result.failures == 0 ? "pass" : "FAIL",
                result.cappedByTime ? " (time bound reached)" : "");
    std::fflush(stdout);
  }
  std::printf("\n%d input%s in %.1f s: %s\n", ran, ran == 1 ? "" : "s", NowSeconds() - started,
              failures == 0 ? "no fault" : "FAULTS FOUND");
  std::fflush(stdout);
  std::fflush(stderr);
  // As the test programs end: every other thread first (see TestMain.cpp).
  const int code = ran == 0 ? 3 : failures == 0 ? 0 : 1;
  NtTerminateProcess(nullptr, code);
  return code;
}
