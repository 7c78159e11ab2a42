// The HTML view host of the skin engine.
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Logging/Log.h"
#include "Sabrel/Core/CCHTMLElementEventSink.h"
#include "Sabrel/Core/CHTMLEventSink.h"
#include "Sabrel/Core/CSkinMemDC.h"

IMPLEMENT_DYNCREATE(CWebBrowserControl, CWnd)

BEGIN_MESSAGE_MAP(CWebBrowserControl, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_COMMAND(ID_BROWSER_COPY, &CWebBrowserControl::OnBrowserCopy)
  ON_COMMAND(ID_BROWSER_SELECTALL, &CWebBrowserControl::OnBrowserSelectall)
END_MESSAGE_MAP()

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
const CLSID kWebBrowserClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// Own pages come from module resources or from a string; everything else
// was fetched from an outside address.
BOOL IsOwnPageAddress(LPCWSTR lpszURL)
{
  CString url(lpszURL != nullptr ? lpszURL : L"");
  CString scheme = url.Left(6);
  scheme.MakeLower();
  return scheme == L"res://" || scheme.Left(6) == L"about:";
}

} // namespace

CWebBrowserControl::CWebBrowserControl()
    : m_pContextMenu(new CMenu), m_bMenuText(FALSE), m_bBrowserReady(FALSE), m_bCustomUI(FALSE), m_bSilent(FALSE),
      m_bOwnPage(FALSE), m_pEventSink(nullptr), m_pElementSink(nullptr), m_pBrowserEventSink(nullptr)
{
  m_pContextMenu->LoadMenu(IDR_BROWSER_MENU);
  SetPopupMenu(this, m_pContextMenu);
}

CWebBrowserControl::~CWebBrowserControl()
{
  DisconnectSinks();
  m_pContextMenu->DestroyMenu();
  delete m_pContextMenu;
}

CLSID CWebBrowserControl::GetClsid()
{
  return kWebBrowserClsid;
}

IHtmlView* CWebBrowserControl::GetHtmlView() const
{
  return m_hWnd != nullptr ? HtmlViewFromWindow(m_hWnd) : nullptr;
}

BOOL CWebBrowserControl::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
  ResetVariables();
  if (!HtmlViewRegisterClass())
    return FALSE;
  return CWnd::Create(HTMLVIEW_CLASSNAME, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CWebBrowserControl::Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                                CFile*, BOOL, BSTR)
{
  return Create(nullptr, lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr);
}

void CWebBrowserControl::PreSubclassWindow()
{
  CWnd::PreSubclassWindow();
  ModifyStyle(WS_POPUP | WS_THICKFRAME, 0);
  ModifyStyleEx(WS_EX_TRANSPARENT, 0);
}

void CWebBrowserControl::DisconnectSinks()
{
  if (m_pElementSink != nullptr) {
    m_pElementSink->Disconnect();
    delete m_pElementSink;
    m_pElementSink = nullptr;
  }
  if (m_pBrowserEventSink != nullptr) {
    m_pBrowserEventSink->UnAdvise();
    delete m_pBrowserEventSink;
    m_pBrowserEventSink = nullptr;
  }
}

void CWebBrowserControl::ResetVariables()
{
  DisconnectSinks();
  m_bBrowserReady = FALSE;
  m_bCustomUI = FALSE;
  m_bSilent = FALSE;
  m_bOwnPage = FALSE;
  m_pEventSink = nullptr;
}

int CWebBrowserControl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  return CWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CWebBrowserControl::OnDestroy()
{
  // The view goes with the window: nothing may keep pointing into it.
  DisconnectSinks();
  m_bCustomUI = FALSE;
  CWnd::OnDestroy();
}

BOOL CWebBrowserControl::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CWebBrowserControl::OnPaint()
{
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty())
    return;
  // The view paints into the memory context it is handed; the screen gets
  // the finished picture in one copy.
  CSkinMemDC memory(&dc, &client);
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
}

BOOL CWebBrowserControl::PreTranslateMessage(MSG* pMsg)
{
  BOOL bResult = CWnd::PreTranslateMessage(pMsg);
  // Only a key press: other messages may carry the letter's code as well
  // (a key release, a timer id, mouse-button flags).
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    if (pMsg->wParam == 'C')
      CopyToClipboard();
    else if (pMsg->wParam == 'A')
      SelectAll();
  }
  return bResult;
}

void CWebBrowserControl::OnBrowserCopy()
{
  CopyToClipboard();
}

void CWebBrowserControl::OnBrowserSelectall()
{
  SelectAll();
}

// Pages

void CWebBrowserControl::SetHTML(UINT nResourceID)
{
  CString name;
  name.Format(L"#%d", static_cast<int>(nResourceID));
  HINSTANCE hModule = AfxFindResourceHandle(name, RT_HTML);
  WCHAR path[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(hModule, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return;
  CString url;
  url.Format(L"res://%s/%d", path, static_cast<int>(nResourceID));
  SetHTML(static_cast<LPCWSTR>(url));
}

void CWebBrowserControl::SetHTML(LPCWSTR lpszURL)
{
  put_Silent(TRUE);
  Navigate(lpszURL);
}

void CWebBrowserControl::Navigate(LPCWSTR lpszURL, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
{
  if (IHtmlView* pView = GetHtmlView())
    pView->Navigate(lpszURL);
}

void CWebBrowserControl::Refresh()
{
  if (IHtmlView* pView = GetHtmlView())
    pView->Refresh();
}

void CWebBrowserControl::Stop()
{
  if (IHtmlView* pView = GetHtmlView())
    pView->Stop();
}

CString CWebBrowserControl::get_LocationURL() const
{
  IHtmlView* pView = GetHtmlView();
  BSTR url = nullptr;
  if (pView == nullptr || pView->get_LocationURL(&url) != S_OK)
    return CString();
  CString result(url, static_cast<int>(::SysStringLen(url)));
  ::SysFreeString(url);
  return result;
}

LONG CWebBrowserControl::get_ReadyState() const
{
  IHtmlView* pView = GetHtmlView();
  return pView != nullptr ? pView->GetReadyState() : HTMLVIEW_READYSTATE_UNINITIALIZED;
}

BOOL CWebBrowserControl::get_Busy() const
{
  return get_ReadyState() == HTMLVIEW_READYSTATE_LOADING;
}

BOOL CWebBrowserControl::SetStyleCSS(CString strCSS)
{
  IHtmlView* pView = GetHtmlView();
  if (pView == nullptr)
    return FALSE;
  HRESULT hr = pView->SetStyleSheetsText(strCSS);
  // E_FAIL: there is no page yet.
  return SUCCEEDED(hr);
}

// Events

void CWebBrowserControl::RegisterEventHandler(IBrowserEventSink* pSink)
{
  if (m_pBrowserEventSink != nullptr) {
    LogWrite(LOGLEVEL_INFO, L"%s", L"Textarea handler already set! Aborting setting of borwser event handler!\n");
    return;
  }
  m_pEventSink = pSink;
  IHtmlView* pView = GetHtmlView();
  if (pView == nullptr)
    return;
  m_pBrowserEventSink = new CHTMLEventSink(this);
  m_pBrowserEventSink->Advise(pView);
}

void CWebBrowserControl::UnregisterEventHandler()
{
  if (m_pBrowserEventSink == nullptr)
    return;
  m_pBrowserEventSink->UnAdvise();
  IBrowserControl* pControl = this;
  pControl->RegisterHTMLEventHandler(FALSE);
  pControl->RegisterCustomUI(FALSE);
  delete m_pBrowserEventSink;
  m_pBrowserEventSink = nullptr;
}

void CWebBrowserControl::OnDocumentComplete(LPCWSTR lpszURL)
{
  m_bOwnPage = IsOwnPageAddress(lpszURL);
  IBrowserControl* pControl = this;
  pControl->SetBrowserReady(TRUE);
  pControl->RegisterCustomUI(TRUE);
  pControl->RegisterHTMLEventHandler(TRUE);
  pControl->BrowserReady();
}

BOOL CWebBrowserControl::RegisterCustomUI(BOOL bEnable)
{
  IHtmlView* pView = GetHtmlView();
  if (pView == nullptr || pView->GetReadyState() == HTMLVIEW_READYSTATE_UNINITIALIZED)
    return FALSE;
  m_bCustomUI = bEnable ? TRUE : FALSE;
  return TRUE;
}

BOOL CWebBrowserControl::RegisterHTMLEventHandler(BOOL bAdvise)
{
  // A page from an outside address delivers no page events, whatever
  // elements it holds.
  if (bAdvise && !m_bOwnPage) {
    ConnectEvents(nullptr, GUID_NULL, FALSE);
    return FALSE;
  }
  IHtmlElement* pArea = nullptr;
  if (!FindElement(L"eventarea", &pArea)) {
    if (!bAdvise)
      ConnectEvents(nullptr, GUID_NULL, FALSE);
    return FALSE;
  }
  ConnectEvents(pArea, GUID_NULL, bAdvise);
  pArea->Release();
  return TRUE;
}

BOOL CWebBrowserControl::ConnectEvents(IHtmlElement* pElement, REFIID, BOOL bAdvise)
{
  if (!bAdvise) {
    if (m_pElementSink != nullptr) {
      m_pElementSink->Disconnect();
      delete m_pElementSink;
      m_pElementSink = nullptr;
    }
    return TRUE;
  }
  if (pElement == nullptr)
    return FALSE;
  if (m_pElementSink == nullptr)
    m_pElementSink = new CCHTMLElementEventSink(this);
  return m_pElementSink->Connect(pElement);
}

BOOL CWebBrowserControl::FindElement(CString strID, IHtmlElement** ppElement)
{
  if (ppElement == nullptr)
    return FALSE;
  *ppElement = nullptr;
  IHtmlView* pView = GetHtmlView();
  if (pView == nullptr)
    return FALSE;
  if (pView->FindElement(strID, ppElement) != S_OK || *ppElement == nullptr) {
    *ppElement = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Clipboard and menu

BOOL CWebBrowserControl::CopyToClipboard()
{
  IHtmlView* pView = GetHtmlView();
  return pView != nullptr && SUCCEEDED(pView->ExecCopy());
}

BOOL CWebBrowserControl::SelectAll()
{
  IHtmlView* pView = GetHtmlView();
  return pView != nullptr && SUCCEEDED(pView->ExecSelectAll());
}

int CWebBrowserControl::SetMenuText(int nIndex, CString strText)
{
  if (!m_bMenuText || m_pContextMenu->GetSafeHmenu() == nullptr)
    return 0;
  HMENU hPopup = ::GetSubMenu(m_pContextMenu->GetSafeHmenu(), 0);
  if (hPopup == nullptr)
    return 0;
  UINT nID = ::GetMenuItemID(hPopup, nIndex);
  if (nID != static_cast<UINT>(-1))
    ::ModifyMenuW(hPopup, static_cast<UINT>(nIndex), MF_BYPOSITION | MF_STRING, nID, strText);
  return 0;
}
