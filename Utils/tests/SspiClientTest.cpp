// The SSPI layer through the platform's security library: package lookup
// and the first NTLM leg as the logged-on user.
#include "Commons/libraries/httplib/SspiClient.h"
#include "Commons/libraries/httplib/SspiException.h"
#include "TavuroGTest.h"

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

} // namespace
