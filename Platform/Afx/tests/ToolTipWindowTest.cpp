// Tool tips of a window: with EnableToolTips, a mouse move over a child
// passing the PreTranslateMessage walk makes that child the tool of the
// thread's tool-tip control, and the tip's text is asked of the window with
// TTN_NEEDTEXTW, the tool named by the child's handle.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"

using afx_test::CallLog;

namespace {

const UINT ID_TIPPED = 55;

class CTippedWnd : public CWnd {
public:
  CallLog m_log;

protected:
  afx_msg BOOL OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
  {
    NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    HWND hTool = reinterpret_cast<HWND>(pNMHDR->idFrom);
    m_log.Add("TTN_NEEDTEXTW(%s,%d)", (pInfo->uFlags & TTF_IDISHWND) ? "by handle" : "by id", ::GetDlgCtrlID(hTool));
    ::lstrcpynW(pInfo->szText, L"the tip", 80);
    *pResult = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTippedWnd, CWnd)
  ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CTippedWnd::OnToolTipText)
END_MESSAGE_MAP()

struct ToolTipSearch {
  HWND hOwner;
  HWND hFound;
};

BOOL CALLBACK FindToolTipProc(HWND hWnd, LPARAM lParam)
{
  ToolTipSearch* pSearch = reinterpret_cast<ToolTipSearch*>(lParam);
  WCHAR cls[32] = {};
  ::GetClassNameW(hWnd, cls, 32);
  if (::lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner) {
    pSearch->hFound = hWnd;
    return FALSE;
  }
  return TRUE;
}

HWND FindToolTip(HWND hOwner)
{
  ToolTipSearch search = {hOwner, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindToolTipProc, reinterpret_cast<LPARAM>(&search));
  return search.hFound;
}

// A mouse move as the message loop hands it to PreTranslateMessage.
void MoveMouseOver(HWND hWnd, POINT ptClient)
{
  MSG msg = {};
  msg.hwnd = hWnd;
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(ptClient.x, ptClient.y);
  msg.pt = ptClient;
  ::ClientToScreen(hWnd, &msg.pt);
  msg.time = ::GetTickCount();
  AfxInternalPreTranslateMessage(&msg);
}

TEST(ToolTips, TheChildUnderTheMouseIsTheToolAndItsTextIsAskedOfTheWindow)
{
  CTippedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"tips", WS_POPUP | WS_VISIBLE, 40, 40, 200, 100,
                           nullptr, nullptr));
  CWnd button;
  ASSERT_TRUE(button.Create(L"Button", L"b", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 60, 40), &wnd, ID_TIPPED));
  wnd.EnableToolTips(TRUE);

  MoveMouseOver(button.m_hWnd, CPoint(5, 5));
  HWND hTip = FindToolTip(wnd.m_hWnd);
  ASSERT_NE(hTip, nullptr) << "the thread's tool-tip control, owned by the top-level window";
  EXPECT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TTTOOLINFOW ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = wnd.m_hWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(button.m_hWnd);
  WCHAR text[80] = {};
  ti.lpszText = text;
  ::SendMessageW(hTip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(tavuro_test::Narrow(text), "the tip");
  EXPECT_EQ(wnd.m_log.Joined(), "TTN_NEEDTEXTW(by handle,55)");

  struct Case {
    const char* what;
    POINT at;  // in the window's client area
    LRESULT tools;
  };
  const Case cases[] = {
    {"over no child: no tool", {150, 80}, 0},
    {"back over the child", {20, 20}, 1},
  };
  for (const Case& c : cases) {
    POINT pt = c.at;
    HWND hTarget = wnd.m_hWnd;
    if (c.tools != 0) {
      ::MapWindowPoints(wnd.m_hWnd, button.m_hWnd, &pt, 1);
      hTarget = button.m_hWnd;
    }
    MoveMouseOver(hTarget, pt);
    EXPECT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), c.tools) << c.what;
  }
  wnd.EnableToolTips(FALSE);
  EXPECT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 0) << "disabling takes the tool out";
  MoveMouseOver(button.m_hWnd, CPoint(5, 5));
  EXPECT_EQ(::SendMessageW(hTip, TTM_GETTOOLCOUNT, 0, 0), 0) << "and no new one comes";
  wnd.DestroyWindow();
}

} // namespace
