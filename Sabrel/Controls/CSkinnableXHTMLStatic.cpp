// The XHTML static text: painting, links, app commands and skin values.
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include <algorithm>
#include "Logging/Log.h"
#include "Platform/Afx/AfxShellOpen.h"
#include "Sabrel/Controls/CSkinRedrawGuard.h"
#include "Sabrel/Controls/CXNamedColors.h"
#include "Sabrel/Controls/SkinLinks.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableXHTMLStatic, CStatic)

BEGIN_MESSAGE_MAP(CSkinnableXHTMLStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_CONTROL_REFLECT(STN_CLICKED, &CSkinnableXHTMLStatic::OnClicked)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The link colour when the skin has none.
constexpr COLORREF kDefaultLinkColor = RGB(0x00, 0x66, 0xCC);
constexpr int kHelpHandCursor = 106;
// Registry values longer than this are not read.
constexpr DWORD kMaxRegistryChars = 2048;

bool StartsWithNoCase(const CString& text, LPCWSTR prefix)
{
  const int n = ::lstrlenW(prefix);
  return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

// The default value of a key of HKEY_CLASSES_ROOT, or empty.
CString ClassesRootDefault(const CString& subKey)
{
  HKEY hKey = nullptr;
  if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
    return CString();
  CString value;
  DWORD type = 0;
  DWORD bytes = 0;
  if (::RegQueryValueExW(hKey, nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes / sizeof(WCHAR) <= kMaxRegistryChars) {
    const int chars = static_cast<int>(bytes / sizeof(WCHAR));
    LPWSTR buffer = value.GetBuffer(chars + 1);
    DWORD size = bytes;
    const LONG result = ::RegQueryValueExW(hKey, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    buffer[result == ERROR_SUCCESS ? std::min<int>(chars, static_cast<int>(size / sizeof(WCHAR))) : 0] = 0;
    value.ReleaseBuffer();
    if (type == REG_EXPAND_SZ && !value.IsEmpty()) {
      WCHAR expanded[kMaxRegistryChars + 1] = {};
      const DWORD n = ::ExpandEnvironmentStringsW(value, expanded, kMaxRegistryChars + 1);
      value = n > 0 && n <= kMaxRegistryChars + 1 ? CString(expanded) : CString();
    }
  }
  ::RegCloseKey(hKey);
  return value;
}

} // namespace

CSkinnableXHTMLStatic::CSkinnableXHTMLStatic()
    : m_nInset(1), m_crText(0), m_crBackground(::GetSysColor(COLOR_WINDOW)), m_crLink(kDefaultLinkColor), m_lf(),
      m_bLogFont(FALSE), m_bToolTip(FALSE), m_nTools(0), m_bOverLink(FALSE), m_hHandCursor(nullptr),
      m_bOwnHandCursor(FALSE), m_hSavedCursor(nullptr), m_nLeftMargin(0), m_nRightMargin(0),
      m_hBackground(nullptr), m_bSkinBackground(FALSE)
{
  m_hHandCursor = LoadHandCursor(&m_bOwnHandCursor);
}

CSkinnableXHTMLStatic::~CSkinnableXHTMLStatic()
{
  // A control whose window was let go of never saw its WM_DESTROY.
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  ResetAll();
  if (m_bOwnHandCursor && m_hHandCursor != nullptr)
    ::DestroyCursor(m_hHandCursor);
}

HCURSOR CSkinnableXHTMLStatic::LoadHandCursor(BOOL* pbOwned)
{
  *pbOwned = FALSE;
  HCURSOR hCursor = ::LoadCursorW(nullptr, IDC_HAND);
  if (hCursor != nullptr)
    return hCursor;
  // Systems without a hand cursor: the help program's, copied so that it
  // outlives the program's module.
  WCHAR folder[MAX_PATH] = {};
  const UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    return nullptr;
  CString path(folder);
  path += L"\\winhlp32.exe";
  HMODULE hModule = ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (hModule == nullptr)
    return nullptr;
  HCURSOR hHelp = ::LoadCursorW(hModule, MAKEINTRESOURCEW(kHelpHandCursor));
  if (hHelp != nullptr) {
    hCursor = static_cast<HCURSOR>(::CopyImage(hHelp, IMAGE_CURSOR, 0, 0, 0));
    *pbOwned = hCursor != nullptr;
  }
  ::FreeLibrary(hModule);
  return hCursor;
}

// ---- Colours and settings --------------------------------------------------------

COLORREF CSkinnableXHTMLStatic::SetBkColor(LPCWSTR color)
{
  return SetBkColor(CXNamedColors(color).GetRGB());
}

COLORREF CSkinnableXHTMLStatic::SetBkColor(COLORREF color)
{
  const COLORREF previous = m_crBackground;
  m_crBackground = color;
  return previous;
}

COLORREF CSkinnableXHTMLStatic::SetTextColor(LPCWSTR color)
{
  return SetTextColor(CXNamedColors(color).GetRGB());
}

COLORREF CSkinnableXHTMLStatic::SetTextColor(COLORREF color)
{
  const COLORREF previous = m_crText;
  m_crText = color;
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
  return previous;
}

void CSkinnableXHTMLStatic::SetWindowTextW(LPCWSTR lpszString)
{
  Reset();
  // WM_SETTEXT redraws (DefWindowProc).
  CStatic::SetWindowTextW(lpszString);
}

void CSkinnableXHTMLStatic::SetAppCommands(const XHTMLSTATIC_APP_COMMAND* pTable, int nCount)
{
  m_appCommands.clear();
  if (pTable == nullptr || nCount < 1)
    return;
  m_appCommands.reserve(nCount);
  for (int i = 0; i < nCount; ++i)
    m_appCommands.push_back({pTable[i].hWnd, pTable[i].uMessage, pTable[i].wParam, CString(pTable[i].pszCommand)});
}

void CSkinnableXHTMLStatic::SetMargins(int nLeft, int nRight)
{
  m_nLeftMargin = nLeft;
  m_nRightMargin = nRight;
}

void CSkinnableXHTMLStatic::SetBorder(int nInset)
{
  m_nInset = nInset;
}

void CSkinnableXHTMLStatic::SetLogFont(const LOGFONTW* pLogFont)
{
  m_bLogFont = pLogFont != nullptr;
  if (pLogFont != nullptr)
    m_lf = *pLogFont;
}

void CSkinnableXHTMLStatic::EnableTooltip(BOOL bEnable)
{
  m_bToolTip = bEnable;
}

void CSkinnableXHTMLStatic::Reset()
{
  // Nothing carries over from one paint to the next: the pass keeps the
  // counters.
}

void CSkinnableXHTMLStatic::ResetAll()
{
  Reset();
  m_crBackground = ::GetSysColor(COLOR_WINDOW);
  m_crText = 0;
  m_nLeftMargin = 0;
  m_nRightMargin = 0;
  RemoveLinkTools();
  m_links.clear();
  m_bOverLink = FALSE;
  m_appCommands.clear();
}

// ---- Skin -------------------------------------------------------------------------

void CSkinnableXHTMLStatic::UpdateData(CSkinData* pSkin)
{
  COLORREF* pColor = nullptr;
  COLORREF* pLink = nullptr;
  HBITMAP* pBackground = nullptr;
  if (pSkin != nullptr) {
    const int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
    pColor = pSkin->GetColor(SkinControlKey(id, STATIC_NORMAL_COLOR), nullptr);
    if (pColor == nullptr)
      pColor = pSkin->GetColor(STATIC_NORMAL_COLOR, nullptr);
    if (pColor == nullptr)
      pColor = pSkin->GetColor(DEFAULT_LABEL_FONT_COLOR, nullptr);
    pLink = pSkin->GetColor(BUTTON_LABEL_LINK_COLOR, nullptr);
    pBackground = pSkin->GetImage(DEFAULT_STATIC_BG_IMAGE, nullptr);
  }
  m_crText = pColor != nullptr ? *pColor : 0;
  // Taken now rather than at each paint: a skin may be gone by then.
  m_crLink = pLink != nullptr ? *pLink : kDefaultLinkColor;
  if (pBackground != nullptr && *pBackground != nullptr) {
    m_hBackground = *pBackground;
    m_bSkinBackground = TRUE;
  } else if (m_bSkinBackground) {
    // The earlier skin's picture goes with that skin.
    m_hBackground = nullptr;
    m_bSkinBackground = FALSE;
  }
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CSkinnableXHTMLStatic::SetBackground(HBITMAP hBackground)
{
  m_hBackground = hBackground;
  m_bSkinBackground = FALSE;
}

// ---- Window -----------------------------------------------------------------------

void CSkinnableXHTMLStatic::PreSubclassWindow()
{
  CStatic::PreSubclassWindow();
  // Clicks reach the control only with SS_NOTIFY.
  ModifyStyle(0, SS_NOTIFY);
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  if (m_toolTip.m_hWnd == nullptr)
    m_toolTip.Create(this);
}

BOOL CSkinnableXHTMLStatic::PreTranslateMessage(MSG* pMsg)
{
  if (m_bToolTip && m_toolTip.m_hWnd != nullptr)
    m_toolTip.RelayEvent(pMsg);
  return CStatic::PreTranslateMessage(pMsg);
}

LRESULT CSkinnableXHTMLStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message != WM_SETTEXT && message != WM_ENABLE)
    return CStatic::DefWindowProc(message, wParam, lParam);
  // The platform's static paints its text at once on these, markup and
  // all; the control draws it afterwards instead.
  CSkinRedrawGuard redraw(m_hWnd);
  const LRESULT result = CStatic::DefWindowProc(message, wParam, lParam);
  redraw.Resume();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return result;
}

void CSkinnableXHTMLStatic::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  RemoveLinkTools();
  if (m_toolTip.m_hWnd != nullptr)
    m_toolTip.DestroyWindow();
  CStatic::OnDestroy();
}

BOOL CSkinnableXHTMLStatic::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CSkinnableXHTMLStatic::OnPaint()
{
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty() || !IsWindowVisible())
    return;
  CSkinMemDC memDC(&dc, &client);
  Draw(&memDC, client);
}

LOGFONTW CSkinnableXHTMLStatic::StartFont(CDC* pDC)
{
  LOGFONTW lf = {};
  if (m_bLogFont)
    return m_lf;
  HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
  if (hFont == nullptr)
    hFont = ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT);
  if (hFont == nullptr || ::GetObjectW(hFont, sizeof lf, &lf) == 0)
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  return lf;
}

void CSkinnableXHTMLStatic::Draw(CDC* pDC, const CRect& client)
{
  DrawParentBackground(GetParent(), this, pDC);
  if (m_hBackground != nullptr) {
    tagDRAWIMAGEPARAMS params;
    InitDrawImageParams(&params);
    params.rcDest = client;
    params.nPieces = 9;
    params.hBitmap = m_hBackground;
    params.pDC = pDC;
    params.crTransparent = kMagenta;
    params.nMode = DRAWIMAGE_NINESLICE;
    DrawSkinImage(&params);
  }
  RemoveLinkTools();
  m_links.clear();
  // An empty text still paints the background, so an earlier text goes.
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    XHTML_DRAW_SETUP setup;
    setup.rcClient = client;
    setup.nInset = m_nInset;
    setup.nLeftMargin = m_nLeftMargin;
    setup.nRightMargin = m_nRightMargin;
    setup.lfStart = StartFont(pDC);
    setup.crText = m_crText;
    setup.crLink = m_crLink;
    CXHTMLDrawPass pass(pDC->GetSafeHdc(), setup);
    pass.Draw(text);
    m_links = pass.Links();
  }
  AddLinkTools();
}

void CSkinnableXHTMLStatic::RemoveLinkTools()
{
  if (m_toolTip.m_hWnd != nullptr)
    for (int id = 1; id <= m_nTools; ++id)
      m_toolTip.DelTool(this, id);
  m_nTools = 0;
}

void CSkinnableXHTMLStatic::AddLinkTools()
{
  if (!m_bToolTip || m_toolTip.m_hWnd == nullptr)
    return;
  for (const XHTML_LINK_AREA& link : m_links) {
    if (StartsWithNoCase(link.address, L"APP:") || StartsWithNoCase(link.address, L"\"APP:"))
      continue;
    if (m_toolTip.AddTool(this, link.address, &link.rect, m_nTools + 1))
      ++m_nTools;
  }
}

// ---- Mouse ------------------------------------------------------------------------

BOOL CSkinnableXHTMLStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  if (m_bOverLink)
    return TRUE;
  return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CSkinnableXHTMLStatic::OnMouseMove(UINT nFlags, CPoint point)
{
  CStatic::OnMouseMove(nFlags, point);
  if (!IsWindowVisible() || m_links.empty())
    return;
  BOOL bOverLink = FALSE;
  for (const XHTML_LINK_AREA& link : m_links)
    bOverLink = bOverLink || link.rect.PtInRect(point);
  if (bOverLink && m_hHandCursor != nullptr) {
    HCURSOR hPrevious = ::SetCursor(m_hHandCursor);
    if (m_hSavedCursor == nullptr && hPrevious != m_hHandCursor)
      m_hSavedCursor = hPrevious;
  } else if (!bOverLink && m_bOverLink && m_hSavedCursor != nullptr) {
    ::SetCursor(m_hSavedCursor);
  }
  m_bOverLink = bOverLink;
}

void CSkinnableXHTMLStatic::OnClicked()
{
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  for (const XHTML_LINK_AREA& link : m_links) {
    if (link.rect.PtInRect(point)) {
      // A copy: the command may change the text, and with it the links.
      const CString address = link.address;
      GotoURL(address, SW_SHOW);
      return;
    }
  }
}

// ---- Links ------------------------------------------------------------------------

BOOL CSkinnableXHTMLStatic::GotoURL(LPCWSTR pszAddress, int nShowCmd)
{
  const CString address(pszAddress);
  if (StartsWithNoCase(address, L"APP:"))
    return ProcessAppCommand(address.Mid(4));
  if (StartsWithNoCase(address, L"\"APP:"))
    return ProcessAppCommand(address.Mid(5));
  // Link texts may come from anyone: only web and mail addresses open.
  const CString target = SafeLinkAddress(address);
  if (target.IsEmpty()) {
    LogWrite(LOGLEVEL_WARNING, L"Link refused: %s", static_cast<LPCWSTR>(address));
    return FALSE;
  }
  HINSTANCE hResult = TavuroShellExecute(m_hWnd, L"open", target, nullptr, nullptr, nShowCmd);
  if (reinterpret_cast<INT_PTR>(hResult) > 32)
    return TRUE;
  if (OpenWithHtmlHandler(target, nShowCmd))
    return TRUE;
  LogWrite(LOGLEVEL_WARNING, L"No program opened the link: %s", static_cast<LPCWSTR>(target));
  return FALSE;
}

BOOL CSkinnableXHTMLStatic::OpenWithHtmlHandler(const CString& address, int nShowCmd)
{
  // An address with a double quote would break out of its quotes.
  if (address.IsEmpty() || address.Find(L'"') >= 0)
    return FALSE;
  const CString fileType = ClassesRootDefault(L".htm");
  if (fileType.IsEmpty())
    return FALSE;
  CString command = ClassesRootDefault(fileType + L"\\shell\\open\\command");
  command.Trim();
  if (command.IsEmpty())
    return FALSE;
  // The program, quoted or up to the first space, and its arguments.
  CString program;
  CString parameters;
  if (command[0] == L'"') {
    const int close = command.Find(L'"', 1);
    if (close < 0)
      return FALSE;
    program = command.Mid(1, close - 1);
    parameters = command.Mid(close + 1);
  } else {
    const int space = command.Find(L' ');
    program = space < 0 ? command : command.Left(space);
    parameters = space < 0 ? CString() : command.Mid(space + 1);
  }
  if (program.IsEmpty())
    return FALSE;
  // The address is one quoted argument in place of the placeholder (quoted
  // or not), or after the arguments when they have none.
  const CString argument = L"\"" + address + L"\"";
  int at = parameters.Find(L"\"%1\"");
  int length = 4;
  if (at < 0) {
    at = parameters.Find(L"%1");
    length = 2;
  }
  if (at >= 0)
    parameters = parameters.Left(at) + argument + parameters.Mid(at + length);
  else
    parameters += L" " + argument;
  parameters.Trim();
  HINSTANCE hResult = TavuroShellExecute(m_hWnd, L"open", program, parameters, nullptr, nShowCmd);
  return reinterpret_cast<INT_PTR>(hResult) > 32;
}

BOOL CSkinnableXHTMLStatic::ProcessAppCommand(LPCWSTR pszName)
{
  CString name(pszName);
  if (!name.IsEmpty() && name[0] == L'"')
    name = name.Mid(1);
  if (!name.IsEmpty() && name[name.GetLength() - 1] == L'"')
    name = name.Left(name.GetLength() - 1);
  for (const APP_COMMAND& command : m_appCommands) {
    if (command.strCommand.CompareNoCase(name) != 0 || !::IsWindow(command.hWnd))
      continue;
    ::SendMessageW(command.hWnd, command.uMessage, command.wParam, 0);
    return TRUE;
  }
  return FALSE;
}
