// What the skinned-dialog window tests share: the skin manager on the two
// test skins (or the shipped ones), a test dialog that records what reaches
// it, a solid backdrop window to see the region against, a script run on a
// thread of its own while the test's thread sits in a menu loop, and the
// test wrappers the control factory makes.
#pragma once
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include "FixtureSkins.h"
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinnableDialog.h"
#include "Sabrel/Core/SkinControlFactory.h"
#include "Sabrel/Core/tests/fixtures/DialogFixtureIds.h"
#include "Sabrel/Core/tests/fixtures/DialogSkinColours.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

namespace dialog_test {

inline CString DosFolder(const std::string& unixPath)
{
  return CString(tavuro_test::W(tavuro_test::DosPath(unixPath)));
}

// The frame's thickness the dialogs take from the system, at most 4 pixels.
inline int XBorder()
{
  return std::min(::GetSystemMetrics(SM_CXFRAME), 4);
}

inline int YBorder()
{
  return std::min(::GetSystemMetrics(SM_CYFRAME), 4);
}

// The folder holding the test skins "Dialog A" and "Dialog B".
inline CString TestSkinsFolder()
{
  return DosFolder(tavuro_test::SourceDirUnix() + "/Sabrel/Core/tests/fixtures/DialogSkins");
}

// The shipped skins of the application folder's data.
inline CString ShippedSkinsFolder()
{
  return DosFolder(tavuro_test::SourceDirUnix() + "/data/Skins");
}

// The skin manager for one test, with popup-menu skinning on, the skin
// selected; gone at the end of the test.
class CSkinScope {
public:
  explicit CSkinScope(const CString& folder = TestSkinsFolder(), const CString& skin = L"Dialog A")
  {
    CSkinManager::SetInstanceHandle(::GetModuleHandleW(nullptr));
    CSkinManager::Initialize(folder, TRUE, 0);
    m_nSkins = CSkinManager::GetInstance()->LoadSkinData();
    CSkinManager::GetInstance()->SelectSkin(skin);
  }
  ~CSkinScope() { CSkinManager::Uninitialize(); }
  CSkinScope(const CSkinScope&) = delete;
  CSkinScope& operator=(const CSkinScope&) = delete;
  int Skins() const { return m_nSkins; }
  void Select(const CString& skin) { CSkinManager::GetInstance()->SelectSkin(skin); }

private:
  int m_nSkins = 0;
};

// A modeless skinned dialog that records closes, commands and the command
// target's notifications, and destroys itself on OK and Cancel.
class CTestDialog : public CSkinnableDialog {
public:
  explicit CTestDialog(UINT nIDTemplate = IDD_SKINNED) : CSkinnableDialog(nIDTemplate, nullptr), m_nMake(nIDTemplate)
  {
  }
  // The default constructor's dialog, created from nIDTemplate.
  struct DefaultConstructed {};
  CTestDialog(DefaultConstructed, UINT nIDTemplate) : m_nMake(nIDTemplate) {}

  BOOL Make(int x = 100, int y = 100, int cx = 400, int cy = 300)
  {
    if (!Create(m_nMake, nullptr))
      return FALSE;
    MoveWindow(x, y, cx, cy, TRUE);
    return TRUE;
  }

  using CSkinnableDialog::GetHoveredMenu;

  UINT m_nMake;
  // Given to SetMenu right after WM_CREATE, before OnInitDialog.
  CMenu* m_pCreateMenu = nullptr;
  int m_nClose = 0;
  int m_nSysClose = 0;
  std::vector<UINT> m_commands;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
  {
    if (lParam == 0)
      m_commands.push_back(LOWORD(wParam));
    return CSkinnableDialog::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_CLOSE)
      ++m_nClose;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)
      ++m_nSysClose;
    const LRESULT lResult = CSkinnableDialog::WindowProc(message, wParam, lParam);
    if (message == WM_CREATE && m_pCreateMenu != nullptr)
      SetMenu(m_pCreateMenu);
    return lResult;
  }
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
};

// A plain top-level window of one colour, to stand behind a dialog.
class CBackdrop {
public:
  CBackdrop(COLORREF colour, const RECT& rc)
  {
    m_hBrush = ::CreateSolidBrush(colour);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = m_hBrush;
    wc.lpszClassName = L"DialogTestBackdrop";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(WS_EX_NOACTIVATE, L"DialogTestBackdrop", L"", WS_POPUP | WS_VISIBLE, rc.left, rc.top,
                               rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, ::GetModuleHandleW(nullptr),
                               nullptr);
    // The class keeps the brush of its first registration.
    ::SetClassLongPtrW(m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(m_hBrush));
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  ~CBackdrop()
  {
    ::DestroyWindow(m_hWnd);
    ::DeleteObject(m_hBrush);
  }
  CBackdrop(const CBackdrop&) = delete;
  CBackdrop& operator=(const CBackdrop&) = delete;
  HWND Get() const { return m_hWnd; }

private:
  HWND m_hWnd = nullptr;
  HBRUSH m_hBrush = nullptr;
};

using tavuro_test::OpenPopupMenu;
using tavuro_test::RunScript;
using tavuro_test::WaitFor;

// A window point of a dialog on the screen.
inline POINT WindowPoint(HWND hWnd, int x, int y)
{
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return POINT{rc.left + x, rc.top + y};
}

// ---- Test wrappers made by the control factory ----------------------------

// What a test wrapper was made for.
class CSkinnableTestControl : public CWnd {
  DECLARE_DYNAMIC(CSkinnableTestControl)
public:
  explicit CSkinnableTestControl(tagSKINWRAPPER_KIND kind) : m_kind(kind) {}
  tagSKINWRAPPER_KIND m_kind;
};

// A grip that paints its image.
class CSkinnableTestGrip : public CWnd {
  DECLARE_DYNAMIC(CSkinnableTestGrip)
public:
  HBITMAP m_hImage = nullptr;
  CRect m_rcSource;

protected:
  afx_msg void OnPaint()
  {
    CPaintDC dc(this);
    if (m_hImage == nullptr)
      return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMem, m_hImage);
    ::BitBlt(dc.GetSafeHdc(), 0, 0, m_rcSource.Width(), m_rcSource.Height(), hMem, m_rcSource.left, m_rcSource.top,
             SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
  }
  DECLARE_MESSAGE_MAP()
};

// Puts a factory of test wrappers in place for one test.
class CTestControlFactory {
public:
  CTestControlFactory();
  ~CTestControlFactory();
  CTestControlFactory(const CTestControlFactory&) = delete;
  CTestControlFactory& operator=(const CTestControlFactory&) = delete;

private:
  const SKINCONTROL_FACTORY* m_pPrevious;
};

} // namespace dialog_test
