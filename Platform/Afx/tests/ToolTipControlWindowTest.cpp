// The tool-tip control class: tools for windows and for rectangles, their
// texts (direct, from the string table, asked for by callback), updates
// and removal.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxControlFixtureIds.h"

namespace {

// Answers the control's text requests for its tools (TTN_NEEDTEXTW).
class CTipOwnerWnd : public CWnd {
public:
  int m_nAsked = 0;
  UINT m_uFlagsSeen = 0;

protected:
  afx_msg BOOL OnNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
  {
    NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    ++m_nAsked;
    m_uFlagsSeen = pInfo->uFlags;
    ::lstrcpynW(pInfo->szText, L"asked for", 80);
    *pResult = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipOwnerWnd, CWnd)
  ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CTipOwnerWnd::OnNeedText)
END_MESSAGE_MAP()

std::string Narrow(const CString& s)
{
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i)
    out += static_cast<char>(s[i]);
  return out;
}

TEST(ToolTipControl, ToolsForWindowsAndRectanglesWithTheirTexts)
{
  CTipOwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"tips", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                             nullptr));
  CButton button;
  ASSERT_TRUE(button.Create(L"b", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 40), &owner, 61));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP));
  EXPECT_EQ(owner.GetSafeHwnd(), ::GetWindow(tip.GetSafeHwnd(), GW_OWNER));

  ASSERT_TRUE(tip.AddTool(&button, L"direct"));                               // the window itself
  ASSERT_TRUE(tip.AddTool(&owner, IDS_TIP_TEXT, CRect(100, 10, 150, 40), 7));  // a rectangle
  ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACKW, CRect(160, 10, 200, 40), 8));
  EXPECT_EQ(3, tip.GetToolCount());

  TOOLINFOW ti = {};
  ASSERT_TRUE(tip.GetToolInfo(ti, &button));
  EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(button.GetSafeHwnd()), ti.uId);

  CString text;
  tip.GetText(text, &button);
  EXPECT_EQ("direct", Narrow(text));
  tip.GetText(text, &owner, 7);
  EXPECT_EQ("Tip from the string table", Narrow(text));
  tip.GetText(text, &owner, 8);
  EXPECT_EQ("asked for", Narrow(text));
  EXPECT_EQ(1, owner.m_nAsked);
  EXPECT_FALSE(owner.m_uFlagsSeen & TTF_IDISHWND);

  tip.UpdateTipText(L"changed", &button);
  tip.GetText(text, &button);
  EXPECT_EQ("changed", Narrow(text));

  tip.SetMaxTipWidth(150);
  tip.SetDelayTime(TTDT_INITIAL, 20);
  EXPECT_EQ(20, tip.GetDelayTime(TTDT_INITIAL));
  tip.Activate(FALSE);
  tip.Activate(TRUE);
  tip.Pop();

  tip.DelTool(&button);
  tip.DelTool(&owner, 7);
  EXPECT_EQ(1, tip.GetToolCount());
  EXPECT_FALSE(tip.GetToolInfo(ti, &button));
}

TEST(ToolTipControl, RelayedMouseMovesShowTheTipOfTheToolUnderTheMouse)
{
  CTipOwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"tips", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                             nullptr));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner, TTS_ALWAYSTIP | TTS_NOPREFIX));
  ASSERT_TRUE(tip.AddTool(&owner, LPSTR_TEXTCALLBACKW, CRect(10, 10, 100, 60), 3));
  tip.SetDelayTime(TTDT_INITIAL, 1);

  // Mouse moves inside the tool, as the owner's loop relays them.
  POINT ptScreen = {50, 30};
  owner.ClientToScreen(&ptScreen);
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  MSG msg = {};
  msg.hwnd = owner.GetSafeHwnd();
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(50, 30);
  msg.pt = ptScreen;
  msg.time = ::GetTickCount();
  tip.RelayEvent(&msg);
  tip.Popup();
  EXPECT_TRUE(tavuro_test::PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }, 3000));
  EXPECT_GE(owner.m_nAsked, 1);
  tip.Pop();
  EXPECT_FALSE(tip.IsWindowVisible());
}

} // namespace
