// A launcher process started from a temporary application folder, as the
// user starts the client, with the stand-ins' journal and main window asked
// for through the environment it inherits.
#pragma once
#include "Controller/tests/ControllerHost.h"
#include "Platform/Launcher/CLauncher.h"

namespace controller_test {

class CLaunchedProcess {
public:
  CLaunchedProcess() = default;
  ~CLaunchedProcess()
  {
    if (m_process.hProcess != nullptr) {
      if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_process.hProcess, 99);
      CloseHandle(m_process.hProcess);
      CloseHandle(m_process.hThread);
    }
  }
  CLaunchedProcess(const CLaunchedProcess&) = delete;
  CLaunchedProcess& operator=(const CLaunchedProcess&) = delete;

  bool Start(const CAppFolder& folder, LPCWSTR journalName)
  {
    folder.UseUserRoot();
    SetEnvironmentVariableW(CStandInJournal::s_nameVariable, journalName);
    SetEnvironmentVariableW(STANDIN_WINDOW_VARIABLE, L"1");
    CString program = folder.Dos() + L"TavuroLauncher.exe.so";
    CString commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    BOOL started = CreateProcessW(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &m_process);
    commandLine.ReleaseBuffer();
    SetEnvironmentVariableW(CStandInJournal::s_nameVariable, nullptr);
    SetEnvironmentVariableW(STANDIN_WINDOW_VARIABLE, nullptr);
    if (!started)
      m_process = PROCESS_INFORMATION{};
    return started != FALSE;
  }

  DWORD Id() const { return m_process.dwProcessId; }
  bool IsRunning() const
  {
    return m_process.hProcess != nullptr && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
  }

  // The exit code, or -1 when the process has not ended within timeout.
  int WaitForExit(DWORD timeout = 60000)
  {
    if (m_process.hProcess == nullptr || WaitForSingleObject(m_process.hProcess, timeout) != WAIT_OBJECT_0)
      return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return static_cast<int>(code);
  }

  // The process's top-level "Tavuro Talk" window, waited for while the
  // process runs.
  HWND WaitForMainWindow(DWORD timeout = 60000)
  {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeout && IsRunning()) {
      HWND window = FindMainWindow();
      if (window != nullptr)
        return window;
      Sleep(50);
    }
    return nullptr;
  }

  HWND FindMainWindow() const
  {
    WINDOW_SEARCH search = {m_process.dwProcessId, nullptr};
    EnumWindows(&CLaunchedProcess::OnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // The user's exit: the main window is closed.
  bool Close()
  {
    HWND window = FindMainWindow();
    return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0);
  }

private:
  struct WINDOW_SEARCH {
    DWORD processId;
    HWND found;
  };

  static BOOL CALLBACK OnWindow(HWND window, LPARAM parameter)
  {
    return AfxCallGuarded("CLaunchedProcess::OnWindow", [&] {
      auto* search = reinterpret_cast<WINDOW_SEARCH*>(parameter);
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      WCHAR title[64] = {0};
      GetWindowTextW(window, title, 64);
      if (owner != search->processId || lstrcmpW(title, CController::s_mainWindowTitle) != 0)
        return TRUE;
      search->found = window;
      return FALSE;
    }, TRUE);
  }

  PROCESS_INFORMATION m_process = {};
};

// A journal of its own for the processes one test starts.
inline CString NewJournalName()
{
  static int s_journals = 0;
  CString name;
  name.Format(L"Local\\TavuroLauncherJournal-%u-%d", static_cast<unsigned>(GetCurrentProcessId()), ++s_journals);
  return name;
}

} // namespace controller_test
