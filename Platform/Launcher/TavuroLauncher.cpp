// The launcher executable's entry point.
#include "Platform/Launcher/CLauncher.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
  // No exception may leave through the platform's frames.
  try {
    return static_cast<int>(CLauncher().Run());
  } catch (...) {
    return static_cast<int>(LAUNCHER_EXIT_CRASHED);
  }
}
