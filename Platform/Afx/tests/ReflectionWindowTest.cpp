// Reflection: notifications a child sends its parent are offered to the
// child's own object first, whatever the parent's class. What the child
// handles there (owner draw, reflected commands and notifies, colours)
// does not reach the parent's map.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"

using afx_test::CallLog;

namespace {

const UINT ID_OWNERDRAW_BUTTON = 11;
const UINT ID_OWNERDRAW_COMBO = 12;
const UINT ID_REFLECTING = 13;

// Owner-drawn controls whose objects draw and measure their own items, as
// the control classes do through OnChildNotify.
class COwnerDrawnCtl : public CWnd {
public:
  CallLog m_log;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    switch (message) {
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* pDIS = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      m_log.Add("DrawItem(%u)", pDIS->CtlType);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* pMIS = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      m_log.Add("MeasureItem(%u)", pMIS->CtlType);
      pMIS->itemHeight = 23;
      return TRUE;
    }
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
  }
};

// The parent's own owner-draw handler leaves unknown items to the base,
// which reflects them.
class CDrawingParent : public CWnd {
public:
  CallLog m_log;

protected:
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
  {
    m_log.Add("parent OnDrawItem(%d)", nIDCtl);
    CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawingParent, CWnd)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(Reflection, OwnerDrawnChildrenDrawAndMeasureThemselvesUnderAnyParent)
{
  struct Case {
    const char* what;
    bool parentHandles;
  };
  for (const Case& c : {Case{"plain CWnd parent", false}, Case{"parent with its own OnDrawItem", true}}) {
    CDrawingParent drawingParent;
    CWnd plainParent;
    CWnd& parent = c.parentHandles ? static_cast<CWnd&>(drawingParent) : plainParent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr));
    COwnerDrawnCtl button;
    COwnerDrawnCtl combo;
    ASSERT_TRUE(button.Create(L"Button", L"", WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 80, 30), &parent,
                              ID_OWNERDRAW_BUTTON));
    // The combo box measures its items while it is being created: its
    // object is attached by then.
    ASSERT_TRUE(combo.Create(L"ComboBox", L"", WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(5, 40, 150, 140), &parent, ID_OWNERDRAW_COMBO));
    EXPECT_NE(combo.m_log.Joined().find("MeasureItem(3)"), std::string::npos) << c.what;
    combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
    combo.SendMessage(CB_SETCURSEL, 0);
    button.m_log.Clear();
    combo.m_log.Clear();
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_NE(button.m_log.Joined().find("DrawItem(4)"), std::string::npos) << c.what;
    EXPECT_NE(combo.m_log.Joined().find("DrawItem(3)"), std::string::npos) << c.what;
    if (c.parentHandles) {
      EXPECT_NE(drawingParent.m_log.Joined().find("parent OnDrawItem(11)"), std::string::npos) << c.what;
    }
    parent.DestroyWindow();
  }
}

// A child that handles its own notifications through reflection entries.
class CReflectingCtl : public CWnd {
public:
  CallLog* m_pLog = nullptr;
  BOOL m_bSwallowEx = FALSE;
  HBRUSH m_hbrReflected = nullptr;

protected:
  afx_msg void OnClickedReflect() { m_pLog->Add("child BN_CLICKED"); }
  afx_msg BOOL OnSetFocusReflectEx()
  {
    m_pLog->Add("child BN_SETFOCUS");
    return m_bSwallowEx;
  }
  afx_msg void OnNmClickReflect(NMHDR*, LRESULT* pResult)
  {
    m_pLog->Add("child NM_CLICK");
    *pResult = 3;
  }
  afx_msg BOOL OnNmDblClkReflectEx(NMHDR*, LRESULT*)
  {
    m_pLog->Add("child NM_DBLCLK");
    return m_bSwallowEx;
  }
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
  {
    m_pLog->Add("child CtlColor(%u)", nCtlColor);
    pDC->SetTextColor(RGB(1, 2, 3));
    return m_hbrReflected;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingCtl, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &CReflectingCtl::OnClickedReflect)
  ON_CONTROL_REFLECT_EX(BN_SETFOCUS, &CReflectingCtl::OnSetFocusReflectEx)
  ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingCtl::OnNmClickReflect)
  ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CReflectingCtl::OnNmDblClkReflectEx)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNotifiedParent : public CWnd {
public:
  CallLog m_log;
  HBRUSH m_hbrChild = nullptr;

protected:
  afx_msg void OnClicked() { m_log.Add("parent BN_CLICKED"); }
  afx_msg void OnSetFocusNotify() { m_log.Add("parent BN_SETFOCUS"); }
  afx_msg void OnNmClick(NMHDR*, LRESULT* pResult)
  {
    m_log.Add("parent NM_CLICK");
    *pResult = 9;
  }
  afx_msg void OnNmDblClk(NMHDR*, LRESULT* pResult)
  {
    m_log.Add("parent NM_DBLCLK");
    *pResult = 8;
  }
  // The base handler gives the child's answer, or the default colours.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
  {
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    m_log.Add("parent %s", hbr == m_hbrChild ? "child's brush" : hbr != nullptr ? "default brush" : "no brush");
    return hbr;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedParent, CWnd)
  ON_BN_CLICKED(ID_REFLECTING, &CNotifiedParent::OnClicked)
  ON_BN_SETFOCUS(ID_REFLECTING, &CNotifiedParent::OnSetFocusNotify)
  ON_NOTIFY(NM_CLICK, ID_REFLECTING, &CNotifiedParent::OnNmClick)
  ON_NOTIFY(NM_DBLCLK, ID_REFLECTING, &CNotifiedParent::OnNmDblClk)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(Reflection, ReflectedEntriesSwallowTheNotificationUnlessTheExFormDeclines)
{
  CNotifiedParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr));
  CReflectingCtl child;
  child.m_pLog = &parent.m_log;
  ASSERT_TRUE(child.Create(L"Button", L"b", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, ID_REFLECTING));
  CBrush childBrush(RGB(255, 0, 0));
  parent.m_hbrChild = childBrush;
  HDC hDC = ::GetDC(parent.m_hWnd);

  NMHDR click = {child.m_hWnd, ID_REFLECTING, static_cast<UINT>(NM_CLICK)};
  NMHDR dblclk = {child.m_hWnd, ID_REFLECTING, static_cast<UINT>(NM_DBLCLK)};
  struct Case {
    const char* what;
    BOOL swallowEx;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* expected;
    LRESULT result;
  };
  const Case cases[] = {
    {"reflected command is swallowed", FALSE, WM_COMMAND, MAKEWPARAM(ID_REFLECTING, BN_CLICKED),
     reinterpret_cast<LPARAM>(child.m_hWnd), "child BN_CLICKED", 1},
    {"_EX command declined goes on to the parent", FALSE, WM_COMMAND, MAKEWPARAM(ID_REFLECTING, BN_SETFOCUS),
     reinterpret_cast<LPARAM>(child.m_hWnd), "child BN_SETFOCUS parent BN_SETFOCUS", 1},
    {"_EX command accepted stops there", TRUE, WM_COMMAND, MAKEWPARAM(ID_REFLECTING, BN_SETFOCUS),
     reinterpret_cast<LPARAM>(child.m_hWnd), "child BN_SETFOCUS", 1},
    {"reflected notify is swallowed with its result", FALSE, WM_NOTIFY, ID_REFLECTING,
     reinterpret_cast<LPARAM>(&click), "child NM_CLICK", 3},
    {"_EX notify declined goes on to the parent", FALSE, WM_NOTIFY, ID_REFLECTING,
     reinterpret_cast<LPARAM>(&dblclk), "child NM_DBLCLK parent NM_DBLCLK", 8},
    {"_EX notify accepted stops there", TRUE, WM_NOTIFY, ID_REFLECTING, reinterpret_cast<LPARAM>(&dblclk),
     "child NM_DBLCLK", 0},
  };
  for (const Case& c : cases) {
    parent.m_log.Clear();
    child.m_bSwallowEx = c.swallowEx;
    EXPECT_EQ(::SendMessageW(parent.m_hWnd, c.msg, c.wParam, c.lParam), c.result) << c.what;
    EXPECT_EQ(parent.m_log.Joined(), c.expected) << c.what;
  }

  // Colour requests: the parent's handler runs, and its base gives the
  // child's brush when the child answered with one.
  parent.m_log.Clear();
  child.m_hbrReflected = childBrush;
  EXPECT_EQ(::SendMessageW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(child.m_hWnd)),
            reinterpret_cast<LRESULT>(static_cast<HBRUSH>(childBrush)));
  EXPECT_EQ(parent.m_log.Joined(), "child CtlColor(3) parent child's brush");
  EXPECT_EQ(CDC::FromHandle(hDC)->GetTextColor(), RGB(1, 2, 3)) << "the child set its colours in the parent's DC";
  parent.m_log.Clear();
  child.m_hbrReflected = nullptr;
  EXPECT_NE(::SendMessageW(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(child.m_hWnd)),
            0);
  EXPECT_EQ(parent.m_log.Joined(), "child CtlColor(6) parent default brush");

  // A real click: the button's own notification is reflected the same way.
  parent.m_log.Clear();
  child.SendMessage(BM_CLICK);
  EXPECT_NE(parent.m_log.Joined().find("child BN_CLICKED"), std::string::npos) << parent.m_log.Joined();
  EXPECT_EQ(parent.m_log.Joined().find("parent BN_CLICKED"), std::string::npos) << parent.m_log.Joined();
  ::ReleaseDC(parent.m_hWnd, hDC);
  parent.DestroyWindow();
}

} // namespace
