// The HTTP client's transfers against a real server: multipart and form
// uploads checked by the receiver's parser, the SMIL page, folder downloads
// from a "contents" list with unsafe names in it, and a plain proxy that
// demands NTLM.
#include "Commons/libraries/httplib/CHttpUtils.h"
#include "HttpPeer.h"
#include "HttpTestHelpers.h"
#include "TavuroGTest.h"

using tavuro_test::Utf8;
using tavuro_test::NoProxy;
using tavuro_test::CHttpPeer;
using tavuro_test::CServedFiles;
using tavuro_test::CTempFolder;
using tavuro_test::CommandCount;
using tavuro_test::W;

namespace {

CString Dos(const CTempFolder& folder, const std::string& name)
{
  return CString(W(folder.Dos(name)));
}

// The parts the receiver parsed from the one upload it logged.
nlohmann::json ReceivedForm(const CHttpPeer& server)
{
  auto uploads = server.Records("http", 1);
  if (uploads.empty() || !uploads.back().contains("form"))
    return nlohmann::json::object();
  return uploads.back()["form"];
}

TEST(HttpTransfer, AMultipartUploadIsParsedWholeByAConformingReceiver)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CTempFolder local;
  files.Write("photo.JPG", files.Read("binary.bin"));
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(client.AddParam(L"msg", L"hi", CString()));
  const CString photo = CString(W(tavuro_test::DosPath(files.Unix() + "/photo.JPG")));
  ASSERT_TRUE(client.AddUploadFile(L"photo", photo));
  ASSERT_TRUE(client.AddParam(L"note", L"two\r\nlines", CString()));
  ASSERT_TRUE(client.Upload(L"upload"));
  EXPECT_EQ(Utf8(client.GetServerResponseContent(true)), "received");
  EXPECT_EQ(client.GetResultCode(), 200u);

  const nlohmann::json form = ReceivedForm(server);
  ASSERT_TRUE(form.value("multipart", false)) << form.dump();
  EXPECT_TRUE(form["defects"].empty()) << form.dump();
  EXPECT_TRUE(form["closed"]) << "the body ends with the closing delimiter";
  ASSERT_EQ(form["parts"].size(), 3u);
  EXPECT_EQ(form["parts"][0]["name"], "msg");
  EXPECT_EQ(form["parts"][0]["value"], "hi") << "one blank line after the part's head";
  EXPECT_EQ(form["parts"][1]["name"], "photo");
  EXPECT_EQ(form["parts"][1]["filename"], Utf8(photo));
  EXPECT_EQ(form["parts"][1]["type"], "image/jpeg");
  EXPECT_EQ(form["parts"][1]["size"], files.Read("binary.bin").size());
  EXPECT_EQ(form["parts"][2]["value"], "two\r\nlines");
  EXPECT_EQ(server.Records("http", 1).back()["line"],
            "POST http://127.0.0.1:" + std::to_string(server.Port()) + "/upload HTTP/1.1");
}

struct PartNameCase {
  const wchar_t* name;
  const char* received;
  const char* what;
};

TEST(HttpTransfer, PartNamesCannotEndTheirHeaderOrAddHeaders)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  const PartNameCase cases[] = {
    {L"a\"b", "a%22b", "a double quote"},
    {L"x\r\nContent-Type: text/evil", "x%0D%0AContent-Type: text/evil", "a header line"},
    {L"y\r\n\r\ninjected", "y%0D%0A%0D%0Ainjected", "the end of the part's head"},
  };
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  for (const PartNameCase& c : cases)
    ASSERT_TRUE(client.AddParam(c.name, L"v", CString())) << c.what;
  files.Write("photo.png", "picture");
  ASSERT_TRUE(client.AddUploadFile(L"f\"\r\nX: 1", CString(W(tavuro_test::DosPath(files.Unix() + "/photo.png")))));
  ASSERT_TRUE(client.Upload(L"upload"));
  client.GetServerResponseContent(true);
  const nlohmann::json form = ReceivedForm(server);
  ASSERT_EQ(form["parts"].size(), std::size(cases) + 1) << form.dump();
  EXPECT_TRUE(form["defects"].empty()) << form.dump();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(form["parts"][i]["name"], cases[i].received) << cases[i].what;
    EXPECT_EQ(form["parts"][i]["value"], "v") << cases[i].what;
    EXPECT_TRUE(form["parts"][i]["type"].is_null()) << cases[i].what << ": " << form.dump();
  }
  EXPECT_EQ(form["parts"][3]["name"], "f%22%0D%0AX: 1");
  EXPECT_EQ(form["parts"][3]["type"], "image/png");
  EXPECT_EQ(form["parts"][3]["value"], "picture");
}

struct ContentTypeCase {
  const char* file;
  const char* type;
};

TEST(HttpTransfer, FilePartsAreTypedByTheirPath)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  const ContentTypeCase cases[] = {
    {"photo.JPG", "image/jpeg"},         {"picture.jpeg", "image/jpeg"},
    {"anim.gif", "image/gif"},           {"notes.txt", "text/plain"},
    {"shot.PNG", "image/png"},           {"draw.bmp", "image/bmp"},
    {"scan.tiff", "image/tif"},          {"archive.tar.gz", "application/octet-stream"},
    {"list.txt.d/data.bin", "text/plain"},
  };
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  for (const ContentTypeCase& c : cases) {
    files.Write(c.file, "content");
    ASSERT_TRUE(client.AddUploadFile(L"f", CString(W(tavuro_test::DosPath(files.Unix() + "/" + c.file))))) << c.file;
  }
  ASSERT_TRUE(client.Upload(L"upload"));
  client.GetServerResponseContent(true);
  const nlohmann::json form = ReceivedForm(server);
  ASSERT_EQ(form["parts"].size(), std::size(cases)) << form.dump();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(form["parts"][i]["type"], cases[i].type) << cases[i].file;

  EXPECT_FALSE(client.AddUploadFile(L"f", CString(W(tavuro_test::DosPath(files.Unix() + "/missing.png")))));
  files.Write("empty.png", "");
  EXPECT_FALSE(client.AddUploadFile(L"f", CString(W(tavuro_test::DosPath(files.Unix() + "/empty.png")))));
}

TEST(HttpTransfer, BoundariesAre39CharactersEndingInTwelveHexDigits)
{
  CHttpUtils client(L"127.0.0.1", 80);
  for (int i = 0; i < 5; ++i) {
    const std::string boundary = Utf8(client.GenerateMultipartBoundary());
    ASSERT_EQ(boundary.size(), 39u);
    EXPECT_EQ(boundary.substr(0, 27), std::string(27, '-'));
    EXPECT_EQ(boundary.substr(27).find_first_not_of("0123456789ABCDEF"), std::string::npos) << boundary;
  }
}

TEST(HttpTransfer, AFormUploadSendsEncodedParametersOverHttp10)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  EXPECT_TRUE(client.AddPostParam(L"user", L"a&b"));
  EXPECT_TRUE(client.AddPostParam(L"city", L"Z\u00fcrich"));
  ASSERT_TRUE(client.Upload(L"upload"));
  EXPECT_EQ(Utf8(client.GetServerResponseContent(true)), "received");
  const auto record = server.Records("http", 1).back();
  EXPECT_EQ(record["line"], "POST http://127.0.0.1:" + std::to_string(server.Port()) + "/upload HTTP/1.0");
  EXPECT_EQ(record["form_text"], "user=a%26b&city=Z%C3%BCrich");
  EXPECT_EQ(record["body_size"], std::string("user=a%26b&city=Z%C3%BCrich").size()) << "Content-Length";
}

TEST(HttpTransfer, TheSmilPageStaysWellFormedForAnySourceName)
{
  CServedFiles files;
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  const CString first = client.AddSMIL(L"smil", L"mms.smil", CString(), L"note.txt", L"photo.jpg");
  const CString second = client.AddSMIL(L"smil", L"mms.smil", CString(), L"note.txt", L"photo.jpg");
  EXPECT_EQ(first.GetLength(), second.GetLength());
  EXPECT_NE(Utf8(first).find("<img src=\"photo.jpg\" region=\"Image\"/>\r\n"), std::string::npos);
  EXPECT_NE(Utf8(first).find("<text src=\"note.txt\" region=\"Text\"/>\r\n"), std::string::npos);
  EXPECT_NE(Utf8(first).find("<root-layout width=\"122\" height=\"96\"/>"), std::string::npos);

  const CString odd = client.AddSMIL(L"smil", L"mms.smil", CString(), L"Tom & \"Jerry\".txt", L"a<b>.jpg");
  ASSERT_TRUE(client.Upload(L"upload"));
  client.GetServerResponseContent(true);
  const nlohmann::json form = ReceivedForm(server);
  ASSERT_EQ(form["parts"].size(), 1u) << "AddSMIL starts a new body";
  EXPECT_EQ(form["parts"][0]["value"], Utf8(odd));
  EXPECT_EQ(form["parts"][0]["smil"]["img"], "a<b>.jpg") << form.dump();
  EXPECT_EQ(form["parts"][0]["smil"]["text"], "Tom & \"Jerry\".txt");
}

TEST(HttpTransfer, AFolderDownloadFetchesTheListedFilesAndSkipsUnsafeNames)
{
  CServedFiles files;
  // The list is text of the ANSI code page: "\xe9" is e acute, which the
  // request carries as UTF-8.
  // An empty line, names whose last dots or spaces the platform drops, and
  // device names are passed over as well.
  files.Write("folder/contents", "a.txt\nb.bin\n***\n..\\evil1.txt\n../evil2.txt\nsub/c.txt\nC:evil3.txt\n.\n..\n"
                                 "\nevil4.\nevil5 \n...\n.. \nNUL\ncon.txt\nCom1.log\n"
                                 "my file \xe9.txt\nlast.txt");
  for (const char* served : {"evil4.", "evil5 ", "...", ".. ", "NUL", "con.txt", "Com1.log"})
    files.Write(std::string("folder/") + served, "must not be fetched");
  files.Write("folder/a.txt", "alpha");
  files.Write("folder/b.bin", files.Read("binary.bin"));
  files.Write("folder/my file \xc3\xa9.txt", "spaces");
  files.Write("folder/last.txt", "never fetched: no line end");
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  for (bool http11 : {true, false}) {
    CTempFolder local;
    NoProxy();
    CHttpUtils client(L"127.0.0.1", server.Port());
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(client.DownloadEMSFolder(L"folder", Dos(local, "inbox/msg1"), http11), DOWNLOAD_OK);
    const std::string folder = local.Unix() + "/inbox/msg1/";
    EXPECT_EQ(CHttpPeer::ReadText(folder + "a.txt"), "alpha");
    EXPECT_TRUE(CHttpPeer::ReadText(folder + "b.bin") == files.Read("binary.bin"));
    EXPECT_EQ(CHttpPeer::ReadText(folder + "my file \xc3\xa9.txt"), "spaces");
    EXPECT_EQ(CommandCount("ls -A '" + folder + "' | wc -l"), 3) << "nothing else in the folder";
    EXPECT_EQ(CommandCount("find '" + local.Unix() + "' -name 'evil*' | wc -l"), 0) << "nothing outside it";
  }
  std::vector<std::string> requested;
  for (const auto& record : server.Records("http"))
    requested.push_back(record["path"]);
  const std::vector<std::string> once = {"/folder/contents", "/folder/a.txt", "/folder/b.bin",
                                         "/folder/my%20file%20%C3%A9.txt"};
  std::vector<std::string> expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(requested, expected) << "only the plain names, over HTTP/1.1 and then HTTP/1.0";
}

TEST(HttpTransfer, AFolderDownloadStopsAtTheFirstFileThatFails)
{
  CServedFiles files;
  files.Write("folder/contents", "a.txt\nmissing.txt\nb.txt\n");
  files.Write("folder/a.txt", "alpha");
  files.Write("folder/b.txt", "beta");
  files.Write("oneshot/contents", "a.txt\n");
  CHttpPeer server("http", files.RootOption());
  ASSERT_TRUE(server.Running());
  CTempFolder local;
  NoProxy();
  CHttpUtils client(L"127.0.0.1", server.Port());
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(client.DownloadEMSFolder(L"folder", Dos(local, "f"), true), DOWNLOAD_NOT_OK);
  EXPECT_EQ(CHttpPeer::ReadText(local.Unix() + "/f/a.txt"), "alpha") << "fetched before the failure";
  EXPECT_EQ(CommandCount("ls -A '" + local.Unix() + "/f' | wc -l"), 1);

  // Over HTTP/1.0 every file needs a new connection, which the server that
  // went away refuses.
  CHttpUtils second(L"127.0.0.1", server.Port());
  ASSERT_TRUE(second.Connect());
  EXPECT_EQ(second.DownloadEMSFolder(L"oneshot", Dos(local, "g"), false), DOWNLOAD_TRANSFER_FAILED);
}

TEST(HttpTransfer, APlainProxyThatDemandsNtlmGetsTheTokenExchange)
{
  CServedFiles files;
  CHttpPeer proxy("ntlmproxy", files.RootOption() + " --serve binary.bin");
  ASSERT_TRUE(proxy.Running()) << proxy.Output();
  CHttpUtils::SetProxyInfo(PROXY_HTTP, L"127.0.0.1", proxy.Port(), CString(), CString());
  CHttpUtils client(L"server.test", 8080);
  ASSERT_TRUE(client.Connect());
  CTempFolder local;
  const bool downloaded = client.Download(L"files/the file.bin", Dos(local, "file.bin"), true);
  auto records = proxy.Records("ntlmproxy");
  ASSERT_GE(records.size(), 2u) << proxy.Output();
  EXPECT_EQ(records[0]["leg"], "demand");
  EXPECT_EQ(records[0]["line"], "GET http://server.test:8080/files/the%20file.bin HTTP/1.1");
  EXPECT_EQ(records[0]["host"], "server.test:8080");
  // The negotiate message repeats the request, on a new connection.
  EXPECT_EQ(records[1]["leg"], "negotiate");
  EXPECT_EQ(records[1]["line"], "GET http://server.test:8080/files/the%20file.bin HTTP/1.1");
  EXPECT_EQ(records[1]["host"], "server.test:8080");
  if (records.size() == 2) {
    // A refused logon is not tried again.
    EXPECT_FALSE(downloaded);
    EXPECT_EQ(client.GetTransferResult(), 1);
    GTEST_SKIP() << "the platform's NTLM has no password for the logged-on user here (ntlm_auth without "
                    "winbind's cached credentials): the authenticate leg and the download after it are not "
                    "checked";
  }
  EXPECT_EQ(records[2]["leg"], "authenticate");
  EXPECT_TRUE(downloaded);
  EXPECT_TRUE(CHttpPeer::ReadText(local.Unix() + "/file.bin") == files.Read("binary.bin"));
}

} // namespace
