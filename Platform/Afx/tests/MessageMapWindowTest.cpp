// Message maps: window messages cracked into the class library's handler
// arguments, maps chained to their base classes, default processing, and
// commands and notifications routed to their handlers.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"

using afx_test::CallLog;

namespace {

const UINT WM_TEST_PRIVATE = WM_APP + 7;
const UINT WM_TEST_BASE_ONLY = WM_APP + 8;
const UINT s_msgRegistered = ::RegisterWindowMessageW(L"AfxWindowTests.Registered");

// A hidden top-level window that records each handler's arguments.
class CCrackWnd : public CWnd {
public:
  CallLog m_log;

  BOOL CreateHidden()
  {
    return CreateEx(0, AfxRegisterWndClass(0), L"crack", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr);
  }

protected:
  afx_msg void OnSize(UINT nType, int cx, int cy) { m_log.Add("OnSize(%u,%d,%d)", nType, cx, cy); }
  afx_msg void OnMove(int x, int y) { m_log.Add("OnMove(%d,%d)", x, y); }
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect) { m_log.Add("OnSizing(%u,%d)", fwSide, static_cast<int>(pRect->right)); }
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt) { m_log.Add("OnMouseMove(%u,%d,%d)", nFlags, static_cast<int>(pt.x), static_cast<int>(pt.y)); }
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt) { m_log.Add("OnLButtonDblClk(%u,%d,%d)", nFlags, static_cast<int>(pt.x), static_cast<int>(pt.y)); }
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
  {
    m_log.Add("OnMouseWheel(%u,%d,%d,%d)", nFlags, zDelta, static_cast<int>(pt.x), static_cast<int>(pt.y));
    return TRUE;
  }
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint pt) { m_log.Add("OnNcLButtonDown(%u,%d,%d)", nHitTest, static_cast<int>(pt.x), static_cast<int>(pt.y)); }
  afx_msg LRESULT OnNcHitTest(CPoint pt)
  {
    m_log.Add("OnNcHitTest(%d,%d)", static_cast<int>(pt.x), static_cast<int>(pt.y));
    return HTCAPTION;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { m_log.Add("OnKeyDown(%u,%u,%u)", nChar, nRepCnt, nFlags); }
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { m_log.Add("OnSysKeyDown(%u,%u,%u)", nChar, nRepCnt, nFlags); }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { m_log.Add("OnChar(%u,%u,%u)", nChar, nRepCnt, nFlags); }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { m_log.Add("OnTimer(%u)", static_cast<unsigned>(nIDEvent)); }
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { m_log.Add("OnSysCommand(%x,%d)", nID, static_cast<int>(lParam)); }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { m_log.Add("OnShowWindow(%d,%u)", bShow, nStatus); }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
  {
    m_log.Add("OnActivate(%u,%s,%d)", nState, pWndOther == nullptr ? "null" : "wnd", bMinimized);
  }
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
  {
    m_log.Add("OnMouseActivate(%s,%u,%x)", pDesktopWnd == this ? "self" : "other", nHitTest, message);
    return MA_NOACTIVATE;
  }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
  {
    m_log.Add("OnSetCursor(%s,%u,%x)", pWnd == this ? "self" : "other", nHitTest, message);
    return TRUE;
  }
  afx_msg void OnEnable(BOOL bEnable) { m_log.Add("OnEnable(%d)", bEnable); }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos)
  {
    m_log.Add("OnContextMenu(%s,%d,%d)", pWnd == this ? "self" : "other", static_cast<int>(pos.x), static_cast<int>(pos.y));
  }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
  {
    lpMMI->ptMinTrackSize.x = 123;
    m_log.Add("OnGetMinMaxInfo");
  }
  afx_msg BOOL OnQueryEndSession()
  {
    m_log.Add("OnQueryEndSession");
    return FALSE;
  }
  afx_msg void OnEndSession(BOOL bEnding) { m_log.Add("OnEndSession(%d)", bEnding); }
  afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection)
  {
    m_log.Add("OnSettingChange(%u,%s)", uFlags, tavuro_test::Narrow(lpszSection).c_str());
  }
  afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
  {
    m_log.Add("OnPrivate(%d,%d)", static_cast<int>(wParam), static_cast<int>(lParam));
    return static_cast<LRESULT>(wParam + lParam);
  }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM)
  {
    m_log.Add("OnRegistered(%d)", static_cast<int>(wParam));
    return 77;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCrackWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_SIZING()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCHITTEST()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_CHAR()
  ON_WM_TIMER()
  ON_WM_SYSCOMMAND()
  ON_WM_SHOWWINDOW()
  ON_WM_ACTIVATE()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SETCURSOR()
  ON_WM_ENABLE()
  ON_WM_CONTEXTMENU()
  ON_WM_GETMINMAXINFO()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_TEST_PRIVATE, &CCrackWnd::OnPrivate)
  ON_REGISTERED_MESSAGE(s_msgRegistered, &CCrackWnd::OnRegistered)
END_MESSAGE_MAP()

TEST(MessageMap, CracksWindowMessagesIntoTheHandlersArguments)
{
  CCrackWnd wnd;
  ASSERT_TRUE(wnd.CreateHidden());
  HWND h = wnd.m_hWnd;
  MINMAXINFO mmi = {};
  RECT sizing = {0, 0, 321, 50};
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
    LRESULT result;
  };
  const Case cases[] = {
    {"size type and extents", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "OnSize(2,640,480)", 0},
    {"move to negative x", WM_MOVE, 0, MAKELPARAM(-10, 20), "OnMove(-10,20)", 0},
    {"sizing side and rectangle", WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing), "OnSizing(2,321)", TRUE},
    {"mouse position is signed", WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 7), "OnMouseMove(1,-5,7)", 0},
    {"double click", WM_LBUTTONDBLCLK, MK_CONTROL, MAKELPARAM(3, 4), "OnLButtonDblClk(8,3,4)", 0},
    {"wheel delta below zero", WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)), MAKELPARAM(-3, 40),
     "OnMouseWheel(4,-120,-3,40)", TRUE},
    {"non-client click", WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(15, 16), "OnNcLButtonDown(2,15,16)", 0},
    {"hit test result", WM_NCHITTEST, 0, MAKELPARAM(30, -1), "OnNcHitTest(30,-1)", HTCAPTION},
    {"key with repeat and flags", WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), "OnKeyDown(65,3,30)", 0},
    {"system key", WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, 0x2000), "OnSysKeyDown(115,1,8192)", 0},
    {"character", WM_CHAR, 'x', MAKELPARAM(1, 0), "OnChar(120,1,0)", 0},
    {"timer id", WM_TIMER, 42, 0, "OnTimer(42)", 0},
    {"system command", WM_SYSCOMMAND, SC_MOVE | 2, 5, "OnSysCommand(f012,5)", 0},
    {"show", WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, "OnShowWindow(1,3)", 0},
    {"activation with minimised flag", WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "OnActivate(2,null,1)", 0},
    {"mouse activation answer", WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN),
     "OnMouseActivate(self,1,201)", MA_NOACTIVATE},
    {"cursor", WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE),
     "OnSetCursor(self,1,200)", TRUE},
    {"enable", WM_ENABLE, FALSE, 0, "OnEnable(0)", 0},
    {"context menu", WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(100, -2), "OnContextMenu(self,100,-2)", 0},
    {"min-max info", WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi), "OnGetMinMaxInfo", 0},
    {"session end refused", WM_QUERYENDSESSION, 0, 0, "OnQueryEndSession", FALSE},
    {"session ends", WM_ENDSESSION, TRUE, 0, "OnEndSession(1)", 0},
    {"setting change", WM_SETTINGCHANGE, SPI_SETWORKAREA, reinterpret_cast<LPARAM>(L"intl"),
     "OnSettingChange(47,intl)", 0},
    {"message by number", WM_TEST_PRIVATE, 3, 4, "OnPrivate(3,4)", 7},
    {"registered message", s_msgRegistered, 9, 0, "OnRegistered(9)", 77},
  };
  for (const Case& c : cases) {
    wnd.m_log.Clear();
    LRESULT result = ::SendMessageW(h, c.msg, c.wParam, c.lParam);
    EXPECT_EQ(wnd.m_log.Joined(), c.expected) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
  EXPECT_EQ(mmi.ptMinTrackSize.x, 123);
  wnd.DestroyWindow();
}

// Maps chain: a derived map's entry wins, the base map's others still
// apply, and a message no map handles gets the window's own processing.
class CBaseWnd : public CWnd {
public:
  CallLog m_log;

protected:
  afx_msg void OnTimer(UINT_PTR) { m_log.Add("base OnTimer"); }
  afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM)
  {
    m_log.Add("base OnBaseOnly");
    return 11;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_TEST_BASE_ONLY, &CBaseWnd::OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent)
  {
    m_log.Add("derived OnTimer");
    if (nIDEvent == 2)
      CBaseWnd::OnTimer(nIDEvent);
  }
  // Asks the window's own processing for the answer.
  afx_msg LRESULT OnNcHitTest(CPoint point)
  {
    m_log.Add("derived OnNcHitTest");
    return CWnd::OnNcHitTest(point);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
  ON_WM_TIMER()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

TEST(MessageMap, DerivedEntriesWinAndUnhandledMessagesGetDefaultProcessing)
{
  CDerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"chain", WS_POPUP, 50, 60, 200, 100, nullptr, nullptr));
  CRect rcWindow;
  wnd.GetWindowRect(&rcWindow);
  CPoint inside = rcWindow.CenterPoint();
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
    LRESULT result;
  };
  const Case cases[] = {
    {"derived handler replaces the base's", WM_TIMER, 1, 0, "derived OnTimer", 0},
    {"derived handler calls the base's", WM_TIMER, 2, 0, "derived OnTimer base OnTimer", 0},
    {"base entry still applies", WM_TEST_BASE_ONLY, 0, 0, "base OnBaseOnly", 11},
    {"handler's default processing", WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y), "derived OnNcHitTest", HTCLIENT},
    {"no entry: the window's own processing", WM_GETTEXTLENGTH, 0, 0, "", 5},
  };
  for (const Case& c : cases) {
    wnd.m_log.Clear();
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, c.msg, c.wParam, c.lParam), c.result) << c.what;
    EXPECT_EQ(wnd.m_log.Joined(), c.expected) << c.what;
  }
  wnd.DestroyWindow();
}

// Commands and notifications: ids, ranges, control notifications, notifies
// with their result, and update handlers that disable a menu command.
const UINT ID_PLAIN = 100;
const UINT ID_DISABLED = 101;
const UINT ID_RANGE_FIRST = 200;
const UINT ID_RANGE_LAST = 210;
const UINT ID_BUTTON = 300;
const UINT ID_EDIT = 301;
const UINT ID_COMBO = 302;
const UINT ID_LIST = 400;

class CCommandWnd : public CWnd {
public:
  CallLog m_log;

protected:
  afx_msg void OnPlain() { m_log.Add("OnPlain"); }
  afx_msg void OnDisabled() { m_log.Add("OnDisabled"); }
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI)
  {
    m_log.Add("OnUpdateDisabled(%u)", pCmdUI->m_nID);
    pCmdUI->Enable(FALSE);
  }
  afx_msg void OnRange(UINT nID) { m_log.Add("OnRange(%u)", nID); }
  afx_msg void OnButtonClicked() { m_log.Add("OnButtonClicked"); }
  afx_msg void OnEditChange() { m_log.Add("OnEditChange"); }
  afx_msg void OnComboSelChange() { m_log.Add("OnComboSelChange"); }
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
  {
    m_log.Add("OnListClick(%u)", static_cast<unsigned>(pNMHDR->idFrom));
    *pResult = 5;
  }
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR*, LRESULT* pResult)
  {
    m_log.Add("OnToolTipText(%u)", nID);
    *pResult = 1;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
  ON_COMMAND(ID_PLAIN, &CCommandWnd::OnPlain)
  ON_COMMAND(ID_DISABLED, &CCommandWnd::OnDisabled)
  ON_UPDATE_COMMAND_UI(ID_DISABLED, &CCommandWnd::OnUpdateDisabled)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CCommandWnd::OnRange)
  ON_BN_CLICKED(ID_BUTTON, &CCommandWnd::OnButtonClicked)
  ON_EN_CHANGE(ID_EDIT, &CCommandWnd::OnEditChange)
  ON_CBN_SELCHANGE(ID_COMBO, &CCommandWnd::OnComboSelChange)
  ON_NOTIFY(NM_CLICK, ID_LIST, &CCommandWnd::OnListClick)
  ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CCommandWnd::OnToolTipText)
END_MESSAGE_MAP()

HWND MakeChild(HWND hParent, UINT nID)
{
  return ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, hParent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr, nullptr);
}

TEST(MessageMap, RoutesCommandsAndNotificationsToTheirHandlers)
{
  CCommandWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"commands", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  HWND hButton = MakeChild(wnd.m_hWnd, ID_BUTTON);
  HWND hEdit = MakeChild(wnd.m_hWnd, ID_EDIT);
  HWND hCombo = MakeChild(wnd.m_hWnd, ID_COMBO);
  HWND hList = MakeChild(wnd.m_hWnd, ID_LIST);
  HWND hTip = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, wnd.m_hWnd, nullptr, nullptr, nullptr);
  NMHDR click = {hList, ID_LIST, static_cast<UINT>(NM_CLICK)};
  NMHDR tip = {hTip, reinterpret_cast<UINT_PTR>(hButton), static_cast<UINT>(TTN_NEEDTEXTW)};
  NMHDR unhandled = {hList, ID_LIST, static_cast<UINT>(NM_DBLCLK)};
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
    LRESULT result;
  };
  const Case cases[] = {
    {"menu command", WM_COMMAND, MAKEWPARAM(ID_PLAIN, 0), 0, "OnPlain", 1},
    {"command disabled by its update handler", WM_COMMAND, MAKEWPARAM(ID_DISABLED, 0), 0, "OnUpdateDisabled(101)", 1},
    {"first of a range", WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST, 0), 0, "OnRange(200)", 1},
    {"last of a range", WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST, 0), 0, "OnRange(210)", 1},
    {"past the range", WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST + 1, 0), 0, "", 0},
    {"button click", WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(hButton),
     "OnButtonClicked", 1},
    {"edit change", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_CHANGE), reinterpret_cast<LPARAM>(hEdit), "OnEditChange", 1},
    {"other edit notification", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(hEdit), "", 0},
    {"combo selection", WM_COMMAND, MAKEWPARAM(ID_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo),
     "OnComboSelChange", 1},
    {"notify with its result", WM_NOTIFY, ID_LIST, reinterpret_cast<LPARAM>(&click), "OnListClick(400)", 5},
    {"tool-tip text by the tip's id", WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip), "OnToolTipText(0)", 1},
    {"notify without entry", WM_NOTIFY, ID_LIST, reinterpret_cast<LPARAM>(&unhandled), "", 0},
  };
  for (const Case& c : cases) {
    wnd.m_log.Clear();
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, c.msg, c.wParam, c.lParam), c.result) << c.what;
    EXPECT_EQ(wnd.m_log.Joined(), c.expected) << c.what;
  }
  wnd.DestroyWindow();
}

// A command target that is not a window sees commands first when a
// window's routing offers them to it, as the skinned dialogs do.
class CTargetCmd : public CCmdTarget {
public:
  CallLog m_log;

protected:
  afx_msg void OnTargetCommand() { m_log.Add("target OnTargetCommand"); }
  afx_msg void OnTargetRange(UINT nID) { m_log.Add("target OnTargetRange(%u)", nID); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTargetCmd, CCmdTarget)
  ON_COMMAND(500, &CTargetCmd::OnTargetCommand)
  ON_COMMAND_RANGE(65001, 65512, &CTargetCmd::OnTargetRange)
END_MESSAGE_MAP()

class CRoutingWnd : public CWnd {
public:
  CTargetCmd* m_pTarget = nullptr;
  CallLog m_log;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
  {
    m_log.Add("route(%u,%d)", nID, nCode);
    if (m_pTarget != nullptr && m_pTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
      return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

protected:
  afx_msg void OnOwnCommand() { m_log.Add("window OnOwnCommand"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingWnd, CWnd)
  ON_COMMAND(500, &CRoutingWnd::OnOwnCommand)
  ON_COMMAND(501, &CRoutingWnd::OnOwnCommand)
END_MESSAGE_MAP()

TEST(MessageMap, OnCmdMsgOffersCommandsToACommandTargetFirst)
{
  CTargetCmd target;
  CRoutingWnd wnd;
  wnd.m_pTarget = &target;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"routing", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  struct Case {
    const char* what;
    UINT nID;
    const char* route;
    const char* target;
  };
  // A menu command is first asked for its update state (-1), then routed (0).
  const Case cases[] = {
    {"the target handles it before the window", 500, "route(500,-1) route(500,0)", "target OnTargetCommand"},
    {"a range of the target", 65001, "route(65001,-1) route(65001,0)", "target OnTargetRange(65001)"},
    {"the window's own when the target has none", 501, "route(501,-1) route(501,0) window OnOwnCommand", ""},
  };
  for (const Case& c : cases) {
    wnd.m_log.Clear();
    target.m_log.Clear();
    ::SendMessageW(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
    EXPECT_EQ(wnd.m_log.Joined(), c.route) << c.what;
    EXPECT_EQ(target.m_log.Joined(), c.target) << c.what;
  }
  AFX_CMDHANDLERINFO info = {};
  EXPECT_TRUE(target.OnCmdMsg(500, CN_COMMAND, nullptr, &info)) << "a handler is found without being called";
  EXPECT_EQ(info.pTarget, &target);
  EXPECT_EQ(target.m_log.Joined(), "");
  wnd.DestroyWindow();
}

} // namespace
