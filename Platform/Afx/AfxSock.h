// The class-library layer's sockets on Winsock. Not part of Afx.h: Winsock's
// headers must stay out of files that use the C library's sockets.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/AfxSocket.h"
#include "Platform/Afx/CAsyncSocket.h"
#include "Platform/Afx/CSocket.h"
