// The skinned dialog: construction, the window's life from creation to
// destruction, applying a skin, the layout and resizer, the composites and
// the window region, the client area, and the child controls. The frame
// and the non-client area are in CSkinnableDialogFrame.cpp, the menu bar in
// CSkinnableDialogMenuBar.cpp.
#include "Sabrel/Core/CSkinnableDialog.h"
#include <algorithm>
#include <set>
#include <commctrl.h>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinBmpDC.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinControlFactory.h"
#include "Sabrel/Core/SkinTransparentChild.h"
#include "Shared/SkinKeys.h"

IMPLEMENT_DYNAMIC(CSkinnableDialog, CDialog)

namespace {

const UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;  // 0x485
const UINT kNoTemplate = 0xFFFFFFFF;
const int kGripSize = 11;

// The window's rectangle moved to the origin.
CRect WindowRectAtOrigin(HWND hWnd)
{
  CRect rc;
  if (hWnd != nullptr)
    ::GetWindowRect(hWnd, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  return rc;
}

// The window's rectangle in the coordinates MoveWindow takes: the parent's
// client coordinates for a child window, the screen's otherwise.
CRect WindowRectForMove(HWND hWnd)
{
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  HWND hParent = ::GetParent(hWnd);
  if ((::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) && hParent != nullptr)
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

int StateIndex(BOOL bActive)
{
  return bActive ? 1 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinnableDialog, CDialog)
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_NCHITTEST()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCRBUTTONDOWN()
  ON_WM_NCRBUTTONUP()
  AFX_ON_WM(WM_NCRBUTTONDBLCLK, AfxSig_vup, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
  ON_WM_SYSCOMMAND()
  ON_COMMAND(SC_SIZE, &CSkinnableDialog::OnDialogSize)
  ON_COMMAND(SC_MOVE, &CSkinnableDialog::OnDialogMove)
  ON_COMMAND(SC_MINIMIZE, &CSkinnableDialog::OnDialogMinimize)
  ON_COMMAND(SC_MAXIMIZE, &CSkinnableDialog::OnDialogMaximize)
  ON_COMMAND(SC_CLOSE, &CSkinnableDialog::OnDialogClose)
  ON_COMMAND(SC_RESTORE, &CSkinnableDialog::OnDialogRestore)
  ON_WM_MOUSEMOVE()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_ENTERSIZEMOVE()
  ON_WM_EXITSIZEMOVE()
  ON_WM_ENTERMENULOOP()
  ON_WM_INITMENU()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_PRINT, &CSkinnableDialog::OnPrint)
  ON_MESSAGE(WM_PRINTCLIENT, &CSkinnableDialog::OnPrintClient)
  ON_MESSAGE(WM_SETTEXT, &CSkinnableDialog::OnSetText)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SIZING()
  ON_WM_MOVE()
  ON_WM_SHOWWINDOW()
  ON_WM_GETMINMAXINFO()
  ON_WM_ACTIVATE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_INITMENUPOPUP()
  ON_WM_ENABLE()
  ON_WM_ENDSESSION()
  ON_WM_QUERYENDSESSION()
END_MESSAGE_MAP()

// ---- Construction -------------------------------------------------------------------------

CSkinnableDialog::CSkinnableDialog()
{
  m_menuItemsByPos.InitHashTable(17);
  InitVars();
}

CSkinnableDialog::CSkinnableDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent), m_nIDTemplate(nIDTemplate)
{
  m_menuItemsByPos.InitHashTable(17);
  InitVars();
}

CSkinnableDialog::~CSkinnableDialog()
{
  // Destroyed here, while the object is still a skinned dialog, so that its
  // own WM_DESTROY handling runs.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
    DestroyWindow();
  ClearVars();
  delete m_pGrip;
  m_pGrip = nullptr;
}

BOOL CSkinnableDialog::Create(UINT nIDTemplate, CWnd* pParent)
{
  return CDialog::Create(MAKEINTRESOURCEW(nIDTemplate & 0xFFFF), pParent);
}

// The geometry object is left alone: it was attached at WM_NCCREATE, which
// comes before the WM_CREATE that runs this.
void CSkinnableDialog::InitVars()
{
  m_pLayout = nullptr;
  m_pSkin = nullptr;
  m_hWindowRgn = nullptr;
  m_rcLastUpdateClient = UnsetRect();
  m_rcLastBuilt[0] = m_rcLastBuilt[1] = UnsetRect();
  m_rcWindowCopy = WindowRectAtOrigin(m_hWnd);
  m_minSize = m_maxSize = CSize(-1, -1);
  m_hGripImage = nullptr;
  m_hComposite[0] = m_hComposite[1] = nullptr;
  m_bActive = FALSE;
  m_bAllowSkinRedraw = 0;

  for (HBITMAP& hBitmap : m_hBitmaps)
    hBitmap = nullptr;
  m_hCaptionIconImage = nullptr;
  for (auto& state : m_rcPieces) {
    for (CRect& rc : state)
      rc = UnsetRect();
  }
  for (CRect& rc : m_rcMenubarPieces)
    rc = UnsetRect();

  m_bShowCaption = FALSE;
  m_bCenterCaption = FALSE;
  m_rcCaptionPad = UnsetRect();
  m_rcCaptionIcon = UnsetRect();
  m_buttonCell = CSize(19, 19);
  m_nButtonGap = 0;
  m_rcButtonMin = m_rcButtonMax = m_rcButtonClose = UnsetRect();
  m_rcCaption = m_rcMenubar = m_rcClient = CRect();
  m_rcHitClose = m_rcHitMin = m_rcHitMax = CRect();
  m_eHotButton = WNDBUTTON_NONE;
  m_eHotState = BSTATE_NORMAL;
  m_hIconSmall = m_hIconBig = nullptr;
  m_pSystemMenu = nullptr;

  for (int i = 0; i < COLORELEM_COUNT; ++i)
    SetColor(static_cast<COLORELEM>(i), RGB(255, 255, 255));
  SetColor(COLORELEM_EDIT_DISABLED, RGB(128, 128, 128));
  SetColor(COLORELEM_TRANSPARENT, RGB(255, 0, 255));
  for (CFont*& pFont : m_pFonts)
    pFont = nullptr;

  ClearMenuBar();
  m_pMenu = nullptr;
  m_menuItemSources.clear();
  m_hMenuSources = nullptr;
  m_ptLastSwitch = CPoint(-1, -1);
  m_nPendingMenuItem = -1;
}

void CSkinnableDialog::ClearVars()
{
  ClearMenuBar();
  // The region belongs to the window once it was given to it.
  m_hWindowRgn = nullptr;
  for (HBITMAP& hComposite : m_hComposite) {
    if (hComposite != nullptr)
      ::DeleteObject(hComposite);
    hComposite = nullptr;
  }
  while (!m_wrappers.IsEmpty()) {
    CWnd* pWrapper = m_wrappers.RemoveHead();
    if (pWrapper->m_hWnd != nullptr)
      pWrapper->UnsubclassWindow();
    delete pWrapper;
  }
  m_subclassedHandles.RemoveAll();
}

// ---- Window creation ----------------------------------------------------------------------

BOOL CSkinnableDialog::OnNcCreate(LPCREATESTRUCT lpCreateStruct)
{
  BOOL bResult = static_cast<BOOL>(Default());
  m_nc.Attach(this);
  return bResult;
}

int CSkinnableDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  lpCreateStruct->style |= WS_CLIPCHILDREN;
  ModifyStyle(0, WS_CLIPCHILDREN);
  InitVars();
  if (Default() == -1)
    return -1;
  ModifyStyle(WS_MINIMIZE | WS_MAXIMIZE, 0);
  GetWindowText(m_strCaption);
  LogWrite(LOGLEVEL_INFO, L"OnCreate(%s)!\n", static_cast<LPCWSTR>(m_strCaption));
  if (GetStyle() & WS_THICKFRAME) {
    delete m_pGrip;
    CRect client;
    GetClientRect(&client);
    CRect rc(client.right - kGripSize, client.bottom - kGripSize, client.right, client.bottom);
    m_pGrip = GetSkinControlFactory().pfnCreateButton(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc,
                                                       SKINDLG_GRIP_ID);
    // The grip lets the mouse through to the dialog, which answers it as
    // the bottom-right sizing corner.
    if (m_pGrip != nullptr && m_pGrip->m_hWnd != nullptr)
      ::SetWindowSubclass(m_pGrip->m_hWnd, GripSubclassProc, 1, 0);
  }
  return 0;
}

LRESULT CALLBACK CSkinnableDialog::GripSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                    UINT_PTR uIdSubclass, DWORD_PTR)
{
  if (message == WM_NCHITTEST)
    return HTTRANSPARENT;
  if (message == WM_NCDESTROY)
    ::RemoveWindowSubclass(hWnd, GripSubclassProc, uIdSubclass);
  return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

BOOL CSkinnableDialog::OnInitDialog()
{
  LogWrite(LOGLEVEL_INFO, L"RegisterSkinObject Dialog!");
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  EnableToolTips(TRUE);
  ModifyStyle(0x21000003, WS_CLIPCHILDREN);
  LogWrite(LOGLEVEL_INFO, L"OnInitDialog(%s)=%d\n", static_cast<LPCWSTR>(m_strCaption), m_bActive);
  ProcessResize(TRUE, TRUE);
  ProcessResize(FALSE, TRUE);
  SetTimer(SKINDLG_TIMER_HOVER, 500, nullptr);
  if (m_pCmdTarget != nullptr)
    m_pCmdTarget->OnCmdMsg(0, CN_COMMAND, this, nullptr);
  CDialog::OnInitDialog();
  return TRUE;
}

void CSkinnableDialog::DoDataExchange(CDataExchange*)
{
}

BOOL CSkinnableDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  if (m_pCmdTarget != nullptr && m_pCmdTarget != this && m_pCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CSkinnableDialog::SetCmdTarget(CCmdTarget* pTarget)
{
  m_pCmdTarget = pTarget;
}

// ---- ISkinnableObject ---------------------------------------------------------------------

CString CSkinnableDialog::GetKey()
{
  return CString();
}

void CSkinnableDialog::SetBackground(HBITMAP)
{
}

HBITMAP CSkinnableDialog::GetBackground()
{
  return nullptr;
}

void CSkinnableDialog::UpdateData(CSkinData* pSkin)
{
  if (pSkin == nullptr || m_hWnd == nullptr)
    return;
  m_pSkin = pSkin;
  // A shown dialog stops drawing while the skin is applied, so that the
  // controls move and the frame is recomposed without repaints in between.
  // It is not hidden for that: it keeps its visibility (also one shown
  // before its first WM_SHOWWINDOW), its activation and its focus.
  const BOOL bWasVisible = IsWindowVisible();
  if (bWasVisible)
    SetRedraw(FALSE);
  m_pLayout = m_nIDTemplate != kNoTemplate ? pSkin->GetLayoutData(static_cast<int>(m_nIDTemplate)) : nullptr;

  if (UINT* pAlign = pSkin->GetNumber(WINDOW_CAPTION_ALIGN_NUM, nullptr))
    m_bCenterCaption = *pAlign != 0;
  ReadFrameImages(pSkin);
  ReadPieceRects(pSkin);
  ReadFontsAndColors(pSkin);
  ApplyLayout();

  HBITMAP* phGrip = pSkin->GetImage(RESIZER_GRIP_IMAGE, nullptr);
  if (phGrip != nullptr && *phGrip != nullptr) {
    m_hGripImage = *phGrip;
    if (m_pGrip != nullptr && m_pGrip->m_hWnd != nullptr)
      GetSkinControlFactory().pfnSetButtonImage(m_pGrip, phGrip, CRect(0, 0, kGripSize, kGripSize));
  }

  ClearMenuBar();
  InitializeMenubar();
  RefreshNCRect(UnsetRect());
  RecalcFrame();
  // The composites are rebuilt for the new skin at the next ProcessResize,
  // also for a dialog that has not been shown yet.
  m_rcLastBuilt[0] = m_rcLastBuilt[1] = UnsetRect();
  if (bWasVisible) {
    SetRedraw(TRUE);
    ProcessResize(m_bActive, TRUE);
    RedrawWindow(nullptr, nullptr, kRedrawAll);
  }
}

void CSkinnableDialog::ReadFrameImages(CSkinData* pSkin)
{
  const BOOL bCustom = m_pLayout != nullptr && m_pLayout->IsCustomized();
  CString prefix;
  prefix.Format(L"%d_", static_cast<int>(m_nIDTemplate));
  // A customised layout may give the dialog images of its own.
  auto image = [&](LPCWSTR key) -> HBITMAP {
    HBITMAP* p = bCustom ? pSkin->GetImage(prefix + key, nullptr) : nullptr;
    if (p == nullptr || *p == nullptr)
      p = pSkin->GetImage(key, nullptr);
    return p != nullptr ? *p : nullptr;
  };
  UINT* pShow = bCustom ? pSkin->GetNumber(prefix + WINDOW_SHOWCAPTION_NUM, nullptr) : nullptr;
  if (pShow == nullptr)
    pShow = pSkin->GetNumber(WINDOW_SHOWCAPTION_NUM, nullptr);
  m_bShowCaption = pShow != nullptr ? *pShow != 0 : TRUE;

  CRect* pPad = pSkin->GetRect(WINDOW_CAPTION_PAD_RECT, nullptr);
  m_rcCaptionPad = pPad != nullptr ? *pPad : UnsetRect();
  CRect* pIconRect = pSkin->GetRect(WINDOW_ICON_RECT, nullptr);
  m_rcCaptionIcon = pIconRect != nullptr ? *pIconRect : UnsetRect();
  HBITMAP* phIcon = pSkin->GetImage(WINDOW_ICON_IMAGE, nullptr);
  m_hCaptionIconImage = phIcon != nullptr ? *phIcon : nullptr;

  const struct {
    LPCWSTR key;
    BITMAPELEM elem;
  } images[] = {{WINDOW_IMAGE, BITMAPELEM_FRAME},
                {WINDOW_INNER_IMAGE, BITMAPELEM_INNER},
                {WINDOW_MINMAX_IMAGE, BITMAPELEM_MINMAX},
                {WINDOW_MENUBAR_IMAGE, BITMAPELEM_MENUBAR}};
  for (const auto& entry : images) {
    if (HBITMAP hBitmap = image(entry.key))
      SetBitmap(hBitmap, entry.elem);
  }
}

void CSkinnableDialog::ReadPieceRects(CSkinData* pSkin)
{
  const struct {
    LPCWSTR key;
    BITMAPELEM elem;
    WNDBGIMAGES piece;
    BOOL bActive;
  } pieces[] = {
      {WINDOW_ATL_RECT, BITMAPELEM_FRAME, WNDBG_TL, TRUE},       {WINDOW_ATC_RECT, BITMAPELEM_FRAME, WNDBG_TC, TRUE},
      {WINDOW_ATR_RECT, BITMAPELEM_FRAME, WNDBG_TR, TRUE},       {WINDOW_ASL_RECT, BITMAPELEM_FRAME, WNDBG_SL, TRUE},
      {WINDOW_ASR_RECT, BITMAPELEM_FRAME, WNDBG_SR, TRUE},       {WINDOW_ABL_RECT, BITMAPELEM_FRAME, WNDBG_BL, TRUE},
      {WINDOW_ABR_RECT, BITMAPELEM_FRAME, WNDBG_BR, TRUE},       {WINDOW_ABC_RECT, BITMAPELEM_FRAME, WNDBG_BC, TRUE},
      {WINDOW_ITL_RECT, BITMAPELEM_FRAME, WNDBG_TL, FALSE},      {WINDOW_ITC_RECT, BITMAPELEM_FRAME, WNDBG_TC, FALSE},
      {WINDOW_ITR_RECT, BITMAPELEM_FRAME, WNDBG_TR, FALSE},      {WINDOW_ISL_RECT, BITMAPELEM_FRAME, WNDBG_SL, FALSE},
      {WINDOW_ISR_RECT, BITMAPELEM_FRAME, WNDBG_SR, FALSE},      {WINDOW_IBL_RECT, BITMAPELEM_FRAME, WNDBG_BL, FALSE},
      {WINDOW_IBR_RECT, BITMAPELEM_FRAME, WNDBG_BR, FALSE},      {WINDOW_IBC_RECT, BITMAPELEM_FRAME, WNDBG_BC, FALSE},
      {WINDOW_IATL_RECT, BITMAPELEM_INNER, WNDBG_INNER_TL, TRUE}, {WINDOW_IATC_RECT, BITMAPELEM_INNER, WNDBG_INNER_TC, TRUE},
      {WINDOW_IATR_RECT, BITMAPELEM_INNER, WNDBG_INNER_TR, TRUE}, {WINDOW_IASL_RECT, BITMAPELEM_INNER, WNDBG_INNER_SL, TRUE},
      {WINDOW_IASR_RECT, BITMAPELEM_INNER, WNDBG_INNER_SR, TRUE}, {WINDOW_IABL_RECT, BITMAPELEM_INNER, WNDBG_INNER_BL, TRUE},
      {WINDOW_IABR_RECT, BITMAPELEM_INNER, WNDBG_INNER_BR, TRUE}, {WINDOW_IABC_RECT, BITMAPELEM_INNER, WNDBG_INNER_BC, TRUE},
      {WINDOW_IAC_RECT, BITMAPELEM_INNER, WNDBG_INNER_C, TRUE},   {WINDOW_IITL_RECT, BITMAPELEM_INNER, WNDBG_INNER_TL, FALSE},
      {WINDOW_IAST_RECT, BITMAPELEM_INNER, WNDBG_INNER_TC, FALSE}, {WINDOW_IITR_RECT, BITMAPELEM_INNER, WNDBG_INNER_TR, FALSE},
      {WINDOW_IISL_RECT, BITMAPELEM_INNER, WNDBG_INNER_SL, FALSE}, {WINDOW_IISR_RECT, BITMAPELEM_INNER, WNDBG_INNER_SR, FALSE},
      {WINDOW_IIBL_RECT, BITMAPELEM_INNER, WNDBG_INNER_BL, FALSE}, {WINDOW_IIBR_RECT, BITMAPELEM_INNER, WNDBG_INNER_BR, FALSE},
      {WINDOW_IIBC_RECT, BITMAPELEM_INNER, WNDBG_INNER_BC, FALSE}, {WINDOW_IIC_RECT, BITMAPELEM_INNER, WNDBG_INNER_C, FALSE},
  };
  for (const auto& entry : pieces) {
    if (CRect* pRect = pSkin->GetRect(entry.key, nullptr))
      SetBitmapRect(entry.elem, entry.piece, *pRect, entry.bActive);
  }
  const LPCWSTR menubarKeys[MENUBAR_COUNT] = {WINDOW_MENUBAR_NORMAL_RECT,    WINDOW_MENUBAR_HOVER_RECT,
                                              WINDOW_MENUBAR_PRESS_RECT,     WINDOW_MENUBAR_BACK_LEFT_RECT,
                                              WINDOW_MENUBAR_BACK_RIGHT_RECT, WINDOW_MENUBAR_BACK_CENTER_RECT};
  for (int i = 0; i < MENUBAR_COUNT; ++i) {
    if (CRect* pRect = pSkin->GetRect(menubarKeys[i], nullptr))
      SetMenubarBitmapRect(static_cast<MENUBARIMAGES>(i), *pRect);
  }
}

void CSkinnableDialog::ReadFontsAndColors(CSkinData* pSkin)
{
  SetFont(FONTELEM_CAPTION_ACTIVE, pSkin->GetFont(WINDOW_ACTIVE_FONT, nullptr));
  SetFont(FONTELEM_CAPTION_INACTIVE, pSkin->GetFont(WINDOW_INACTIVE_FONT, nullptr));
  SetFont(FONTELEM_MENUBAR, pSkin->GetFont(WINDOW_MENUBAR_ITEM_FONT, nullptr));
  SetFont(FONTELEM_MENUBAR_HOT, pSkin->GetFont(WINDOW_MENUBAR_ITEM_FONT, nullptr));

  auto color = [&](LPCWSTR key, COLORREF crDefault) {
    COLORREF* p = pSkin->GetColor(key, nullptr);
    return p != nullptr ? *p : crDefault;
  };
  const COLORREF kWhite = RGB(255, 255, 255);
  SetColor(COLORELEM_CAPTION_ACTIVE, color(WINDOW_ACTIVE_COLOR, kWhite));
  SetColor(COLORELEM_CAPTION_INACTIVE, color(WINDOW_INACTIVE_COLOR, kWhite));
  SetColor(COLORELEM_MENUBAR_NORMAL, color(WINDOW_MENUBAR_ITEM_NORMAL_FONT_COLOR, kWhite));
  SetColor(COLORELEM_MENUBAR_HOVER, color(WINDOW_MENUBAR_ITEM_HOVER_FONT_COLOR, kWhite));
  SetColor(COLORELEM_MENUBAR_PRESS, color(WINDOW_MENUBAR_ITEM_PRESS_FONT_COLOR, kWhite));

  CSize* pCell = pSkin->GetSize(WINDOW_MINMAX_ICON_SIZE, nullptr);
  UINT* pGap = pSkin->GetNumber(WINDOW_MINMAX_PXGAP_NUM, nullptr);
  SetButtonImageInfo(pCell != nullptr ? *pCell : CSize(16, 16), pGap != nullptr ? *pGap : 0, UnsetRect(), UnsetRect(),
                     UnsetRect());

  SetColor(COLORELEM_TRANSPARENT, color(WINDOW_TRANS_COLOR, RGB(255, 0, 255)));
  SetColor(COLORELEM_EDIT_ENABLED, color(DEFAULT_EDIT_BACK_ENABLED_COLOR, kWhite));
  SetColor(COLORELEM_EDIT_DISABLED, color(DEFAULT_EDIT_BACK_DISABLED_COLOR, RGB(128, 128, 128)));
}

// Lays the controls out for the layout's minimum size, where the resizer
// records them, and moves the window back so that WM_SIZE applies the
// rules for its real size.
void CSkinnableDialog::ApplyLayout()
{
  if (m_pLayout == nullptr) {
    m_resizer.Clear();
    return;
  }
  m_minSize = m_pLayout->GetMinimumSize();
  m_maxSize = m_pLayout->GetMaximumSize();
  const CRect rcWindow = WindowRectForMove(m_hWnd);
  if (m_minSize.cx > 0 && m_minSize.cy > 0)
    CWnd::MoveWindow(rcWindow.left, rcWindow.top, m_minSize.cx, m_minSize.cy, TRUE);
  else
    CWnd::MoveWindow(&rcWindow, TRUE);
  for (UINT i = 0; i < m_pLayout->GetControlCount(); ++i) {
    CSkinLayoutControl* pControl = m_pLayout->GetControl(static_cast<int>(i));
    HWND hChild = pControl != nullptr ? ::GetDlgItem(m_hWnd, static_cast<int>(pControl->GetControlID())) : nullptr;
    if (hChild == nullptr)
      continue;
    const CRect rc = pControl->GetRect();
    // The z-order (and so the tab order) of the template stays.
    ::SetWindowPos(hChild, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW | SWP_NOZORDER);
  }
  m_resizer.Init(m_hWnd, nullptr, m_pLayout->GetControlBorderInfo(), static_cast<int>(m_pLayout->GetBorderInfoCount()));
  CWnd::MoveWindow(&rcWindow, TRUE);
}

BOOL CSkinnableDialog::RefreshResizer()
{
  if (m_pLayout == nullptr)
    return FALSE;
  m_resizer.Init(m_hWnd, nullptr, m_pLayout->GetControlBorderInfo(), static_cast<int>(m_pLayout->GetBorderInfoCount()));
  return TRUE;
}

// ---- Composites, region and client area ---------------------------------------------------

BOOL CSkinnableDialog::IsWindowResized(BOOL bActive) const
{
  return !m_rcLastBuilt[StateIndex(bActive)].EqualRect(&m_rcWindowCopy);
}

BOOL CSkinnableDialog::ProcessResize(BOOL bActive, BOOL bSetRegion)
{
  const int state = StateIndex(bActive);
  if (!IsWindowResized(bActive)) {
    LogWrite(LOGLEVEL_INFO, L"ProcessResize(%s) called=%d returned no change in size!!",
             static_cast<LPCWSTR>(m_strCaption), bActive);
    return FALSE;
  }
  if (m_hWnd == nullptr)
    return FALSE;
  m_rcLastBuilt[state] = m_rcWindowCopy;
  const CRect wnd = m_rcWindowCopy;

  CWindowDC windowDC(this);
  CSkinBmpDC frameDC(&windowDC, CBitmap::FromHandle(m_hBitmaps[BITMAPELEM_FRAME]));
  CSkinBmpDC menubarDC(&windowDC, CBitmap::FromHandle(m_hBitmaps[BITMAPELEM_MENUBAR]));
  CSkinBmpDC innerDC(&windowDC, CBitmap::FromHandle(m_hBitmaps[BITMAPELEM_INNER]));
  if (m_hComposite[state] != nullptr)
    ::DeleteObject(m_hComposite[state]);
  m_hComposite[state] = ::CreateCompatibleBitmap(windowDC.GetSafeHdc(), std::max(wnd.Width(), 1), std::max(wnd.Height(), 1));
  {
    CSkinBmpDC compositeDC(&windowDC, CBitmap::FromHandle(m_hComposite[state]));
    compositeDC.SetBkMode(TRANSPARENT);
    compositeDC.SetBkColor(m_colors[COLORELEM_TRANSPARENT]);
    compositeDC.SetStretchBltMode(COLORONCOLOR);
    RefreshNCRect(UnsetRect());
    if (m_nc.HasBorder())
      PaintNonClientBorders(&frameDC, &compositeDC, wnd, bActive);
    if (!IsIconic() && m_pMenu != nullptr) {
      LogWrite(LOGLEVEL_INFO, L"ProcessResize paint menubar area");
      PaintMenubar(&menubarDC, &compositeDC);
      PaintMenuItems(&compositeDC);
    }
    PaintCaptionButtons(&compositeDC);
    PaintClientArea(&innerDC, &compositeDC, wnd, bActive);
  }
  if (bSetRegion) {
    HRGN hRgn = CreateRegionFromBitmap(m_hComposite[state], m_colors[COLORELEM_TRANSPARENT], TRUE);
    SetWindowRgn(hRgn, TRUE);
    m_hWindowRgn = hRgn;
  }
  LogWrite(LOGLEVEL_INFO, L"ProcessResize(%s) called=%d!!!", static_cast<LPCWSTR>(m_strCaption), bActive);
  return TRUE;
}

void CSkinnableDialog::OnPaint()
{
  CPaintDC dc(this);
  if (!IsInputDesktop()) {
    LogWrite(LOGLEVEL_INFO, L"Not running on desktop skip OnPaint!\n");
    return;
  }
  CRect rcUpdate(dc.m_ps.rcPaint);
  if (rcUpdate.IsRectEmpty()) {
    LogWrite(LOGLEVEL_INFO, L"CSkinnableDialog::OnPaint returned due to an empty updaterect!");
    return;
  }
  HBITMAP hComposite = m_hComposite[1] != nullptr ? m_hComposite[1] : m_hComposite[0];
  if (hComposite == nullptr)
    return;
  HDC hMemDC = ::CreateCompatibleDC(dc.GetSafeHdc());
  if (hMemDC == nullptr) {
    LogWrite(LOGLEVEL_WARNING, L"CreateCOmaptibleDC in CSkinnableDialog's ONPAINT function failed!");
    return;
  }
  HGDIOBJ hOld = ::SelectObject(hMemDC, hComposite);
  ::BitBlt(dc.GetSafeHdc(), rcUpdate.left, rcUpdate.top, rcUpdate.Width(), rcUpdate.Height(), hMemDC,
           rcUpdate.left + m_rcClient.left, rcUpdate.top + m_rcClient.top, SRCCOPY);
  ::SelectObject(hMemDC, hOld);
  ::DeleteDC(hMemDC);
}

BOOL CSkinnableDialog::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

HBITMAP CSkinnableDialog::GetControlBackgroundImage(CWnd* pChild, CDC* pDC)
{
  if (m_hComposite[1] == nullptr || pChild->GetSafeHwnd() == nullptr || pDC == nullptr)
    return nullptr;
  CRect rc;
  pChild->GetWindowRect(&rc);
  ScreenToClient(&rc);
  rc.OffsetRect(m_rcClient.left, m_rcClient.top);
  return CopyBitmapPart(m_hComposite[1], rc, pDC->GetSafeHdc());
}

HBITMAP CSkinnableDialog::GetBackgroundBitmap() const
{
  return m_hComposite[1];
}

// ---- Size, position and visibility --------------------------------------------------------

void CSkinnableDialog::MoveGrip()
{
  if (m_pGrip == nullptr || m_pGrip->m_hWnd == nullptr)
    return;
  CRect client;
  GetClientRect(&client);
  m_pGrip->SetWindowPos(nullptr, client.right - kGripSize, client.bottom - kGripSize, kGripSize, kGripSize,
                        SWP_SHOWWINDOW | SWP_NOZORDER);
}

BOOL CSkinnableDialog::IsOverGrip(CPoint ptScreen) const
{
  if (m_pGrip == nullptr || !::IsWindowVisible(m_pGrip->m_hWnd) || !(GetStyle() & WS_THICKFRAME) || IsZoomed() ||
      IsIconic())
    return FALSE;
  CRect rc;
  m_pGrip->GetWindowRect(&rc);
  return rc.PtInRect(ptScreen);
}

void CSkinnableDialog::OnSize(UINT nType, int cx, int cy)
{
  LogWrite(LOGLEVEL_INFO, L"OnSize\n");
  Default();
  m_resizer.Move();
  m_rcWindowCopy = WindowRectAtOrigin(m_hWnd);
  // The grip follows the corner whether or not the frame is redrawn yet.
  MoveGrip();
  if (!m_bAllowSkinRedraw) {
    LogWrite(LOGLEVEL_INFO, L"OnSize return(%s)\n", static_cast<LPCWSTR>(m_strCaption));
    return;
  }
  if (ProcessResize(m_bActive, TRUE))
    RedrawWindow(nullptr, nullptr, kRedrawAll);
  else
    LogWrite(LOGLEVEL_INFO, L"RepaintDialog Failed, processresize returned FALSE(%s)!\n",
             static_cast<LPCWSTR>(m_strCaption));
}

void CSkinnableDialog::OnSizing(UINT fwSide, LPRECT pRect)
{
  Default();
  m_bActive = TRUE;
}

void CSkinnableDialog::OnMove(int x, int y)
{
  Default();
}

void CSkinnableDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
  Default();
  if (!IsWindowVisible()) {
    LogWrite(LOGLEVEL_SEVERE, L"OnShowWindow: not bVisible set m_bAllowSkinRedraw = TRUE");
    m_bAllowSkinRedraw = 1;
  } else if (bShow && !m_bAllowSkinRedraw) {
    m_bActive = bShow;
    m_bAllowSkinRedraw = 1;
  }
  ProcessResize(m_bActive, TRUE);
  RedrawWindow(nullptr, nullptr, kRedrawAll);
}

void CSkinnableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
  Default();
  if (m_minSize.cx > 100 && m_minSize.cy > 100) {
    LogWrite(LOGLEVEL_WARNING, L"OnGetMinMaxInfo=MinVal(%d,%d)", m_minSize.cx, m_minSize.cy);
    lpMMI->ptMinTrackSize.x = m_minSize.cx;
    lpMMI->ptMinTrackSize.y = m_minSize.cy;
  }
  // The layout's maximum bounds what the user can size the window to.
  if (m_bInSizeLoop && m_maxSize.cx > 0 && m_maxSize.cy > 0) {
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(m_maxSize.cx, lpMMI->ptMinTrackSize.x);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(m_maxSize.cy, lpMMI->ptMinTrackSize.y);
  }
}

void CSkinnableDialog::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  Default();
  m_bActive = nState != WA_INACTIVE;
  LogWrite(LOGLEVEL_INFO, L"OnActivate(%s)=%d\n", static_cast<LPCWSTR>(m_strCaption), m_bActive);
}

void CSkinnableDialog::RepaintDialog(BOOL bRedraw)
{
  if (ProcessResize(m_bActive, TRUE) && bRedraw)
    RedrawWindow(nullptr, nullptr, kRedrawAll);
  else
    LogWrite(LOGLEVEL_INFO, L"RepaintDialog Failed, processresize returned FALSE(%s)!\n",
             static_cast<LPCWSTR>(m_strCaption));
}

void CSkinnableDialog::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
  CWnd::MoveWindow(x, y, nWidth, nHeight, bRepaint);
}

void CSkinnableDialog::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
  CWnd::MoveWindow(lpRect, bRepaint);
}

CRect CSkinnableDialog::GetClientAreaScreenRect(CRect rect) const
{
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  ScreenToClient(&rcWindow);
  rect.OffsetRect(-rcWindow.left, -rcWindow.top);
  return rect;
}

UINT CSkinnableDialog::GetResID() const
{
  return m_nIDTemplate;
}

BOOL CSkinnableDialog::GetComputedUpdateRgn(CRgn* pRgnA, CRgn* pRgnB)
{
  const CRect C = m_rcClient;
  const CRect P = m_rcLastUpdateClient;
  if (C.EqualRect(&P))
    return FALSE;
  const CRect Pp(P.left - 10, P.top - 10, P.right - 20, P.bottom - 20);
  HRGN hC = ::CreateRectRgnIndirect(&C);
  HRGN hP = ::CreateRectRgnIndirect(&Pp);
  HRGN hUnion = ::CreateRectRgn(0, 0, 0, 0);
  HRGN hCommon = ::CreateRectRgn(0, 0, 0, 0);
  HRGN hX = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(hUnion, hC, hP, RGN_OR);
  ::CombineRgn(hCommon, hC, hP, RGN_AND);
  const int kind = ::CombineRgn(hX, hUnion, hCommon, RGN_DIFF);
  BOOL bResult = FALSE;
  if (kind != NULLREGION && kind != ERROR && pRgnA != nullptr && pRgnB != nullptr) {
    pRgnA->DeleteObject();
    pRgnA->CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(static_cast<HRGN>(pRgnA->GetSafeHandle()), hX, nullptr, RGN_COPY);
    pRgnB->DeleteObject();
    pRgnB->CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(static_cast<HRGN>(pRgnB->GetSafeHandle()), hCommon, nullptr, RGN_COPY);
    m_rcLastUpdateClient = C;
    bResult = TRUE;
  }
  for (HRGN h : {hC, hP, hUnion, hCommon, hX})
    ::DeleteObject(h);
  return bResult;
}

// ---- Child controls -----------------------------------------------------------------------

BOOL CALLBACK CSkinnableDialog::EnumWindowsProc(HWND hWnd, LPARAM lParam)
{
  CSkinnableDialog* pDialog = reinterpret_cast<CSkinnableDialog*>(lParam);
  const int nID = ::GetDlgCtrlID(hWnd);
  if (nID != 0 && ::GetParent(hWnd) == pDialog->m_hWnd)
    pDialog->m_childIDs.AddTail(static_cast<UINT>(nID));
  return TRUE;
}

void CSkinnableDialog::SubclassChildControls()
{
  if (m_hWnd == nullptr)
    return;
  m_subclassedHandles.RemoveAll();
  m_childIDs.RemoveAll();
  ::EnumChildWindows(m_hWnd, EnumWindowsProc, reinterpret_cast<LPARAM>(this));
  std::set<UINT> seen;
  for (POSITION pos = m_childIDs.GetHeadPosition(); pos != nullptr;) {
    const UINT nID = m_childIDs.GetNext(pos);
    if (!seen.insert(nID).second)
      continue;
    CWnd* pChild = GetDlgItem(static_cast<int>(nID));
    if (pChild == nullptr)
      continue;
    const tagSKINWRAPPER_KIND kind = SkinWrapperKind(pChild->m_hWnd, pChild);
    if (kind == SKINWRAPPER_NONE)
      continue;
    CWnd* pWrapper = GetSkinControlFactory().pfnNewWrapper(kind);
    if (pWrapper == nullptr)
      continue;
    if (!pWrapper->SubclassWindow(pChild->m_hWnd)) {
      delete pWrapper;
      continue;
    }
    m_wrappers.AddTail(pWrapper);
  }
  // What the plug-in dialogs configure: every wrapped child, in the order
  // it was wrapped.
  for (POSITION pos = m_wrappers.GetHeadPosition(); pos != nullptr;) {
    CWnd* pWrapper = m_wrappers.GetNext(pos);
    if (pWrapper->m_hWnd != nullptr)
      m_subclassedHandles.AddTail(pWrapper->m_hWnd);
  }
}

CList<HWND, HWND>& CSkinnableDialog::GetSubclassControls()
{
  return m_subclassedHandles;
}

// ---- Destruction --------------------------------------------------------------------------

void CSkinnableDialog::OnDestroy()
{
  if (m_pCmdTarget != nullptr)
    m_pCmdTarget->OnCmdMsg(0xFFFFFFFF, CN_COMMAND, this, nullptr);
  LogWrite(LOGLEVEL_INFO, L"OnDestroy(%s)\n", static_cast<LPCWSTR>(m_strCaption));
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  KillTimer(SKINDLG_TIMER_HOVER);
  KillTimer(SKINDLG_TIMER_MENUBAR);
  EndMenuTracking();
  ClearVars();
  InitVars();
  CDialog::OnDestroy();
}

void CSkinnableDialog::OnNcDestroy()
{
  CDialog::OnNcDestroy();
}

// ---- Control colours, owner draw, tool tips and the rest ---------------------------------

HBRUSH CSkinnableDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH hBrush = SkinDialogCtlColor(this, pDC, pWnd);
  if (hBrush == nullptr)
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The dialog clips its children, so nothing lies under a control that
  // draws on the hollow brush: it gets the skin's background first.
  if (hBrush == static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH)) && pDC != nullptr && pWnd != nullptr &&
      ::GetParent(pWnd->GetSafeHwnd()) == m_hWnd)
    DrawParentBackground(this, pWnd, pDC);
  return hBrush;
}

void CSkinnableDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (!CSkinnableMenu::DelegateDrawItem(nIDCtl, lpDrawItemStruct))
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CSkinnableDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  if (!CSkinnableMenu::DelegateMeasureItem(nIDCtl, lpMeasureItemStruct))
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CSkinnableDialog::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
  CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CSkinnableMenu::DelegateInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

BOOL CSkinnableDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // A skinnable button's tool tip; any other tool is left to the routing,
  // so a derived dialog's own handlers still see it.
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (pNMHDR != nullptr && pNMHDR->code == TTN_NEEDTEXTW) {
    NMTTDISPINFOW* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    const int nID = (pInfo->uFlags & TTF_IDISHWND) ? ::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)) : 0;
    CWnd* pChild = nID != 0 ? GetDlgItem(nID) : nullptr;
    CString tip;
    if (pChild != nullptr && GetSkinControlFactory().pfnGetButtonTooltip(pChild, tip)) {
      LogWrite(LOGLEVEL_INFO, L"tooltip set=%s\n", static_cast<LPCWSTR>(tip));
      ::lstrcpynW(pInfo->szText, tip, 80);
      pInfo->hinst = AfxGetResourceHandle();
      if (pResult != nullptr)
        *pResult = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CSkinnableDialog::OnEnable(BOOL bEnable)
{
  Default();
  LogWrite(LOGLEVEL_INFO, L"EnableWindow=%d", bEnable);
}

void CSkinnableDialog::OnEndSession(BOOL bEnding)
{
  Default();
  LogWrite(LOGLEVEL_INFO, L"OnEndSession:%d", bEnding);
}

BOOL CSkinnableDialog::OnQueryEndSession()
{
  BOOL bResult = static_cast<BOOL>(Default());
  if (!bResult)
    return bResult;
  LogWrite(LOGLEVEL_INFO, L"OnQueryEndSession");
  return TRUE;
}

// ---- Accessors ----------------------------------------------------------------------------

BOOL CSkinnableDialog::SetBitmap(HBITMAP hBitmap, BITMAPELEM elem)
{
  if (elem < 0 || elem >= BITMAPELEM_COUNT)
    return 0;
  m_hBitmaps[elem] = hBitmap;
  return TRUE;
}

HBITMAP CSkinnableDialog::GetBitmap(BITMAPELEM elem) const
{
  return elem >= 0 && elem < BITMAPELEM_COUNT ? m_hBitmaps[elem] : nullptr;
}

namespace {

bool PieceBelongsTo(BITMAPELEM elem, WNDBGIMAGES piece)
{
  if (elem == BITMAPELEM_FRAME)
    return piece >= WNDBG_TL && piece <= WNDBG_BC;
  if (elem == BITMAPELEM_INNER)
    return piece >= WNDBG_INNER_TL && piece <= WNDBG_INNER_C;
  return false;
}

} // namespace

int CSkinnableDialog::SetBitmapRect(BITMAPELEM elem, WNDBGIMAGES piece, CRect rect, BOOL bActive)
{
  if (PieceBelongsTo(elem, piece))
    m_rcPieces[StateIndex(bActive)][piece] = rect;
  return 0;
}

CRect CSkinnableDialog::GetBitmapRect(BITMAPELEM elem, WNDBGIMAGES piece, BOOL bActive) const
{
  return PieceBelongsTo(elem, piece) ? m_rcPieces[StateIndex(bActive)][piece] : UnsetRect();
}

int CSkinnableDialog::SetMenubarBitmapRect(MENUBARIMAGES piece, CRect rect)
{
  if (piece < 0 || piece >= MENUBAR_COUNT)
    return 0;
  m_rcMenubarPieces[piece] = rect;
  return 1;
}

CRect CSkinnableDialog::GetMenubarBitmapRect(MENUBARIMAGES piece) const
{
  return piece >= 0 && piece < MENUBAR_COUNT ? m_rcMenubarPieces[piece] : UnsetRect();
}

BOOL CSkinnableDialog::SetColor(COLORELEM elem, COLORREF color)
{
  if (elem < 0 || elem >= COLORELEM_COUNT)
    return TRUE;
  m_colors[elem] = color;
  m_brushes[elem].DeleteObject();
  m_brushes[elem].CreateSolidBrush(color);
  return TRUE;
}

COLORREF* CSkinnableDialog::GetColor(COLORELEM elem)
{
  return elem >= 0 && elem < COLORELEM_COUNT ? &m_colors[elem] : nullptr;
}

CBrush* CSkinnableDialog::GetBrush(COLORELEM elem)
{
  return elem >= 0 && elem < COLORELEM_COUNT ? &m_brushes[elem] : nullptr;
}

int CSkinnableDialog::SetFont(FONTELEM elem, CFont* pFont)
{
  if (elem < 0 || elem >= FONTELEM_COUNT)
    return 0;
  m_pFonts[elem] = pFont;
  return 1;
}

CFont* CSkinnableDialog::GetFont(FONTELEM elem) const
{
  return elem >= 0 && elem < FONTELEM_COUNT ? m_pFonts[elem] : nullptr;
}

BOOL CSkinnableDialog::SetButtonImageInfo(CSize cell, UINT nGap, CRect minRect, CRect maxRect, CRect closeRect)
{
  m_buttonCell = cell;
  m_nButtonGap = nGap;
  if (!IsUnsetRect(minRect))
    m_rcButtonMin = minRect;
  if (!IsUnsetRect(maxRect))
    m_rcButtonMax = maxRect;
  if (!IsUnsetRect(closeRect))
    m_rcButtonClose = closeRect;
  return TRUE;
}

BOOL CSkinnableDialog::SetCaptionFont(CFont*, CFont*, DWORD*, DWORD*)
{
  return TRUE;
}

CSkinWindowNC CSkinnableDialog::GetRectInfo() const
{
  return m_nc;
}
