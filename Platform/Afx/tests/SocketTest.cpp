// CAsyncSocket and CSocket on loopback: non-blocking connect polled until
// WSAEISCONN, accept, send and receive with WSAEWOULDBLOCK when nothing is
// there, the peer's close, names, and handing a handle over.
#include <winsock2.h>
#include "Platform/Afx/AfxSock.h"
#include "TavuroGTest.h"

namespace {

// A listening socket on a free loopback port and a client connected to it.
struct CLoopbackPair {
  CLoopbackPair()
  {
    AfxSocketInit();
    listening = listener.Create(0, AFX_SOCK_STREAM, AFX_SOCKET_ALL_EVENTS, L"127.0.0.1") && listener.Listen();
    CString address;
    listener.GetSockName(address, port);
  }
  // Polls as the system's users do: a connection under way fails with
  // WSAEWOULDBLOCK or WSAEALREADY, one that stands with WSAEISCONN.
  bool ConnectClient()
  {
    if (!client.Create())
      return false;
    if (client.Connect(L"127.0.0.1", port))
      return true;
    firstError = CAsyncSocket::GetLastError();
    for (int i = 0; i < 100; ++i) {
      Sleep(20);
      if (!client.Connect(L"127.0.0.1", port) && CAsyncSocket::GetLastError() == WSAEISCONN)
        return true;
    }
    return false;
  }
  bool AcceptServer()
  {
    for (int i = 0; i < 100; ++i) {
      if (listener.Accept(server))
        return true;
      if (CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
        return false;
      Sleep(20);
    }
    return false;
  }

  CAsyncSocket listener;
  CSocket client;
  CAsyncSocket server;
  UINT port = 0;
  bool listening = false;
  int firstError = 0;
};

int ReceiveSoon(CAsyncSocket& socket, char* buffer, int size)
{
  for (int i = 0; i < 100; ++i) {
    int n = socket.Receive(buffer, size);
    if (n != SOCKET_ERROR || CAsyncSocket::GetLastError() != WSAEWOULDBLOCK)
      return n;
    Sleep(20);
  }
  return SOCKET_ERROR;
}

TEST(AsyncSocket, ConnectsWithoutBlockingAndMovesBytesBothWays)
{
  CLoopbackPair pair;
  ASSERT_TRUE(pair.listening);
  ASSERT_NE(pair.port, 0u);
  ASSERT_TRUE(pair.ConnectClient());
  EXPECT_EQ(pair.firstError, WSAEWOULDBLOCK) << "the connect returns at once";
  ASSERT_TRUE(pair.AcceptServer());

  char buffer[64];
  EXPECT_EQ(pair.server.Receive(buffer, sizeof(buffer)), SOCKET_ERROR) << "nothing sent yet";
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(pair.client.Send("ping", 4), 4);
  ASSERT_EQ(ReceiveSoon(pair.server, buffer, sizeof(buffer)), 4);
  EXPECT_EQ(std::string(buffer, 4), "ping");
  EXPECT_EQ(pair.server.Send("pong!", 5), 5);
  ASSERT_EQ(ReceiveSoon(pair.client, buffer, sizeof(buffer)), 5);
  EXPECT_EQ(std::string(buffer, 5), "pong!");

  CString address;
  UINT peerPort = 0;
  ASSERT_TRUE(pair.client.GetPeerName(address, peerPort));
  EXPECT_EQ(std::string(ToAnsi(address).GetString()), "127.0.0.1");
  EXPECT_EQ(peerPort, pair.port);

  pair.server.Close();
  EXPECT_EQ(pair.server.m_hSocket, INVALID_SOCKET);
  EXPECT_EQ(ReceiveSoon(pair.client, buffer, sizeof(buffer)), 0) << "the peer closed";
}

TEST(AsyncSocket, AHandleMovesToAnotherObjectAndStaysNonBlocking)
{
  CLoopbackPair pair;
  ASSERT_TRUE(pair.listening);
  ASSERT_TRUE(pair.ConnectClient());
  ASSERT_TRUE(pair.AcceptServer());
  CAsyncSocket other;
  ASSERT_TRUE(other.Attach(pair.server.Detach()));
  EXPECT_EQ(pair.server.m_hSocket, INVALID_SOCKET);
  char buffer[8];
  EXPECT_EQ(other.Receive(buffer, sizeof(buffer)), SOCKET_ERROR);
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(pair.client.Send("x", 1), 1);
  EXPECT_EQ(ReceiveSoon(other, buffer, sizeof(buffer)), 1);
}

TEST(AsyncSocket, ConnectingToNothingNeverStands)
{
  AfxSocketInit();
  CAsyncSocket socket;
  ASSERT_TRUE(socket.Create());
  // A port nothing listens on: refused, never WSAEISCONN.
  socket.Connect(L"127.0.0.1", 9);
  bool stands = false;
  for (int i = 0; i < 10; ++i) {
    Sleep(20);
    stands = stands || (!socket.Connect(L"127.0.0.1", 9) && CAsyncSocket::GetLastError() == WSAEISCONN);
  }
  EXPECT_FALSE(stands);
  CAsyncSocket unnamed;
  ASSERT_TRUE(unnamed.Create());
  EXPECT_FALSE(unnamed.Connect(L"", 80));
  EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
}

} // namespace
