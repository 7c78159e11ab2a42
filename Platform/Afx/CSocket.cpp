// Runtime class of the class library's socket.
#include <winsock2.h>
#include "Platform/Afx/CSocket.h"

IMPLEMENT_DYNAMIC(CSocket, CAsyncSocket)
