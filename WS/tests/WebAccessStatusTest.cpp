// The status an exchange of the HTTP access reports for a gateway's status
// line, against a loopback server that answers with the bytes it is given.
#include "CLoopbackReplyServer.h"
#include "TavuroGTest.h"
#include "WS/CWebAccess.h"

namespace {

TEST(WebAccessStatus, AStatusLineWithoutAThreeDigitCodeIsNoStatus)
{
  tavuro_test::CLoopbackReplyServer server;
  ASSERT_TRUE(server.Start());
  CString url;
  url.Format(L"http://127.0.0.1:%d/tavuro.api.gateway/ORV/status/shutdown", server.Port());
  struct Case {
    const char* what;
    const char* statusLine;
    int status;
    const char* body;
  } cases[] = {
    {"a status", "HTTP/1.1 200 OK", 200, "{}"},
    {"an error status", "HTTP/1.1 503 Busy", 503, ""},
    {"the largest three-digit code", "HTTP/1.1 999 Odd", 999, ""},
    // Each of these would pass for one of the access's own results, an
    // error number of the platform or a status the reader never meant.
    {"the access's own result for a reply too large", "HTTP/1.1 -23 Bogus", WEBACCESS_E_NO_STATUS, ""},
    {"the platform's time-out", "HTTP/1.1 12002 Bogus", WEBACCESS_E_NO_STATUS, ""},
    {"two digits", "HTTP/1.1 99 Bogus", WEBACCESS_E_NO_STATUS, ""},
    {"four digits", "HTTP/1.1 1000 Bogus", WEBACCESS_E_NO_STATUS, ""},
    {"past the int range", "HTTP/1.1 2147483648 Bogus", WEBACCESS_E_NO_STATUS, ""},
  };
  for (const Case& c : cases) {
    std::string body = "{}";
    server.SetReply(std::string(c.statusLine) + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\n" + body, 0);
    CWebAccess access;
    std::string reply;
    CStringArray headers;
    EXPECT_EQ(access.Get(url, reply, headers, nullptr), c.status) << c.what;
    EXPECT_EQ(reply, c.body) << c.what;
  }
}

} // namespace
