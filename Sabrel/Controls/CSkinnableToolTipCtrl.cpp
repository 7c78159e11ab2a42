// The buddy card.
#include "Sabrel/Controls/CSkinnableToolTipCtrl.h"
#include "Sabrel/Controls/SkinToolTips.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableToolTipCtrl, CToolTipCtrl)

BEGIN_MESSAGE_MAP(CSkinnableToolTipCtrl, CToolTipCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SETTINGCHANGE()
  ON_MESSAGE(WM_SETFONT, &CSkinnableToolTipCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CSkinnableToolTipCtrl::OnGetFont)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kMaxText = 512;

CRect* SkinRect(CSkinData* pSkin, const wchar_t* key)
{
  return pSkin != nullptr ? pSkin->GetRect(key, nullptr) : nullptr;
}

// The cards of the UI thread and the hook that keeps them from being
// activated: a click on a card's button would otherwise activate the card
// as the button takes the focus.
struct CCardActivationGuard {
  std::vector<HWND> cards;
  HHOOK hHook = nullptr;

  static CCardActivationGuard& Get()
  {
    static CCardActivationGuard guard;
    return guard;
  }
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
  {
    CCardActivationGuard& guard = Get();
    if (code == HCBT_ACTIVATE) {
      for (HWND hCard : guard.cards) {
        if (reinterpret_cast<HWND>(wParam) == hCard)
          return 1;
      }
    }
    return ::CallNextHookEx(guard.hHook, code, wParam, lParam);
  }
  void Add(HWND hCard)
  {
    cards.push_back(hCard);
    if (hHook == nullptr)
      hHook = ::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
  }
  void Remove(HWND hCard)
  {
    for (auto it = cards.begin(); it != cards.end(); ++it) {
      if (*it == hCard) {
        cards.erase(it);
        break;
      }
    }
    if (cards.empty() && hHook != nullptr) {
      ::UnhookWindowsHookEx(hHook);
      hHook = nullptr;
    }
  }
};

bool SameFont(const LOGFONTW& a, const LOGFONTW& b)
{
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfCharSet == b.lfCharSet && lstrcmpW(a.lfFaceName, b.lfFaceName) == 0;
}

} // namespace

CSkinnableToolTipCtrl::CSkinnableToolTipCtrl()
    : m_pOwner(nullptr), m_rcMargin(2, 2, 3, 3), m_nMaxTipWidth(0), m_ptOffset(0, 20), m_logFont(SystemToolTipFont()),
      m_bFollowSystemFont(TRUE), m_pCurrentTool(nullptr), m_bActive(TRUE), m_bPopped(FALSE),
      m_crBack(COLOR_NOT_SET), m_crText(COLOR_NOT_SET), m_hPrevFocus(nullptr), m_pSkinData(nullptr),
      m_hBackground(nullptr), m_btnName(BTYPE_IMAGELEFT, ICONSIZE_16), m_btnStatus(BTYPE_HYPERLINK, ICONSIZE_CUSTOM),
      m_nDelayTime(500), m_bExtended(FALSE), m_bHasExtended(FALSE), m_bRegistered(FALSE)
{
  m_font.CreateFontIndirect(&m_logFont);
}

CSkinnableToolTipCtrl::~CSkinnableToolTipCtrl()
{
  if (m_hWnd != nullptr)
    DestroyWindow();
  m_font.DeleteObject();
  for (COXToolTipInfo* pTool : m_tools)
    delete pTool;
  m_tools.clear();
}

LOGFONTW CSkinnableToolTipCtrl::SystemToolTipFont()
{
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return lf;
  }
  return metrics.lfStatusFont;
}

// ---- Creation ------------------------------------------------------------------

BOOL CSkinnableToolTipCtrl::Create(CWnd* pParentWnd, DWORD)
{
  LPCWSTR className = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC, ::LoadCursorW(nullptr, IDC_ARROW));
  if (!CWnd::CreateEx(WS_EX_TOPMOST, className, L"", WS_POPUP, 0, 0, 10, 10, pParentWnd->GetSafeHwnd(), nullptr))
    return FALSE;
  m_pOwner = pParentWnd;
  CCardActivationGuard::Get().Add(m_hWnd);
  SetLogFont(&m_logFont, FALSE);
  const CRect none(0, 0, 0, 0);
  if (m_btnName.GetSafeHwnd() == nullptr)
    m_btnName.Create(L"name", WS_CHILD | WS_VISIBLE | BS_LEFT, none, this, IDC_CARD_NAME);
  if (m_btnStatus.GetSafeHwnd() == nullptr) {
    m_btnStatus.Create(L"status", WS_CHILD | WS_VISIBLE | BS_LEFT, none, this, IDC_CARD_STATUS);
    m_btnStatus.SetLinkEnabled(TRUE);
  }
  if (m_lblID.GetSafeHwnd() == nullptr)
    m_lblID.Create(L"tavuro id", WS_CHILD, none, this, IDC_CARD_ID);
  if (m_btnSendMsg.GetSafeHwnd() == nullptr)
    m_btnSendMsg.Create(m_strSendMsg.IsEmpty() ? CString(L"send msg") : m_strSendMsg, WS_CHILD | WS_VISIBLE, none,
                        this, IDC_CARD_SENDMSG);
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    m_bRegistered = TRUE;
    pManager->RegisterSkinObject(this);
  }
  EnableToolTips(TRUE);
  return TRUE;
}

void CSkinnableToolTipCtrl::OnDestroy()
{
  for (CWnd* pChild : {static_cast<CWnd*>(&m_btnName), static_cast<CWnd*>(&m_btnStatus),
                       static_cast<CWnd*>(&m_lblID), static_cast<CWnd*>(&m_btnSendMsg)}) {
    if (pChild->GetSafeHwnd() != nullptr)
      pChild->DestroyWindow();
  }
  KillTimer(1);
  KillTimer(2);
  CCardActivationGuard::Get().Remove(m_hWnd);
  if (m_bRegistered) {
    m_bRegistered = FALSE;
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  }
  m_backBuffer.Reset();
  CToolTipCtrl::OnDestroy();
}

void CSkinnableToolTipCtrl::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  if (m_hWnd != nullptr && IsVisible())
    Invalidate(FALSE);
}

// ---- Tools ---------------------------------------------------------------------

BOOL CSkinnableToolTipCtrl::AddTool(CWnd* pWnd, tagTOOLTIPDATA data, const RECT* lpArea, UINT nID)
{
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
    return FALSE;
  auto* pTool = new COXToolTipInfo();
  pTool->hWnd = pWnd->GetSafeHwnd();
  pTool->nID = nID;
  if (lpArea != nullptr)
    pTool->rcArea = *lpArea;
  else
    ::GetClientRect(pTool->hWnd, &pTool->rcArea);
  pTool->strName = data.strName;
  pTool->strStatus = data.strStatus;
  pTool->strID = data.strID;
  pTool->hImage = data.hImage;
  pTool->nMaxWidth = m_nMaxTipWidth;
  pTool->crText = m_crText;
  pTool->crBack = m_crBack;
  m_tools.push_back(pTool);
  return TRUE;
}

void CSkinnableToolTipCtrl::UpdateTool(CWnd* pWnd, tagTOOLTIPDATA data, UINT nID)
{
  const HWND hWnd = pWnd->GetSafeHwnd();
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->hWnd != hWnd || pTool->nID != nID)
      continue;
    if (pTool == m_pCurrentTool) {
      HideCard();
      m_bPopped = TRUE;
      m_pCurrentTool = nullptr;
    }
    pTool->hImage = data.hImage;
    pTool->strID = data.strID;
    pTool->strName = data.strName;
    pTool->strStatus = data.strStatus;
  }
}

void CSkinnableToolTipCtrl::DeleteTool(size_t index)
{
  COXToolTipInfo* pTool = m_tools[index];
  if (pTool == m_pCurrentTool) {
    HideCard();
    m_bPopped = TRUE;
    m_pCurrentTool = nullptr;
  }
  m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(index));
  delete pTool;
}

void CSkinnableToolTipCtrl::DelTool(CWnd*, UINT nID)
{
  for (size_t i = m_tools.size(); i-- > 0;) {
    if (m_tools[i]->nID == nID)
      DeleteTool(i);
  }
}

void CSkinnableToolTipCtrl::Clear()
{
  while (!m_tools.empty())
    DeleteTool(m_tools.size() - 1);
  m_pCurrentTool = nullptr;
  HideCard();
}

COXToolTipInfo* CSkinnableToolTipCtrl::GetToolInfoPtr(CWnd*, UINT nID)
{
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->nID == nID)
      return pTool;
  }
  return nullptr;
}

namespace {

void CopyToolInfo(const COXToolTipInfo& tool, OXTOOLINFO& info)
{
  info.cbSize = sizeof(TOOLINFOW);
  info.uFlags = 0;
  info.hwnd = tool.hWnd;
  info.uId = tool.nID;
  info.rect = tool.rcArea;
  info.hinst = nullptr;
  info.lpszText = tool.nTextID == -1 ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(static_cast<LPCWSTR>(tool.strText));
  info.nWidth = tool.nMaxWidth;
  info.clrTextColor = tool.crText;
  info.clrBackColor = tool.crBack;
}

} // namespace

BOOL CSkinnableToolTipCtrl::GetToolInfo(OXTOOLINFO& info, CWnd* pWnd, UINT nID)
{
  COXToolTipInfo* pTool = GetToolInfoPtr(pWnd, nID);
  if (pTool == nullptr)
    return FALSE;
  CopyToolInfo(*pTool, info);
  return TRUE;
}

void CSkinnableToolTipCtrl::SetToolInfo(OXTOOLINFO* pInfo)
{
  if (pInfo == nullptr)
    return;
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->hWnd != pInfo->hwnd || pTool->nID != static_cast<UINT>(pInfo->uId))
      continue;
    pTool->rcArea = pInfo->rect;
    if (pInfo->lpszText == LPSTR_TEXTCALLBACKW) {
      pTool->nTextID = -1;
      pTool->strText.Empty();
    } else {
      pTool->nTextID = 0;
      pTool->strText = pInfo->lpszText != nullptr && !IS_INTRESOURCE(pInfo->lpszText) ? pInfo->lpszText : L"";
    }
    pTool->nMaxWidth = pInfo->nWidth;
    pTool->crText = pInfo->clrTextColor;
    pTool->crBack = pInfo->clrBackColor;
    return;
  }
}

BOOL CSkinnableToolTipCtrl::GetText(CString& text, CWnd* pWnd, UINT nID)
{
  COXToolTipInfo* pTool = GetToolInfoPtr(pWnd, nID);
  if (pTool == nullptr)
    return FALSE;
  text = pTool->strText;
  if (pTool->nTextID == -1 && ::IsWindow(pTool->hWnd)) {
    // Asked of the tool's window as a system tool tip would.
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = pTool->nID;
    info.hdr.code = TTN_NEEDTEXTW;
    ::SendMessageW(pTool->hWnd, WM_NOTIFY, pTool->nID, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACKW) {
      text = info.szText;
    } else if (IS_INTRESOURCE(info.lpszText)) {
      WCHAR buffer[kMaxText] = {0};
      ::LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), buffer, kMaxText);
      text = buffer;
    } else {
      WCHAR buffer[kMaxText] = {0};
      ::lstrcpynW(buffer, info.lpszText, kMaxText);
      text = buffer;
    }
  }
  const int cr = text.Find(L'\r');
  m_bHasExtended = cr >= 0;
  if (cr >= 0)
    text = m_bExtended ? text.Mid(cr + 1) : text.Left(cr);
  return TRUE;
}

BOOL CSkinnableToolTipCtrl::HitTest(CWnd* pWnd, POINT, OXTOOLINFO* pInfo)
{
  if (pInfo == nullptr || pWnd == nullptr)
    return FALSE;
  for (size_t i = m_tools.size(); i-- > 0;) {
    const COXToolTipInfo* pTool = m_tools[i];
    for (HWND hWnd = pWnd->GetSafeHwnd(); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
      if (hWnd == pTool->hWnd) {
        CopyToolInfo(*pTool, *pInfo);
        return TRUE;
      }
    }
  }
  return FALSE;
}

int CSkinnableToolTipCtrl::SetMaxTipWidth(int nWidth)
{
  const int previous = m_nMaxTipWidth;
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->nMaxWidth == previous)
      pTool->nMaxWidth = nWidth;
  }
  m_nMaxTipWidth = nWidth;
  return previous;
}

void CSkinnableToolTipCtrl::SetTipBkColor(COLORREF color)
{
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->crBack == m_crBack)
      pTool->crBack = color;
  }
  m_crBack = color;
}

void CSkinnableToolTipCtrl::SetTipTextColor(COLORREF color)
{
  for (COXToolTipInfo* pTool : m_tools) {
    if (pTool->crText == m_crText)
      pTool->crText = color;
  }
  m_crText = color;
}

void CSkinnableToolTipCtrl::GetMargin(LPRECT lpRect) const
{
  if (lpRect != nullptr)
    *lpRect = m_rcMargin;
}

void CSkinnableToolTipCtrl::SetMargin(LPRECT lpRect)
{
  if (lpRect != nullptr)
    m_rcMargin = *lpRect;
}

BOOL CSkinnableToolTipCtrl::IsVisible() const
{
  return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

void CSkinnableToolTipCtrl::SetBtnText(CString text)
{
  m_strSendMsg = text;
  if (m_btnSendMsg.GetSafeHwnd() != nullptr)
    m_btnSendMsg.SetWindowTextW(text);
}

// ---- Showing -------------------------------------------------------------------

CRect CSkinnableToolTipCtrl::GetBoundsRect(CString, int)
{
  if (CRect* pRect = SkinRect(m_pSkinData, TOOLTIP_WINDOW_RECT))
    return *pRect;
  return CRect(0, 0, 320, 150);
}

CRect CSkinnableToolTipCtrl::CalculateInfoBoxRect(CPoint& pt, COXToolTipInfo* pTool, CRect& cardRect)
{
  CRect rc(pt, cardRect.Size());
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (rc.right > screenWidth)
    rc.OffsetRect(screenWidth - rc.right, 0);
  if (rc.left < 0)
    rc.OffsetRect(-rc.left, 0);
  if (rc.bottom > screenHeight && pTool != nullptr && ::IsWindow(pTool->hWnd)) {
    CRect tool;
    ::GetWindowRect(pTool->hWnd, &tool);
    rc.OffsetRect(0, tool.top - rc.Height() - rc.top);
  }
  return rc;
}

void CSkinnableToolTipCtrl::ShowTip(CWnd* pWnd, UINT nID)
{
  COXToolTipInfo* pTool = GetToolInfoPtr(pWnd, nID);
  if (pTool == nullptr)
    return;
  m_bPopped = FALSE;
  m_pCurrentTool = pTool;
  CPoint pt;
  ::GetCursorPos(&pt);
  pt += m_ptOffset;
  ShowCard(pt);
}

void CSkinnableToolTipCtrl::ShowCard(CPoint pt)
{
  if (!m_bActive || m_pCurrentTool == nullptr || m_hWnd == nullptr)
    return;
  CRect card = GetBoundsRect(CString(), 0);
  const CRect rc = CalculateInfoBoxRect(pt, m_pCurrentTool, card);
  ShowWindow(SW_HIDE);
  SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
  m_btnName.SetWindowTextW(m_pCurrentTool->strName);
  m_btnName.SetTooltip(m_pCurrentTool->strName);
  m_btnName.ModifyStyle(0, BS_LEFTTEXT);
  m_btnStatus.SetWindowTextW(m_pCurrentTool->strStatus);
  m_btnStatus.SetTooltip(m_pCurrentTool->strStatus);
  m_lblID.SetWindowTextW(m_pCurrentTool->strID);
  // The card shows the id it carries.
  m_lblID.ShowWindow(m_pCurrentTool->strID.IsEmpty() ? SW_HIDE : SW_SHOWNA);
}

void CSkinnableToolTipCtrl::HideCard()
{
  if (m_hWnd != nullptr && IsVisible())
    ShowWindow(SW_HIDE);
}

void CSkinnableToolTipCtrl::Pop()
{
  HideCard();
  m_bPopped = TRUE;
}

// ---- Painting ------------------------------------------------------------------

HBITMAP CSkinnableToolTipCtrl::GetControlBackgroundImage(CWnd* pChild, CDC*)
{
  return m_backBuffer.CutOut(this, pChild);
}

BOOL CSkinnableToolTipCtrl::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CSkinnableToolTipCtrl::OnPaint()
{
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC* pBuffer = m_backBuffer.Begin(dc.GetSafeHdc(), rc.Width(), rc.Height());
  if (pBuffer != nullptr) {
    // A skin without a card picture still gives a readable card.
    pBuffer->FillSolidRect(&rc, (m_crBack & COLOR_NOT_SET) == 0 ? m_crBack : ::GetSysColor(COLOR_INFOBK));
    HBITMAP* pImage = m_pSkinData != nullptr ? m_pSkinData->GetImage(TOOLTIP_BACKGROUND_IMAGE, nullptr) : nullptr;
    if (pImage != nullptr)
      m_backBuffer.DrawImage(*pImage, rc, DRAWIMAGE_NINESLICE);
    m_backBuffer.End(dc.GetSafeHdc());
  }
  ApplySkinToChildren();
}

void CSkinnableToolTipCtrl::ApplySkinToChildren()
{
  if (m_pCurrentTool != nullptr) {
    HBITMAP hImage = m_pCurrentTool->hImage;
    const CRect cell(0, 0, 16, 16);
    m_btnName.SetImages(&hImage, cell, cell, cell, cell, FALSE);
  }
  CSkinData* pSkin = m_pSkinData;
  if (pSkin == nullptr)
    return;
  if (CFont* pFont = pSkin->GetFont(TOOLTIP_LABEL_NORMAL_FONT, nullptr)) {
    m_btnStatus.SetFont(pFont, pFont, pFont, pFont);
    m_lblID.SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), TRUE);
    CFont* pNameFont = pSkin->GetFont(TOOLTIP_LABEL_SCRNAME_FONT, nullptr);
    m_btnName.SetFont(pNameFont, pNameFont, pNameFont, pNameFont);
    if (COLORREF* pColor = pSkin->GetColor(TOOLTIP_LABEL_NORMAL_COLOR, nullptr)) {
      m_btnName.SetFontColor(*pColor, *pColor, *pColor, *pColor);
      if (COLORREF* pStatus = pSkin->GetColor(TOOLTIP_LABEL_STATUS_COLOR, nullptr))
        m_btnStatus.SetFontColor(*pStatus, *pStatus, *pStatus, *pStatus);
    }
  }
  // A child whose rectangle the skin lacks stays where it is.
  const struct {
    CWnd* pChild;
    const wchar_t* key;
  } places[] = {{&m_btnName, TOOLTIP_BUTTON_NAME_RECT},
                {&m_btnStatus, TOOLTIP_LABEL_STATUS_RECT},
                {&m_lblID, TOOLTIP_LABEL_TAVUROID_RECT},
                {&m_btnSendMsg, TOOLTIP_BUTTON_SENDMSG_RECT}};
  for (const auto& place : places) {
    CRect* pRect = SkinRect(pSkin, place.key);
    if (pRect == nullptr || place.pChild->GetSafeHwnd() == nullptr)
      continue;
    CRect now;
    place.pChild->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now != *pRect)
      place.pChild->MoveWindow(pRect, TRUE);
    else
      place.pChild->Invalidate(FALSE);
  }
}

// ---- Input, focus and font -----------------------------------------------------

int CSkinnableToolTipCtrl::OnMouseActivate(CWnd*, UINT, UINT)
{
  return MA_NOACTIVATE;
}

void CSkinnableToolTipCtrl::OnSetFocus(CWnd* pOldWnd)
{
  CToolTipCtrl::OnSetFocus(pOldWnd);
  m_hPrevFocus = pOldWnd != nullptr ? pOldWnd->GetSafeHwnd() : nullptr;
  if (m_hPrevFocus != nullptr) {
    HWND hTop = ::GetAncestor(m_hPrevFocus, GA_ROOT);
    if (hTop != nullptr)
      ::SetActiveWindow(hTop);
  }
}

void CSkinnableToolTipCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
  CToolTipCtrl::OnLButtonDown(nFlags, point);
  if (m_pCurrentTool == nullptr || m_bPopped || !IsVisible())
    return;
  if (m_bHasExtended) {
    CRect rc;
    GetWindowRect(&rc);
    m_bExtended = !m_bExtended;
    ShowCard(rc.TopLeft());
  }
  if (m_hPrevFocus != nullptr && ::IsWindow(m_hPrevFocus))
    ::SetFocus(m_hPrevFocus);
}

BOOL CSkinnableToolTipCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == IDC_CARD_SENDMSG && HIWORD(wParam) == BN_CLICKED) {
    OnBnClickedSendMsg();
    return TRUE;
  }
  return CToolTipCtrl::OnCommand(wParam, lParam);
}

void CSkinnableToolTipCtrl::OnBnClickedSendMsg()
{
}

BOOL CSkinnableToolTipCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (FillSkinButtonToolTip(reinterpret_cast<NMHDR*>(lParam))) {
    if (pResult != nullptr)
      *pResult = 0;
    return TRUE;
  }
  return CToolTipCtrl::OnNotify(wParam, lParam, pResult);
}

void CSkinnableToolTipCtrl::SetLogFont(const LOGFONTW* pLogFont, BOOL bRedraw)
{
  if (pLogFont == nullptr)
    return;
  m_logFont = *pLogFont;
  m_bFollowSystemFont = SameFont(m_logFont, SystemToolTipFont());
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&m_logFont);
  if (bRedraw && m_hWnd != nullptr)
    Invalidate(FALSE);
}

LRESULT CSkinnableToolTipCtrl::OnSetFont(WPARAM wParam, LPARAM)
{
  LOGFONTW lf = SystemToolTipFont();
  if (wParam != 0)
    ::GetObjectW(reinterpret_cast<HFONT>(wParam), sizeof(lf), &lf);
  SetLogFont(&lf, TRUE);
  return 0;
}

LRESULT CSkinnableToolTipCtrl::OnGetFont(WPARAM, LPARAM)
{
  return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
}

void CSkinnableToolTipCtrl::OnSettingChange(UINT uFlags, LPCWSTR lpszSection)
{
  CToolTipCtrl::OnSettingChange(uFlags, lpszSection);
  if (m_bFollowSystemFont) {
    const LOGFONTW lf = SystemToolTipFont();
    SetLogFont(&lf, TRUE);
  }
}
