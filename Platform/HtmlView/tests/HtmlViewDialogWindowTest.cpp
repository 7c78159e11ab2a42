// The view inside a dialog of the class layer, made from a template (one
// naming the view's class, one naming the WebBrowser control's CLSID) and
// taken over by a window object that paints it through a back buffer, as
// the browser host does: the page shows, a repaint leaves the old frame on
// the screen until the buffer is copied (nothing is erased or drawn there
// first), and real clicks, right clicks and the menu key reach the host.
#include "Platform/Afx/Afx.h"
#include "HtmlViewTestWindow.h"
#include "fixtures/HtmlViewDialogIds.h"

using namespace htmlview_test;

namespace {

const COLORREF kBackground = RGB(0x33, 0x66, 0x99);
const COLORREF kItem = RGB(0xFF, 0x00, 0xFF);
const COLORREF kRestyled = RGB(0xAA, 0x00, 0x00);
const POINT kBackgroundPoint = {150, 100};  // client points of the view
const POINT kItemPoint = {50, 25};

const char kPage[] =
  "<html><head><meta name=\"page-functions\" content=\"transcript\"><style>"
  "body { margin: 0; background-color: #336699; }"
  "#item { margin: 10px; width: 80px; height: 30px; background-color: #FF00FF; }"
  "</style></head><body><div id=eventarea>"
  "<div id=item onClick=\"setEvent('item','EVENTID=1\x01NAME=a&amp;lt;b\x01');\"></div></div>"
  "<div id=eventdata></div></body></html>";

const wchar_t kRestyle[] = L"body { margin: 0; background-color: #AA0000; }";

// Takes the view over and paints it double-buffered: the view's own paint
// goes into a memory context, which is then copied to the screen at once.
// Records the screen at one point just before and just after the copy.
class CBufferedView : public CWnd {
public:
  std::vector<COLORREF> m_beforeCopy;
  std::vector<COLORREF> m_afterCopy;

protected:
  afx_msg void OnPaint()
  {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    m_beforeCopy.push_back(dc.GetPixel(kBackgroundPoint));
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    m_afterCopy.push_back(dc.GetPixel(kBackgroundPoint));
    memory.SelectObject(old);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBufferedView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class CViewDialog : public CDialog {
public:
  CBufferedView m_view;

protected:
  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    m_view.SubclassDlgItem(IDC_VIEW, this);
    return TRUE;
  }
};

POINT OnScreen(HWND window, POINT client)
{
  ClientToScreen(window, &client);
  return client;
}

}  // namespace

TEST(HtmlViewDialog, TemplateViewsPaintDoubleBufferedAndTakeRealInput)
{
  ASSERT_TRUE(HtmlViewRegisterClass());
  struct Case {
    const char* what;
    UINT nIDTemplate;
  };
  const Case cases[] = {
    {"template naming the view's class", IDD_VIEW_NAMED},
    {"template naming the WebBrowser control", IDD_VIEW_BROWSER},
  };
  for (const Case& c : cases) {
    CViewDialog dlg;
    ASSERT_TRUE(dlg.Create(c.nIDTemplate, nullptr)) << c.what;
    dlg.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    dlg.SetForegroundWindow();
    HWND view = dlg.m_view.GetSafeHwnd();
    ASSERT_NE(nullptr, view) << c.what;
    WCHAR className[64] = {};
    GetClassNameW(view, className, 64);
    EXPECT_EQ(0, lstrcmpW(className, HTMLVIEW_CLASSNAME)) << c.what;
    IHtmlView* html = HtmlViewFromWindow(view);
    ASSERT_NE(nullptr, html) << c.what;
    CRecordingHost host;
    host.view = html;
    html->SetEvents(&host);
    std::u16string page = htmlview::U16FromUtf8(kPage);
    html->LoadHTML(htmlview::WidePtr(page));
    for (int i = 0; i < 100 && host.completes == 0; ++i)
      PumpFor(20);
    ASSERT_EQ(1, host.completes) << c.what;
    PumpFor(100);
    ASSERT_FALSE(dlg.m_view.m_afterCopy.empty()) << c.what << ": the window object painted the view";
    {
      CScreenshot screen("htmlview-in-dialog");
      ASSERT_TRUE(screen.Ok()) << screen.Error();
      POINT background = OnScreen(view, kBackgroundPoint), item = OnScreen(view, kItemPoint);
      EXPECT_TRUE(NearColour(screen.At(background.x, background.y), kBackground)) << c.what << ": "
                                                                           << Hex(screen.At(background.x, background.y));
      EXPECT_TRUE(NearColour(screen.At(item.x, item.y), kItem)) << c.what << ": " << Hex(screen.At(item.x, item.y));
    }

    // A restyled page: until the buffer is copied, the screen still shows
    // the old frame, so no erased or half-drawn state is ever seen.
    size_t paints = dlg.m_view.m_afterCopy.size();
    EXPECT_EQ(S_OK, html->SetStyleSheetsText(kRestyle)) << c.what;
    PumpFor(100);
    ASSERT_GT(dlg.m_view.m_afterCopy.size(), paints) << c.what;
    EXPECT_TRUE(NearColour(dlg.m_view.m_beforeCopy[paints], kBackground)) << c.what << ": "
                                                                    << Hex(dlg.m_view.m_beforeCopy[paints]);
    EXPECT_TRUE(NearColour(dlg.m_view.m_afterCopy[paints], kRestyled)) << c.what << ": "
                                                                 << Hex(dlg.m_view.m_afterCopy[paints]);
    {
      CScreenshot screen("htmlview-in-dialog-restyled");
      ASSERT_TRUE(screen.Ok()) << screen.Error();
      POINT background = OnScreen(view, kBackgroundPoint);
      EXPECT_TRUE(NearColour(screen.At(background.x, background.y), kRestyled))
        << c.what << ": " << Hex(screen.At(background.x, background.y));
    }

    // Real input: a click delivers the item's event text, a right click and
    // the menu key ask the host for its menu.
    html->SetStyleSheetsText(L"body { margin: 0; background-color: #336699; }"
                             L"#item { margin: 10px; width: 80px; height: 30px; background-color: #FF00FF; }");
    PumpFor(50);
    tavuro_test::Click(OnScreen(view, kItemPoint));
    ASSERT_EQ(1u, host.events.size()) << c.what;
    EXPECT_EQ("EVENTID=1\x01NAME=a&lt;b\x01", host.events[0]) << c.what;
    POINT right = OnScreen(view, kBackgroundPoint);
    tavuro_test::Click(right, tavuro_test::MOUSE_RIGHT);
    ASSERT_EQ(1u, host.menus.size()) << c.what;
    EXPECT_EQ(right.x, host.menus[0].x) << c.what;
    EXPECT_EQ(right.y, host.menus[0].y) << c.what;
    EXPECT_EQ(view, GetFocus()) << c.what << ": a click focuses the view";
    tavuro_test::PressKey(VK_APPS, 150);
    ASSERT_EQ(2u, host.menus.size()) << c.what;
    POINT corner = OnScreen(view, POINT{0, 0});
    EXPECT_EQ(corner.x, host.menus[1].x) << c.what;
    EXPECT_EQ(corner.y, host.menus[1].y) << c.what;

    html->SetEvents(nullptr);
    dlg.DestroyWindow();
  }
}
