// The logging module under several threads: whole lines, the level mask, and
// a close and restart while other threads keep logging.
#include <atomic>
#include <map>
#include "Logging/tests/LogFile.h"

namespace {

constexpr int kLinesPerThread = 400;

struct WriterArgs {
  int thread;
  int level;
  std::atomic<bool>* stop;  // null: write kLinesPerThread lines
};

DWORD WINAPI WriteLines(LPVOID param)
{
  const WriterArgs* args = static_cast<const WriterArgs*>(param);
  // Text long enough that interleaved writes would show.
  CString padding(L'p', 300);
  if (args->stop == nullptr) {
    for (int i = 0; i < kLinesPerThread; ++i) {
      LogWrite(args->level, L"t%d n%d %s", args->thread, i, padding.GetString());
      LogWrite(LOGLEVEL_FINE, L"t%d filtered %d", args->thread, i);
    }
    return 0;
  }
  for (int i = 0; !args->stop->load(); ++i)
    LogWrite(args->level, L"t%d n%d %s", args->thread, i, padding.GetString());
  return 0;
}

TEST(LogThreads, TwoThreadsWriteWholeLinesThroughTheMask)
{
  CTestLog log(LOGLEVEL_INFO | LOGLEVEL_SEVERE);
  ASSERT_EQ(log.Started(), 1);
  WriterArgs args[2] = {{0, LOGLEVEL_INFO, nullptr}, {1, LOGLEVEL_SEVERE, nullptr}};
  HANDLE threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = CreateThread(nullptr, 0, WriteLines, &args[t], 0, nullptr);
  ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  for (HANDLE thread : threads)
    CloseHandle(thread);

  std::map<int, int> next;  // per thread, the next line number expected
  const std::string padding(300, 'p');
  std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u * kLinesPerThread) << "FINE lines are filtered out";
  for (const std::string& line : lines) {
    int thread = -1;
    int n = -1;
    char rest[400] = {};
    ASSERT_EQ(sscanf(MessageOf(line).c_str(), "t%d n%d %399s", &thread, &n, rest), 3) << line;
    ASSERT_TRUE(thread == 0 || thread == 1) << line;
    EXPECT_EQ(n, next[thread]++) << "lines of one thread stay in order";
    EXPECT_EQ(std::string(rest), padding) << "a line is never broken by another";
    EXPECT_EQ(LevelOf(line), thread == 0 ? "INFO" : "SEVERE");
  }
}

TEST(LogThreads, ClosingAndRestartingWhileOthersLogIsSafe)
{
  tavuro_test::CTempFolder folder;
  std::atomic<bool> stop{false};
  WriterArgs args[3] = {{0, LOGLEVEL_INFO, &stop}, {1, LOGLEVEL_WARNING, &stop}, {2, LOGLEVEL_SEVERE, &stop}};
  HANDLE threads[3];
  for (int t = 0; t < 3; ++t)
    threads[t] = CreateThread(nullptr, 0, WriteLines, &args[t], 0, nullptr);
  // The lock outlives every close, so writers that read the started flag
  // just before a close still find a lock to wait on.
  for (int round = 0; round < 200; ++round) {
    CString path;
    path.Format(L"%s\\round%d.log", tavuro_test::W(folder.Dos()), round % 4);
    ASSERT_EQ(LogInit(128, CString(L"Round"), path, nullptr), 1) << round;
    Sleep(round % 3);
    LogClose();
  }
  stop = true;
  ASSERT_EQ(WaitForMultipleObjects(3, threads, TRUE, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  for (HANDLE thread : threads)
    CloseHandle(thread);
  for (const std::string& line : FileLines(folder.Unix() + "/round0.log"))
    EXPECT_EQ(line.rfind("[Round-", 0), 0u) << line;
}

} // namespace
