// The view's window as the browser host drives it: pages from a module's
// resources become ready after the load returns, a transcript scrolls to its
// end, clicks reach the host with their event text, hover changes classes,
// links go to the host, and Copy puts the selection on the clipboard.
#include "HtmlViewTestWindow.h"
#include <functional>

using namespace htmlview_test;

namespace {

// The module that holds the test pages, as the skin engine's library holds
// the real templates.
std::u16string PagesModulePath()
{
  static std::u16string path = [] {
    tavuro_test::WString dll = tavuro_test::AppDir() + u"\\HtmlViewTestPages.dll";
    HMODULE module = LoadLibraryW(tavuro_test::W(dll));
    WCHAR name[MAX_PATH] = {};
    if (module != nullptr)
      GetModuleFileNameW(module, name, MAX_PATH);
    return htmlview::U16FromWide(name);
  }();
  return path;
}

std::u16string PageAddress(int id)
{
  return u"res://" + PagesModulePath() + u"/" + htmlview::U16FromUtf8(std::to_string(id));
}

void SetClipboard(HWND owner, const wchar_t* text)
{
  OpenClipboard(owner);
  EmptyClipboard();
  size_t bytes = (static_cast<size_t>(lstrlenW(text)) + 1) * sizeof(WCHAR);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(memory), text, bytes);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

}  // namespace

TEST(HtmlViewWindow, ResourcePagesBecomeReadyAfterTheLoadReturns)
{
  ASSERT_FALSE(PagesModulePath().empty());
  std::u16string module = PagesModulePath();
  std::u16string fileName = module.substr(module.find_last_of(u"\\/") + 1);
  struct Case {
    const char* what;
    std::u16string url;
    bool found;
  };
  const Case cases[] = {
    {"module path and id", u"res://" + module + u"/11000", true},
    {"id with #", u"res://" + module + u"/#11000", true},
    {"type and id", u"res://" + module + u"/23/11000", true},
    {"module name only", u"res://" + fileName + u"/11000", true},
    {"no such resource", u"res://" + module + u"/11999", false},
    {"no such module", u"res://C:\\nowhere\\none.dll/11000", false},
  };
  CViewWindow window;
  ASSERT_NE(nullptr, window.View());
  IHtmlElement* element = nullptr;
  EXPECT_EQ(E_FAIL, window.View()->FindElement(L"eventarea", &element)) << "no document before the first load";
  for (const Case& c : cases) {
    int before = window.host.completes;
    EXPECT_EQ(S_OK, window.View()->Navigate(htmlview::WidePtr(c.url))) << c.what;
    // "Document complete" comes later, from the message loop.
    EXPECT_EQ(before, window.host.completes) << c.what;
    EXPECT_NE(HTMLVIEW_READYSTATE_COMPLETE, window.View()->GetReadyState()) << c.what;
    ASSERT_TRUE(window.WaitForCompletes(before + 1)) << c.what;
    EXPECT_EQ(HTMLVIEW_READYSTATE_COMPLETE, window.View()->GetReadyState()) << c.what;
    EXPECT_EQ(htmlview::Utf8FromU16(c.url), window.host.urls.back()) << c.what;
    HRESULT found = window.View()->FindElement(L"eventarea", &element);
    EXPECT_EQ(c.found ? S_OK : S_FALSE, found) << c.what;
    if (element != nullptr)
      element->Release();
    element = nullptr;
  }
  // Only own pages; local files are never opened.
  EXPECT_EQ(E_INVALIDARG, window.View()->Navigate(L"file:///C:/windows/win.ini"));
}

TEST(HtmlViewWindow, TranscriptOfAThousandBlocksScrollsToItsEnd)
{
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Navigate(PageAddress(11000)));
  for (int i = 0; i < 1000; ++i) {
    std::string n = std::to_string(i);
    std::string style = i == 999 ? " style=\"background-color: #00FF00\"" : "";
    window.Append("<div class=sender_bg" + style + "><div id=\"sender" + n +
                  "\" onClick=\"setEvent('sender" + n + "','EVENTID=0\x01');\" class=sender>Me</div>"
                  "<div id=\"sender_msg" + n + "\" class=sender_msg>message " + n + "</div></div>");
  }
  EXPECT_EQ(S_OK, window.View()->ScrollTo(0, 20000000));
  PumpFor(100);

  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(window.Window(), SB_VERT, &info));
  EXPECT_GT(info.nMax, 1000 * 20) << "every block takes room";
  EXPECT_EQ(info.nMax + 1, info.nPos + static_cast<int>(info.nPage)) << "at the end";

  // The last block is what the view shows at its bottom.
  RECT client;
  GetClientRect(window.Window(), &client);
  CScreenshot screen("htmlview-scrolled-to-the-end");
  ASSERT_TRUE(screen.Ok()) << screen.Error();
  COLORREF bottom = screen.At(client.right / 2, client.bottom - 8);
  EXPECT_TRUE(NearColour(bottom, RGB(0, 255, 0))) << Hex(bottom);
  IHtmlElement* last = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"sender_msg999", &last));
  LONG height = 0;
  last->get_offsetHeight(&height);
  EXPECT_GT(height, 5);
  last->Release();
}

TEST(HtmlViewWindow, ClickReachesTheHostWithItsEventTextAndEmptiesEventData)
{
  CViewWindow window;
  ASSERT_TRUE(window.Navigate(PageAddress(11000)));
  window.Append("<div style=\"position:absolute; left:10px; top:10px; width:100px; height:20px\" id=sender0 "
                "onClick=\"setEvent('sender0','EVENTID=7\x01NAME=a&amp;lt;b O\\'Neil\x01');\" class=sender>Me</div>"
                "<div style=\"position:absolute; left:10px; top:40px; width:100px; height:20px\">"
                "<span id=plain>no handler</span></div>"
                "<div style=\"position:absolute; left:10px; top:70px\"><a id=nowhere href=\"#\">nowhere</a> "
                "<a href=\"http://127.0.0.1:9/ad\" target=\"_blank\">ad</a></div>");
  PumpFor(50);

  window.Click(50, 20);
  ASSERT_EQ(1u, window.host.events.size());
  EXPECT_EQ("EVENTID=7\x01NAME=a&lt;b O'Neil\x01", window.host.events[0]);
  EXPECT_EQ("", window.Inner(L"eventdata")) << "the host emptied it";

  // Inside "eventarea" but without a handler: the host is told, no event.
  window.Click(20, 45);
  EXPECT_EQ(2, window.host.clicks);
  EXPECT_EQ(1u, window.host.events.size());

  // href="#" does nothing; another link goes to the host with its target.
  window.Click(14, 78);
  EXPECT_TRUE(window.host.links.empty());
  IHtmlElement* nowhere = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"nowhere", &nowhere));
  LONG width = 0;
  nowhere->get_offsetWidth(&width);
  nowhere->Release();
  window.Click(10 + width + 12, 78);
  ASSERT_EQ(1u, window.host.links.size());
  EXPECT_EQ("http://127.0.0.1:9/ad _blank", window.host.links[0]);

  // A right click asks the host for its menu, at the screen point.
  SendMessageW(window.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.Window()), MAKELPARAM(30, 40));
  ASSERT_EQ(1u, window.host.menus.size());
  EXPECT_EQ(30, window.host.menus[0].x);

  // Both presses of a double click are clicks.
  LPARAM at = MAKELPARAM(50, 20);
  SendMessageW(window.Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(window.Window(), WM_LBUTTONUP, 0, at);
  SendMessageW(window.Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(window.Window(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(3u, window.host.events.size());
}

namespace {

// A click listener that counts its calls and may act on the view from inside.
struct CActingSink : IHtmlClickSink {
  std::function<void()> action;
  int calls = 0;
  void OnElementClick(IHtmlElement*) override
  {
    ++calls;
    if (action)
      action();
  }
};

// A host that may destroy the view when offered a link, as an owner that
// opens the link elsewhere and closes its window.
struct CClosingHost : CRecordingHost {
  HWND closeOnLink = nullptr;
  BOOL OnLinkClick(LPCWSTR href, LPCWSTR target) override
  {
    BOOL handled = CRecordingHost::OnLinkClick(href, target);
    if (closeOnLink != nullptr)
      DestroyWindow(closeOnLink);
    return handled;
  }
};

}  // namespace

TEST(HtmlViewWindow, HostMayDestroyOrReloadTheViewFromItsCallbacks)
{
  enum tagACTION { DESTROY, RELOAD, DETACH_NEXT, NOTHING };
  struct Case {
    const char* what;
    tagACTION firstSink;
    bool destroyOnLink;
    int nextCalls, outerCalls;
    size_t links;
    bool alive;
  };
  const Case cases[] = {
    {"a click listener destroys the view", DESTROY, false, 0, 0, 0, false},
    {"a click listener loads another page", RELOAD, false, 0, 0, 0, true},
    {"a click listener removes the next one", DETACH_NEXT, false, 0, 1, 1, true},
    {"the host destroys the view when offered the link", NOTHING, true, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    CViewWindow window;
    ASSERT_TRUE(window.Load("<html><body style=\"margin:0\"><div id=outer><a id=inner href=\"http://127.0.0.1:9/x\" "
                            "style=\"display:block; height:40px\">inner</a></div></body></html>")) << c.what;
    CClosingHost host;
    host.view = window.View();
    host.handleLinks = FALSE;  // the view would then open the link itself
    window.View()->SetEvents(&host);
    CActingSink first, next, outer;
    IHtmlElement* inner = nullptr;
    IHtmlElement* around = nullptr;
    ASSERT_EQ(S_OK, window.View()->FindElement(L"inner", &inner)) << c.what;
    ASSERT_EQ(S_OK, window.View()->FindElement(L"outer", &around)) << c.what;
    inner->AttachClickSink(&first);
    inner->AttachClickSink(&next);
    around->AttachClickSink(&outer);
    HWND view = window.Window();
    IHtmlView* html = window.View();
    switch (c.firstSink) {
    case DESTROY: first.action = [view]() { DestroyWindow(view); }; break;
    case RELOAD: first.action = [html]() { html->LoadHTML(L"<html><body>other</body></html>"); }; break;
    case DETACH_NEXT: first.action = [inner, &next]() { inner->DetachClickSink(&next); }; break;
    case NOTHING: break;
    }
    if (c.destroyOnLink)
      host.closeOnLink = view;

    window.Click(10, 10);
    EXPECT_EQ(1, first.calls) << c.what;
    EXPECT_EQ(c.nextCalls, next.calls) << c.what;
    EXPECT_EQ(c.outerCalls, outer.calls) << c.what;
    EXPECT_EQ(c.links, host.links.size()) << c.what;
    EXPECT_EQ(c.alive, IsWindow(view) != FALSE) << c.what;
    // The elements outlive the view and its page, and say so.
    BSTR text = nullptr;
    bool pageKept = c.alive && c.firstSink != RELOAD;
    EXPECT_EQ(pageKept ? S_OK : E_FAIL, inner->get_innerHTML(&text)) << c.what;
    SysFreeString(text);
    inner->Release();
    around->Release();
    PumpFor(50);
  }
}

TEST(HtmlViewWindow, HoverRunsTheCellHandlersAndRepaints)
{
  CViewWindow window(300, 200);
  ASSERT_TRUE(window.Navigate(PageAddress(11004)));
  std::string cells;
  for (int c = 0; c < 3; ++c) {
    std::string id = std::to_string(c) + "-0";
    cells += "<td align=center width=40 height=40 valign=middle id=\"" + id + "\" class=itemNormal>"
             "<div align=center onMouseOver=\"iconMouseEvent('" + id + "',1);\" onMouseLeave=\"iconMouseEvent('" +
             id + "',0);\"><img src=\"" + tavuro_test::Narrow(tavuro_test::W(tavuro_test::DosPath(FixtureUnix("tile.png")))) +
             "\" border=0 onClick=\"setEvent('EVENTID=0\x01TAG=" + id + "\x01');\"></div></td>";
  }
  IHtmlElement* area = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"eventarea", &area));
  std::u16string table = htmlview::U16FromUtf8(
    "<table id=\"icons_table\" cellpadding=1 cellspacing=1 border=0 class=\"icons_table\"><tr>" + cells + "</tr></table>");
  area->put_innerHTML(htmlview::WidePtr(table));
  area->Release();
  IHtmlElement* grid = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"icons_table", &grid));
  LONG width = 0, height = 0;
  grid->get_offsetWidth(&width);
  grid->get_offsetHeight(&height);
  grid->Release();
  EXPECT_GE(width, 3 * 40);
  EXPECT_GE(height, 40);
  EXPECT_EQ(nullptr, GetWindowLongPtrW(window.Window(), GWL_STYLE) & WS_VSCROLL ? window.Window() : nullptr)
    << "the page has no scroll bars";

  int cell = width / 3;
  window.MoveTo(cell / 2, height / 2);
  EXPECT_EQ("itemHover", window.ClassName(L"0-0"));
  {
    CScreenshot screen("htmlview-hover-grid");
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    EXPECT_TRUE(NearColour(screen.At(4, 4), RGB(255, 0, 0))) << Hex(screen.At(4, 4));
    EXPECT_TRUE(NearColour(screen.At(cell + 4, 4), RGB(255, 255, 255))) << Hex(screen.At(cell + 4, 4));
  }
  window.MoveTo(cell + cell / 2, height / 2);
  EXPECT_EQ("itemNormal", window.ClassName(L"0-0"));
  EXPECT_EQ("itemHover", window.ClassName(L"1-0"));
  SendMessageW(window.Window(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ("itemNormal", window.ClassName(L"1-0"));

  // The first click's event wins until the host takes it.
  window.Click(cell + cell / 2, height / 2);
  ASSERT_EQ(1u, window.host.events.size());
  EXPECT_EQ("EVENTID=0\x01TAG=1-0\x01", window.host.events[0]);
}

TEST(HtmlViewWindow, CopyPutsTheSelectedTextOnTheClipboard)
{
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Load("<html><head><style>body { margin: 0; font-family: Tahoma; font-size: 16px; }"
                          "p { margin: 0 0 10px 0; }</style></head><body>"
                          "<p id=first>Hello world</p><p>second line</p>"
                          "<div style=\"visibility:hidden\">hidden text</div></body></html>"));
  SetClipboard(window.Window(), L"before");

  EXPECT_EQ(S_FALSE, window.View()->ExecCopy()) << "nothing selected";
  EXPECT_EQ("before", Clipboard(window.Window()));

  IHtmlElement* first = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"first", &first));
  LONG width = 0;
  first->get_offsetWidth(&width);
  first->Release();
  // From before "Hello" to past the end of its line.
  window.Drag(0, 8, 390, 8);
  EXPECT_EQ(S_OK, window.View()->ExecCopy());
  EXPECT_EQ("Hello world", Clipboard(window.Window()));

  EXPECT_EQ(S_OK, window.View()->ExecSelectAll());
  EXPECT_EQ(S_OK, window.View()->ExecCopy());
  EXPECT_EQ("Hello world\r\nsecond line", Clipboard(window.Window()));

  // A click clears the selection.
  window.Click(5, 8);
  EXPECT_EQ(S_FALSE, window.View()->ExecCopy());
}

TEST(HtmlViewWindow, PagesThatForbidSelectionCannotBeSelectedWithTheMouse)
{
  CViewWindow window;
  ASSERT_TRUE(window.Load("<html><head><meta name=page-functions content=\"themes noselect\"></head>"
                          "<body style=\"margin:0\">Theme one</body></html>"));
  window.Drag(0, 8, 300, 8);
  EXPECT_EQ(S_FALSE, window.View()->ExecCopy());
}

TEST(HtmlViewWindow, HostCallsPageFunctionsByName)
{
  CViewWindow window;
  ASSERT_TRUE(window.Navigate(PageAddress(11000)));
  window.Append("<div class=\"note_buddystate\" id=\"note_buddystate\">Bob is on his phone</div>");
  LPCWSTR twoArgs[] = {L"note_buddystateID0", L"Bob"};
  EXPECT_EQ(S_OK, window.View()->CallFunction(L"deleteHTMLElement", twoArgs, 2));
  EXPECT_EQ("", window.Inner(L"eventarea"));
  LPCWSTR one[] = {L"1"};
  EXPECT_EQ(DISP_E_UNKNOWNNAME, window.View()->CallFunction(L"setSelected", one, 1));
  EXPECT_EQ(DISP_E_UNKNOWNNAME, window.View()->CallFunction(L"alert", one, 1));
}


TEST(HtmlViewWindow, AppendedBlocksLayOutAsTheWholePageWould)
{
  std::string image = tavuro_test::Narrow(tavuro_test::W(tavuro_test::DosPath(FixtureUnix("tile.png"))));
  std::vector<std::string> blocks;
  for (int i = 0; i < 60; ++i) {
    std::string n = std::to_string(i);
    switch (i % 6) {
    case 0:
      blocks.push_back("<div class=sender_bg><div id=sender" + n + " class=sender>Me</div><div class=sender_msg>short " +
                       n + "</div></div>");
      break;
    case 1:
      blocks.push_back("<div class=recipient_bg><div class=recipient>Buddy</div><div class=recipient_msg>a long "
                       "message that wraps over several lines of the narrow view, with <b>bold</b> words, "
                       "line<BR>breaks and an image <img src=\"" + image + "\" border=0> inside " + n + "</div></div>");
      break;
    case 2:
      blocks.push_back("<div class=\"note_status\" style=\"padding: 2px; border: 1px solid #00FF00; "
                       "background-color: #00FF00; font-size: 10pt\">online " + n + "</div>");
      break;
    case 3:
      // Margins collapse with their neighbours: the whole page is laid out.
      blocks.push_back("<p>paragraph " + n + "</p>");
      break;
    default:
      blocks.push_back("<div class=sender_bg><div class=sender>Me</div><div class=sender_msg>" + n + "</div></div>");
    }
  }
  const int width = 300, height = 200;
  CViewWindow appended(width, height);
  CViewWindow whole(width, height);
  for (CViewWindow* w : {&appended, &whole}) {
    ASSERT_TRUE(w->Navigate(PageAddress(11000)));
    IHtmlElement* misc = nullptr;
    ASSERT_EQ(S_OK, w->View()->FindElement(L"miscText", &misc));
    misc->put_innerHTML(L"Buddy is typing...");
    misc->Release();
  }
  std::string all;
  for (const std::string& b : blocks) {
    appended.Append(b);
    appended.View()->ScrollTo(0, 20000000);
    all += b;
  }
  whole.SetInner(L"eventarea", all);
  whole.View()->ScrollTo(0, 20000000);

  SCROLLINFO a = {sizeof(a), SIF_ALL}, w = {sizeof(w), SIF_ALL};
  GetScrollInfo(appended.Window(), SB_VERT, &a);
  GetScrollInfo(whole.Window(), SB_VERT, &w);
  EXPECT_EQ(w.nMax, a.nMax);
  EXPECT_GT(a.nMax, height * 4);
  for (int y : {0, a.nMax / 3, a.nMax / 2, 20000000}) {
    appended.View()->ScrollTo(0, y);
    whole.View()->ScrollTo(0, y);
    EXPECT_TRUE(Painted(appended.Window(), width, height) == Painted(whole.Window(), width, height))
      << "the pages differ when scrolled to " << y;
  }
}

TEST(HtmlViewWindow, LineBreaksMakeTheirLines)
{
  struct Case {
    const char* what;
    const char* markup;
    int lines;
    const char* copied;
  };
  const Case cases[] = {
    {"one break", "a<BR>b", 2, "a\r\nb"},
    {"two breaks leave an empty line", "a<BR><BR>b", 3, "a\r\n\r\nb"},
    {"a trailing break adds no line", "a<BR>b<BR>", 2, "a\r\nb"},
    {"a leading break makes an empty line", "<BR>b", 2, "\r\nb"},
    {"white space between breaks", "a<br>\n<br>b", 3, "a\r\n\r\nb"},
    {"breaks inside inline elements", "x<b>a<br><br>b</b>", 3, "xa\r\n\r\nb"},
  };
  CViewWindow window;
  ASSERT_TRUE(window.Load("<html><body style=\"margin:0; font-family: Tahoma\"><div id=one>line</div></body></html>"));
  IHtmlElement* one = nullptr;
  ASSERT_EQ(S_OK, window.View()->FindElement(L"one", &one));
  LONG line = 0;
  one->get_offsetHeight(&line);
  one->Release();
  ASSERT_GT(line, 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(window.Load(std::string("<html><body style=\"margin:0; font-family: Tahoma\"><div id=text>") +
                            c.markup + "</div></body></html>"));
    IHtmlElement* text = nullptr;
    ASSERT_EQ(S_OK, window.View()->FindElement(L"text", &text));
    LONG height = 0;
    text->get_offsetHeight(&height);
    text->Release();
    EXPECT_EQ(c.lines * line, height) << c.what;
    window.View()->ExecSelectAll();
    window.View()->ExecCopy();
    EXPECT_EQ(c.copied, Clipboard(window.Window())) << c.what;
  }
}
