// The XHTML static text as a window under Xvfb: what it paints against the
// drawing pass, repaints, the platform's own text painting kept out, skin
// values, the hand cursor and tool tips, clicks on links with the real
// mouse, app commands, and the link policy and the ".htm" handler through
// the shell seam.
#include <windows.h>
#include <commctrl.h>
#include <sys/stat.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "FixtureSkins.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/AfxShellOpen.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinnableDialog.h"
#include "SeamRecorders.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

using namespace tavuro_test;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// The link colour without a skin.
const COLORREF kDefaultLink = RGB(0x00, 0x66, 0xCC);
constexpr UINT kCreditsMessage = WM_APP + 1;
constexpr UINT kSignOutMessage = WM_APP + 2;

CString C(const std::string& utf8)
{
  return CString(W(Widen(utf8)));
}

LOGFONTW TestFont()
{
  LOGFONTW lf = {};
  lf.lfHeight = -14;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  ::lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  return lf;
}

// The one top-level window of the program (the platform takes seconds to
// destroy one): white, and it records the app-command messages it gets.
class CHost : public CWnd {
public:
  static CHost& Get()
  {
    static CHost* s_pHost = nullptr;
    if (s_pHost == nullptr) {
      s_pHost = new CHost();
      s_pHost->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                               static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                        L"xhtml host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft, kTop, 460, 260, nullptr,
                        nullptr);
      PumpFor(200);
    }
    return *s_pHost;
  }
  static constexpr int kLeft = 40;
  static constexpr int kTop = 40;

  struct COMMAND {
    UINT message;
    WPARAM wParam;
  };
  std::vector<COMMAND> m_commands;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message >= WM_APP && message < WM_APP + 100) {
      m_commands.push_back({message, wParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A plain static of the host, subclassed as the dialogs do it.
class CTestXHTML {
public:
  CTestXHTML(const CString& markup, CRect rect = CRect(10, 10, 310, 90), int id = 1001, bool bOwnFont = true)
      : m_rect(rect)
  {
    CHost& host = CHost::Get();
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, rect.left, rect.top,
                                  rect.Width(), rect.Height(), host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                  nullptr);
    m_control.SubclassWindow(hWnd);
    if (bOwnFont) {
      LOGFONTW lf = TestFont();
      m_control.SetLogFont(&lf);
    }
    m_control.SetWindowTextW(markup);
    PumpFor(50);
  }
  ~CTestXHTML()
  {
    if (m_control.GetSafeHwnd() != nullptr)
      m_control.DestroyWindow();
    PumpFor(20);
  }
  CSkinnableXHTMLStatic& Control() { return m_control; }
  HWND Hwnd() const { return m_control.GetSafeHwnd(); }
  // A point of the control's client area on the screen.
  POINT Screen(int x, int y) const { return ClientToScreenPoint(Hwnd(), x, y); }
  POINT Screen(const CRect& rc) const { return Screen(rc.CenterPoint().x, rc.CenterPoint().y); }
  void Repaint()
  {
    m_control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(30);
  }
  const CRect& Rect() const { return m_rect; }

private:
  CSkinnableXHTMLStatic m_control;
  CRect m_rect;
};

// The same markup drawn by a pass into a memory DC, as the control draws
// it without a skin over the host's white.
std::unique_ptr<CMemoryCanvas> PassDrawing(const CString& markup, int width, int height,
                                           COLORREF link = kDefaultLink)
{
  auto canvas = std::make_unique<CMemoryCanvas>(width, height);
  XHTML_DRAW_SETUP setup;
  setup.rcClient = CRect(0, 0, width, height);
  setup.lfStart = TestFont();
  setup.crText = kBlack;
  setup.crLink = link;
  CXHTMLDrawPass pass(canvas->Dc(), setup);
  pass.Draw(markup);
  return canvas;
}

// The screen at the control against a canvas, pixel by pixel.
::testing::AssertionResult ScreenShows(const CScreenshot& shot, const CTestXHTML& xhtml, const CMemoryCanvas& canvas)
{
  if (!shot.Ok())
    return ::testing::AssertionFailure() << "no screenshot: " << shot.Error();
  const POINT origin = xhtml.Screen(0, 0);
  int differing = 0;
  std::string first;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const COLORREF seen = shot.At(origin.x + x, origin.y + y);
      if (seen == canvas.At(x, y))
        continue;
      if (differing++ == 0)
        first = "(" + std::to_string(x) + "," + std::to_string(y) + ") " + Hex(seen) + " for " + Hex(canvas.At(x, y));
    }
  }
  if (differing == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

int InkOnScreen(const CScreenshot& shot, const CTestXHTML& xhtml)
{
  const POINT origin = xhtml.Screen(0, 0);
  const RECT rc = {origin.x, origin.y, origin.x + xhtml.Rect().Width(), origin.y + xhtml.Rect().Height()};
  return (rc.right - rc.left) * (rc.bottom - rc.top) - CountNear(shot, rc, kWhite, 0);
}

std::string Repeat(const std::string& unit, int n)
{
  std::string text;
  for (int i = 0; i < n; ++i)
    text += unit;
  return text;
}

TEST(XHTMLStaticWindow, PaintsWhatTheDrawingPassDraws)
{
  struct Case {
    const char* what;
    std::string markup;
  } cases[] = {
      {"styles", "plain <B>bold</B> <I>italic</I> <U>under</U> <STRIKE>struck</STRIKE> H<SUB>2</SUB>O x<SUP>2</SUP>"},
      {"fonts and colours", "<FONT COLOR=\"red\" FACE=\"Courier New\">red code</FONT> <BIG><BIG>big</BIG></BIG> "
                            "<FONT COLOR=\"#008000\" SIZE=\"4\">green</FONT> <CODE>mono</CODE>"},
      {"entities", "&bull; &euro;5 &trade; &copy; &lt;B&gt; &amp; &nbsp;&frac12;"},
      {"links and rules", "see <A HREF=\"http://example.com/\">example</A></FONT><HR SIZE=3><CENTER>centred</CENTER>"},
      {"nested and unclosed", "<B><I><U>deep <FONT COLOR=\"blue\">blue<B>er"},
      {"broken markup", "<FONT COLOR=\"red\" <A HREF=\"x\" <HR SIZE=9 < > </P> &bogus;"},
      {"absurd sizes", "x<HR SIZE=-5><FONT SIZE=\"-99999999\">tiny</FONT><FONT SIZE=\"99999999\">H"},
      {"deep nesting", Repeat("<B><FONT COLOR=\"red\">", 8000) + "deep"},
      {"a huge text", Repeat("many words in a long text ", 20000)},
  };
  for (const Case& c : cases) {
    CTestXHTML xhtml(C(c.markup));
    CScreenshot shot;
    auto expected = PassDrawing(C(c.markup), xhtml.Rect().Width(), xhtml.Rect().Height());
    EXPECT_TRUE(ScreenShows(shot, xhtml, *expected)) << c.what;
    EXPECT_GT(InkOnScreen(shot, xhtml), 0) << c.what;
  }
}

TEST(XHTMLStaticWindow, ATextWithUnclosedTagsRepaintsAlike)
{
  // The style counters do not carry over from one paint to the next, so the
  // text before an unclosed tag stays regular.
  const CString markup = C("regular <B>bold <I>italic <FONT COLOR=\"red\" SIZE=\"3\">red <BIG><SUB>sub");
  CTestXHTML xhtml(markup);
  auto expected = PassDrawing(markup, xhtml.Rect().Width(), xhtml.Rect().Height());
  for (int paint = 0; paint < 3; ++paint) {
    xhtml.Repaint();
    CScreenshot shot;
    EXPECT_TRUE(ScreenShows(shot, xhtml, *expected)) << "paint " << paint;
  }
}

TEST(XHTMLStaticWindow, NewTextReplacesTheOldOneWhollyEvenWhenEmpty)
{
  CTestXHTML xhtml(C("<B>an earlier text</B> with a <A HREF=\"http://a/\">link</A>"));
  {
    CScreenshot shot;
    ASSERT_GT(InkOnScreen(shot, xhtml), 0);
    ASSERT_EQ(1u, xhtml.Control().GetLinks().size());
  }
  xhtml.Control().SetWindowTextW(L"");
  PumpFor(50);
  CScreenshot shot("xhtml-emptied");
  EXPECT_EQ(0, InkOnScreen(shot, xhtml)) << "an empty text paints the background";
  EXPECT_TRUE(xhtml.Control().GetLinks().empty());
}

TEST(XHTMLStaticWindow, ThePlatformsOwnTextPaintingStaysOut)
{
  // The platform's static paints its raw text at once on WM_SETTEXT and
  // WM_ENABLE; the markup must never show.
  const CString markup = C("<B>bold</B> &amp; <FONT COLOR=\"red\">red</FONT>");
  CTestXHTML xhtml(markup);
  auto expected = PassDrawing(markup, xhtml.Rect().Width(), xhtml.Rect().Height());
  xhtml.Control().EnableWindow(FALSE);
  PumpFor(50);
  {
    CScreenshot shot;
    EXPECT_TRUE(ScreenShows(shot, xhtml, *expected)) << "after WM_ENABLE";
  }
  xhtml.Control().EnableWindow(TRUE);
  ::SendMessageW(xhtml.Hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(markup)));
  PumpFor(50);
  CScreenshot shot;
  EXPECT_TRUE(ScreenShows(shot, xhtml, *expected)) << "after WM_SETTEXT from outside";
}

TEST(XHTMLStaticWindow, LinkRectanglesCoverTheLinkPixelsOnScreen)
{
  CTestXHTML xhtml(C("one <A HREF=\"http://a.example/\">first</A></FONT> two "
                     "<A HREF=\"APP:credits\">second <B>bold</B></A></FONT> three"),
                   CRect(10, 10, 410, 50));
  const auto& links = xhtml.Control().GetLinks();
  ASSERT_EQ(3u, links.size());
  CScreenshot shot("xhtml-links");
  ASSERT_TRUE(shot.Ok());
  const POINT origin = xhtml.Screen(0, 0);
  const RECT all = {origin.x, origin.y, origin.x + 400, origin.y + 40};
  int inside = 0;
  for (const XHTML_LINK_AREA& link : links) {
    const RECT onScreen = {origin.x + link.rect.left, origin.y + link.rect.top, origin.x + link.rect.right,
                           origin.y + link.rect.bottom};
    const int n = CountNear(shot, onScreen, kDefaultLink, 0);
    EXPECT_GT(n, 0) << Narrow(link.address);
    inside += n;
  }
  EXPECT_EQ(CountNear(shot, all, kDefaultLink, 0), inside);
}

// The shell seam answering as a test wants: what each call asked for, and
// a result by the file it was asked to open.
class CShellAnswers {
public:
  explicit CShellAnswers(std::function<INT_PTR(const std::string& file)> answer) : m_answer(std::move(answer))
  {
    m_previous = AfxSetShellExecuteHook([this](HWND, LPCWSTR op, LPCWSTR file, LPCWSTR params, LPCWSTR, INT show) {
      m_calls.push_back(SeamText(op) + "|" + SeamText(file) + "|" + SeamText(params) + "|" + std::to_string(show));
      return reinterpret_cast<HINSTANCE>(m_answer(SeamText(file)));
    });
  }
  ~CShellAnswers() { AfxSetShellExecuteHook(std::move(m_previous)); }
  std::vector<std::string> m_calls;

private:
  std::function<INT_PTR(const std::string&)> m_answer;
  AFX_SHELLEXECUTE_HOOK m_previous;
};

TEST(XHTMLStaticWindow, ClicksWithTheRealMouseOpenLinksAndRunAppCommands)
{
  CHost& host = CHost::Get();
  CTestXHTML xhtml(C("Read <A HREF=\"http://example.com/news\">the news</A></FONT> or "
                     "<A HREF=\"APP:WM_POS_SHOWCREDITS\">credits</A></FONT> or "
                     "<A HREF=\"app:SignOut\">out</A></FONT> or <A HREF=\"javascript:alert(1)\">this</A>"),
                   CRect(10, 10, 450, 50));
  XHTMLSTATIC_APP_COMMAND commands[] = {
      {host.GetSafeHwnd(), kCreditsMessage, 7, L"wm_pos_showcredits"},
      {host.GetSafeHwnd(), kSignOutMessage, 9, L"SIGNOUT"},
  };
  xhtml.Control().SetAppCommands(commands, 2);
  const auto links = xhtml.Control().GetLinks();
  ASSERT_EQ(4u, links.size());

  CShellExecuteRecorder shell;
  host.m_commands.clear();
  struct Case {
    const char* what;
    POINT where;
    std::vector<std::string> opened;  // file of each shell call
    std::vector<UINT> messages;
  } cases[] = {
      {"a web link opens", xhtml.Screen(links[0].rect), {"http://example.com/news"}, {}},
      {"an app command is sent", xhtml.Screen(links[1].rect), {}, {kCreditsMessage}},
      {"app commands in any case", xhtml.Screen(links[2].rect), {}, {kSignOutMessage}},
      {"a script link is refused", xhtml.Screen(links[3].rect), {}, {}},
      {"plain text is no link", xhtml.Screen(2, 20), {}, {}},
      {"a point beside a link is no link", xhtml.Screen(links[0].rect.right + 2, links[0].rect.top + 1), {}, {}},
  };
  for (const Case& c : cases) {
    shell.Clear();
    host.m_commands.clear();
    Click(c.where);
    PumpFor(50);
    const auto calls = shell.Calls();
    ASSERT_EQ(c.opened.size(), calls.size()) << c.what;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(c.opened[i], calls[i].file) << c.what;
      EXPECT_EQ("open", calls[i].operation) << c.what;
      EXPECT_EQ(SW_SHOW, calls[i].show) << c.what;
      EXPECT_EQ(xhtml.Hwnd(), calls[i].hWnd) << c.what;
    }
    ASSERT_EQ(c.messages.size(), host.m_commands.size()) << c.what;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(c.messages[i], host.m_commands[i].message) << c.what;
      EXPECT_EQ(c.messages[i] == kCreditsMessage ? 7u : 9u, host.m_commands[i].wParam) << c.what;
    }
  }
}

TEST(XHTMLStaticWindow, TheLinkPolicyThroughTheShellSeam)
{
  CHost& host = CHost::Get();
  CTestXHTML xhtml(C("x"));
  XHTMLSTATIC_APP_COMMAND commands[] = {
      {host.GetSafeHwnd(), kCreditsMessage, 1, L"credits"},
      {nullptr, kSignOutMessage, 2, L"gone"},  // its window no longer exists
      {host.GetSafeHwnd(), kSignOutMessage, 3, L"gone"},
  };
  xhtml.Control().SetAppCommands(commands, 3);
  struct Case {
    const char* address;
    const char* opened;  // what reaches the shell; null: nothing
    UINT message;        // the app command sent, 0: none
    BOOL result;
  } cases[] = {
      {"http://example.com/", "http://example.com/", 0, TRUE},
      {"HTTPS://example.com/a?b=c#d", "HTTPS://example.com/a?b=c#d", 0, TRUE},
      {"mailto:someone@example.com", "mailto:someone@example.com", 0, TRUE},
      {"www.example.com/page", "http://www.example.com/page", 0, TRUE},
      {"example.com:8080/x", "http://example.com:8080/x", 0, TRUE},
      {"javascript:alert(1)", nullptr, 0, FALSE},
      {"file:///etc/passwd", nullptr, 0, FALSE},
      {"C:\\Windows\\system32\\calc.exe", nullptr, 0, FALSE},
      {"\\\\server\\share\\x.exe", nullptr, 0, FALSE},
      {"calc.exe /c del", nullptr, 0, FALSE},
      {"ftp://example.com/", nullptr, 0, FALSE},
      {"http://example.com/\" -option", nullptr, 0, FALSE},
      {"", nullptr, 0, FALSE},
      {"APP:credits", nullptr, kCreditsMessage, TRUE},
      {"app:CREDITS", nullptr, kCreditsMessage, TRUE},
      {"\"APP:credits\"", nullptr, kCreditsMessage, TRUE},
      {"APP:gone", nullptr, kSignOutMessage, TRUE},
      {"APP:unknown", nullptr, 0, FALSE},
      {"APP:", nullptr, 0, FALSE},
  };
  CShellExecuteRecorder shell;
  for (const Case& c : cases) {
    shell.Clear();
    host.m_commands.clear();
    const BOOL result = xhtml.Control().GotoURL(W(Widen(c.address)), SW_SHOW);
    EXPECT_EQ(c.result, result) << c.address;
    const auto calls = shell.Calls();
    ASSERT_EQ(c.opened != nullptr ? 1u : 0u, calls.size()) << c.address;
    if (c.opened != nullptr) {
      EXPECT_EQ(c.opened, calls[0].file) << c.address;
    }
    ASSERT_EQ(c.message != 0 ? 1u : 0u, host.m_commands.size()) << c.address;
    if (c.message != 0) {
      EXPECT_EQ(c.message, host.m_commands[0].message) << c.address;
      if (c.message == kSignOutMessage) {
        EXPECT_EQ(3u, host.m_commands[0].wParam) << "the entry whose window exists";
      }
    }
  }
}

// Sets HKEY_CLASSES_ROOT\.htm and its file type's open command for a test,
// and puts back what was there.
class CHtmHandler {
public:
  explicit CHtmHandler(const wchar_t* command)
  {
    m_previous = Read(L".htm", &m_hadPrevious);
    Write(L".htm", L"tavuro.test.htmfile");
    if (command != nullptr)
      Write(L"tavuro.test.htmfile\\shell\\open\\command", command);
  }
  ~CHtmHandler()
  {
    if (m_hadPrevious)
      Write(L".htm", W(m_previous));
    else
      ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L".htm");
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"tavuro.test.htmfile\\shell\\open\\command");
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"tavuro.test.htmfile\\shell\\open");
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"tavuro.test.htmfile\\shell");
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"tavuro.test.htmfile");
  }

private:
  static WString Read(const wchar_t* key, bool* pFound)
  {
    WCHAR buf[512] = {};
    LONG size = sizeof buf;
    *pFound = ::RegQueryValueW(HKEY_CLASSES_ROOT, key, buf, &size) == ERROR_SUCCESS;
    return WString(reinterpret_cast<const char16_t*>(buf));
  }
  static void Write(const wchar_t* key, LPCWSTR value)
  {
    ::RegSetValueW(HKEY_CLASSES_ROOT, key, REG_SZ, value, ::lstrlenW(value) * sizeof(WCHAR));
  }
  WString m_previous;
  bool m_hadPrevious = false;
};

TEST(XHTMLStaticWindow, WhenTheShellFailsTheHtmHandlerGetsTheAddressQuoted)
{
  CTestXHTML xhtml(C("x"));
  struct Case {
    const char* what;
    const wchar_t* command;  // null: the file type has no open command
    const char* handler;     // the handler's call: "file|parameters"; null: none
  } cases[] = {
      {"a quoted placeholder", L"\"C:\\Browser\\browser.exe\" -new \"%1\"",
       "C:\\Browser\\browser.exe|-new \"http://example.com/a?b=1\""},
      {"a bare placeholder", L"\"C:\\Browser\\browser.exe\" %1 -x",
       "C:\\Browser\\browser.exe|\"http://example.com/a?b=1\" -x"},
      {"no placeholder", L"C:\\Browser\\browser.exe -url",
       "C:\\Browser\\browser.exe|-url \"http://example.com/a?b=1\""},
      {"a program alone", L"browser.exe", "browser.exe|\"http://example.com/a?b=1\""},
      {"an unclosed program quote", L"\"C:\\Browser\\browser.exe %1", nullptr},
      {"no open command", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CHtmHandler handler(c.command);
    // The shell opens no address; it starts programs.
    CShellAnswers shell([](const std::string& file) { return file.rfind("http", 0) == 0 ? 31 : 42; });
    const BOOL result = xhtml.Control().GotoURL(L"http://example.com/a?b=1", SW_SHOW);
    ASSERT_GE(shell.m_calls.size(), 1u) << c.what;
    EXPECT_EQ("open|http://example.com/a?b=1|(null)|5", shell.m_calls[0]) << c.what;
    if (c.handler == nullptr) {
      EXPECT_EQ(1u, shell.m_calls.size()) << c.what;
      EXPECT_FALSE(result) << c.what;
      continue;
    }
    ASSERT_EQ(2u, shell.m_calls.size()) << c.what;
    EXPECT_EQ(std::string("open|") + c.handler + "|5", shell.m_calls[1]) << c.what;
    EXPECT_TRUE(result) << c.what;
  }
  // A bare host goes to the handler as the address the shell was given.
  CHtmHandler handler(L"browser.exe %1");
  CShellAnswers shell([](const std::string& file) { return file.rfind("http", 0) == 0 ? 31 : 42; });
  EXPECT_TRUE(xhtml.Control().GotoURL(L"www.example.com", SW_SHOW));
  ASSERT_EQ(2u, shell.m_calls.size());
  EXPECT_EQ("open|browser.exe|\"http://www.example.com\"|5", shell.m_calls[1]);
}

TEST(XHTMLStaticWindow, TheHandCursorOverLinksAndToolTipsForWebLinks)
{
  CTestXHTML xhtml(C("plain <A HREF=\"http://example.com/\">web</A></FONT> and "
                     "<A HREF=\"APP:WM_POS_SHOWCREDITS\">credits</A></FONT> and <A HREF=\"mailto:a@b\">mail</A>"),
                   CRect(10, 10, 410, 50));
  xhtml.Control().EnableTooltip(TRUE);
  EXPECT_TRUE(xhtml.Control().IsTooltipEmabled());
  xhtml.Repaint();
  const auto links = xhtml.Control().GetLinks();
  ASSERT_EQ(3u, links.size());

  HCURSOR hHand = ::LoadCursorW(nullptr, IDC_HAND);
  MoveMouse(xhtml.Screen(2, 20));
  MoveMouse(xhtml.Screen(3, 20));
  EXPECT_NE(hHand, ::GetCursor()) << "over plain text";
  for (const XHTML_LINK_AREA& link : links) {
    MoveMouse(xhtml.Screen(link.rect));
    MoveMouse(xhtml.Screen(link.rect.CenterPoint().x + 1, link.rect.CenterPoint().y));
    EXPECT_EQ(hHand, ::GetCursor()) << "over " << Narrow(link.address);
  }
  MoveMouse(xhtml.Screen(2, 20));
  MoveMouse(xhtml.Screen(3, 20));
  EXPECT_NE(hHand, ::GetCursor()) << "back over plain text";

  // One tool per link that is no app command, with the address as its text.
  HWND hTip = nullptr;
  for (HWND hWnd = ::FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); hWnd != nullptr && hTip == nullptr;
       hWnd = ::FindWindowExW(nullptr, hWnd, TOOLTIPS_CLASSW, nullptr)) {
    TOOLINFOW info = {};
    info.cbSize = sizeof info;
    if (::SendMessageW(hWnd, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&info)) && info.hwnd == xhtml.Hwnd())
      hTip = hWnd;
  }
  ASSERT_NE(nullptr, hTip) << "the control's tool tip";
  ASSERT_EQ(2, static_cast<int>(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0)));
  std::vector<std::string> texts;
  for (int i = 0; i < 2; ++i) {
    WCHAR text[128] = {};
    TOOLINFOW info = {};
    info.cbSize = sizeof info;
    info.lpszText = text;
    ASSERT_TRUE(::SendMessageW(hTip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&info)));
    texts.push_back(Narrow(text));
    EXPECT_EQ(static_cast<UINT_PTR>(i + 1), info.uId);
  }
  EXPECT_EQ((std::vector<std::string>{"http://example.com/", "mailto:a@b"}), texts);

  // Tools go with their links: a repaint does not add more.
  xhtml.Repaint();
  EXPECT_EQ(2, static_cast<int>(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0)));
  xhtml.Control().SetWindowTextW(L"no links");
  PumpFor(30);
  EXPECT_EQ(0, static_cast<int>(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0)));
}

// ---- With a skin ----------------------------------------------------------------

const COLORREF kSkinText = RGB(0x20, 0x40, 0x80);
const COLORREF kControlText = RGB(0x80, 0x30, 0x20);
const COLORREF kSkinLink = RGB(0x20, 0xA0, 0x40);
const COLORREF kLabelText = RGB(0x0A, 0x0B, 0x0C);
// The nine pieces of the fixture picture: red, green, blue / yellow, cyan,
// maroon / dark green, navy, olive.
const COLORREF kPictureCentre = RGB(0, 255, 255);
const COLORREF kPictureTopLeft = RGB(255, 0, 0);

// Two skins in a folder of their own: one with a text colour for control
// 1001, a text colour for every static, a link colour and a background
// picture; one with the default label colour only.
class XHTMLStaticSkinned : public testing::Test {
protected:
  void SetUp() override
  {
    const std::string root = m_folder.Unix();
    ::mkdir((root + "/A").c_str(), 0755);
    ::mkdir((root + "/B").c_str(), 0755);
    ASSERT_TRUE(CopyFixtureFile("Solid", "nine.bmp", root + "/A"));
    WriteTextFile(root + "/A/skin.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN name=\"XHTML A\">\n"
                  "<STATIC><NORMAL_COLOR value=\"204080\"/></STATIC>\n"
                  "<BUTTON><LABEL_LINK_COLOR value=\"20A040\"/></BUTTON>\n"
                  "<DEFAULT><STATIC_BG_IMAGE value=\"nine.bmp\"/></DEFAULT>\n"
                  "<LAYOUT><DIALOG id=\"100\" max_size=\"800x600\" min_size=\"200x150\" custom=\"true\">"
                  "<CONTROL id=\"1001\" rect=\"0,0,1,1\" custom=\"true\">"
                  "<STATIC_NORMAL_COLOR value=\"803020\"/></CONTROL></DIALOG></LAYOUT>\n</SKIN>\n");
    WriteTextFile(root + "/B/skin.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN name=\"XHTML B\">\n"
                  "<DEFAULT><LABEL_FONT_COLOR value=\"0A0B0C\"/></DEFAULT>\n</SKIN>\n");
    CSkinManager::Initialize(CString(W(m_folder.Dos())), FALSE, 0);
    ASSERT_NE(nullptr, CSkinManager::GetInstance());
    ASSERT_EQ(2, CSkinManager::GetInstance()->LoadSkinData());
    CSkinManager::GetInstance()->SelectSkin(L"XHTML A");
    ASSERT_NE(nullptr, CSkinManager::GetInstance()->GetSkinData());
  }
  void TearDown() override { CSkinManager::Uninitialize(); }

  CTempFolder m_folder;
};

TEST_F(XHTMLStaticSkinned, TextLinkAndBackgroundComeFromTheSkin)
{
  struct Case {
    const char* what;
    int id;
    COLORREF text;
  } cases[] = {
      {"the control's own colour", 1001, kControlText},
      {"the colour of every static", 1002, kSkinText},
  };
  for (const Case& c : cases) {
    CTestXHTML xhtml(C("<B>text</B> <A HREF=\"http://a/\">link</A>"), CRect(10, 10, 210, 60), c.id);
    EXPECT_EQ(c.text, xhtml.Control().GetTextColor()) << c.what;
    CScreenshot shot(c.id == 1001 ? "xhtml-skin-a" : "");
    const POINT o = xhtml.Screen(0, 0);
    const RECT area = {o.x, o.y, o.x + 200, o.y + 50};
    EXPECT_GT(CountNear(shot, area, c.text, 0), 0) << c.what << ": text";
    EXPECT_GT(CountNear(shot, area, kSkinLink, 0), 0) << c.what << ": link";
    // The picture as a nine-slice over the client area, under the text.
    EXPECT_TRUE(ProbesMatch(shot, {{"top-left piece", o.x + 2, o.y + 2, kPictureTopLeft},
                                   {"centre piece", o.x + 150, o.y + 30, kPictureCentre}},
                            0))
        << c.what;
  }
}

TEST_F(XHTMLStaticSkinned, ASkinWithoutThePictureTakesTheOldOneAway)
{
  CTestXHTML xhtml(C("text"), CRect(10, 10, 210, 60), 1002);
  EXPECT_NE(nullptr, xhtml.Control().GetBackground());
  CSkinManager::GetInstance()->SelectSkin(L"XHTML B");
  PumpFor(50);
  EXPECT_EQ(nullptr, xhtml.Control().GetBackground()) << "no picture of a skin that is gone";
  EXPECT_EQ(kLabelText, xhtml.Control().GetTextColor());
  CScreenshot shot("xhtml-skin-b");
  const POINT o = xhtml.Screen(0, 0);
  const RECT area = {o.x, o.y, o.x + 200, o.y + 50};
  EXPECT_EQ(0, CountNear(shot, area, kPictureCentre, 0));
  EXPECT_GT(CountNear(shot, area, kLabelText, 0), 0);

  // A background given by a container stays when a skin without a picture
  // is handed over again.
  HBITMAP hOwn = ::CreateBitmap(4, 4, 1, 32, nullptr);
  xhtml.Control().SetBackground(hOwn);
  CSkinManager::GetInstance()->NotifyControls();
  EXPECT_EQ(hOwn, xhtml.Control().GetBackground());
  xhtml.Control().SetBackground(nullptr);
  ::DeleteObject(hOwn);
}

TEST_F(XHTMLStaticSkinned, AControlGoneIsNoLongerNotified)
{
  {
    CTestXHTML xhtml(C("text"), CRect(10, 10, 210, 60), 1001);
    EXPECT_EQ(kControlText, xhtml.Control().GetTextColor());
  }
  // The skin change after the control went must not reach it.
  CSkinManager::GetInstance()->SelectSkin(L"XHTML B");
  CSkinManager::GetInstance()->SelectSkin(L"XHTML A");
  SUCCEED();
}

TEST(XHTMLStaticWindow, SettersReturnWhatWasBefore)
{
  CTestXHTML xhtml(C("x"));
  CSkinnableXHTMLStatic& control = xhtml.Control();
  EXPECT_EQ(kBlack, control.SetTextColor(L"red"));
  EXPECT_EQ(RGB(255, 0, 0), control.SetTextColor(RGB(1, 2, 3)));
  EXPECT_EQ(RGB(1, 2, 3), control.GetTextColor());
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), control.SetBkColor(L"0,0,255"));
  EXPECT_EQ(RGB(0, 0, 255), control.SetBkColor(L"nothing"));
  EXPECT_EQ(kBlack, control.GetBkColor());
  control.SetMargins(5, 6);
  control.ResetAll();
  EXPECT_EQ(kBlack, control.GetTextColor());
  EXPECT_EQ(::GetSysColor(COLOR_WINDOW), control.GetBkColor());
  EXPECT_TRUE(control.GetLinks().empty());
  EXPECT_FALSE(control.ProcessAppCommand(L"anything")) << "ResetAll drops the app commands";
  EXPECT_EQ("SkinnableXHTMLStatic", Narrow(control.GetKey()));
  EXPECT_NE(0u, control.GetStyle() & SS_NOTIFY) << "clicks need SS_NOTIFY";
}

// A skinned dialog made from a template in memory, holding one plain static
// (1001) that it subclasses as the XHTML text, as the UI's dialogs do.
class CXHTMLDialog : public CSkinnableDialog {
public:
  BOOL Make()
  {
    // DLGTEMPLATE, no menu, the standard class, a title, the font; one
    // static item on a DWORD boundary.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE* pHeader = reinterpret_cast<DLGTEMPLATE*>(words.data());
    pHeader->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    pHeader->cdit = 1;
    pHeader->cx = 300;
    pHeader->cy = 120;
    auto text = [&words](const wchar_t* t) {
      for (; *t != 0; ++t)
        words.push_back(static_cast<WORD>(*t));
      words.push_back(0);
    };
    words.push_back(0);  // menu
    words.push_back(0);  // class
    text(L"Tavuro");
    words.push_back(8);
    text(L"MS Shell Dlg");
    if (words.size() % 2 != 0)
      words.push_back(0);
    const size_t item = words.size();
    words.resize(item + sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
    DLGITEMTEMPLATE* pItem = reinterpret_cast<DLGITEMTEMPLATE*>(&words[item]);
    pItem->style = WS_CHILD | WS_VISIBLE | SS_LEFT;
    pItem->cx = 10;
    pItem->cy = 10;
    pItem->id = 1001;
    words.push_back(0xFFFF);
    words.push_back(0x0082);  // static
    words.push_back(0);       // no text
    words.push_back(0);       // no creation data
    if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(words.data()), nullptr))
      return FALSE;
    MoveWindow(40, 40, 480, 200, TRUE);
    m_text.MoveWindow(20, 50, 440, 120, TRUE);
    ShowWindow(SW_SHOW);
    return TRUE;
  }
  BOOL OnInitDialog() override
  {
    m_text.SubclassDlgItem(1001, this);
    return CSkinnableDialog::OnInitDialog();
  }
  void OnOK() override {}
  void OnCancel() override {}

  CSkinnableXHTMLStatic m_text;
};

// The text in a skinned dialog in each shipped skin, over the dialog's
// background, in the skin's label font: screenshots to look at, and probes
// of the skin's colours.
TEST(XHTMLStaticWindow, InASkinnedDialogInBothShippedSkins)
{
  CSkinManager::SetInstanceHandle(::GetModuleHandleW(nullptr));
  CSkinManager::Initialize(CString(W(DosPath(SourceDirUnix() + "/data/Skins"))), FALSE, 0);
  ASSERT_NE(nullptr, CSkinManager::GetInstance());
  ASSERT_EQ(2, CSkinManager::GetInstance()->LoadSkinData());
  CSkinManager::GetInstance()->SelectSkin(L"Default V.5 Tavuro Theme");
  CXHTMLDialog dialog;
  ASSERT_TRUE(dialog.Make());
  struct Case {
    const wchar_t* skin;
    const char* shot;
  } cases[] = {{L"Default V.5 Tavuro Theme", "xhtml-default-skin"}, {L"Tavuro Graphite", "xhtml-graphite-skin"}};
  for (const Case& c : cases) {
    CSkinManager::GetInstance()->SelectSkin(c.skin);
    CSkinData* pSkin = CSkinManager::GetInstance()->GetSkinData();
    ASSERT_NE(nullptr, pSkin);
    COLORREF* pText = pSkin->GetColor(STATIC_NORMAL_COLOR, nullptr);
    COLORREF* pLink = pSkin->GetColor(BUTTON_LABEL_LINK_COLOR, nullptr);
    CFont* pFont = pSkin->GetFont(DEFAULT_LABEL_FONT, nullptr);
    ASSERT_TRUE(pText != nullptr && pLink != nullptr && pFont != nullptr);
    dialog.m_text.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), FALSE);
    dialog.m_text.SetWindowTextW(
        C("<CENTER><B>Welcome to Tavuro</B></CENTER><HR SIZE=1>Your wallet holds &euro;12.50 &bull; "
          "<I>3 new messages</I> &bull; status <FONT COLOR=\"#2E8B57\">online</FONT><BR>"
          "Read the <A HREF=\"http://example.com/news\">news</A></FONT>, see the "
          "<A HREF=\"APP:credits\">credits</A></FONT> or <U>sign out</U>. Tavuro&trade; &copy; 2026"));
    dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PumpFor(300);
    CScreenshot shot(c.shot);
    ASSERT_TRUE(shot.Ok());
    const POINT o = ClientToScreenPoint(dialog.m_text.m_hWnd, 0, 0);
    const RECT area = {o.x, o.y, o.x + 440, o.y + 120};
    // The text is transparent: where it draws nothing, the dialog shows.
    EXPECT_TRUE(NearColour(shot.At(o.x - 3, o.y + 110), shot.At(o.x + 3, o.y + 110)))
        << Narrow(c.skin) << ": " << Hex(shot.At(o.x - 3, o.y + 110)) << " | " << Hex(shot.At(o.x + 3, o.y + 110));
    EXPECT_GT(CountNear(shot, area, *pText, 24), 20) << Narrow(c.skin) << ": text";
    EXPECT_GT(CountNear(shot, area, *pLink, 24), 5) << Narrow(c.skin) << ": links";
  }
  dialog.DestroyWindow();
  CSkinManager::Uninitialize();
}

TEST(XHTMLStaticWindow, AScreenshotToLookAt)
{
  CTestXHTML xhtml(C("<CENTER><B>Tavuro</B> <FONT COLOR=\"SteelBlue\">messenger</FONT></CENTER><HR>"
                     "&bull; <I>italic</I>, <U>underlined</U>, <STRIKE>struck</STRIKE>, x<SUP>2</SUP>, "
                     "H<SUB>2</SUB>O, <CODE>code</CODE>, <BIG><BIG>bigger</BIG></BIG><BR>"
                     "&euro;10 &trade; &copy; &lt;tags&gt; <A HREF=\"http://example.com/\">a link</A></FONT> "
                     "and <A HREF=\"APP:credits\">credits</A>"),
                   CRect(10, 10, 450, 130), 1001, false);
  CScreenshot shot("xhtml-static");
  EXPECT_TRUE(shot.Ok());
  EXPECT_GT(InkOnScreen(shot, xhtml), 0);
}

} // namespace
