// CWnd: attaching, creating and destroying windows, and the members that
// wrap the platform's window functions.
#include "Platform/Afx/CWnd.h"
#include <mutex>
#include <set>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CDC.h"
#include "Platform/Afx/CWinThread.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const WCHAR afxWndClassName[] = L"AfxWnd";

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

CObject* NewTempWnd(HANDLE h)
{
  CWnd* pWnd = new CWnd;
  pWnd->m_hWnd = static_cast<HWND>(h);
  return pWnd;
}

void DeleteTempWnd(CObject* pObject)
{
  CWnd* pWnd = static_cast<CWnd*>(pObject);
  pWnd->m_hWnd = nullptr;
  delete pWnd;
}

CAfxHandleMap& WndMap()
{
  static CAfxHandleMap map(NewTempWnd, DeleteTempWnd);
  return map;
}

// Registers the default window class once.
void RegisterDefaultClass()
{
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = afxWndClassName;
    ::RegisterClassW(&wc);
  });
}

BOOL ModifyStyleBits(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, nStyleOffset));
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle)
    return FALSE;
  ::SetWindowLongW(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

struct DescendantMessage {
  HWND hWndParent;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  BOOL bDeep;
  BOOL bOnlyPerm;
};

void SendToDescendants(HWND hWnd, const DescendantMessage& msg)
{
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (msg.bOnlyPerm) {
      CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
      if (pWnd != nullptr)
        AfxCallWndProc(pWnd, pWnd->m_hWnd, msg.message, msg.wParam, msg.lParam);
    } else {
      ::SendMessageW(hWndChild, msg.message, msg.wParam, msg.lParam);
    }
    if (msg.bDeep && ::GetTopWindow(hWndChild) != nullptr)
      SendToDescendants(hWndChild, msg);
  }
}

} // namespace

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
  static std::mutex lock;
  static std::set<CString> registered;  // node-based: the names stay where they are
  CString strName;
  strName.Format(L"AfxWnd:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
                 static_cast<void*>(hIcon));
  std::lock_guard<std::mutex> guard(lock);
  auto it = registered.find(strName);
  if (it != registered.end())
    return *it;
  WNDCLASSW wc = {};
  wc.style = nClassStyle;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = strName;
  WNDCLASSW existing = {};
  if (!::GetClassInfoW(wc.hInstance, strName, &existing) && !::RegisterClassW(&wc))
    AfxThrowResourceException();
  return *registered.insert(strName).first;
}

// ---- Construction ----------------------------------------------------------------

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_nFlags(0), m_nModalResult(0), m_bStatic(FALSE)
{
}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr), m_nFlags(0), m_nModalResult(0), m_bStatic(TRUE)
{
}

CWnd::~CWnd()
{
  if (m_bStatic)
    return;
  AFX_WIN_THREAD_STATE* pState = AfxGetWinThreadState();
  if (pState->m_pLastHit == this)
    pState->m_pLastHit = nullptr;
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
    // Destroying the window here reaches only this class's handlers: the
    // derived parts of the object are gone already.
    DestroyWindow();
    // A window of another thread cannot be destroyed from here; it must
    // not keep routing its messages to an object that is gone.
    if (m_hWnd != nullptr)
      UnsubclassWindow();
  }
}

HWND CWnd::GetSafeHwnd() const
{
  const CWnd* pThis = this;
  // A null object gives a null handle; keep the compiler from assuming
  // that this is never null.
  asm("" : "+r"(pThis));
  return pThis == nullptr ? nullptr : pThis->m_hWnd;
}

// ---- Handle map and subclassing --------------------------------------------------

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
  return static_cast<CWnd*>(WndMap().FromHandle(hWnd));
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
  return hWnd == nullptr ? nullptr : static_cast<CWnd*>(WndMap().LookupPermanent(hWnd));
}

void PASCAL CWnd::DeleteTempMap()
{
  WndMap().DeleteTemp();
}

BOOL CWnd::Attach(HWND hWndNew)
{
  if (hWndNew == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWndNew) != nullptr)
    return FALSE;
  m_hWnd = hWndNew;
  WndMap().SetPermanent(m_hWnd, this);
  return TRUE;
}

HWND CWnd::Detach()
{
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) {
    if (FromHandlePermanent(hWnd) == this)
      WndMap().RemoveHandle(hWnd);
    m_hWnd = nullptr;
  }
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
  if (hWnd == nullptr)
    return FALSE;
  // A window whose procedure is ours already belongs to another object,
  // which holds its real procedure.
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == AfxGetAfxWndProc())
    return FALSE;
  if (!Attach(hWnd))
    return FALSE;
  PreSubclassWindow();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
  if (*lplpfn == nullptr)
    *lplpfn = oldWndProc;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
  HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
  return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
  if (m_hWnd == nullptr)
    return nullptr;
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  if (*lplpfn != nullptr)
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
  *lplpfn = nullptr;
  return Detach();
}

void CWnd::PreSubclassWindow()
{
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
  return &m_pfnSuper;
}

// ---- Creation and destruction ------------------------------------------------------

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                  pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
  if (m_hWnd != nullptr)
    return FALSE;
  CREATESTRUCTW cs = {};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate())
    PostNcDestroy();  // the window never came to exist
  return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
  if (cs.lpszClass == nullptr) {
    RegisterDefaultClass();
    cs.lpszClass = afxWndClassName;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow()
{
  if (m_hWnd == nullptr)
    return FALSE;
  HWND hWnd = m_hWnd;
  BOOL bPermanent = FromHandlePermanent(hWnd) == this;
  BOOL bResult = ::DestroyWindow(hWnd);
  // A permanent object is detached by WM_NCDESTROY (and may be deleted by
  // PostNcDestroy); a plain wrapper just lets go of the handle.
  if (!bPermanent)
    m_hWnd = nullptr;
  return bResult;
}

void CWnd::PostNcDestroy()
{
}

// ---- Styles ---------------------------------------------------------------------------

DWORD CWnd::GetStyle() const
{
  return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
  return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  return ModifyStyleBits(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
  return ModifyStyleBits(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// ---- Messages -------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
  return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
  SendToDescendants(m_hWnd, DescendantMessage{m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm});
}

LRESULT CWnd::Default()
{
  const MSG& msg = AfxGetWinThreadState()->m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (m_pfnSuper != nullptr)
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult))
    lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

// ---- Window relations -----------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
  return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
  return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const
{
  return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
  ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pOwnerWnd->GetSafeHwnd()));
}

CWnd* CWnd::GetTopLevelParent() const
{
  // Up through parents and, past the first top-level window, owners.
  if (m_hWnd == nullptr)
    return nullptr;
  HWND hWndParent = m_hWnd;
  for (;;) {
    HWND hWndT = (::GetWindowLongW(hWndParent, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWndParent)
                                                                       : ::GetWindow(hWndParent, GW_OWNER);
    if (hWndT == nullptr)
      break;
    hWndParent = hWndT;
  }
  return FromHandle(hWndParent);
}

CWnd* CWnd::GetTopLevelOwner() const
{
  if (m_hWnd == nullptr)
    return nullptr;
  HWND hWndOwner = m_hWnd;
  HWND hWndT;
  while ((hWndT = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr)
    hWndOwner = hWndT;
  return FromHandle(hWndOwner);
}

CWnd* CWnd::GetParentOwner() const
{
  if (m_hWnd == nullptr)
    return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLongW(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != nullptr)
    hWndParent = hWndT;
  return FromHandle(hWndParent);
}

HWND PASCAL CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop)
{
  HWND hWnd = hParent;
  if (hWnd == nullptr)
    hWnd = AfxGetMainWnd()->GetSafeHwnd();
  // A popup window cannot be owned by a child window.
  while (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
    hWnd = ::GetParent(hWnd);
  // The top-level window above it is disabled as well.
  HWND hWndTop = hWnd;
  for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop))
    hWndTop = hWndTemp;
  if (hParent == nullptr && hWnd != nullptr)
    hWnd = ::GetLastActivePopup(hWnd);
  if (pWndTop != nullptr) {
    if (hWndTop != nullptr && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
      *pWndTop = hWndTop;
      ::EnableWindow(hWndTop, FALSE);
    } else {
      *pWndTop = nullptr;
    }
  }
  return hWnd;
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
  return FromHandle(GetSafeOwner_(pParent->GetSafeHwnd(), pWndTop));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
  return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const
{
  return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetLastActivePopup() const
{
  return FromHandle(::GetLastActivePopup(m_hWnd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
  return ::IsChild(m_hWnd, pWnd->GetSafeHwnd());
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
  return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const
{
  return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}

CWnd* PASCAL CWnd::WindowFromPoint(POINT point)
{
  return FromHandle(::WindowFromPoint(point));
}

CWnd* PASCAL CWnd::FindWindow(LPCWSTR lpszClassName, LPCWSTR lpszWindowName)
{
  return FromHandle(::FindWindowW(lpszClassName, lpszWindowName));
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
  return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
  // Direct children first, then each child's descendants.
  HWND hWndChild = ::GetDlgItem(m_hWnd, nID);
  if (hWndChild != nullptr) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      CWnd wndChild(hWndChild);
      CWnd* pWnd = wndChild.GetDescendantWindow(nID, bOnlyPerm);
      if (pWnd != nullptr)
        return pWnd;
    }
    CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
    if (pWnd != nullptr)
      return pWnd;
  }
  for (hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (::GetTopWindow(hWndChild) != nullptr) {
      CWnd wndChild(hWndChild);
      CWnd* pWnd = wndChild.GetDescendantWindow(nID, bOnlyPerm);
      if (pWnd != nullptr)
        return pWnd;
    }
  }
  return nullptr;
}

// ---- Dialog items ----------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const
{
  return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
  *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const
{
  return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
  return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
  return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
  ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
  for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
    if (IsDlgButtonChecked(nID))
      return nID;
  }
  return 0;
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
  return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
  ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

int CWnd::GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const
{
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd == nullptr) {
    rString.Empty();
    return 0;
  }
  CWnd(hWnd).GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString)
{
  ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
  return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// ---- Text and fonts ----------------------------------------------------------------------

void CWnd::SetWindowText(LPCWSTR lpszString)
{
  ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const
{
  return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
  int nLen = ::GetWindowTextLengthW(m_hWnd);
  ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
  return ::GetWindowTextLengthW(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}

CFont* CWnd::GetFont() const
{
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// ---- Geometry ----------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
  return ::SetWindowPos(m_hWnd, pWndInsertAfter == nullptr ? nullptr : pWndInsertAfter->m_hWnd, x, y, cx, cy, nFlags);
}

void CWnd::BringWindowToTop()
{
  ::BringWindowToTop(m_hWnd);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
  ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
  ::GetClientRect(m_hWnd, lpRect);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
  WINDOWPLACEMENT placement = *lpwndpl;
  placement.length = sizeof(WINDOWPLACEMENT);
  return ::SetWindowPlacement(m_hWnd, &placement);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
  ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
  ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
  ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
  ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : nullptr;
  if (pAlternateOwner == nullptr) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != nullptr) {
      // Not over an owner that is hidden or minimised.
      if (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter))
        hWndCenter = nullptr;
    }
  }
  CRect rcDlg;
  GetWindowRect(&rcDlg);
  CRect rcArea;
  CRect rcCenter;
  if (dwStyle & WS_CHILD) {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    if (hWndCenter != nullptr) {
      ::GetClientRect(hWndCenter, &rcCenter);
      ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    } else {
      rcCenter = rcArea;
    }
  } else {
    // Within the work area of the monitor of the window (or its owner).
    HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(hMonitor, &mi);
    rcArea = mi.rcWork;
    if (hWndCenter != nullptr)
      ::GetWindowRect(hWndCenter, &rcCenter);
    else
      rcCenter = rcArea;
  }
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
  if (xLeft + rcDlg.Width() > rcArea.right)
    xLeft = rcArea.right - rcDlg.Width();
  if (xLeft < rcArea.left)
    xLeft = rcArea.left;
  if (yTop + rcDlg.Height() > rcArea.bottom)
    yTop = rcArea.bottom - rcDlg.Height();
  if (yTop < rcArea.top)
    yTop = rcArea.top;
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::CheckAutoCenter()
{
  return TRUE;
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
  return ::SetWindowRgn(m_hWnd, hRgn, bRedraw);
}

int CWnd::GetWindowRgn(HRGN hRgn) const
{
  return ::GetWindowRgn(m_hWnd, hRgn);
}

// ---- Visibility and state -----------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
  return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
  return ::IsWindowVisible(m_hWnd);
}

void CWnd::ShowOwnedPopups(BOOL bShow)
{
  ::ShowOwnedPopups(m_hWnd, bShow);
}

BOOL CWnd::IsIconic() const
{
  return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
  return ::IsZoomed(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const
{
  return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
  return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::FlashWindow(BOOL bInvert)
{
  return ::FlashWindow(m_hWnd, bInvert);
}

BOOL CWnd::FlashWindowEx(DWORD dwFlags, UINT uCount, DWORD dwTimeout)
{
  FLASHWINFO fwi = {};
  fwi.cbSize = sizeof(fwi);
  fwi.hwnd = m_hWnd;
  fwi.dwFlags = dwFlags;
  fwi.uCount = uCount;
  fwi.dwTimeout = dwTimeout;
  return ::FlashWindowEx(&fwi);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                             reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
  return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// ---- Focus, activation and capture -------------------------------------------------------

CWnd* PASCAL CWnd::GetFocus()
{
  return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
  return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetActiveWindow()
{
  return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
  return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetForegroundWindow()
{
  return FromHandle(::GetForegroundWindow());
}

BOOL CWnd::SetForegroundWindow()
{
  return ::SetForegroundWindow(m_hWnd);
}

CWnd* PASCAL CWnd::GetCapture()
{
  return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
  return FromHandle(::SetCapture(m_hWnd));
}

// ---- Painting ------------------------------------------------------------------------------

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
  return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
  ::EndPaint(m_hWnd, lpPaint);
}

CDC* CWnd::GetDC()
{
  return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
  return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags)
{
  return CDC::FromHandle(::GetDCEx(m_hWnd, static_cast<HRGN>(prgnClip->GetSafeHandle()), flags));
}

int CWnd::ReleaseDC(CDC* pDC)
{
  return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

void CWnd::UpdateWindow()
{
  ::UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
  SendMessage(WM_SETREDRAW, bRedraw, 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
  return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase)
{
  return ::GetUpdateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()), bErase);
}

void CWnd::Invalidate(BOOL bErase)
{
  ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
  ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
  ::InvalidateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()), bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
  ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::ValidateRgn(CRgn* pRgn)
{
  ::ValidateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()));
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
  return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(prgnUpdate->GetSafeHandle()), flags);
}

BOOL CWnd::LockWindowUpdate()
{
  return ::LockWindowUpdate(m_hWnd);
}

void CWnd::UnlockWindowUpdate()
{
  ::LockWindowUpdate(nullptr);
}

// ---- Scrolling ------------------------------------------------------------------------------

int CWnd::GetScrollPos(int nBar) const
{
  return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
  return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
  ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
  ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}

int CWnd::GetScrollLimit(int nBar)
{
  SCROLLINFO info = {};
  if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
    return 0;
  int nMax = info.nMax;
  if (info.nPage > 1)
    nMax -= static_cast<int>(info.nPage) - 1;
  return nMax;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
  ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags)
{
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, static_cast<HRGN>(prgnUpdate->GetSafeHandle()),
                          lpRectUpdate, flags);
}

// ---- Timers -----------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
  return ::KillTimer(m_hWnd, nIDEvent);
}

// ---- Menus ------------------------------------------------------------------------------------

CMenu* CWnd::GetMenu() const
{
  return AfxMenuFromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
  return ::SetMenu(m_hWnd, AfxMenuHandle(pMenu));
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
  return AfxMenuFromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

void CWnd::DrawMenuBar()
{
  ::DrawMenuBar(m_hWnd);
}

// Stand-ins until the menu classes supply these (their definitions win).
__attribute__((weak)) CMenu* AfxMenuFromHandle(HMENU)
{
  return nullptr;
}

__attribute__((weak)) HMENU AfxMenuHandle(const CMenu*)
{
  return nullptr;
}

__attribute__((weak)) BOOL AfxMenuDrawItem(LPDRAWITEMSTRUCT)
{
  return FALSE;
}

__attribute__((weak)) BOOL AfxMenuMeasureItem(CWnd*, LPMEASUREITEMSTRUCT)
{
  return FALSE;
}

// ---- The thread's main window ---------------------------------------------------------------

CWnd* AfxGetMainWnd()
{
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}
