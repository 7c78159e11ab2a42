// How long the user has left the UI alone: a keyboard and a mouse hook on
// the UI thread note the time of the last input that reaches the UI's own
// windows (input to other programs does not count), and the main window
// asks for the seconds since then. The hooks and the time are the
// library's, written and read on the UI thread only.
#pragma once
#include <windows.h>
#include "UI/TavuroUIModuleLink.h"

// Sets the last-input time to now and installs both hooks on the calling
// thread with the module's handle (once: a second call keeps the first
// hooks).
void InstallIdleHooks(HINSTANCE module);
// Removes each hook that is installed; nothing when none is.
void RemoveIdleHooks();
// Whether the hooks are installed.
BOOL AreIdleHooksInstalled();
// Seconds since the last input (or since InstallIdleHooks).
unsigned GetIdleSeconds();
BOOL IsIdleLongerThan(unsigned seconds);
