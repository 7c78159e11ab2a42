// The HTTP client against a real server: reply framings with binary bodies,
// statuses, the request line and Host header, URL encoding, a plain proxy
// (squid, with Basic credentials), and the stop request.
#include "Commons/libraries/httplib/CHttpUtils.h"
#include "HttpPeer.h"
#include "HttpTestHelpers.h"
#include "TavuroGTest.h"

using tavuro_test::Utf8;
using tavuro_test::FromText;
using tavuro_test::NoProxy;
using tavuro_test::CHttpPeer;
using tavuro_test::CServedFiles;
using tavuro_test::CTempFolder;

namespace {

struct FramingCase {
  const char* route;
  bool toFile;
  const char* what;
};

TEST(HttpClient, DownloadsABinaryBodyIntactThroughEveryFraming)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running()) << server.Output();
  const FramingCase cases[] = {
    {"length/binary.bin", true, "Content-Length"},
    {"chunked/binary.bin", true, "chunked, sizes of 1 to 2000 bytes, extensions and a trailer"},
    {"close/binary.bin", true, "no length, keep-alive announced, ended by the server closing"},
    {"length/binary.bin", false, "Content-Length into memory"},
    {"chunked/binary.bin", false, "chunked into memory"},
  };
  CTempFolder target;
  for (const FramingCase& c : cases) {
    NoProxy();
    CHttpUtils client(L"127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect()) << c.what;
    const std::string file = target.Unix() + "/download.bin";
    std::remove(file.c_str());
    ASSERT_TRUE(client.Download(FromText(c.route), c.toFile ? CString(tavuro_test::W(target.Dos("download.bin"))) : CString(),
                                true))
      << c.what;
    const std::string expected = files.Read("binary.bin");
    if (c.toFile) {
      EXPECT_TRUE(CHttpPeer::ReadText(file) == expected) << c.what;
    } else {
      ASSERT_EQ(client.GetReceiveBufferLen(), static_cast<int>(expected.size())) << c.what;
      EXPECT_TRUE(std::string(client.GetReceiveBuffer(), expected.size()) == expected) << c.what;
    }
    EXPECT_EQ(client.GetResultCode(), 200u) << c.what;
    EXPECT_FALSE(client.GetErrorFlag()) << c.what;
  }
}

TEST(HttpClient, AReplyCutShortIsAFailureNotASuccess)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  CTempFolder target;
  // The server closes 100 bytes before its Content-Length, every time.
  EXPECT_FALSE(client.Download(L"truncated/binary.bin", CString(tavuro_test::W(target.Dos("cut.bin"))), true));
  EXPECT_EQ(client.GetTransferResult(), 1);
  EXPECT_TRUE(client.GetErrorFlag());
}

struct StringCase {
  const char* route;
  const char* expected;
  int transferResult;
  DWORD status;
  const char* what;
};

TEST(HttpClient, DownloadToStringReturnsTheFirstLineOfTheBodyAndTellsStatuses)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  const StringCase cases[] = {
    {"length/five.txt", "hello", 0, 200, "five letters with their length"},
    {"lines", "first line", 0, 200, "two lines: the first"},
    {"lowercase/five.txt", "hello", 0, 200, "header names in lower case are still recognised"},
    {"chunked/five.txt", "hello", 0, 200, "chunked"},
    {"status/404", "", 2, 404, "not found"},
    {"status/500", "", 2, 500, "server error"},
    // 2^32 + 200: a status read without bound would wrap round to 200. The
    // reply reader refuses a status of more than three digits.
    {"status/4294967496", "", 1, 2147483647u, "a status past the int range stays at the range's end"},
  };
  for (const StringCase& c : cases) {
    NoProxy();
    CHttpUtils client(L"127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect()) << c.what;
    EXPECT_EQ(Utf8(client.DownloadToString(FromText(c.route), true)), c.expected) << c.what;
    EXPECT_EQ(Utf8(client.GetResponseContent()), c.expected) << c.what;
    EXPECT_EQ(client.GetTransferResult(), c.transferResult) << c.what;
    EXPECT_EQ(client.GetErrorFlag(), c.transferResult != 0) << c.what;
    EXPECT_EQ(client.GetResultCode(), c.status) << c.what;
  }
}

TEST(HttpClient, RequestsNameTheServerWithItsPortInTheRequestLineAndHost)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  for (bool http11 : {true, false}) {
    NoProxy();
    CHttpUtils client(L"127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect());
    client.DownloadToString(L"echo", http11);
  }
  const auto requests = server.Records("http", 2);
  ASSERT_EQ(requests.size(), 2u);
  const std::string authority = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(requests[0]["line"], "GET http://" + authority + "/echo HTTP/1.1");
  EXPECT_EQ(requests[1]["line"], "GET http://" + authority + "/echo HTTP/1.0");
  for (const auto& request : requests) {
    EXPECT_EQ(request["host"], authority);
    EXPECT_NE(request["head"].get<std::string>().find("\r\nFrom: DEDO4"), std::string::npos);
  }
  EXPECT_NE(requests[0]["head"].get<std::string>().find("Connection: Keep-Alive"), std::string::npos);
}

TEST(HttpClient, APlainProxyCarriesTheRequestToTheServersPort)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  CHttpPeer squid("squid", "--user alice --password 'pa:ss w0rd'");
  CHttpPeer openSquid("squid");
  ASSERT_TRUE(server.Running());
  ASSERT_TRUE(squid.Running()) << squid.Output();
  ASSERT_TRUE(openSquid.Running()) << openSquid.Output();

  // Squid forwards by the request's absolute address, so the body arrives
  // only when that address carries the server's port.
  CHttpUtils::SetProxyInfo(PROXY_HTTP, L"127.0.0.1", openSquid.Port(), CString(), CString());
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(Utf8(client.DownloadToString(L"length/five.txt", true)), "hello");
  EXPECT_EQ(client.GetResultCode(), 200u);

  CHttpUtils::SetProxyInfo(PROXY_HTTP, L"127.0.0.1", squid.Port(), CString(), CString());
  CHttpUtils refused(L"127.0.0.1", server.Port());
  ASSERT_TRUE(refused.Connect());
  EXPECT_EQ(Utf8(refused.DownloadToString(L"length/five.txt", true)), "");
  EXPECT_EQ(refused.GetResultCode(), 407u) << "squid wants credentials";
  EXPECT_EQ(refused.GetTransferResult(), 2);
  ASSERT_EQ(server.Records("http", 1).size(), 1u);
  EXPECT_EQ(server.Records("http")[0]["host"], "127.0.0.1:" + std::to_string(server.Port()));
}

struct EncodeCase {
  const wchar_t* text;
  const char* encoded;
};

TEST(HttpClient, URLEncodingWritesUtf8AndEscapesUnsafeBytes)
{
  const EncodeCase cases[] = {
    {L"a b", "a%20b"},
    {L"/", "%2F"},
    {L"~", "%7E"},
    {L"\u00e9", "%C3%A9"},
    {L"\u20ac", "%E2%82%AC"},
    {L"Az09-._", "Az09-._"},
    {L"\"<>%\\^[]`+$,@:;/!#?=&", "%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26"},
    {L"{|}", "%7B%7C%7D"},
  };
  for (const EncodeCase& c : cases)
    EXPECT_EQ(Utf8(CHttpUtils::URLEncode(CString(c.text))), c.encoded) << Utf8(CString(c.text));
  EXPECT_EQ(Utf8(CHttpUtils::URLEncode("a&b")), "a%26b") << "the narrow form";
}

DWORD WINAPI StopSoon(LPVOID client)
{
  Sleep(800);
  static_cast<CHttpUtils*>(client)->Stop();
  return 0;
}

TEST(HttpClient, StopEndsABlockingReadWithTheErrorFlagClear)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  // The reply to a path the server holds open: nothing arrives until Stop.
  HANDLE stopper = CreateThread(nullptr, 0, StopSoon, &client, 0, nullptr);
  CTempFolder target;
  const DWORD start = GetTickCount();
  EXPECT_TRUE(client.Download(L"hold", CString(tavuro_test::W(target.Dos("held.bin"))), true));
  EXPECT_LT(GetTickCount() - start, 10000u);
  EXPECT_FALSE(client.GetErrorFlag());
  WaitForSingleObject(stopper, INFINITE);
  CloseHandle(stopper);
}

TEST(HttpClient, ConnectWithNoWayToTheServerAndNoBrowserProxyFails)
{
  NoProxy();
  // A port nothing listens on.
  CHttpUtils client(L"127.0.0.1", 9);
  EXPECT_FALSE(client.Connect());
  EXPECT_FALSE(CHttpUtils::useProxy);
}

} // namespace
