// The launcher: loads TavuroController from the launcher's own folder and
// drives it through IControllerLayer2 on the calling thread (start, run,
// stop, then destroy); that thread becomes the UI thread. The process's exit
// code tells how it went.
#pragma once
#include "Shared/ApplicationCom.h"

enum tagLAUNCHER_EXIT : int {
  LAUNCHER_EXIT_OK = 0,             // started, ran until the user exited, stopped
  LAUNCHER_EXIT_NO_CONTROLLER = 1,  // TavuroController.dll did not load
  LAUNCHER_EXIT_NO_INSTANCE = 2,    // no controller object (export missing or it failed)
  LAUNCHER_EXIT_START_FAILED = 3,   // StartApplication failed (another copy runs, a library is missing, ...)
  LAUNCHER_EXIT_CRASHED = 4,        // an exception ended the run
};

class CLauncher {
public:
  CLauncher() = default;
  ~CLauncher();
  CLauncher(const CLauncher&) = delete;
  CLauncher& operator=(const CLauncher&) = delete;

  // The whole life of the application; returns the exit code.
  tagLAUNCHER_EXIT Run();

  // The full path of file in the folder of the launcher's executable;
  // false when it does not fit.
  static bool PathBesideLauncher(LPCWSTR file, WCHAR* path, DWORD size);

  static const wchar_t* const s_controllerFile;

private:
  tagLAUNCHER_EXIT CreateController();
  tagLAUNCHER_EXIT DriveController();
  void DestroyController();

  HMODULE m_module = nullptr;
  IApplicationCom* m_object = nullptr;
  IControllerLayer2* m_controller = nullptr;
};
