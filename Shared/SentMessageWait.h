// A wait that lets cross-thread sends to the waiting thread through, for
// threads that wait for another thread which may itself be inside a
// SendMessage to the waiting one (a layer thread delivering to the UI).
#pragma once
#include <windows.h>

// Waits for handle while handling messages that other threads send to this
// one, so a thread whose cross-thread send waits for us is served. A caller
// that is itself inside such a send releases its sender first.
inline void WaitPumpingSentMessages(HANDLE handle)
{
  if (InSendMessage())
    ReplyMessage(0);
  for (;;) {
    DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
    if (result != WAIT_OBJECT_0 + 1)
      return;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}
