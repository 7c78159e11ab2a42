// The HTML view host: pages loaded by resource id from the module of the
// resource chain that holds them, readiness after the load, the owner's page
// events, the style sheets replaced by SetStyleCSS, the Copy / Select All
// context menu and keys, links for other windows opened through the shell,
// and outside pages, which deliver no page events and show no local files.
#include "Sabrel/Core/tests/HtmlViewsTestHelpers.h"
#include "SeamRecorders.h"
#include "Sabrel/SabrelResource.h"
#include "TestWebServer.h"

using namespace htmlviews_test;
using tavuro_test::PumpFor;

namespace {

const CRect kControlRect(0, 0, 400, 280);

// The items of the popup menu shown now, as "text/command" joined by "|".
std::string OpenMenuItems()
{
  HMENU hMenu = dialog_test::OpenPopupMenu();
  std::string items;
  for (int i = 0; hMenu != nullptr && i < ::GetMenuItemCount(hMenu); ++i) {
    WCHAR text[64] = {};
    ::GetMenuStringW(hMenu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    items += (i > 0 ? "|" : "") + tavuro_test::Narrow(text) + "/" + std::to_string(::GetMenuItemID(hMenu, i));
  }
  return items;
}

// A control on a page of the engine with some text in its event area.
struct CPageFixture {
  CHostWindow host;
  CWebBrowserControl control;
  CEventRecorder recorder;

  bool Open(UINT nPage = IDR_HTML_TEXTAREA)
  {
    if (!host.Make(40, 40, 420, 300) ||
        !control.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kControlRect, &host, 1413))
      return false;
    control.RegisterEventHandler(&recorder);
    control.SetHTML(nPage);
    return WaitReady(control);
  }
  void SetArea(LPCWSTR html)
  {
    IHtmlElement* pArea = nullptr;
    if (control.FindElement(L"eventarea", &pArea)) {
      pArea->put_innerHTML(html);
      pArea->Release();
    }
    PumpFor(50);
  }
};

} // namespace

TEST(WebBrowserControl, PagesLoadFromTheModuleThatHoldsThemAndAreReadyAfterTheLoad)
{
  WCHAR sabrel[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetModuleFileNameW(::GetModuleHandleW(L"Sabrel.dll"), sabrel, MAX_PATH));
  CHostWindow host;
  ASSERT_TRUE(host.Make(40, 40, 420, 300));
  CWebBrowserControl control;
  ASSERT_TRUE(control.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, kControlRect, &host, 1413));
  EXPECT_EQ(CString(HTMLVIEW_CLASSNAME), [&] {
    WCHAR name[64] = {};
    ::GetClassNameW(control.m_hWnd, name, 64);
    return CString(name);
  }());

  // Before any page there is nothing to find, style or copy.
  IHtmlElement* pElement = nullptr;
  EXPECT_FALSE(control.FindElement(L"eventarea", &pElement));
  EXPECT_FALSE(control.SetStyleCSS(L"body { color: red; }"));
  EXPECT_FALSE(control.CopyToClipboard());
  EXPECT_FALSE(control.SelectAll());

  CEventRecorder recorder;
  control.RegisterEventHandler(&recorder);
  const struct {
    UINT id;
    LPCWSTR title;
    bool eventData;
  } pages[] = {
    {IDR_HTML_TEXTAREA, L"TextArea HTML", true}, {IDR_HTML_ADS, L"Ads HTML", false},
    {IDR_HTML_ICONMAP, L"Icon Map HTML", true},  {IDR_HTML_AVATAR, nullptr, true},
    {IDR_HTML_AVATARMAP, L"Icon Map HTML", true},
  };
  for (const auto& page : pages) {
    control.SetBrowserReady(FALSE);
    control.SetHTML(page.id);
    EXPECT_FALSE(control.IsBrowserReady()) << page.id << ": the page is ready only after the call returned";
    ASSERT_TRUE(WaitReady(control)) << page.id;
    CString expected;
    expected.Format(L"res://%s/%d", sabrel, static_cast<int>(page.id));
    EXPECT_EQ(expected, control.get_LocationURL()) << page.id;
    EXPECT_EQ(HTMLVIEW_READYSTATE_COMPLETE, control.get_ReadyState()) << page.id;
    EXPECT_TRUE(control.IsCustomUIRegistered()) << page.id;
    ASSERT_TRUE(control.FindElement(L"eventarea", &pElement)) << page.id;
    pElement->Release();
    EXPECT_EQ(page.eventData, control.FindElement(L"eventdata", &pElement) != FALSE) << page.id;
    if (pElement != nullptr)
      pElement->Release();
    EXPECT_FALSE(control.FindElement(L"no-such-element", &pElement)) << page.id;
    EXPECT_EQ(nullptr, pElement);
  }

  // A second registration is refused and changes nothing.
  CEventRecorder other;
  control.RegisterEventHandler(&other);
  EXPECT_EQ(&recorder, control.GetEventSink());
}

TEST(WebBrowserControl, ClicksDeliverTheEventTextOnceAndTheOwnerMayCloseTheView)
{
  CPageFixture page;
  ASSERT_TRUE(page.Open(IDR_HTML_ICONMAP));
  page.SetArea(L"<div style=\"width:200px; height:60px\" onClick=\"setEvent('EVENTID=3\x0001TAG=a&amp;lt;b\x0001')\">"
               L"x</div><div style=\"width:200px; height:60px\">no handler</div>");
  tavuro_test::Click(OnScreen(page.control, 20, 20));
  ASSERT_TRUE(WaitEvents(page.recorder, 1));
  EXPECT_EQ(3, page.recorder.m_events[0].nEventID);
  EXPECT_EQ(CString(L"a<b"), page.recorder.m_events[0].Get(L"TAG"));
  EXPECT_TRUE(InnerHTML(page.control, L"eventdata").IsEmpty());

  // Inside the event area but without a handler: nothing.
  tavuro_test::Click(OnScreen(page.control, 20, 90));
  PumpFor(100);
  EXPECT_EQ(1u, page.recorder.m_events.size());

  // After unregistering, clicks reach nobody.
  page.control.UnregisterEventHandler();
  EXPECT_FALSE(page.control.IsCustomUIRegistered());
  tavuro_test::Click(OnScreen(page.control, 20, 20));
  PumpFor(100);
  EXPECT_EQ(1u, page.recorder.m_events.size());

  // An owner that destroys the view while it handles the event.
  page.control.RegisterEventHandler(&page.recorder);
  page.control.SetHTML(IDR_HTML_ICONMAP);
  ASSERT_TRUE(WaitReady(page.control));
  page.SetArea(L"<div style=\"width:200px; height:60px\" onClick=\"setEvent('EVENTID=4\x0001')\">x</div>");
  page.recorder.m_onEvent = [&](CSkinHTMLEvent*) { page.control.DestroyWindow(); };
  tavuro_test::Click(OnScreen(page.control, 20, 20));
  ASSERT_TRUE(WaitEvents(page.recorder, 2));
  PumpFor(100);
  EXPECT_EQ(nullptr, page.control.m_hWnd);
  EXPECT_EQ(4, page.recorder.m_events[1].nEventID);
}

TEST(WebBrowserControl, StyleTextReplacesEverySheetOfThePage)
{
  CPageFixture page;
  ASSERT_TRUE(page.Open());
  IHtmlView* pView = page.control.get_Document();
  ASSERT_NE(nullptr, pView);
  pView->LoadHTML(L"<html><head><style>body { margin: 0px; background-color: #FF0000; }</style>"
                  L"<style>#box { width: 100px; height: 100px; background-color: #00FF00; }</style></head>"
                  L"<body><div id=box></div></body></html>");
  page.control.SetBrowserReady(FALSE);
  ASSERT_TRUE(WaitReady(page.control));
  PumpFor(100);
  {
    tavuro_test::CScreenshot shot;
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"box of the second sheet", 90, 90, RGB(0, 255, 0)},
                                                {"body of the first", 300, 200, RGB(255, 0, 0)}}));
  }
  EXPECT_TRUE(page.control.SetStyleCSS(L"body { margin: 0px; background-color: #0000FF; }"));
  PumpFor(100);
  tavuro_test::CScreenshot shot;
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"the box lost its sheet", 90, 90, RGB(0, 0, 255)},
                                              {"the body has the new one", 300, 200, RGB(0, 0, 255)}}));
}

TEST(WebBrowserControl, ContextMenuOffersCopyAndSelectAllUnderTheirCaptions)
{
  CPageFixture page;
  ASSERT_TRUE(page.Open());
  page.SetArea(L"Hello menu");
  SetClipboardText(L"before");

  // Captions change only once the owner allows it.
  page.control.SetMenuText(0, L"Kopieren");
  std::string items;
  ASSERT_TRUE(dialog_test::RunScript([&] {
    tavuro_test::Click(OnScreen(page.control, 200, 150), tavuro_test::MOUSE_RIGHT);
    dialog_test::WaitFor([] { return dialog_test::OpenPopupMenu() != nullptr; });
    items = OpenMenuItems();
    tavuro_test::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN});
  }));
  EXPECT_EQ("Copy/201|Select All/203", items);
  PumpFor(100);

  page.control.ShowPopupMenu(true);
  page.control.SetMenuText(0, L"Kopieren");
  page.control.SetMenuText(1, L"Alles markieren");
  ASSERT_TRUE(dialog_test::RunScript([&] {
    tavuro_test::Click(OnScreen(page.control, 200, 150), tavuro_test::MOUSE_RIGHT);
    dialog_test::WaitFor([] { return dialog_test::OpenPopupMenu() != nullptr; });
    items = OpenMenuItems();
    tavuro_test::PressKeys({VK_DOWN, VK_RETURN});
  }));
  EXPECT_EQ("Kopieren/201|Alles markieren/203", items);
  PumpFor(100);
  EXPECT_NE(std::string::npos, ClipboardText().find("Hello menu")) << "Select All, then Copy, from the menu";

  // Without the owner's registration the page has no menu at all.
  page.control.UnregisterEventHandler();
  tavuro_test::Click(OnScreen(page.control, 200, 150), tavuro_test::MOUSE_RIGHT);
  PumpFor(200);
  EXPECT_EQ(nullptr, dialog_test::OpenPopupMenu());
}

TEST(WebBrowserControl, ControlKeysCopyAndSelectOnKeyPressesOnly)
{
  CPageFixture page;
  ASSERT_TRUE(page.Open());
  page.SetArea(L"Hello keys");
  tavuro_test::Click(OnScreen(page.control, 200, 150));
  ASSERT_EQ(page.control.m_hWnd, ::GetFocus());
  SetClipboardText(L"before");

  // Messages that only carry the letter's code, while Control is down: a
  // key release, a character, a timer.
  const struct {
    const char* what;
    UINT message;
  } others[] = {{"key release", WM_KEYUP}, {"character", WM_CHAR}, {"timer", WM_TIMER}, {"system key", WM_SYSKEYDOWN}};
  for (const auto& o : others) {
    INPUT down = {};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = VK_CONTROL;
    ::SendInput(1, &down, sizeof(down));
    PumpFor(30);
    page.control.PostMessage(o.message, 'A', 0);
    page.control.PostMessage(o.message, 'C', 0);
    PumpFor(50);
    down.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &down, sizeof(down));
    PumpFor(30);
    tavuro_test::KeyChord({VK_CONTROL, 'C'});
    EXPECT_EQ("before", ClipboardText()) << o.what << ": nothing was selected or copied";
  }

  tavuro_test::KeyChord({VK_CONTROL, 'A'});
  tavuro_test::KeyChord({VK_CONTROL, 'C'});
  EXPECT_NE(std::string::npos, ClipboardText().find("Hello keys"));
}

TEST(WebBrowserControl, OutsidePagesDeliverNoEventsAndShowNoLocalFiles)
{
  std::string red = tavuro_test::Narrow(HtmlSkinFile("HtmlA", "red.bmp"));
  for (char& c : red)
    if (c == '\\')
      c = '/';
  tavuro_test::CTestWebServer server(tavuro_test::SourceDirUnix() + "/Sabrel/Core/tests/fixtures/web",
                                     "file:///" + red);
  ASSERT_TRUE(server.Ok());
  tavuro_test::CShellExecuteRecorder shell;
  CPageFixture page;
  ASSERT_TRUE(page.Open());
  page.control.SetBrowserReady(FALSE);
  CString url(tavuro_test::W(tavuro_test::Widen(server.Url("outside.html"))));
  page.control.SetHTML(static_cast<LPCWSTR>(url));
  ASSERT_TRUE(WaitReady(page.control, 20000));
  EXPECT_EQ(url, page.control.get_LocationURL());
  PumpFor(100);

  // The page is shown, but its handler does not run and a click reaches no
  // one: not even the event text the page holds itself.
  tavuro_test::Click(OnScreen(page.control, 20, 20));
  PumpFor(200);
  EXPECT_TRUE(page.recorder.m_events.empty());
  EXPECT_NE(-1, InnerHTML(page.control, L"eventdata").Find(L"planted"));
  {
    tavuro_test::CScreenshot shot;
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    POINT image = OnScreen(page.control, 20, 70);
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"no local image, the area's green", image.x, image.y,
                                                 RGB(0, 255, 0)}}));
  }

  // Its links for another window and its mail links open through the shell.
  tavuro_test::Click(OnScreen(page.control, 5, 205));
  PumpFor(100);
  tavuro_test::Click(OnScreen(page.control, 5, 245));
  PumpFor(100);
  std::vector<tavuro_test::SHELL_EXECUTE_CALL> calls = shell.Calls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("open", calls[0].operation);
  EXPECT_EQ("http://127.0.0.1:9/elsewhere", calls[0].file);
  EXPECT_EQ("mailto:someone@example.com", calls[1].file);
  EXPECT_EQ(url, page.control.get_LocationURL()) << "the view stays on its page";
  EXPECT_TRUE(page.recorder.m_events.empty());
}
