// CDialog: creation from templates, the modal loop, and the dialog's own
// command and key handling.
#include "Platform/Afx/CDialog.h"
#include <cstring>
#include "Platform/Afx/AfxDialogTemplate.h"
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxGdiObjects.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CWinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The dialog procedure of every dialog of the layer: the dialog's messages
// go through its object (the window is hooked at creation); only
// WM_INITDIALOG comes here, to call OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
  if (message != WM_INITDIALOG)
    return FALSE;
  return AfxCallGuarded("OnInitDialog", [&]() -> INT_PTR {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
  }, static_cast<INT_PTR>(FALSE));
}

// The style and position of a template, DIALOG or DIALOGEX.
void TemplateStyleAndPosition(LPCDLGTEMPLATE lpTemplate, DWORD* pStyle, short* pX, short* pY)
{
  const WORD* pWords = reinterpret_cast<const WORD*>(lpTemplate);
  if (pWords[1] == 0xFFFF) {
    // DIALOGEX: version, signature, help id, extended style, style, items, x, y
    const BYTE* p = reinterpret_cast<const BYTE*>(lpTemplate);
    memcpy(pStyle, p + 12, sizeof(DWORD));
    memcpy(pX, p + 18, sizeof(short));
    memcpy(pY, p + 20, sizeof(short));
  } else {
    *pStyle = lpTemplate->style;
    *pX = lpTemplate->x;
    *pY = lpTemplate->y;
  }
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_hDialogTemplate(nullptr), m_lpDialogTemplate(nullptr), m_lpDialogInit(nullptr),
      m_pParentWnd(nullptr), m_hWndTop(nullptr), m_nIDHelp(0)
{
}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
  SetTemplateName(lpszTemplateName);
  m_pParentWnd = pParentWnd;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
  m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
  m_nIDHelp = nIDTemplate;
  m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
    DestroyWindow();
}

void CDialog::SetTemplateName(LPCWSTR lpszTemplateName)
{
  // A name (not an integer id) is kept as a copy of its own.
  if (IS_INTRESOURCE(lpszTemplateName) || lpszTemplateName == nullptr) {
    m_lpszTemplateName = lpszTemplateName;
    if (lpszTemplateName != nullptr)
      m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  } else {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
  }
}

// ---- Modeless creation --------------------------------------------------------------------

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
  SetTemplateName(lpszTemplateName);
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HRSRC hResource = ::FindResourceW(hInst, m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
  if (hTemplate == nullptr)
    return FALSE;
  m_lpDialogInit = nullptr;
  return CreateDlgIndirect(static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)), pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
  if (lpDialogTemplate == nullptr)
    return FALSE;
  if (pParentWnd == nullptr)
    pParentWnd = AfxGetMainWnd();
  m_lpDialogInit = lpDialogInit;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
  LPCDLGTEMPLATE lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  return CreateIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
  m_lpDialogTemplate = lpDialogTemplate;
  m_lpDialogInit = lpDialogInit;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
  m_hDialogTemplate = hDialogTemplate;
  m_pParentWnd = pParentWnd;
  return hDialogTemplate != nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
  if (m_hWnd != nullptr || lpDialogTemplate == nullptr)
    return FALSE;
  if (hInst == nullptr)
    hInst = AfxGetResourceHandle();
  // WebBrowser controls of the template are made as HTML views.
  std::vector<WORD> withHtmlViews;
  if (AfxCopyTemplateWithHtmlViews(lpDialogTemplate, withHtmlViews))
    lpDialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(withHtmlViews.data());
  // EndDialog in OnInitDialog clears the flag, and the window goes again.
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate())
    PostNcDestroy();  // the window never came to exist
  // A dialog destroyed in OnInitDialog has no window to run, and its
  // PostNcDestroy may have deleted this object: nothing of it is read.
  if (hWnd != nullptr && !::IsWindow(hWnd))
    return FALSE;
  if (hWnd != nullptr && !(m_nFlags & WF_CONTINUEMODAL)) {
    ::DestroyWindow(hWnd);
    hWnd = nullptr;
  }
  return hWnd != nullptr;
}

// ---- Modal loop ---------------------------------------------------------------------------

HWND CDialog::PreModal()
{
  return GetSafeOwner_(m_pParentWnd->GetSafeHwnd(), &m_hWndTop);
}

void CDialog::PostModal()
{
  Detach();  // in case the window outlived its loop
  if (::IsWindow(m_hWndTop))
    ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr && pThread->m_pActiveWnd == this)
    pThread->m_pActiveWnd = nullptr;
}

INT_PTR CDialog::DoModal()
{
  if (m_hWnd != nullptr)
    return -1;  // a modeless dialog cannot run modally
  LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
  HGLOBAL hDialogTemplate = m_hDialogTemplate;
  HINSTANCE hInst = AfxGetResourceHandle();
  if (m_lpszTemplateName != nullptr) {
    hInst = AfxFindResourceHandle(m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HRSRC hResource = ::FindResourceW(hInst, m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    hDialogTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
  }
  if (hDialogTemplate != nullptr)
    lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  if (lpDialogTemplate == nullptr)
    return -1;

  // The owner is disabled while the dialog runs.
  HWND hWndParent = PreModal();
  BOOL bEnableParent = FALSE;
  if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  try {
    if (CreateDlgIndirect(lpDialogTemplate, FromHandle(hWndParent), hInst)) {
      if (m_nFlags & WF_CONTINUEMODAL) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
          dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
      }
      // Hidden before the owner is enabled, so the owner gets activated.
      if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    WCHAR text[512];
    AfxReportEntryException("DoModal", e->GetErrorMessage(text, 512) ? text : L"class-library exception");
    e->Delete();
    m_nModalResult = -1;
  }
  if (bEnableParent)
    ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
    ::SetActiveWindow(hWndParent);
  DestroyWindow();
  PostModal();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
    EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

// ---- Controls -----------------------------------------------------------------------------

void CDialog::NextDlgCtrl() const
{
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}

void CDialog::SetDefID(UINT nID)
{
  ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
  return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
  ::MapDialogRect(m_hWnd, lpRect);
}

// ---- Initialisation and commands ----------------------------------------------------------

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
  PreInitDialog();
  // The dialog manager's processing calls the dialog procedure, which
  // calls OnInitDialog.
  return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

void CDialog::PreInitDialog()
{
}

void CDialog::OnSetFont(CFont*)
{
}

BOOL CDialog::OnInitDialog()
{
  BOOL bDlgInit = m_lpDialogInit != nullptr ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
  if (!bDlgInit || !UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK()
{
  // A failed validation keeps the dialog open, with the focus on the control.
  if (!UpdateData(TRUE))
    return;
  EndDialog(IDOK);
}

void CDialog::OnCancel()
{
  EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
  if (CWnd::PreTranslateMessage(pMsg))
    return TRUE;
  // Escape in a multi-line edit would be swallowed by the edit: it still
  // cancels the dialog unless its Cancel button is disabled.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
    WCHAR szClass[16] = {};
    ::GetClassNameW(pMsg->hwnd, szClass, 16);
    if (::lstrcmpiW(szClass, L"Edit") == 0) {
      HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (hItem == nullptr || ::IsWindowEnabled(hItem)) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
      }
    }
  }
  return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if ((nCode != CN_COMMAND && static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
    return FALSE;  // control notifications, plain ids and system commands stop here
  CWnd* pOwner = GetParent();
  if (pOwner != nullptr && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDialog::CheckAutoCenter()
{
  LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
  if (m_lpszTemplateName != nullptr) {
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HRSRC hResource = ::FindResourceW(hInst, m_lpszTemplateName, reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
    if (hTemplate != nullptr)
      lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
  } else if (m_hDialogTemplate != nullptr) {
    lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(m_hDialogTemplate));
  }
  if (lpDialogTemplate == nullptr)
    return TRUE;
  DWORD dwStyle = 0;
  short x = 0;
  short y = 0;
  TemplateStyleAndPosition(lpDialogTemplate, &dwStyle, &x, &y);
  return !(dwStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) && x == 0 && y == 0;
}
