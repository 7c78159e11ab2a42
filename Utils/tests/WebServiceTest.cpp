// The web service object from the service factory of the loaded library:
// its requests, downloads and uploads against a real server, through squid
// as a CONNECT proxy, and its content types and refusals.
#include "HttpPeer.h"
#include "HttpTestHelpers.h"
#include "Shared/IWebService.h"
#include "Utils/tests/UtilsModule.h"

using tavuro_test::Utf8;
using tavuro_test::CHttpPeer;
using tavuro_test::CServedFiles;
using tavuro_test::CTempFolder;
using tavuro_test::W;

namespace {

constexpr int kProxyHttpConnect = 2;

// A new web service object from the factory, released with the holder.
class CWebServiceHolder {
public:
  explicit CWebServiceHolder(const CUtilsModule& utils)
  {
    void* out = nullptr;
    if (utils.Factory() != nullptr && utils.Factory()->GetService(IID_IWebService, &out) == S_OK)
      m_service = static_cast<IWebService*>(out);
  }
  ~CWebServiceHolder()
  {
    if (m_service != nullptr)
      m_service->Release();
  }
  IWebService* operator->() const { return m_service; }
  explicit operator bool() const { return m_service != nullptr; }

private:
  IWebService* m_service = nullptr;
};

TEST(WebService, GetSendsTheAbsoluteAddressWithTheEncodedQuery)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CUtilsModule utils;
  CWebServiceHolder service(utils);
  ASSERT_TRUE(service);
  ASSERT_TRUE(service->SetServer(L"127.0.0.1", server.Port(), L"echo", 0, 0));
  ASSERT_TRUE(service->SetRequest(L"unused", WEBSERVICE_GET));
  service->AddParam(L"a", L"1");
  service->AddIntParam(L"b", 2);
  service->AddParam(L"q", L"x y&\u00e9");
  service->AddHeader(L"X-Test", L"yes");
  CString request;
  ASSERT_TRUE(service->SendRequest(request));

  const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port()) + "/echo?";
  const std::string text = Utf8(request);
  EXPECT_EQ(text.find("GET " + origin), 0u) << text;
  EXPECT_NE(text.find("a=1"), std::string::npos);
  EXPECT_NE(text.find("b=2"), std::string::npos);
  EXPECT_NE(text.find("q=x%20y%26%C3%A9"), std::string::npos);
  EXPECT_NE(text.find(" HTTP/1.1\r\nX-Test: yes\r\n\r\n"), std::string::npos);
  const auto received = server.Records("http", 1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["line"], text.substr(0, text.find("\r\n")));

  CString content;
  EXPECT_GT(service->GetResponseContent(content), 0);
  EXPECT_EQ(Utf8(content).find("GET " + origin), 0u) << "the server echoes the request head";
  CString header;
  const int headerLength = service->GetResponseHeader(header);
  EXPECT_EQ(headerLength, header.GetLength());
  EXPECT_EQ(Utf8(header).find("HTTP/1.1 200 OK"), 0u);
  EXPECT_EQ(service->GetResultCode(), 200u);
}

TEST(WebService, PostSendsTheParametersAsAFormBody)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CUtilsModule utils;
  CWebServiceHolder service(utils);
  ASSERT_TRUE(service);
  ASSERT_TRUE(service->SetServer(L"127.0.0.1", server.Port(), L"upload", 0, 0));
  ASSERT_TRUE(service->SetRequest(L"", WEBSERVICE_POST));
  service->AddParam(L"a", L"1");
  CString request;
  ASSERT_TRUE(service->SendRequest(request));
  EXPECT_EQ(Utf8(request), "POST /upload HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length:3\r\n\r\na=1\r\n\r\n");
  EXPECT_EQ(server.Records("http", 1).back()["form_text"], "a=1");

  // Values are encoded: one that holds "&" and "=" stays one value.
  service->ClearParams();
  service->AddParam(L"c", L"x&admin=1");
  ASSERT_TRUE(service->SendRequest(request));
  EXPECT_NE(Utf8(request).find("Content-Length:15\r\n\r\nc=x%26admin%3D1\r\n\r\n"), std::string::npos);
  EXPECT_EQ(server.Records("http", 2).back()["form_text"], "c=x%26admin%3D1");
}

struct ContentTypeCase {
  const char* path;
  int code;
  DWORD status;
};

TEST(WebService, ContentTypesAndStatusesOfTheReply)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CUtilsModule utils;
  const ContentTypeCase cases[] = {
    {"length/five.txt", 7, 200},
    {"lowercase/five.txt", 2, 200},
    {"status/404", 1, 404},
    {"lines", 0, 200},
  };
  for (const ContentTypeCase& c : cases) {
    CWebServiceHolder service(utils);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->GetContentType(), 0) << "no connection yet";
    EXPECT_EQ(service->GetResultCode(), 0u);
    EXPECT_EQ(service->GetReceiveBuffer(), nullptr);
    service->SetServer(L"127.0.0.1", server.Port(), CString(c.path), 0, 0);
    service->SetRequest(L"", WEBSERVICE_GET);
    CString request;
    ASSERT_TRUE(service->SendRequest(request)) << c.path;
    EXPECT_EQ(service->GetContentType(), c.code) << c.path;
    EXPECT_EQ(service->GetResultCode(), c.status) << c.path;
  }
}

TEST(WebService, DownloadsAFileAndUploadsFieldsAndFiles)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CUtilsModule utils;
  CTempFolder local;
  {
    CWebServiceHolder service(utils);
    ASSERT_TRUE(service);
    service->SetServer(L"127.0.0.1", server.Port(), L"chunked/binary.bin", 0, 0);
    service->SetRequest(L"", WEBSERVICE_GET);
    ASSERT_TRUE(service->Download(W(local.Dos("copy.bin"))));
    EXPECT_TRUE(CHttpPeer::ReadText(local.Unix() + "/copy.bin") == files.Read("binary.bin"));
    EXPECT_EQ(service->GetResultCode(), 200u);
  }
  {
    files.Write("me.png", "picture bytes");
    CWebServiceHolder service(utils);
    ASSERT_TRUE(service);
    service->SetServer(L"127.0.0.1", server.Port(), L"upload", 0, 0);
    service->SetRequest(L"", WEBSERVICE_POST);
    service->AddParam(L"field", L"value");
    service->AddPostParam(L"photo", W(tavuro_test::DosPath(files.Unix() + "/me.png")));
    service->AddPostParam(L"greeting", L"hello");
    ASSERT_TRUE(service->Upload());
    CString content;
    service->GetResponseContent(content);
    EXPECT_EQ(Utf8(content), "received");
    const nlohmann::json form = server.Records("http", 1).back()["form"];
    ASSERT_EQ(form["parts"].size(), 3u) << form.dump();
    EXPECT_TRUE(form["defects"].empty());
    std::map<std::string, nlohmann::json> parts;
    for (const auto& part : form["parts"])
      parts[part["name"]] = part;
    EXPECT_EQ(parts["field"]["value"], "value");
    EXPECT_EQ(parts["photo"]["type"], "image/png");
    EXPECT_EQ(parts["photo"]["value"], "picture bytes");
    EXPECT_EQ(parts["greeting"]["value"], "") << "read as a file that does not exist";
  }
}

TEST(WebService, ReachesTheServerThroughAConnectProxyWithCredentials)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  CHttpPeer squid("squid", "--user alice --password 'pa:ss w0rd'");
  ASSERT_TRUE(server.Running());
  ASSERT_TRUE(squid.Running()) << squid.Output();
  CUtilsModule utils;
  CWebServiceHolder service(utils);
  ASSERT_TRUE(service);
  service->SetServer(L"127.0.0.1", server.Port(), L"length/five.txt", 0, 0);
  ASSERT_TRUE(service->SetProxy(L"127.0.0.1", squid.Port(), kProxyHttpConnect, L"alice", L"pa:ss w0rd"));
  service->SetRequest(L"", WEBSERVICE_GET);
  CString request;
  ASSERT_TRUE(service->SendRequest(request));
  CString content;
  service->GetResponseContent(content);
  EXPECT_EQ(Utf8(content), "hello");
  ASSERT_EQ(server.Records("http", 1).size(), 1u);
  EXPECT_EQ(server.Records("http")[0]["head"].get<std::string>().find("Authorization"), std::string::npos)
    << "the proxy's credentials never reach the server";
}

TEST(WebService, RefusesMissingServerAndProxyValues)
{
  CUtilsModule utils;
  CWebServiceHolder service(utils);
  ASSERT_TRUE(service);
  EXPECT_FALSE(service->SetServer(nullptr, 80, L"x", 0, 0));
  EXPECT_FALSE(service->SetServer(L"host", 0, L"x", 0, 0));
  EXPECT_TRUE(service->SetServer(L"host", 80, L"x", 0, 0));
  EXPECT_FALSE(service->SetProxy(L"proxy", 3128, 0, L"", L"")) << "type 0 is no proxy";
  EXPECT_FALSE(service->SetProxy(nullptr, 3128, 1, L"", L""));
  EXPECT_FALSE(service->SetProxy(L"proxy", 0, 1, L"", L""));
  EXPECT_TRUE(service->SetProxy(L"proxy", 3128, 1, L"", L""));
  CString out = L"x";
  EXPECT_EQ(service->GetResponseContent(out), 0);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(service->GetResponseHeader(out), 0);
  EXPECT_EQ(service->Reserved19(), 0);
  EXPECT_EQ(service->Reserved20(), 0);
  EXPECT_TRUE(service->CloseConnection());
}

} // namespace
