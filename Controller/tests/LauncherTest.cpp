// The launcher as the user starts it, from a temporary application folder
// with the stand-in ring: a whole run from start to stop, its exit codes, and
// the single-instance check between two running copies.
#include "Controller/tests/LaunchedProcess.h"
#include <algorithm>
#include "TavuroGTest.h"

using namespace controller_test;

namespace {

std::vector<std::pair<LONG, LONG>> CallsOf(const CJournal& journal, DWORD processId)
{
  std::vector<std::pair<LONG, LONG>> calls;
  for (const STANDIN_ENTRY& entry : journal.Read())
    if (entry.processId == processId && entry.call != SIC_LOAD && entry.call != SIC_UNLOAD)
      calls.emplace_back(entry.key, entry.call);
  return calls;
}

bool HasCall(const std::vector<std::pair<LONG, LONG>>& calls, LONG key, LONG call)
{
  return std::find(calls.begin(), calls.end(), std::make_pair(key, call)) != calls.end();
}

// One application folder and one journal for the copies a test starts.
class LauncherTest : public ::testing::Test {
protected:
  CAppFolder m_folder;
  CString m_journalName = NewJournalName();
  CJournal m_journal{m_journalName};
};

TEST_F(LauncherTest, RunsTheRingFromStartToStop)
{
  CLaunchedProcess launcher;
  ASSERT_TRUE(launcher.Start(m_folder, m_journalName));

  ASSERT_NE(launcher.WaitForMainWindow(), nullptr);
  EXPECT_EQ(ReadFileBytes(m_folder.Path("pid.txt")), std::to_string(launcher.Id()));
  std::vector<std::pair<LONG, LONG>> running = CallsOf(m_journal, launcher.Id());
  for (LONG key : {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW})
    EXPECT_TRUE(HasCall(running, key, SIC_RUN)) << key;

  ASSERT_TRUE(launcher.Close());
  EXPECT_EQ(launcher.WaitForExit(), LAUNCHER_EXIT_OK);

  // The user's exit: the UI's stop goes round the ring, the UI uninitializes
  // itself, the controller stops the other layers and unloads the UI.
  std::vector<std::pair<LONG, LONG>> calls = CallsOf(m_journal, launcher.Id());
  auto after = std::find(calls.begin(), calls.end(), std::make_pair(LONG(APPCOM_VIEW), LONG(SIC_RUN)));
  ASSERT_NE(after, calls.end());
  std::vector<std::pair<LONG, LONG>> exit(after + 1, calls.end());
  const std::vector<std::pair<LONG, LONG>> stop = {
    {APPCOM_XMPP, SIC_HANDLE_EVENT}, {APPCOM_PLUGIN, SIC_HANDLE_EVENT}, {APPCOM_WS, SIC_HANDLE_EVENT},
    {APPCOM_VIEW, SIC_FIRE},         {APPCOM_VIEW, SIC_UNINITIALIZE},   {APPCOM_XMPP, SIC_STOP},
    {APPCOM_XMPP, SIC_UNINITIALIZE}, {APPCOM_PLUGIN, SIC_STOP},         {APPCOM_PLUGIN, SIC_UNINITIALIZE},
    {APPCOM_WS, SIC_STOP},           {APPCOM_WS, SIC_UNINITIALIZE},     {APPCOM_VIEW, SIC_DESTROY}};
  ASSERT_GE(exit.size(), stop.size());
  std::vector<std::pair<LONG, LONG>> last(exit.begin() + stop.size(), exit.end());
  exit.resize(stop.size());
  EXPECT_EQ(exit, stop);
  // The other layers' objects go with the controller.
  for (LONG key : {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS})
    EXPECT_TRUE(HasCall(last, key, SIC_DESTROY)) << key;
  for (const STANDIN_ENTRY& entry : m_journal.Calls(SIC_HANDLE_EVENT))
    EXPECT_EQ(entry.eventId, static_cast<DWORD>(EVT_STOP));
  EXPECT_TRUE(Exists(m_folder.Path("tavuroV5.json")));
}

TEST(LauncherExit, ExitCodeTellsHowTheRunEnded)
{
  const struct {
    const char* name;
    unsigned files;
    int exitCode;
  } cases[] = {
    {"no controller library", FILE_EVERYTHING & ~FILE_CONTROLLER, LAUNCHER_EXIT_NO_CONTROLLER},
    {"the start fails", FILE_EVERYTHING & ~FILE_XMPP, LAUNCHER_EXIT_START_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAppFolder folder(c.files);
    CLaunchedProcess launcher;
    ASSERT_TRUE(launcher.Start(folder, NewJournalName()));
    EXPECT_EQ(launcher.WaitForExit(), c.exitCode);
  }
}

TEST_F(LauncherTest, ASecondCopyFailsAndBringsTheRunningOneToTheFront)
{
  CLaunchedProcess first;
  ASSERT_TRUE(first.Start(m_folder, m_journalName));
  HWND window = first.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));

  CLaunchedProcess second;
  ASSERT_TRUE(second.Start(m_folder, m_journalName));
  EXPECT_EQ(second.WaitForExit(), LAUNCHER_EXIT_START_FAILED);

  // The first copy runs on, restored and in front; its "pid.txt" stands.
  EXPECT_TRUE(first.IsRunning());
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(ReadFileBytes(m_folder.Path("pid.txt")), std::to_string(first.Id()));
  // The second copy unloaded its ring without starting any layer.
  std::vector<std::pair<LONG, LONG>> secondCalls = CallsOf(m_journal, second.Id());
  for (LONG key : {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW}) {
    EXPECT_TRUE(HasCall(secondCalls, key, SIC_CREATE)) << key;
    EXPECT_TRUE(HasCall(secondCalls, key, SIC_DESTROY)) << key;
    EXPECT_FALSE(HasCall(secondCalls, key, SIC_INITIALIZE)) << key;
  }

  ASSERT_TRUE(first.Close());
  EXPECT_EQ(first.WaitForExit(), LAUNCHER_EXIT_OK);
}

TEST_F(LauncherTest, WhileTheProbeMutexExistsASecondCopyStarts)
{
  HANDLE probe = CreateMutexW(nullptr, FALSE, CController::s_probeMutexName);
  ASSERT_NE(probe, nullptr);
  CLaunchedProcess first;
  CLaunchedProcess second;
  ASSERT_TRUE(first.Start(m_folder, m_journalName));
  ASSERT_NE(first.WaitForMainWindow(), nullptr);
  ASSERT_TRUE(second.Start(m_folder, m_journalName));
  ASSERT_NE(second.WaitForMainWindow(), nullptr);

  EXPECT_EQ(ReadFileBytes(m_folder.Path("pid.txt")), std::to_string(second.Id()));
  ASSERT_TRUE(second.Close());
  EXPECT_EQ(second.WaitForExit(), LAUNCHER_EXIT_OK);
  ASSERT_TRUE(first.Close());
  EXPECT_EQ(first.WaitForExit(), LAUNCHER_EXIT_OK);
  CloseHandle(probe);
}

} // namespace
