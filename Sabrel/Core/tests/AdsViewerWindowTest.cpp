// The ads banner on its page: which ads it takes, the rotation with an ad
// whose image is missing, ads from the service with hostile fields shown as
// one link round one image (the click opens exactly the link), images from
// the web, and the skin's style for the control.
#include "Sabrel/Core/CSkinnableAdsViewer.h"
#include "Sabrel/Core/tests/HtmlViewsTestHelpers.h"
#include "Sabrel/SabrelResource.h"
#include "SeamRecorders.h"
#include "TestWebServer.h"

using namespace htmlviews_test;
using tavuro_test::PumpFor;

namespace {

// The control id the test skin "Html A" gives a style sheet.
const UINT kAdsId = 807;
const CRect kAdsRect(0, 0, 200, 60);

// A banner on a host window, its page loaded, on the skin given.
struct CAdsFixture {
  CSkinScope skins;
  CHostWindow host;
  CSkinnableAdsViewer ads;
  CEventRecorder recorder;

  explicit CAdsFixture(const CString& skin = L"Html A") : skins(HtmlSkinsFolder(), skin) {}
  bool Open()
  {
    if (!host.Make(40, 40, kAdsRect.Width() + 20, kAdsRect.Height() + 20) ||
        !ads.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kAdsRect, &host, kAdsId))
      return false;
    ads.RegisterEventHandler(&recorder);
    return WaitReady(ads);
  }
};

int Count(const CString& text, LPCWSTR what)
{
  CString copy = text;
  return copy.Replace(what, what);
}

// Markup without its attribute values: the view writes every value in
// double quotes, with a double quote inside it as "&quot;".
CString Structure(const CString& html)
{
  CString out;
  bool inValue = false;
  for (int i = 0; i < html.GetLength(); ++i) {
    if (html[i] == L'"')
      inValue = !inValue;
    else if (!inValue)
      out += html[i];
  }
  return out;
}

} // namespace

TEST(AdsViewer, TakesOnlyWebLinksAndImagesFromTheWebOrALocalFile)
{
  CString local = HtmlSkinFile("HtmlA", "ad-one.bmp");
  const struct {
    CString image;
    CString link;
    int added;
  } cases[] = {
    {local, L"http://ads.example/one", 1},
    {L"https://ads.example/one.png", L"HTTPS://ads.example/one", 1},
    {L"file:///" + local, L"http://ads.example/one", 1},
    {L"", L"http://ads.example/one", 0},
    {local, L"", 0},
    {local, L"javascript:alert(1)", 0},
    {local, L"file:///C:/windows/system32/calc.exe", 0},
    {local, L"mailto:someone@example.com", 0},
    {local, L"http:", 0},
    {local, L" http://ads.example/leading-space", 0},
    {L"javascript:alert(1)", L"http://ads.example/one", 0},
    {L"\\\\server\\share\\ad.png", L"http://ads.example/one", 0},
    {L"file://server/share/ad.png", L"http://ads.example/one", 0},
    {L"ad.png", L"http://ads.example/one", 0},
    {L"data:image/png;base64,AAAA", L"http://ads.example/one", 0},
  };
  CSkinnableAdsViewer ads;
  size_t expected = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(c.added, ads.AddAds(c.image, c.link, 1, L"alt", 1000, 2))
        << Printable(c.image) << " / " << Printable(c.link);
    expected += static_cast<size_t>(c.added);
    EXPECT_EQ(expected, static_cast<size_t>(ads.GetAds()->GetCount()));
  }
  CAdsData* first = ads.GetAds()->GetHead();
  EXPECT_EQ(local, first->GetImage());
  EXPECT_EQ(L"http://ads.example/one", first->GetLink());
  EXPECT_EQ(L"alt", first->GetAltText());
  EXPECT_EQ(1000u, first->GetInterval());
  EXPECT_EQ(1u, first->GetFirstNumber());
  EXPECT_EQ(2u, first->GetSecondNumber());
}

TEST(AdsViewer, RotatesThroughItsAdsAndSkipsATurnForAMissingImage)
{
  CAdsFixture f;
  ASSERT_TRUE(f.Open());

  // Without ads the banner runs and shows nothing.
  f.ads.Start();
  EXPECT_EQ(static_cast<UINT>(ADSVIEWER_RUNNING), f.ads.GetState());
  PumpFor(400);
  EXPECT_TRUE(InnerHTML(f.ads, L"eventarea").IsEmpty());
  EXPECT_EQ(nullptr, f.ads.GetCurrentAds());
  f.ads.Stop();
  EXPECT_EQ(static_cast<UINT>(ADSVIEWER_STOPPED), f.ads.GetState());

  // The second ad's file is gone: its turn shows nothing new, and the next
  // ad comes one period of the first later.
  const UINT first = 300, third = 900;
  ASSERT_EQ(1, f.ads.AddAds(HtmlSkinFile("HtmlA", "ad-one.bmp"), L"http://ads.example/1", 0, L"one", first, 0));
  ASSERT_EQ(1, f.ads.AddAds(HtmlSkinFile("HtmlA", "no-such-ad.bmp"), L"http://ads.example/2", 0, L"two", 50, 0));
  ASSERT_EQ(1, f.ads.AddAds(HtmlSkinFile("HtmlA", "ad-three.bmp"), L"http://ads.example/3", 0, L"three", third, 0));
  f.ads.Start();
  std::vector<std::pair<CString, DWORD>> shown;  // alt text, when it appeared
  CString last;
  DWORD start = ::GetTickCount();
  tavuro_test::PumpUntil([&] {
    CString html = InnerHTML(f.ads, L"eventarea");
    if (html != last) {
      last = html;
      CString alt = html.Find(L"alt=\"one\"") >= 0 ? L"one" : html.Find(L"alt=\"three\"") >= 0 ? L"three" : html;
      shown.emplace_back(alt, ::GetTickCount() - start);
    }
    return shown.size() >= 3;
  }, 6000);
  f.ads.Stop();
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ(L"one", shown[0].first);
  EXPECT_EQ(L"three", shown[1].first) << Printable(shown[1].first);
  EXPECT_EQ(L"one", shown[2].first);
  EXPECT_GE(shown[1].second - shown[0].second, 2 * first - 100) << "the missing ad's turn lasted a period";
  EXPECT_GE(shown[2].second - shown[1].second, third - 100) << "the third ad stayed its own time";
  EXPECT_EQ(static_cast<UINT>(ADSVIEWER_STOPPED), f.ads.GetState());

  // Stopped, the banner keeps what it shows.
  CString now = InnerHTML(f.ads, L"eventarea");
  PumpFor(first + 200);
  EXPECT_EQ(now, InnerHTML(f.ads, L"eventarea"));
}

TEST(AdsViewer, HostileAdsShowAsOneLinkRoundOneImageAndTheClickOpensTheLink)
{
  tavuro_test::CTestWebServer server(HtmlSkinsUnix() + "/HtmlA", "");
  ASSERT_TRUE(server.Ok());
  tavuro_test::CShellExecuteRecorder shell;
  CAdsFixture f;
  ASSERT_TRUE(f.Open());
  const CString link = L"https://ads.example/?a=1&b=\"><script>setEvent('x','EVENTID=1')</script><a href=\"x";
  const CString alt = L"\"><img src=x onerror=\"setEvent('y','EVENTID=2')\"></a></div>&lt;";
  const CString image(tavuro_test::W(tavuro_test::Widen(server.Url("ad-two.bmp?a=1&b=2"))));
  ASSERT_EQ(1, f.ads.AddAds(image, link, 0, alt, 60000, 0));
  f.ads.Start();
  ASSERT_TRUE(tavuro_test::PumpUntil([&] { return !InnerHTML(f.ads, L"eventarea").IsEmpty(); }, 2000));

  CString html = Structure(InnerHTML(f.ads, L"eventarea"));
  EXPECT_EQ(1, Count(html, L"<a ")) << Printable(html);
  EXPECT_EQ(1, Count(html, L"<img ")) << Printable(html);
  EXPECT_EQ(0, Count(html, L"<script")) << Printable(html);
  EXPECT_EQ(0, Count(html, L"</div>")) << Printable(html);
  EXPECT_EQ(0, Count(html, L"onerror")) << Printable(html);
  EXPECT_EQ(1, Count(html, L"</a>")) << Printable(html);

  // The web image comes and is shown in the middle of the banner; a click
  // on it opens the whole link in the user's browser and raises no event.
  POINT middle = OnScreen(f.ads, kAdsRect.Width() / 2, kAdsRect.Height() / 2);
  bool blue = tavuro_test::PumpUntil([&] {
    tavuro_test::CScreenshot shot(std::string(), 0);
    return shot.Ok() && tavuro_test::NearColour(shot.At(middle.x, middle.y), RGB(0, 0, 255));
  }, 20000);
  {
    tavuro_test::CScreenshot shot("ads-viewer-hostile-ad");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(blue);
    POINT corner = OnScreen(f.ads, 4, 4);
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"the ad's image", middle.x, middle.y, RGB(0, 0, 255)},
                                                {"the skin's background", corner.x, corner.y, RGB(0, 255, 255)}}));
  }
  tavuro_test::Click(middle);
  ASSERT_TRUE(tavuro_test::PumpUntil([&] { return !shell.Calls().empty(); }, 2000));
  PumpFor(200);
  std::vector<tavuro_test::SHELL_EXECUTE_CALL> calls = shell.Calls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("open", calls[0].operation);
  EXPECT_EQ(tavuro_test::Narrow(link), calls[0].file);
  EXPECT_TRUE(f.recorder.m_events.empty());
  f.ads.Stop();
}

TEST(AdsViewer, TakesTheSkinsStyleForItsControlAndKeepsThePagesOwnWithoutOne)
{
  CAdsFixture f(L"Html B");
  ASSERT_TRUE(f.Open());
  ASSERT_EQ(1, f.ads.AddAds(HtmlSkinFile("HtmlA", "ad-one.bmp"), L"http://ads.example/1", 0, L"one", 60000, 0));
  f.ads.Start();
  ASSERT_TRUE(tavuro_test::PumpUntil([&] { return f.ads.GetCurrentAds() != nullptr; }, 2000));
  // Beside the ad's image, in the banner's cell.
  POINT beside = OnScreen(f.ads, 4, 20);
  POINT image = OnScreen(f.ads, kAdsRect.Width() / 2, 20);
  {
    tavuro_test::CScreenshot shot("ads-viewer-page-style");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"the page's own grey", beside.x, beside.y, RGB(0x9F, 0x9F, 0x9F)},
                                                {"the ad", image.x, image.y, RGB(255, 0, 0)}}));
  }
  f.skins.Select(L"Html A");
  PumpFor(200);
  {
    tavuro_test::CScreenshot shot("ads-viewer-skin-style");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"the skin's cyan", beside.x, beside.y, RGB(0, 255, 255)}}));
  }
  // A page loaded again takes the stored style once it is ready.
  f.ads.SetBrowserReady(FALSE);
  f.ads.SetHTML(IDR_HTML_ADS);
  ASSERT_TRUE(WaitReady(f.ads));
  f.ads.Start();
  ASSERT_TRUE(tavuro_test::PumpUntil([&] { return !InnerHTML(f.ads, L"eventarea").IsEmpty(); }, 2000));
  {
    tavuro_test::CScreenshot shot;
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"the skin's cyan again", beside.x, beside.y, RGB(0, 255, 255)}}));
  }
  f.ads.Stop();
}
