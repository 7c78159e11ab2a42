// Winsock start-up for the class library's sockets.
#include <winsock2.h>
#include "Platform/Afx/AfxSocket.h"

namespace {

// Started once, on first use, and left running for the process: sockets of
// any module may be open until it ends.
struct CWinsockStart {
  CWinsockStart() { started = WSAStartup(MAKEWORD(2, 2), &data) == 0; }
  WSADATA data;
  bool started;
};

} // namespace

BOOL AfxSocketInit(void* lpwsaData)
{
  static CWinsockStart start;
  if (start.started && lpwsaData != nullptr)
    CopyMemory(lpwsaData, &start.data, sizeof(WSADATA));
  return start.started ? TRUE : FALSE;
}
