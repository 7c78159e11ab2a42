// Dialogs: the modal loop with its PreTranslateMessage walk and the dialog
// keys, nested modal loops, modeless dialogs, templates and DLGINIT data
// from resources, from memory and from the resource chain, data exchange,
// command routing to the owner, and what a dialog looks like on screen.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/AfxDialogTemplate.h"
#include "Platform/HtmlView/HtmlViewClassName.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxWindowFixtureIds.h"
#include "Platform/Afx/tests/fixtures/ResourceModule/ResourceFixtureIds.h"

using afx_test::CallLog;

namespace {

const UINT WM_TEST_STEP = WM_APP + 20;   // wParam: the step's index
const UINT WM_TEST_INNER = WM_APP + 21;  // opens the nested dialog

int FocusedId()
{
  HWND hFocus = ::GetFocus();
  return hFocus != nullptr ? ::GetDlgCtrlID(hFocus) : 0;
}

// An edit whose object sees its keys before the dialog does and can keep a
// key from it, as an accelerator of a child would.
class CCatchingEdit : public CWnd {
public:
  CallLog* m_pLog = nullptr;
  BOOL m_bCatchReturn = FALSE;

protected:
  void PreSubclassWindow() override { m_pLog->Add("edit PreSubclassWindow"); }
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    if (m_bCatchReturn && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
      m_pLog->Add("edit caught Return");
      return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
  }
};

// One step the test posts once the dialog's loop first goes idle: a key to
// a control, or a look at the focus.
struct Step {
  UINT nIDCtl;  // 0: record the focus
  UINT vk;
};

class CKeysDlg : public CDialog {
public:
  CKeysDlg() : CDialog(IDD_KEYS) { m_first.m_pLog = &m_log; }

  CallLog m_log;
  CCatchingEdit m_first;
  std::vector<Step> m_steps;

protected:
  void DoDataExchange(CDataExchange* pDX) override
  {
    m_log.Add("DoDataExchange(%d)", pDX->m_bSaveAndValidate);
    DDX_Control(pDX, IDC_KEYS_FIRST, m_first);
  }
  void OnOK() override
  {
    m_log.Add("OnOK");
    CDialog::OnOK();
  }
  void OnCancel() override
  {
    m_log.Add("OnCancel");
    CDialog::OnCancel();
  }
  // The loop shows the dialog when it first goes idle; the keys come after.
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
  {
    if (!m_bPosted) {
      m_bPosted = TRUE;
      for (size_t i = 0; i < m_steps.size(); i++) {
        const Step& step = m_steps[i];
        if (step.nIDCtl == 0)
          PostMessage(WM_TEST_STEP, i);
        else
          ::PostMessageW(::GetDlgItem(m_hWnd, static_cast<int>(step.nIDCtl)), WM_KEYDOWN, step.vk, 1);
      }
    }
    return 0;
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM)
  {
    m_log.Add("focus=%d", FocusedId());
    return 0;
  }
  DECLARE_MESSAGE_MAP()

private:
  BOOL m_bPosted = FALSE;
};

BEGIN_MESSAGE_MAP(CKeysDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &CKeysDlg::OnKickIdle)
  ON_MESSAGE(WM_TEST_STEP, &CKeysDlg::OnStep)
END_MESSAGE_MAP()

TEST(Dialog, ModalLoopHandsKeysThroughPreTranslateMessageToTheDialogManager)
{
  struct Case {
    const char* what;
    std::vector<Step> steps;
    BOOL catchReturn;
    INT_PTR result;
    const char* log;
  };
  const Case cases[] = {
    {"Escape cancels", {{IDC_KEYS_FIRST, VK_ESCAPE}}, FALSE, IDCANCEL,
     "DoDataExchange(0) edit PreSubclassWindow OnCancel"},
    {"Enter runs the default button, which saves the data", {{IDC_KEYS_FIRST, VK_RETURN}}, FALSE, IDOK,
     "DoDataExchange(0) edit PreSubclassWindow OnOK DoDataExchange(1)"},
    {"Tab moves the focus to the next control", {{0, 0}, {IDC_KEYS_FIRST, VK_TAB}, {0, 0}, {IDC_KEYS_SECOND, VK_ESCAPE}},
     FALSE, IDCANCEL, "DoDataExchange(0) edit PreSubclassWindow focus=1001 focus=1002 OnCancel"},
    {"a key the child catches never reaches the dialog",
     {{IDC_KEYS_FIRST, VK_RETURN}, {0, 0}, {IDC_KEYS_FIRST, VK_ESCAPE}}, TRUE, IDCANCEL,
     "DoDataExchange(0) edit PreSubclassWindow edit caught Return focus=1001 OnCancel"},
  };
  for (const Case& c : cases) {
    CKeysDlg dlg;
    dlg.m_steps = c.steps;
    dlg.m_first.m_bCatchReturn = c.catchReturn;
    EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
    EXPECT_EQ(dlg.m_log.Joined(), c.log) << c.what;
    EXPECT_EQ(dlg.m_hWnd, nullptr) << c.what << ": the window is gone after DoModal";
    EXPECT_EQ(dlg.m_first.m_hWnd, nullptr) << c.what << ": and so is the bound control's";
  }
}

// A dialog that ends itself on its first idle, or in OnInitDialog.
class CQuickDlg : public CDialog {
public:
  explicit CQuickDlg(UINT nIDTemplate, CWnd* pParent = nullptr) : CDialog(nIDTemplate, pParent) {}

  int m_nEndAtInit = 0;
  int m_nEndAtIdle = 0;
  LPARAM m_nEndAtIdleCount = 0;  // the loop's idle count at which it ends
  BOOL m_bOwnerEnabledMeanwhile = TRUE;
  int m_nIdles = 0;

protected:
  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    if (m_nEndAtInit != 0)
      EndDialog(m_nEndAtInit);
    return TRUE;
  }
  // Asks for more idle calls until the count it waits for.
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lIdleCount)
  {
    if (m_nIdles++ == 0) {
      HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
      m_bOwnerEnabledMeanwhile = hOwner != nullptr && ::IsWindowEnabled(hOwner);
    }
    if (lIdleCount < m_nEndAtIdleCount)
      return TRUE;
    if (!m_bEnded) {
      m_bEnded = TRUE;
      EndDialog(m_nEndAtIdle);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()

private:
  BOOL m_bEnded = FALSE;
};

BEGIN_MESSAGE_MAP(CQuickDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &CQuickDlg::OnKickIdle)
END_MESSAGE_MAP()

// Opens a nested modal dialog from inside its own modal loop.
class COuterDlg : public CDialog {
public:
  COuterDlg() : CDialog(IDD_KEYS) {}

  INT_PTR m_nInnerResult = 0;
  BOOL m_bInnerSawOwnerEnabled = TRUE;
  BOOL m_bEnabledAfterInner = FALSE;

protected:
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
  {
    if (!m_bOpened) {
      m_bOpened = TRUE;
      PostMessage(WM_TEST_INNER);
    }
    return 0;
  }
  afx_msg LRESULT OnInner(WPARAM, LPARAM)
  {
    CQuickDlg inner(IDD_MODELESS, this);
    inner.m_nEndAtIdle = 5;
    m_nInnerResult = inner.DoModal();
    m_bInnerSawOwnerEnabled = inner.m_bOwnerEnabledMeanwhile;
    m_bEnabledAfterInner = IsWindowEnabled();
    EndDialog(6);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

private:
  BOOL m_bOpened = FALSE;
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &COuterDlg::OnKickIdle)
  ON_MESSAGE(WM_TEST_INNER, &COuterDlg::OnInner)
END_MESSAGE_MAP()

TEST(Dialog, ModalLoopsNestAndKeepTheirOwnerDisabled)
{
  COuterDlg outer;
  EXPECT_EQ(outer.DoModal(), 6);
  EXPECT_EQ(outer.m_nInnerResult, 5);
  EXPECT_FALSE(outer.m_bInnerSawOwnerEnabled) << "the outer dialog is disabled while the inner one runs";
  EXPECT_TRUE(outer.m_bEnabledAfterInner);

  CQuickDlg endsAtInit(IDD_KEYS);
  endsAtInit.m_nEndAtInit = 12;
  EXPECT_EQ(endsAtInit.DoModal(), 12) << "EndDialog in OnInitDialog ends before the loop";
  EXPECT_EQ(endsAtInit.m_nIdles, 0);

  CQuickDlg missing(9999);
  EXPECT_EQ(missing.DoModal(), -1) << "no template";
}

// A temporary object is marked through its public handle: once it is
// deleted, FromHandle makes a fresh one with the real handle.
class CMarkedTemporary {
public:
  CMarkedTemporary()
      : m_hWnd(::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)),
        m_hMarker(::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr))
  {
    CWnd::FromHandle(m_hWnd)->m_hWnd = m_hMarker;
  }
  ~CMarkedTemporary()
  {
    ::DestroyWindow(m_hWnd);
    ::DestroyWindow(m_hMarker);
  }
  BOOL StillThere() const { return CWnd::FromHandle(m_hWnd)->m_hWnd == m_hMarker; }

private:
  HWND m_hWnd;
  HWND m_hMarker;
};

// Runs a nested modal loop through its idle work and looks at a temporary
// object made before it.
class CNestingDlg : public CDialog {
public:
  CNestingDlg() : CDialog(IDD_KEYS) {}

  BOOL m_bKeptByNestedLoop = FALSE;

protected:
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
  {
    if (!m_bOpened) {
      m_bOpened = TRUE;
      PostMessage(WM_TEST_INNER);
    }
    return 0;
  }
  afx_msg LRESULT OnInner(WPARAM, LPARAM)
  {
    CMarkedTemporary temporary;
    CQuickDlg inner(IDD_MODELESS, this);
    inner.m_nEndAtIdleCount = 3;
    inner.DoModal();
    m_bKeptByNestedLoop = temporary.StillThere();
    EndDialog(1);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

private:
  BOOL m_bOpened = FALSE;
};

BEGIN_MESSAGE_MAP(CNestingDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &CNestingDlg::OnKickIdle)
  ON_MESSAGE(WM_TEST_INNER, &CNestingDlg::OnInner)
END_MESSAGE_MAP()

TEST(Dialog, TemporaryObjectsGoWhenTheOutermostLoopIdles)
{
  CMarkedTemporary temporary;
  ASSERT_TRUE(temporary.StillThere());
  CQuickDlg dlg(IDD_KEYS);
  dlg.m_nEndAtIdleCount = 3;
  EXPECT_EQ(dlg.DoModal(), 0);
  EXPECT_FALSE(temporary.StillThere()) << "deleted by the loop's idle work";

  CNestingDlg outer;
  EXPECT_EQ(outer.DoModal(), 1);
  EXPECT_TRUE(outer.m_bKeptByNestedLoop) << "a nested loop keeps the temporaries of the handlers below it";
}

// A dialog that runs modally but never shows, as the message loop of a
// thread; other threads hand it work with blocking sends.
class CHiddenLoopDlg : public CDialog {
public:
  CHiddenLoopDlg() : CDialog(IDD_KEYS) {}

  HANDLE m_hReady = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int m_nShowMessages = 0;
  BOOL m_bEverVisible = FALSE;
  std::vector<DWORD> m_handlerThreads;

  ~CHiddenLoopDlg() { ::CloseHandle(m_hReady); }

protected:
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos)
  {
    lpwndpos->flags &= ~SWP_SHOWWINDOW;
    CDialog::OnWindowPosChanging(lpwndpos);
  }
  // The loop's first idle shows the dialog; the work comes after that.
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
  {
    ++m_nShowMessages;
    CDialog::OnShowWindow(bShow, nStatus);
    ::SetEvent(m_hReady);
  }
  afx_msg LRESULT OnWork(WPARAM wParam, LPARAM)
  {
    m_handlerThreads.push_back(::GetCurrentThreadId());
    m_bEverVisible |= IsWindowVisible();
    if (wParam == 2)
      EndDialog(1);
    return static_cast<LRESULT>(wParam * 10);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHiddenLoopDlg, CDialog)
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_USER + 1, &CHiddenLoopDlg::OnWork)
END_MESSAGE_MAP()

struct SenderData {
  CHiddenLoopDlg* pDlg;
  LRESULT results[2];
};

DWORD WINAPI SendWork(LPVOID pParam)
{
  SenderData* pData = static_cast<SenderData*>(pParam);
  ::WaitForSingleObject(pData->pDlg->m_hReady, INFINITE);
  pData->results[0] = ::SendMessageW(pData->pDlg->m_hWnd, WM_USER + 1, 1, 0);
  pData->results[1] = ::SendMessageW(pData->pDlg->m_hWnd, WM_USER + 1, 2, 0);
  return 0;
}

TEST(Dialog, AHiddenModalDialogIsTheThreadsLoopForWorkSentFromOtherThreads)
{
  CHiddenLoopDlg dlg;
  SenderData data = {&dlg, {0, 0}};
  HANDLE hSender = ::CreateThread(nullptr, 0, SendWork, &data, 0, nullptr);
  EXPECT_EQ(dlg.DoModal(), 1);
  ::WaitForSingleObject(hSender, 10000);
  ::CloseHandle(hSender);
  EXPECT_EQ(data.results[0], 10);
  EXPECT_EQ(data.results[1], 20);
  EXPECT_EQ(dlg.m_handlerThreads, (std::vector<DWORD>{::GetCurrentThreadId(), ::GetCurrentThreadId()}))
      << "the work runs on the dialog's thread";
  EXPECT_EQ(dlg.m_nShowMessages, 1) << "the loop shows it once";
  EXPECT_FALSE(dlg.m_bEverVisible);
}

TEST(Dialog, TemplatesComeFromWhicheverModuleOfTheChainHoldsThem)
{
  const tavuro_test::WString path = tavuro_test::AppDir() + u"\\AfxResourceFixture.dll";
  HINSTANCE library = AfxLoadLibrary(tavuro_test::W(path));
  ASSERT_NE(library, nullptr);
  CQuickDlg fromLibrary(IDD_FIXTURE_DIALOG);
  fromLibrary.m_nEndAtIdle = 9;
  EXPECT_EQ(fromLibrary.DoModal(), 9);
  ASSERT_TRUE(AfxFreeLibrary(library));
  CQuickDlg afterUnload(IDD_FIXTURE_DIALOG);
  EXPECT_EQ(afterUnload.DoModal(), -1);
}

// A modeless dialog that records its life and routes commands.
class CModelessDlg : public CDialog {
public:
  CallLog m_log;

protected:
  BOOL OnInitDialog() override
  {
    m_log.Add("OnInitDialog");
    return CDialog::OnInitDialog();
  }
  void PostNcDestroy() override { m_log.Add("PostNcDestroy"); }
};

// The owner of a modeless dialog sees the dialog's commands that the
// dialog does not handle itself.
class CCommandOwner : public CWnd {
public:
  CallLog m_log;

protected:
  afx_msg void OnHigh() { m_log.Add("owner OnHigh"); }
  afx_msg void OnLow() { m_log.Add("owner OnLow"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandOwner, CWnd)
  ON_COMMAND(0x8001, &CCommandOwner::OnHigh)
  ON_COMMAND(0x0123, &CCommandOwner::OnLow)
END_MESSAGE_MAP()

TEST(Dialog, ModelessDialogsLiveUntilDestroyedAndPassCommandsToTheirOwner)
{
  CCommandOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  CModelessDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_MODELESS, &owner));
  EXPECT_EQ(dlg.m_log.Joined(), "OnInitDialog");
  EXPECT_TRUE(dlg.IsWindowVisible()) << "the template is visible";
  EXPECT_EQ(dlg.GetParent(), &owner);
  CString text;
  dlg.GetDlgItemText(IDC_MODELESS_TEXT, text);
  EXPECT_EQ(text, CString(L"Modeless dialog"));

  struct Case {
    const char* what;
    UINT nID;
    const char* log;
  };
  const Case cases[] = {
    {"a command id goes on to the owner", 0x8001, "owner OnHigh"},
    {"a plain control id stops at the dialog", 0x0123, ""},
  };
  for (const Case& c : cases) {
    owner.m_log.Clear();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
    EXPECT_EQ(owner.m_log.Joined(), c.log) << c.what;
  }

  dlg.EndDialog(3);
  EXPECT_FALSE(dlg.IsWindowVisible()) << "ending a modeless dialog hides it";
  EXPECT_NE(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(dlg.m_log.Joined(), "OnInitDialog PostNcDestroy");
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  owner.DestroyWindow();
}

// A dialog that destroys its window while it initialises. Its memory is
// scribbled over when it is deleted (and freed only when the test ends), so
// whatever still reads the object after its PostNcDestroy sees garbage.
class CGoneInInitDlg : public CDialog {
public:
  explicit CGoneInInitDlg(BOOL bDeleteSelf) : m_bDeleteSelf(bDeleteSelf) {}
  static void* operator new(size_t n) { return ::operator new(n); }
  static void operator delete(void* p, size_t n)
  {
    memset(p, 0xDD, n);
    s_graveyard.push_back(p);
  }
  static void FreeGraveyard()
  {
    for (void* p : s_graveyard)
      ::operator delete(p);
    s_graveyard.clear();
  }
  static std::vector<void*> s_graveyard;

protected:
  BOOL OnInitDialog() override
  {
    DestroyWindow();
    return FALSE;
  }
  void PostNcDestroy() override
  {
    if (m_bDeleteSelf)
      delete this;
  }

private:
  BOOL m_bDeleteSelf;
};

std::vector<void*> CGoneInInitDlg::s_graveyard;

void CALLBACK QuitAfterTimeout(HWND, UINT, UINT_PTR, DWORD)
{
  ::PostQuitMessage(7);
}

TEST(Dialog, ADialogThatDestroysItselfInOnInitDialogIsNotTouchedAfterwards)
{
  // Modeless, deleting itself in PostNcDestroy: creation fails, and neither
  // the window procedure nor Create reads the deleted object.
  CGoneInInitDlg* pDlg = new CGoneInInitDlg(TRUE);
  EXPECT_FALSE(pDlg->Create(IDD_DLGINIT, nullptr));
  EXPECT_EQ(CGoneInInitDlg::s_graveyard.size(), 1u);
  CGoneInInitDlg::FreeGraveyard();

  // Modal: no loop is run for a window that is gone (a guard timer ends a
  // loop that would otherwise wait for ever).
  UINT_PTR guard = ::SetTimer(nullptr, 0, 3000, QuitAfterTimeout);
  CGoneInInitDlg modal(FALSE);
  EXPECT_EQ(modal.DoModal(), -1);
  ::KillTimer(nullptr, guard);
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the modal loop ran until the guard";
  EXPECT_EQ(modal.m_hWnd, nullptr);
}

// A modal dialog whose window is destroyed while its loop runs (as when its
// owner goes), without EndDialog.
class CDestroyedWhileModalDlg : public CDialog {
public:
  CDestroyedWhileModalDlg() : CDialog(IDD_DLGINIT) {}

protected:
  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    PostMessage(WM_TEST_STEP);
    return TRUE;
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM)
  {
    DestroyWindow();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDestroyedWhileModalDlg, CDialog)
  ON_MESSAGE(WM_TEST_STEP, &CDestroyedWhileModalDlg::OnStep)
END_MESSAGE_MAP()

TEST(Dialog, AModalLoopEndsWhenItsWindowIsDestroyed)
{
  UINT_PTR guard = ::SetTimer(nullptr, 0, 3000, QuitAfterTimeout);
  CDestroyedWhileModalDlg dlg;
  EXPECT_EQ(dlg.DoModal(), -1);
  ::KillTimer(nullptr, guard);
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the modal loop ran until the guard";
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Builds a DIALOG template in memory, control by control.
class CMemoryTemplate {
public:
  explicit CMemoryTemplate(DWORD dwExtraStyle = 0)
  {
    DLGTEMPLATE dlg = {};
    dlg.style = WS_POPUP | WS_CAPTION | DS_SETFONT | dwExtraStyle;
    dlg.cx = 120;
    dlg.cy = 80;
    Append(&dlg, sizeof dlg);
    Words({0, 0});          // no menu, the dialog class
    Text(L"In memory");    // caption
    Words({8});             // font size
    Text(L"MS Shell Dlg");
  }
  // A control of a predefined class, by its atom; no text, no creation data.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom)
  {
    Fixed(style, x, y, cx, cy, id);
    Words({0xFFFF, classAtom, 0, 0});
  }
  // A control of a class named in the template, titled by an ordinal, with
  // creation data.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, LPCWSTR className, WORD titleOrdinal,
            std::initializer_list<WORD> creationData)
  {
    Fixed(style, x, y, cx, cy, id);
    Text(className);
    Words({0xFFFF, titleOrdinal, static_cast<WORD>(creationData.size() * sizeof(WORD))});
    Words(creationData);
  }
  LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }
  const std::vector<WORD>& Data() const { return m_words; }

private:
  void Append(const void* p, size_t n)
  {
    const WORD* w = static_cast<const WORD*>(p);
    m_words.insert(m_words.end(), w, w + n / 2);
  }
  void Words(std::initializer_list<WORD> words) { m_words.insert(m_words.end(), words); }
  void Text(LPCWSTR text)
  {
    for (; *text; ++text)
      m_words.push_back(static_cast<WORD>(*text));
    m_words.push_back(0);
  }
  void Fixed(DWORD style, short x, short y, short cx, short cy, WORD id)
  {
    if (m_words.size() % 2)
      m_words.push_back(0);  // items start on a DWORD boundary
    DLGITEMTEMPLATE item = {};
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Append(&item, sizeof item);
    ++reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit;
  }

  std::vector<WORD> m_words;
};

// DLGINIT data: (control, message, length, ANSI text) entries and a zero.
std::vector<BYTE> DlgInit(const std::vector<std::pair<WORD, std::pair<WORD, std::string>>>& entries)
{
  std::vector<BYTE> data;
  auto put = [&](const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    data.insert(data.end(), b, b + n);
  };
  for (const auto& e : entries) {
    WORD id = e.first;
    WORD msg = e.second.first;
    DWORD len = static_cast<DWORD>(e.second.second.size() + 1);
    put(&id, 2);
    put(&msg, 2);
    put(&len, 4);
    put(e.second.second.c_str(), len);
  }
  WORD end = 0;
  put(&end, 2);
  return data;
}

std::vector<std::string> ListStrings(HWND hWnd, UINT getCount, UINT getText)
{
  std::vector<std::string> out;
  int n = static_cast<int>(::SendMessageW(hWnd, getCount, 0, 0));
  for (int i = 0; i < n; i++) {
    WCHAR buf[64] = {};
    ::SendMessageW(hWnd, getText, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(tavuro_test::Narrow(buf));
  }
  return out;
}

TEST(Dialog, InitialDataFillsListsFromTheTemplatesResourceOrFromMemory)
{
  using Strings = std::vector<std::string>;
  // The resource form, with the old message numbers the resource compiler writes.
  CModelessDlg fromResource;
  ASSERT_TRUE(fromResource.Create(IDD_DLGINIT, nullptr));
  EXPECT_EQ(ListStrings(::GetDlgItem(fromResource.m_hWnd, IDC_DLGINIT_COMBO), CB_GETCOUNT, CB_GETLBTEXT),
            (Strings{"Alpha", "Bravo"}));
  EXPECT_EQ(ListStrings(::GetDlgItem(fromResource.m_hWnd, IDC_DLGINIT_LIST), LB_GETCOUNT, LB_GETTEXT),
            (Strings{"Gamma"}));
  fromResource.DestroyWindow();

  // CreateIndirect with a template and data in memory; current and old
  // message numbers both work, and entries for controls not hosted here
  // are skipped.
  CMemoryTemplate tmpl;
  tmpl.Item(CBS_DROPDOWNLIST | WS_VSCROLL, 5, 5, 100, 60, 3001, 0x0085);
  tmpl.Item(LBS_NOTIFY | WS_VSCROLL, 5, 25, 100, 40, 3002, 0x0083);
  std::vector<BYTE> init = DlgInit({{3001, {CB_ADDSTRING, "one"}},
                                    {3001, {0x0403, "two"}},
                                    {3002, {0x0376, "control data"}},
                                    {3002, {LB_ADDSTRING, "three"}},
                                    {3002, {0x0401, "four"}}});
  CModelessDlg fromMemory;
  ASSERT_TRUE(fromMemory.CreateIndirect(tmpl.Get(), nullptr, init.data()));
  EXPECT_EQ(fromMemory.m_log.Joined(), "OnInitDialog");
  EXPECT_EQ(ListStrings(::GetDlgItem(fromMemory.m_hWnd, 3001), CB_GETCOUNT, CB_GETLBTEXT), (Strings{"one", "two"}));
  EXPECT_EQ(ListStrings(::GetDlgItem(fromMemory.m_hWnd, 3002), LB_GETCOUNT, LB_GETTEXT), (Strings{"three", "four"}));
  CString caption;
  fromMemory.GetWindowText(caption);
  EXPECT_EQ(caption, CString(L"In memory"));
  fromMemory.DestroyWindow();
}

// What a window of the HTML view's class was created with. The view itself
// is not loaded here: a class of that name records the creation instead.
struct CViewCreation {
  int nID;
  DWORD dwStyle;
  int cx;
  int cy;
  UINT_PTR title;     // an ordinal title as the control sees it, 0 for none
  DWORD dwData;       // the first bytes of the creation data, or 0
};

class CViewStandIn {
public:
  CViewStandIn()
  {
    s_created.clear();
    WNDCLASSEXW wc = {sizeof wc};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = HTMLVIEW_CLASSNAME;
    m_bRegistered = ::RegisterClassExW(&wc) != 0;
  }
  ~CViewStandIn() { ::UnregisterClassW(HTMLVIEW_CLASSNAME, ::GetModuleHandleW(nullptr)); }
  bool Registered() const { return m_bRegistered; }
  static const CViewCreation* Find(int nID)
  {
    for (const CViewCreation& c : s_created)
      if (c.nID == nID)
        return &c;
    return nullptr;
  }
  static std::vector<CViewCreation> s_created;

private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
  {
    if (message == WM_NCCREATE) {
      const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      CViewCreation c = {static_cast<int>(reinterpret_cast<INT_PTR>(cs->hMenu)), static_cast<DWORD>(cs->style),
                         cs->cx, cs->cy, 0, 0};
      // The dialog manager hands an ordinal on either as an integer name or
      // as 0xFFFF and the number.
      if (cs->lpszName != nullptr && IS_INTRESOURCE(cs->lpszName))
        c.title = reinterpret_cast<UINT_PTR>(cs->lpszName);
      else if (cs->lpszName != nullptr && cs->lpszName[0] == 0xFFFF)
        c.title = cs->lpszName[1];
      if (cs->lpCreateParams != nullptr)
        memcpy(&c.dwData, cs->lpCreateParams, sizeof c.dwData);
      s_created.push_back(c);
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }
  bool m_bRegistered = false;
};

std::vector<CViewCreation> CViewStandIn::s_created;

CString ClassOf(HWND hWnd)
{
  WCHAR name[64] = {};
  if (hWnd != nullptr)
    ::GetClassNameW(hWnd, name, 64);
  return name;
}

// Ends itself from OnInitDialog, after a look at its first browser control.
class CBrowserModalDlg : public CDialog {
public:
  explicit CBrowserModalDlg(UINT nID) : CDialog(nID) {}
  CString m_strClass;

protected:
  BOOL OnInitDialog() override
  {
    CDialog::OnInitDialog();
    m_strClass = ClassOf(::GetDlgItem(m_hWnd, IDC_BROWSER_FIRST));
    EndDialog(IDOK);
    return TRUE;
  }
};

TEST(Dialog, WebBrowserControlsOfATemplateAreMadeAsHtmlViews)
{
  CViewStandIn standIn;
  ASSERT_TRUE(standIn.Registered());
  const CString view(HTMLVIEW_CLASSNAME);
  struct Case {
    const char* what;
    UINT nIDTemplate;
  };
  const Case cases[] = {
    {"DIALOG resource", IDD_BROWSER},
    {"DIALOGEX resource", IDD_BROWSER_EX},
  };
  for (const Case& c : cases) {
    CModelessDlg dlg;
    ASSERT_TRUE(dlg.Create(c.nIDTemplate, nullptr)) << c.what;
    HWND hFirst = ::GetDlgItem(dlg.m_hWnd, IDC_BROWSER_FIRST);
    EXPECT_EQ(ClassOf(hFirst), view) << c.what;
    EXPECT_EQ(ClassOf(::GetDlgItem(dlg.m_hWnd, IDC_BROWSER_SECOND)), view) << c.what << ": CLSID in lower case";
    // Place and size in dialog units, mapped apart as the dialog manager does.
    CRect place(5, 20, 120, 60);
    dlg.MapDialogRect(&place);
    CRect actual;
    ::GetWindowRect(hFirst, &actual);
    dlg.ScreenToClient(&actual);
    EXPECT_EQ(actual.left, place.left) << c.what;
    EXPECT_EQ(actual.top, place.top) << c.what;
    EXPECT_EQ(actual.Width(), place.right) << c.what;
    EXPECT_EQ(actual.Height(), place.bottom) << c.what;
    EXPECT_TRUE(::GetWindowLongW(hFirst, GWL_STYLE) & WS_TABSTOP) << c.what;
    // The controls around it are read from the copy as they were.
    EXPECT_EQ(ClassOf(::GetDlgItem(dlg.m_hWnd, IDC_BROWSER_EDIT)), CString(L"Edit")) << c.what;
    CString text;
    dlg.GetDlgItemText(IDC_BROWSER_TEXT, text);
    EXPECT_EQ(text, CString(L"After the browser")) << c.what;
    dlg.DestroyWindow();
  }

  CBrowserModalDlg modal(IDD_BROWSER_EX);
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(modal.m_strClass, view) << "modal dialogs too";

  // In memory: the rewritten control is made exactly as one that names the
  // view's class, with its title and creation data; a class that only
  // begins with the CLSID is left alone (and, unknown, not made).
  CMemoryTemplate tmpl(DS_NOFAILCREATE);
  tmpl.Item(0, 5, 5, 50, 30, 4001, AFX_WEBBROWSER_CLASS, 7, {0x1234, 0x5678});
  tmpl.Item(0, 5, 5, 50, 30, 4002, HTMLVIEW_CLASSNAME, 7, {0x1234, 0x5678});
  tmpl.Item(0, 5, 40, 50, 30, 4003, AFX_WEBBROWSER_CLASS L"x", 0, {});
  tmpl.Item(SS_LEFT, 5, 60, 50, 10, 4004, 0x0082);
  const std::vector<WORD> before = tmpl.Data();
  CModelessDlg fromMemory;
  ASSERT_TRUE(fromMemory.CreateIndirect(tmpl.Get(), nullptr));
  EXPECT_EQ(tmpl.Data(), before) << "the template itself is not changed";
  const CViewCreation* rewritten = CViewStandIn::Find(4001);
  const CViewCreation* named = CViewStandIn::Find(4002);
  ASSERT_NE(rewritten, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(rewritten->dwStyle, named->dwStyle);
  EXPECT_EQ(rewritten->cx, named->cx);
  EXPECT_EQ(rewritten->cy, named->cy);
  EXPECT_EQ(rewritten->title, 7u);
  EXPECT_EQ(rewritten->dwData, named->dwData);
  EXPECT_NE(named->dwData, 0u) << "the creation data reached the control";
  EXPECT_EQ(::GetDlgItem(fromMemory.m_hWnd, 4003), nullptr);
  EXPECT_EQ(ClassOf(::GetDlgItem(fromMemory.m_hWnd, 4004)), CString(L"Static"));
  fromMemory.DestroyWindow();
}

// A dialog painted in colours of its own, for a look at the screen.
const COLORREF kDialogColour = RGB(0, 128, 255);
const COLORREF kPanelColour = RGB(255, 200, 0);

class CColouredDlg : public CDialog {
public:
  CColouredDlg() : m_dialogBrush(kDialogColour), m_panelBrush(kPanelColour) {}

protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC)
  {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, kDialogColour);
    return TRUE;
  }
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
  {
    if (pWnd->GetDlgCtrlID() == IDC_SCREENSHOT_PANEL)
      return m_panelBrush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  DECLARE_MESSAGE_MAP()

private:
  CBrush m_dialogBrush;
  CBrush m_panelBrush;
};

BEGIN_MESSAGE_MAP(CColouredDlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(Dialog, ScreenshotShowsTheDialogAsItPaintsItself)
{
  CColouredDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SCREENSHOT, nullptr));
  dlg.SetWindowPos(&CWnd::wndTopMost, 100, 120, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  dlg.UpdateWindow();

  tavuro_test::CScreenshot shot("afx-dialog-paints-itself", 500);
  ASSERT_TRUE(shot.Ok()) << shot.Error();

  CPoint client(4, 4);
  dlg.ClientToScreen(&client);
  CRect panel;
  dlg.GetDlgItem(IDC_SCREENSHOT_PANEL)->GetWindowRect(&panel);
  CPoint centre = panel.CenterPoint();
  EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {
                                                 {"dialog background", client.x, client.y, kDialogColour},
                                                 {"panel from the colour request", centre.x, centre.y, kPanelColour},
                                             },
                                       0));
  dlg.DestroyWindow();
}

} // namespace
