// The internet session classes on WinInet: a request and its reply against
// a local HTTP server (the gateway stand-in, whose control interface answers
// without any configuration), the verbs by number, and failures as
// CInternetException with the platform's error number and message.
#include <memory>
#include <string>
#include "GatewayStandIn.h"
#include "TavuroGTest.h"

namespace {

using tavuro_test::CGatewayStandIn;
using tavuro_test::CTempFolder;

std::string Utf8(const CString& text)
{
  return ToUtf8String(text);
}

std::string ReadAll(CHttpFile& file)
{
  std::string body;
  char buffer[7];  // small, so that the body takes several reads
  for (UINT n = file.Read(buffer, sizeof(buffer)); n > 0; n = file.Read(buffer, sizeof(buffer)))
    body.append(buffer, n);
  return body;
}

TEST(Internet, ARequestSendsItsHeadersAndBodyAndReadsTheReply)
{
  CTempFolder folder;
  CGatewayStandIn server(folder.Unix() + "/none.ini");
  ASSERT_NE(server.Port(), 0);
  CInternetSession session(L"InternetTest");
  std::unique_ptr<CHttpConnection> connection(
      session.GetHttpConnection(L"127.0.0.1", static_cast<INTERNET_PORT>(server.Port())));
  EXPECT_EQ(Utf8(connection->GetServerName()), "127.0.0.1");
  EXPECT_EQ(connection->GetSession(), &session);

  struct Case {
    const char* what;
    int verb;
    const wchar_t* object;
    const char* body;
    DWORD status;
    std::string reply;
  } cases[] = {
    {"a control reply", CHttpConnection::HTTP_VERB_GET, L"/_control/requests", "", 200, "[]"},
    {"an unknown path", CHttpConnection::HTTP_VERB_POST, L"/nowhere", "a=1&b=%C3%A9", 404,
     "{\"error\": \"no such call\"}"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(c.verb, c.object));
    EXPECT_EQ(Utf8(file->GetVerb()), Utf8(CHttpConnection::szHtmlVerbs[c.verb])) << c.what;
    EXPECT_EQ(Utf8(file->GetObject()), Utf8(c.object)) << c.what;
    CString headers(L"X-Test: one\r\n");
    EXPECT_TRUE(file->AddRequestHeaders(L"X-Added: two\r\n")) << c.what;
    std::string body = c.body;
    EXPECT_TRUE(file->SendRequest(headers, body.empty() ? nullptr : &body[0], static_cast<DWORD>(body.size())))
        << c.what;
    DWORD status = 0;
    EXPECT_TRUE(file->QueryInfoStatusCode(status)) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    CString type;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_TYPE, type)) << c.what;
    EXPECT_EQ(Utf8(type), "application/json; charset=utf-8") << c.what;
    DWORD length = 0;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length)) << c.what;
    std::string reply = ReadAll(*file);
    EXPECT_EQ(reply.size(), length) << c.what;
    EXPECT_EQ(reply, c.reply) << c.what;
    file->Close();
  }
  // The server recorded both, headers included, and the body byte for byte.
  tavuro_test::CGatewayJson requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u) << "control requests are not recorded";
  EXPECT_EQ(requests[0]["method"], "POST");
  EXPECT_EQ(requests[0]["body"], "a=1&b=%C3%A9");
  EXPECT_EQ(CGatewayStandIn::Header(requests[0], "X-Test"), "one");
  EXPECT_EQ(CGatewayStandIn::Header(requests[0], "X-Added"), "two");
}

TEST(Internet, VerbsByNumberAndTheirLimits)
{
  CInternetSession session(L"InternetTest");
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(L"127.0.0.1", static_cast<INTERNET_PORT>(1)));
  const char* verbs[] = {"POST", "GET", "HEAD", "PUT", "LINK", "DELETE", "UNLINK"};
  for (int verb = CHttpConnection::HTTP_VERB_MIN; verb <= CHttpConnection::HTTP_VERB_MAX; ++verb) {
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(verb, L"/x"));
    EXPECT_EQ(Utf8(file->GetVerb()), verbs[verb]);
    EXPECT_EQ(Utf8(file->GetFileURL()), "http://127.0.0.1:1/x");
  }
  for (int verb : {-1, CHttpConnection::HTTP_VERB_MAX + 1}) {
    bool invalid = false;
    try {
      delete connection->OpenRequest(verb, L"/x");
    } catch (CInvalidArgException* e) {
      invalid = true;
      e->Delete();
    }
    EXPECT_TRUE(invalid) << verb;
  }
}

TEST(Internet, FailuresThrowTheInternetExceptionWithThePlatformsNumberAndText)
{
  CInternetSession session(L"InternetTest");
  DWORD timeout = 0;
  EXPECT_TRUE(session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, timeout));
  EXPECT_GT(timeout, 0u);
  // Nothing listens on port 1 of the loopback address.
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(L"127.0.0.1", static_cast<INTERNET_PORT>(1)));
  std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, L"/"));
  DWORD error = 0;
  std::string message;
  try {
    file->SendRequest();
  } catch (CInternetException* e) {
    error = e->m_dwError;
    WCHAR text[256];
    if (e->GetErrorMessage(text, 256))
      message = Utf8(CString(text));
    e->Delete();
  }
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), std::string::npos) << "the message table's line break is gone";

  SetLastError(ERROR_INTERNET_TIMEOUT);
  DWORD thrown = 0;
  try {
    AfxThrowInternetException(7);
  } catch (CInternetException* e) {
    thrown = e->m_dwError;
    EXPECT_EQ(e->m_dwContext, 7u);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
  }
  EXPECT_EQ(thrown, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT)) << "0 takes the thread's last error";
}

} // namespace
