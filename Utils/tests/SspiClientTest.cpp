// The SSPI layer through the platform's security library: package lookup
// and the first NTLM leg as the logged-on user.
#include <winsock2.h>
#include "Commons/libraries/httplib/CAsyncProxySocket.h"
#include "Commons/libraries/httplib/CBase64Coding.h"
#include "Commons/libraries/httplib/SspiClient.h"
#include "Commons/libraries/httplib/SspiException.h"
#include "HttpPeer.h"
#include "TavuroGTest.h"

using tavuro_test::CHttpPeer;

namespace {

TEST(SspiClient, UnknownPackageThrowsNoPackageWithThePlatformStatus)
{
  SspiException* error = nullptr;
  try {
    SspiPackageInfo package(L"NoSuchPackage");
  } catch (SspiException* e) {
    error = e;
  }
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetKind(), SspiException::ErrorNoPackage);
  EXPECT_NE(error->GetStatus(), 0u);
  EXPECT_TRUE(error->GetFile().Find(L"SspiClient") >= 0);
  delete error;
}

TEST(SspiClient, FirstNtlmTokenIsANegotiateMessageAndTheStateContinues)
{
  try {
    SspiPackageInfo package(L"NTLM");
    EXPECT_TRUE(package.IsValid());
    EXPECT_GT(package.GetMaxToken(), 0u);
    SspiClient client(package, nullptr);
    client.AcquireDefaultCredentials();
    SspiData* token = client.NextToken(nullptr);
    ASSERT_NE(token, nullptr);
    ASSERT_GE(token->length, 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(token->Bytes()), 8), std::string("NTLMSSP\0", 8));
    EXPECT_EQ(token->Bytes()[8], 1) << "message type 1";
    EXPECT_EQ(client.GetState(), SspiClient::STATE_CONTINUE);
    SspiData::Release(token);
  } catch (SspiException* e) {
    ADD_FAILURE() << "kind " << e->GetKind() << " status " << std::hex << e->GetStatus();
    delete e;
  }
}

// A socket that only carries the NTLM messages of the test.
class CNtlmCarrier : public CAsyncProxySocket {
public:
  void OnProxyOperationFailed(int) override {}
  void OnListenFinished(ULONG&, int&) override {}
};

struct IdentityCase {
  const wchar_t* password;
  bool accepted;
  const char* what;
};

// The full token flow with an identity the peer knows: the proxy checks the
// NTLMv2 proof of the authenticate message against the password.
TEST(SspiClient, AnExplicitIdentityAnswersAChallengeWithAProofThePeerChecks)
{
  const IdentityCase cases[] = {
    {L"Secret#1", true, "the right password"},
    {L"secret#1", false, "a wrong password"},
  };
  for (const IdentityCase& c : cases) {
    CHttpPeer proxy("connect", "--mode ntlm --password 'Secret#1'");
    ASSERT_TRUE(proxy.Running()) << proxy.Output();
    CNtlmCarrier socket;
    socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port());
    ASSERT_TRUE(socket.Create());
    socket.Connect(L"127.0.0.1", 4444);
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
      Sleep(50);
      connected = !socket.Connect(L"127.0.0.1", 4444) && CAsyncSocket::GetLastError() == WSAEISCONN;
    }
    ASSERT_TRUE(connected);
    try {
      SspiPackageInfo package(L"NTLM");
      SspiClient client(package, nullptr);
      client.AcquireCredentials(L"TESTDOM", L"alice", c.password);
      SspiData* negotiate = client.NextToken(nullptr);
      ASSERT_EQ(socket.NTLMSendMessage(negotiate, CString(), CString()), 1) << c.what;
      SspiData::Release(negotiate);
      CString reply;
      ASSERT_EQ(socket.GetHTTPResponse(reply), 1) << c.what;
      const int at = reply.Find(L"Proxy-Authenticate: NTLM ");
      ASSERT_GE(at, 0) << c.what;
      CString encoded = reply.Mid(at + 25, reply.Find(L"\r\n", at) - at - 25);
      CByteArray text, challenge;
      CStringA narrow = ToAnsi(encoded);
      text.SetSize(narrow.GetLength());
      memcpy(text.GetData(), narrow.GetString(), static_cast<size_t>(narrow.GetLength()));
      ASSERT_EQ(CBase64Coding().Decode(text, challenge), 1);
      SspiData* input = SspiData::FromBytes(challenge.GetData(), static_cast<DWORD>(challenge.GetSize()));
      SspiData* authenticate = client.NextToken(input);
      SspiData::Release(input);
      EXPECT_EQ(authenticate->Bytes()[8], 3) << c.what << ": message type 3";
      ASSERT_EQ(socket.NTLMSendMessage(authenticate, CString(), CString()), 1) << c.what;
      SspiData::Release(authenticate);
      ASSERT_EQ(socket.GetHTTPResponse(reply), 1) << c.what;
      EXPECT_EQ(reply.Find(L"200 Connection established") >= 0, c.accepted) << c.what;
    } catch (SspiException* e) {
      ADD_FAILURE() << c.what << ": kind " << e->GetKind() << " status " << std::hex << e->GetStatus();
      delete e;
    }
    auto records = proxy.Records("connect");
    ASSERT_EQ(records.size(), 2u) << c.what;
    EXPECT_EQ(records[1]["authenticate"]["user"], "alice") << c.what;
    EXPECT_EQ(records[1]["authenticate"]["domain"], "TESTDOM") << c.what;
    EXPECT_EQ(records[1]["authenticate"]["verified"], c.accepted) << c.what;
  }
}

} // namespace
