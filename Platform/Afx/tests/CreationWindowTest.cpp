// Window objects and their handles: creation through the hook (the object
// sees WM_NCCREATE and WM_CREATE), subclassing, the handle maps, style
// changes, and exceptions thrown by handlers, which stop at the window
// procedure.
#include <stdexcept>
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"

using afx_test::CallLog;

namespace {

// Records its life: subclassing, creation messages, destruction.
class CLifeWnd : public CWnd {
public:
  CallLog m_log;
  BOOL m_bFailCreate = FALSE;
  BOOL m_bPermanentInCreate = FALSE;
  CString m_strCreateName;

protected:
  void PreSubclassWindow() override { m_log.Add("PreSubclassWindow"); }
  void PostNcDestroy() override { m_log.Add("PostNcDestroy"); }
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct)
  {
    m_log.Add("OnNcCreate");
    return CWnd::OnNcCreate(lpCreateStruct);
  }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
  {
    m_log.Add("OnCreate");
    m_bPermanentInCreate = FromHandlePermanent(m_hWnd) == this;
    m_strCreateName = lpCreateStruct->lpszName;
    if (m_bFailCreate)
      return -1;
    return CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg void OnDestroy()
  {
    m_log.Add("OnDestroy");
    CWnd::OnDestroy();
  }
  afx_msg void OnNcDestroy()
  {
    m_log.Add("OnNcDestroy");
    CWnd::OnNcDestroy();
  }
  afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam)
  {
    m_log.Add("OnSetText(%s)", tavuro_test::Narrow(reinterpret_cast<LPCWSTR>(lParam)).c_str());
    return Default();
  }
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
  {
    m_log.Add("OnNcCalcSize");
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLifeWnd, CWnd)
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_NCCALCSIZE()
  ON_MESSAGE(WM_SETTEXT, &CLifeWnd::OnSetText)
END_MESSAGE_MAP()

// A popup parent for child windows of the tests.
class CParentWindow {
public:
  CParentWindow()
  {
    m_wnd.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr,
                   nullptr);
  }
  ~CParentWindow() { m_wnd.DestroyWindow(); }
  CWnd m_wnd;
};

TEST(WindowCreation, CreatedWindowsReachTheirObjectFromTheFirstMessage)
{
  CParentWindow parent;
  ASSERT_NE(parent.m_wnd.m_hWnd, nullptr);
  struct Case {
    const char* what;
    BOOL (*create)(CLifeWnd& wnd, CWnd& parent);
  };
  const Case cases[] = {
    {"child in the default window class",
     [](CLifeWnd& wnd, CWnd& parentWnd) {
       return wnd.Create(nullptr, L"child", WS_VISIBLE, CRect(5, 5, 50, 50), &parentWnd, 7);
     }},
    {"popup in a registered class",
     [](CLifeWnd& wnd, CWnd&) {
       LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
       return wnd.CreateEx(WS_EX_TOOLWINDOW, cls, L"popup", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr);
     }},
    {"a system class",
     [](CLifeWnd& wnd, CWnd& parentWnd) {
       return wnd.Create(L"Button", L"button", WS_VISIBLE, CRect(0, 0, 30, 20), &parentWnd, 8);
     }},
  };
  for (const Case& c : cases) {
    CLifeWnd wnd;
    ASSERT_TRUE(c.create(wnd, parent.m_wnd)) << c.what;
    EXPECT_EQ(wnd.m_log.Joined(), "PreSubclassWindow OnNcCreate OnNcCalcSize OnCreate") << c.what;
    EXPECT_TRUE(wnd.m_bPermanentInCreate) << c.what;
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd) << c.what;
    HWND hWnd = wnd.m_hWnd;
    wnd.m_log.Clear();
    EXPECT_TRUE(wnd.DestroyWindow()) << c.what;
    EXPECT_EQ(wnd.m_log.Joined(), "OnDestroy OnNcDestroy PostNcDestroy") << c.what;
    EXPECT_EQ(wnd.m_hWnd, nullptr) << c.what;
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr) << c.what;
  }
  EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW)),
            AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW)))
      << "one class per set of parameters";
}

TEST(WindowCreation, RefusedCreationLeavesTheObjectWithoutAWindow)
{
  CParentWindow parent;
  CLifeWnd wnd;
  wnd.m_bFailCreate = TRUE;
  EXPECT_FALSE(wnd.Create(nullptr, L"refused", WS_VISIBLE, CRect(0, 0, 10, 10), &parent.m_wnd, 9));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(wnd.m_strCreateName, CString(L"refused"));
  std::string log = wnd.m_log.Joined();
  EXPECT_EQ(log.find("PreSubclassWindow OnNcCreate OnNcCalcSize OnCreate"), 0u) << log;
  EXPECT_EQ(log.substr(log.size() - 25), "OnNcDestroy PostNcDestroy") << log;
  EXPECT_EQ(::GetDlgItem(parent.m_wnd.m_hWnd, 9), nullptr);

  CLifeWnd unknownClass;
  EXPECT_FALSE(unknownClass.Create(L"NoSuchClass", L"", 0, CRect(0, 0, 10, 10), &parent.m_wnd, 10));
  EXPECT_EQ(unknownClass.m_log.Joined(), "PostNcDestroy") << "the hooked window never came to exist";
}

TEST(WindowCreation, SubclassedWindowsRouteThroughTheObjectUntilUnsubclassed)
{
  CParentWindow parent;
  struct Case {
    const char* what;
    bool byDlgItem;
  };
  for (const Case& c : {Case{"SubclassWindow", false}, Case{"SubclassDlgItem", true}}) {
    HWND hButton = ::CreateWindowExW(0, L"Button", L"before", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20,
                                     parent.m_wnd.m_hWnd, reinterpret_cast<HMENU>(21), nullptr, nullptr);
    LONG_PTR originalProc = ::GetWindowLongPtrW(hButton, GWLP_WNDPROC);
    CLifeWnd wnd;
    ASSERT_TRUE(c.byDlgItem ? wnd.SubclassDlgItem(21, &parent.m_wnd) : wnd.SubclassWindow(hButton)) << c.what;
    EXPECT_EQ(wnd.m_hWnd, hButton) << c.what;
    EXPECT_EQ(parent.m_wnd.GetDlgItem(21), &wnd) << c.what;
    ::SetWindowTextW(hButton, L"after");
    EXPECT_EQ(wnd.m_log.Joined(), "PreSubclassWindow OnSetText(after)") << c.what;
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, CString(L"after")) << c.what << ": the button's own processing ran";

    CLifeWnd second;
    EXPECT_FALSE(second.SubclassWindow(hButton)) << c.what << ": a window has one object";
    EXPECT_EQ(second.m_log.Joined(), "") << c.what;

    EXPECT_EQ(wnd.UnsubclassWindow(), hButton) << c.what;
    EXPECT_EQ(::GetWindowLongPtrW(hButton, GWLP_WNDPROC), originalProc) << c.what;
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr) << c.what;
    wnd.m_log.Clear();
    ::SetWindowTextW(hButton, L"alone");
    EXPECT_EQ(wnd.m_log.Joined(), "") << c.what;
    ::DestroyWindow(hButton);
  }
}

TEST(WindowCreation, HandleMapsGivePermanentObjectsOrOneTemporaryPerHandle)
{
  CParentWindow parent;
  HWND hPlain = ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, parent.m_wnd.m_hWnd,
                                  reinterpret_cast<HMENU>(31), nullptr, nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
  CWnd* pTemp = CWnd::FromHandle(hPlain);
  ASSERT_NE(pTemp, nullptr);
  EXPECT_EQ(pTemp->m_hWnd, hPlain);
  EXPECT_EQ(CWnd::FromHandle(hPlain), pTemp) << "one temporary object per handle";
  EXPECT_STREQ(pTemp->GetRuntimeClass()->m_lpszClassName, "CWnd");
  EXPECT_EQ(parent.m_wnd.GetDlgItem(31), pTemp);

  CWnd attached;
  EXPECT_TRUE(attached.Attach(hPlain));
  EXPECT_EQ(CWnd::FromHandle(hPlain), &attached) << "the permanent object comes first";
  CWnd other;
  EXPECT_FALSE(other.Attach(hPlain));
  EXPECT_EQ(attached.Detach(), hPlain);
  EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
  EXPECT_TRUE(::IsWindow(hPlain)) << "Detach leaves the window alone";

  CWnd* volatile pNone = nullptr;
  EXPECT_EQ(pNone->GetSafeHwnd(), nullptr) << "safe on a null object";
  ::DestroyWindow(hPlain);
}

// Counts the temporary objects a handle map makes and frees.
int g_nLiveTemps = 0;

CObject* NewCountedTemp(HANDLE)
{
  ++g_nLiveTemps;
  return new CWnd;
}

void DeleteCountedTemp(CObject* pObject)
{
  --g_nLiveTemps;
  delete pObject;
}

TEST(WindowCreation, ATemporaryObjectIsFreedEvenWhenItsHandleHadAPermanentObjectMeanwhile)
{
  // A control's temporary object (from GetDlgItem, say) before the control
  // is subclassed and let go again within the same handler.
  CAfxHandleMap map(NewCountedTemp, DeleteCountedTemp);
  HANDLE h = reinterpret_cast<HANDLE>(0x1234);
  CWnd permanent;
  CObject* pTemp = map.FromHandle(h);
  ASSERT_NE(pTemp, nullptr);
  map.SetPermanent(h, &permanent);
  EXPECT_EQ(map.FromHandle(h), &permanent);
  map.RemoveHandle(h);
  EXPECT_EQ(map.LookupPermanent(h), nullptr);
  EXPECT_EQ(map.FromHandle(h), pTemp) << "the thread's temporary object stands for the handle again";
  map.DeleteTemp();
  EXPECT_EQ(g_nLiveTemps, 0) << "no temporary object is lost";
}

TEST(WindowCreation, ModifyStyleReportsAChangeAndRedoesTheFrameWhenAsked)
{
  CLifeWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"styles", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  struct Case {
    const char* what;
    bool extended;
    DWORD remove;
    DWORD add;
    UINT flags;
    BOOL changed;
    const char* log;
  };
  const Case cases[] = {
    {"added with a new frame", false, 0, WS_BORDER, SWP_FRAMECHANGED, TRUE, "OnNcCalcSize"},
    {"already there", false, 0, WS_BORDER, SWP_FRAMECHANGED, FALSE, ""},
    {"removed without a new frame", false, WS_BORDER, 0, 0, TRUE, ""},
    {"extended style", true, 0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED, TRUE, "OnNcCalcSize"},
  };
  wnd.m_log.Clear();
  for (const Case& c : cases) {
    wnd.m_log.Clear();
    BOOL changed = c.extended ? wnd.ModifyStyleEx(c.remove, c.add, c.flags) : wnd.ModifyStyle(c.remove, c.add, c.flags);
    EXPECT_EQ(changed, c.changed) << c.what;
    EXPECT_EQ(wnd.m_log.Joined(), c.log) << c.what;
    DWORD style = c.extended ? wnd.GetExStyle() : wnd.GetStyle();
    EXPECT_EQ(style & (c.add | c.remove), c.add) << c.what;
  }
  wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOPMOST);
  wnd.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(wnd.GetExStyle() & WS_EX_TOPMOST);
  wnd.DestroyWindow();
}

// Handlers that throw: the window procedure catches every kind, answers
// with the failure result and the window keeps working.
class CThrowWnd : public CWnd {
public:
  int m_nPaints = 0;
  BOOL m_bThrowInCreate = FALSE;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
  {
    if (m_bThrowInCreate)
      AfxThrowInvalidArgException();
    return CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg void OnPaint()
  {
    ++m_nPaints;
    throw std::runtime_error("paint failed");
  }
  afx_msg LRESULT OnThrowLayerException(WPARAM, LPARAM) { AfxThrowInvalidArgException(); }
  afx_msg LRESULT OnThrowStandard(WPARAM, LPARAM) { throw std::runtime_error("standard"); }
  afx_msg LRESULT OnThrowOther(WPARAM, LPARAM) { throw 42; }
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_APP + 1, &CThrowWnd::OnThrowLayerException)
  ON_MESSAGE(WM_APP + 2, &CThrowWnd::OnThrowStandard)
  ON_MESSAGE(WM_APP + 3, &CThrowWnd::OnThrowOther)
  ON_MESSAGE(WM_APP + 4, &CThrowWnd::OnAnswer)
END_MESSAGE_MAP()

TEST(WindowCreation, ExceptionsInHandlersStopAtTheWindowProcedure)
{
  CThrowWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"throws", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                           nullptr));
  for (UINT msg : {WM_APP + 1, WM_APP + 2, WM_APP + 3}) {
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, msg, 0, 0), 0) << "message " << msg - WM_APP;
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_APP + 4, 9, 0), 9) << "still answers after " << msg - WM_APP;
  }
  // A paint that throws is validated, so it does not come back.
  wnd.Invalidate();
  wnd.UpdateWindow();
  tavuro_test::PumpFor(200);
  EXPECT_EQ(wnd.m_nPaints, 1);
  wnd.DestroyWindow();

  CThrowWnd failing;
  failing.m_bThrowInCreate = TRUE;
  EXPECT_FALSE(failing.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
      << "a creation handler that throws fails the creation";
  EXPECT_EQ(failing.m_hWnd, nullptr);
}

TEST(WindowCreation, CenterWindowPlacesAnUnownedWindowInTheWorkArea)
{
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"centre", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  wnd.CenterWindow();
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CRect rect;
  wnd.GetWindowRect(&rect);
  EXPECT_EQ(rect.left, (work.left + work.right) / 2 - 100);
  EXPECT_EQ(rect.top, (work.top + work.bottom) / 2 - 50);
  EXPECT_EQ(AfxGetMainWnd(), nullptr) << "a thread without a thread object has no main window";
  wnd.DestroyWindow();
}

} // namespace
