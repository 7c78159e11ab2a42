// CSocket: the class library's socket that hides waiting from its owner.
// Every user in this system polls, so here it keeps the asynchronous
// socket's non-blocking calls as they are and adds no wait of its own.
#pragma once
#include "Platform/Afx/CAsyncSocket.h"

class CSocket : public CAsyncSocket {
  DECLARE_DYNAMIC(CSocket)
public:
  CSocket() = default;
};
