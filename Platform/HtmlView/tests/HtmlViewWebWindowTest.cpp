// Outside pages: fetched over http through WinInet with their images, decoded
// in their charset, shown without scripts or page functions and without local
// files; their links resolved and offered to the host; failures shown as an
// error page that still completes.
#include "HtmlViewTestWindow.h"
#include "TestWebServer.h"

using namespace htmlview_test;

namespace {

// The test web server on the fixtures' web folder, whose pages name a local
// image that outside pages must not show.
class CWebServer : public tavuro_test::CTestWebServer {
public:
  CWebServer() : CTestWebServer(FixtureUnix("web"), LocalImage()) {}
  std::u16string Url(const std::string& path) const { return htmlview::U16FromUtf8(CTestWebServer::Url(path)); }

private:
  static std::string LocalImage()
  {
    return "file:///" + ReplaceAll(tavuro_test::Narrow(tavuro_test::W(tavuro_test::DosPath(FixtureUnix("red.png")))),
                                   "\\", "/");
  }
};

}  // namespace

TEST(HtmlViewWeb, OutsidePagesShowWithoutScriptsOrLocalFiles)
{
  CWebServer server;
  ASSERT_TRUE(server.Ok());
  CViewWindow window(400, 300);
  std::u16string url = server.Url("index.html");
  EXPECT_EQ(S_OK, window.View()->Navigate(htmlview::WidePtr(url)));
  EXPECT_EQ(HTMLVIEW_READYSTATE_LOADING, window.View()->GetReadyState());
  ASSERT_TRUE(window.WaitForCompletes(1, 20000));
  EXPECT_EQ(HTMLVIEW_READYSTATE_COMPLETE, window.View()->GetReadyState());
  EXPECT_EQ(htmlview::Utf8FromU16(url), window.host.urls.back());

  // Decoded from its Latin-1 bytes.
  EXPECT_EQ("caf\xC3\xA9 \xE2\x80\x93 d\xC3\xA9j\xC3\xA0 \xC3\xA9", window.Inner(L"eventarea"));
  EXPECT_EQ("", window.Inner(L"eventdata")) << "its script did not run";

  // Neither its handlers nor the functions it names are run.
  LPCWSTR args[] = {L"k", L"text"};
  EXPECT_EQ(DISP_E_UNKNOWNNAME, window.View()->CallFunction(L"setEvent", args, 2));
  window.Click(20, 55);
  EXPECT_EQ("", window.Inner(L"eventdata"));
  EXPECT_TRUE(window.host.events.empty());

  {
    CScreenshot screen("htmlview-web-image");
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    EXPECT_TRUE(NearColour(screen.At(15, 15), RGB(0, 255, 0))) << "the image from the web: " << Hex(screen.At(15, 15));
    EXPECT_TRUE(NearColour(screen.At(55, 15), RGB(255, 255, 255))) << "no local file: " << Hex(screen.At(55, 15));
    EXPECT_TRUE(NearColour(screen.At(95, 15), RGB(255, 255, 255))) << "no local background: " << Hex(screen.At(95, 15));
  }

  // A relative link, resolved against the page, goes to the host first; when
  // the host leaves it, the view follows it itself.
  window.Click(15, 97);
  ASSERT_EQ(1u, window.host.links.size());
  EXPECT_EQ(htmlview::Utf8FromU16(server.Url("next.html?x=1")) + " ", window.host.links[0]);
  window.host.handleLinks = FALSE;
  window.Click(15, 97);
  ASSERT_TRUE(window.WaitForCompletes(2, 20000));
  EXPECT_EQ(htmlview::Utf8FromU16(server.Url("next.html?x=1")), window.host.urls.back());
  IHtmlElement* element = nullptr;
  EXPECT_EQ(S_FALSE, window.View()->FindElement(L"eventarea", &element)) << "the error page of a missing page";
}

TEST(HtmlViewWeb, PagesTooDeepToParseInTimeGetTheErrorPage)
{
  CWebServer server;
  ASSERT_TRUE(server.Ok());
  CViewWindow window;
  std::u16string url = server.Url("deep.html");
  DWORD start = GetTickCount();
  window.View()->Navigate(htmlview::WidePtr(url));
  ASSERT_TRUE(window.WaitForCompletes(1, 20000));
  EXPECT_LT(GetTickCount() - start, 3000u);
  window.View()->ExecSelectAll();
  window.View()->ExecCopy();
  std::string text;
  if (OpenClipboard(window.Window())) {
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      text = htmlview::Utf8FromWide(static_cast<LPCWSTR>(GlobalLock(data)));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  EXPECT_EQ("The page cannot be displayed.", text);
}

TEST(HtmlViewWeb, UnreachableAddressesCompleteWithAnErrorPage)
{
  CViewWindow window;
  ASSERT_TRUE(window.Load("<html><body><div id=eventarea>old</div></body></html>"));
  EXPECT_EQ(S_OK, window.View()->Navigate(L"http://127.0.0.1:9/"));
  EXPECT_EQ("old", window.Inner(L"eventarea")) << "the old page stays while the new one loads";
  ASSERT_TRUE(window.WaitForCompletes(2, 30000));
  IHtmlElement* element = nullptr;
  EXPECT_EQ(S_FALSE, window.View()->FindElement(L"eventarea", &element));

  // Stopping a load keeps the page that is shown.
  ASSERT_TRUE(window.Load("<html><body><div id=eventarea>kept</div></body></html>"));
  window.View()->Navigate(L"http://127.0.0.1:9/");
  EXPECT_EQ(S_OK, window.View()->Stop());
  PumpFor(500);
  EXPECT_EQ(3, window.host.completes);
  EXPECT_EQ(HTMLVIEW_READYSTATE_COMPLETE, window.View()->GetReadyState());
  EXPECT_EQ("kept", window.Inner(L"eventarea"));
}

TEST(HtmlViewWeb, OwnPagesShowTheirWebImagesOnceFetched)
{
  CWebServer server;
  ASSERT_TRUE(server.Ok());
  CViewWindow window;
  std::string remote = htmlview::Utf8FromU16(server.Url("remote.png"));
  // The image has no size of its own in the markup: the page is laid out
  // again once it came. One that cannot be had stays missing.
  ASSERT_TRUE(window.Load("<html><body style=\"margin: 0px\"><div id=eventarea><img id=pic src=\"" + remote +
                          "\"><img src=\"http://127.0.0.1:9/none.png\"></div>"
                          "<div id=below style=\"height: 20px; background-color: #0000FF\"></div></body></html>"));
  IHtmlElement* pic = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"pic", &pic));
  LONG width = 0;
  ASSERT_TRUE(tavuro_test::PumpUntil([&] { return pic->get_offsetWidth(&width) == S_OK && width == 20; }, 20000));
  pic->Release();
  PumpFor(100);
  {
    CScreenshot screen("htmlview-own-web-image");
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    EXPECT_TRUE(NearColour(screen.At(10, 10), RGB(0, 255, 0))) << Hex(screen.At(10, 10));
  }
  // Images the page gains later are fetched as well; a new page drops what
  // was asked for the old one.
  window.SetInner(L"eventarea", "<img id=late src=\"" + remote + "?late\">");
  ASSERT_TRUE(tavuro_test::PumpUntil([&] {
    IHtmlElement* late = nullptr;
    LONG w = 0;
    if (window.View()->FindElement(L"late", &late) == S_OK) {
      late->get_offsetWidth(&w);
      late->Release();
    }
    return w == 20;
  }, 20000));
  ASSERT_TRUE(window.Load("<html><body><img src=\"" + remote + "?gone\"></body></html>"));
  ASSERT_TRUE(window.Load("<html><body><div id=eventarea>next</div></body></html>"));
  PumpFor(500);
  EXPECT_EQ("next", window.Inner(L"eventarea"));
}
