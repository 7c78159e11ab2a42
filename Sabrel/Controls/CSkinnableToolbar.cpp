// The skinned toolbar.
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include <commctrl.h>
#include "Logging/Log.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CVOIPControl.h"
#include "Sabrel/Controls/ControlsResources.h"
#include "Sabrel/Controls/SkinToolTips.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinLayoutControl.h"
#include "Sabrel/Core/CSkinLayoutData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinnableDialog.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableToolbar, CWnd)

BEGIN_MESSAGE_MAP(CSkinnableToolbar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
  ON_MESSAGE(WM_MOUSELEAVE, &CSkinnableToolbar::OnMouseLeave)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kNoSelection = 0xFFFFFFFF;

void CopyText(wchar_t (&target)[256], const CString& text)
{
  ::lstrcpynW(target, text, 256);
}

CRect RectOf(const RECT& rc)
{
  return CRect(rc);
}

} // namespace

CSkinnableToolbar::CSkinnableToolbar()
    : m_nButtonGap(1), m_nButtonStyle(0), m_nSelected(kNoSelection), m_eIconSize(ICONSIZE_32),
      m_eButtonType(BTYPE_STANDARD), m_eOrientation(TBO_HORIZONTAL), m_nIDCounter(FIRST_CONTROL_ID),
      m_sizeMenuIcon(32, 32), m_rcMargins(4, 4, 4, 4), m_crDropArrow(kWhite), m_nHiddenCount(0), m_nStripState(0),
      m_bTrackingMouse(FALSE), m_rcStrip(0, 0, 0, 0), m_rcArrow(0, 0, 0, 0), m_rcArrowImage(0, 0, 0, 0),
      m_hBackground(nullptr), m_hButtonBackground(nullptr), m_bRegistered(FALSE)
{
  m_overflowMenu.CreatePopupMenu();
}

CSkinnableToolbar::~CSkinnableToolbar()
{
  if (m_hWnd != nullptr)
    DestroyWindow();
  for (tagTOOLBAR_BUTTON* pItem : m_items) {
    delete pItem->pWindow;
    delete pItem;
  }
  m_items.clear();
  m_mapItems.RemoveAll();
}

// ---- Creation ------------------------------------------------------------------

BOOL CSkinnableToolbar::Create(CWnd* pParent, const RECT& rect, DWORD dwStyle, tagBUTTONICON_SIZE size,
                               tagBUTTON_TYPE type, UINT nID, tagTOOLBAR_ORIENTATION orientation,
                               ISkinnableToolbarHandler* pHandler)
{
  m_eIconSize = size;
  m_eButtonType = type;
  m_sizeMenuIcon = GetIconSizeForType(size);
  if (!CWnd::Create(nullptr, L"SKINNABLETOOLBAR", dwStyle | WS_CHILD, rect, pParent, nID))
    return FALSE;
  if (pHandler != nullptr)
    AddHandler(pHandler);
  SetOrientation(orientation, FALSE);
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    m_bRegistered = TRUE;
    pManager->RegisterSkinObject(this);
  }
  return TRUE;
}

void CSkinnableToolbar::PreSubclassWindow()
{
  CWnd::PreSubclassWindow();
  ModifyStyle(0x3, WS_CLIPCHILDREN);
  EnableToolTips(TRUE);
}

void CSkinnableToolbar::OnDestroy()
{
  m_backBuffer.Reset();
  if (m_bRegistered) {
    m_bRegistered = FALSE;
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  }
  CWnd::OnDestroy();
}

// ---- Items ---------------------------------------------------------------------

UINT CSkinnableToolbar::NextControlID()
{
  if (m_items.size() >= 65535)
    return 0;
  const UINT start = m_nIDCounter;
  for (;;) {
    if (m_nIDCounter >= LAST_CONTROL_ID)
      m_nIDCounter = FIRST_CONTROL_ID;
    ++m_nIDCounter;
    if (m_nIDCounter == start)
      return 0;
    if (Item(m_nIDCounter) == nullptr)
      return m_nIDCounter;
  }
}

tagTOOLBAR_BUTTON* CSkinnableToolbar::Item(UINT nID) const
{
  tagTOOLBAR_BUTTON* pItem = nullptr;
  return m_mapItems.Lookup(nID, pItem) ? pItem : nullptr;
}

const tagTOOLBAR_BUTTON* CSkinnableToolbar::FindItem(UINT nID) const
{
  return Item(nID);
}

const tagTOOLBAR_BUTTON* CSkinnableToolbar::GetItem(int index) const
{
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

CWnd* CSkinnableToolbar::ItemWindow(const tagTOOLBAR_BUTTON& item) const
{
  return item.pWindow != nullptr && item.pWindow->GetSafeHwnd() != nullptr ? item.pWindow : nullptr;
}

CSkinnableButton* CSkinnableToolbar::ItemButton(const tagTOOLBAR_BUTTON& item) const
{
  return item.dwControlType == 0 && ItemWindow(item) != nullptr ? static_cast<CSkinnableButton*>(item.pWindow)
                                                                 : nullptr;
}

tagTOOLBAR_BUTTON* CSkinnableToolbar::NewItem(CString name, CString tooltip, const CString& key) const
{
  auto* pItem = new tagTOOLBAR_BUTTON();
  name.Trim();
  tooltip.Trim();
  CopyText(pItem->szName, name);
  CopyText(pItem->szTooltip, tooltip);
  pItem->rcItem = CRect(0, 0, m_sizeMenuIcon.cx, m_sizeMenuIcon.cy);
  pItem->bEnabled = TRUE;
  pItem->bVisible = TRUE;
  CopyText(pItem->szKey, key);
  return pItem;
}

int CSkinnableToolbar::AddButton(CString name, CString tooltip, UINT nCommandID, tagTOOLBAR_BUTTONIMAGE* pImage,
                                 CString key)
{
  if (name.IsEmpty())
    return -1;
  tagTOOLBAR_BUTTON* pItem = NewItem(name, tooltip, key);
  if (nCommandID > 0) {
    pItem->nCommandID = nCommandID;
    pItem->bPostAsCommand = TRUE;
  }
  const UINT nID = NextControlID();
  if (nID == 0) {
    delete pItem;
    return -2;
  }
  pItem->nControlID = nID;

  auto* pButton = new CSkinnableButton(m_eButtonType, m_eIconSize);
  pButton->SetType(m_eButtonType, m_eIconSize, CSize(-1, -1), DEFIMG_NONE);
  pButton->SetCustomControlID(nCommandID);
  if (!pButton->Create(pItem->szName, WS_CHILD | WS_VISIBLE, pItem->rcItem, this, nID)) {
    delete pButton;
    delete pItem;
    return -1;
  }
  pButton->SetTooltip(pItem->szTooltip);
  pItem->pWindow = pButton;
  pItem->pControl = pButton;
  if (pImage != nullptr) {
    if (nCommandID == 0) {
      // A button with a command takes its images from the skin by that id.
      pItem->hMenuImage = pImage->hImage;
      pItem->bHasImage = TRUE;
      pItem->image = *pImage;
      ApplyButtonImage(*pItem);
    }
    pButton->EnableAlphaBlend(pImage->bAlpha);
    pItem->bAlpha = pImage->bAlpha;
  } else {
    pButton->EnableAlphaBlend(FALSE);
  }
  ApplyButtonBackground(*pItem, FALSE, FALSE);

  m_mapItems.SetAt(nID, pItem);
  m_items.push_back(pItem);
  RelayoutButtons();
  return static_cast<int>(nID);
}

int CSkinnableToolbar::AddControl(DWORD dwType, CString name, CString tooltip, UINT, void* pResource, CString key)
{
  const UINT nID = NextControlID();
  if (nID == 0)
    return -2;
  auto* pVoip = static_cast<tagVOIPCONTROL_RESOURCE*>(pResource);
  if (dwType != 1 || pVoip == nullptr)
    return -1;
  tagTOOLBAR_BUTTON* pItem = NewItem(name, tooltip, key);
  pItem->dwControlType = dwType;
  pItem->nControlID = nID;

  pVoip->pCommandHandler = this;
  auto* pStrip = new CVOIPControl();
  // Every item needs its window: a strip that refuses its resource is no
  // item.
  if (!pStrip->CreateToolbar(this, CRect(pItem->rcItem), WS_CHILD | WS_VISIBLE, nID, *pVoip)) {
    delete pStrip;
    delete pItem;
    return -1;
  }
  pItem->pWindow = pStrip;
  pItem->pControl = pStrip;
  m_mapItems.SetAt(nID, pItem);
  m_items.insert(m_items.begin(), pItem);
  RelayoutButtons();
  return static_cast<int>(nID);
}

int CSkinnableToolbar::DeleteButton(UINT nID)
{
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return 0;
  m_mapItems.RemoveKey(nID);
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (*it == pItem) {
      m_items.erase(it);
      break;
    }
  }
  if (m_nSelected == nID)
    m_nSelected = kNoSelection;
  if (pItem->pWindow != nullptr) {
    if (pItem->pWindow->GetSafeHwnd() != nullptr)
      pItem->pWindow->DestroyWindow();
    delete pItem->pWindow;
  }
  delete pItem;
  RelayoutButtons();
  return 1;
}

int CSkinnableToolbar::RemoveAll()
{
  std::vector<UINT> ids;
  for (const tagTOOLBAR_BUTTON* pItem : m_items)
    ids.push_back(pItem->nControlID);
  for (UINT nID : ids)
    DeleteButton(nID);
  return 1;
}

int CSkinnableToolbar::UpdateButton(UINT nID, CString name, CString tooltip)
{
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return 0;
  CopyText(pItem->szName, name);
  CopyText(pItem->szTooltip, tooltip);
  if (CWnd* pWnd = ItemWindow(*pItem))
    pWnd->SetWindowTextW(pItem->szName);
  // The tip shown over the button is the button's own.
  if (CSkinnableButton* pButton = ItemButton(*pItem))
    pButton->SetTooltip(pItem->szTooltip);
  RelayoutButtons();
  return 1;
}

int CSkinnableToolbar::EnableButton(UINT nID, BOOL bEnable)
{
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return 0;
  pItem->bEnabled = bEnable;
  if (CWnd* pWnd = ItemWindow(*pItem))
    pWnd->EnableWindow(bEnable);
  RelayoutButtons();
  return 1;
}

int CSkinnableToolbar::ShowButton(UINT nID, UINT nCmdShow)
{
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return 0;
  // Every show command but SW_HIDE shows (SW_SHOWNA and SW_SHOWNOACTIVATE
  // too); none but SW_HIDE hides.
  pItem->bVisible = nCmdShow != SW_HIDE;
  if (CWnd* pWnd = ItemWindow(*pItem))
    pWnd->ShowWindow(static_cast<int>(nCmdShow));
  RelayoutButtons();
  return 1;
}

void CSkinnableToolbar::SetControlState(UINT nID, DWORD dwState, CString text)
{
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return;
  if (pItem->dwControlType == 1 && ItemWindow(*pItem) != nullptr)
    static_cast<CVOIPControl*>(pItem->pWindow)->SetToolbarState(static_cast<tagVOIPTOOLBARSTATE>(dwState), text);
  RelayoutButtons();
}

UINT CSkinnableToolbar::FindButton(CString key)
{
  for (const tagTOOLBAR_BUTTON* pItem : m_items) {
    if (key.Compare(pItem->szKey) == 0)
      return pItem->nControlID;
  }
  return 0;
}

int CSkinnableToolbar::SetButtonType(tagBUTTON_TYPE type)
{
  m_eButtonType = type;
  RelayoutButtons();
  return 1;
}

int CSkinnableToolbar::SetMarginSize(CRect margins)
{
  m_rcMargins = margins;
  return 1;
}

CSize CSkinnableToolbar::GetButtonSize() const
{
  return GetIconSizeForType(m_eIconSize);
}

POSITION CSkinnableToolbar::AddHandler(ISkinnableToolbarHandler* pHandler)
{
  if (pHandler == nullptr)
    return nullptr;
  return m_handlers.AddTail(pHandler);
}

int CSkinnableToolbar::RemoveHandler(ISkinnableToolbarHandler* pHandler)
{
  POSITION pos = m_handlers.Find(pHandler);
  if (pos == nullptr)
    return 0;
  m_handlers.RemoveAt(pos);
  return 1;
}

ISkinnableToolbarHandler* CSkinnableToolbar::GetHandler(POSITION pos)
{
  return pos != nullptr ? m_handlers.GetAt(pos) : nullptr;
}

// ---- Selection and look of the buttons ----------------------------------------

void CSkinnableToolbar::ApplyButtonBackground(tagTOOLBAR_BUTTON& item, BOOL bSelected, BOOL bRedraw)
{
  CSkinnableButton* pButton = ItemButton(item);
  if (pButton == nullptr)
    return;
  const CRect* r = m_rcButtonBackground;
  // A selected item shows its hover look while it is not hovered too.
  pButton->SetBackgroundImages(&m_hButtonBackground, bSelected ? r[1] : r[0], r[1], r[2], r[3], bRedraw);
}

void CSkinnableToolbar::ApplyButtonImage(tagTOOLBAR_BUTTON& item)
{
  CSkinnableButton* pButton = ItemButton(item);
  if (pButton == nullptr || !item.bHasImage)
    return;
  const tagTOOLBAR_BUTTONIMAGE& image = item.image;
  HBITMAP hImage = image.hImage;
  pButton->SetImages(&hImage, RectOf(image.rcNormal), RectOf(image.rcHover), RectOf(image.rcPress),
                     RectOf(image.rcDisabled), FALSE);
}

int CSkinnableToolbar::SetSelected(UINT nID)
{
  if (nID == m_nSelected)
    return static_cast<int>(nID);
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return -1;
  ApplyButtonBackground(*pItem, TRUE, TRUE);
  if (tagTOOLBAR_BUTTON* pPrevious = Item(m_nSelected))
    ApplyButtonBackground(*pPrevious, FALSE, TRUE);
  m_nSelected = nID;
  return static_cast<int>(nID);
}

// ---- Clicks --------------------------------------------------------------------

BOOL CSkinnableToolbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT nID = LOWORD(wParam);
  if (HIWORD(wParam) == 0 && nID >= FIRST_CONTROL_ID && nID <= LAST_CONTROL_ID) {
    OnItemClicked(nID);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

std::vector<ISkinnableToolbarHandler*> CSkinnableToolbar::Handlers() const
{
  // A copy: a handler may leave the list while it is told.
  std::vector<ISkinnableToolbarHandler*> handlers;
  for (POSITION pos = m_handlers.GetHeadPosition(); pos != nullptr;)
    handlers.push_back(m_handlers.GetNext(pos));
  return handlers;
}

void CSkinnableToolbar::PostItemCommand(const tagTOOLBAR_BUTTON& item)
{
  CWnd* pWnd = ItemWindow(item);
  if (CWnd* pParent = GetParent())
    pParent->PostMessage(WM_COMMAND, MAKEWPARAM(item.nCommandID, 0),
                         reinterpret_cast<LPARAM>(pWnd != nullptr ? pWnd->m_hWnd : nullptr));
}

void CSkinnableToolbar::OnItemClicked(UINT nID)
{
  if (m_handlers.IsEmpty())
    return;
  tagTOOLBAR_BUTTON* pItem = Item(nID);
  if (pItem == nullptr)
    return;
  if (pItem->bPostAsCommand) {
    PostItemCommand(*pItem);
  } else {
    for (ISkinnableToolbarHandler* pHandler : Handlers())
      pHandler->OnToolbarButtonClick(nID);
  }
  if (m_nButtonStyle != 0 && Item(nID) != nullptr)
    SetSelected(nID);
}

void CSkinnableToolbar::OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void* pData)
{
  if (m_handlers.IsEmpty())
    return;
  tagTOOLBAR_BUTTON* pItem = Item(nCtrlID);
  if (pItem == nullptr)
    return;
  if (pItem->bPostAsCommand) {
    PostItemCommand(*pItem);
    return;
  }
  for (ISkinnableToolbarHandler* pHandler : Handlers())
    pHandler->OnCommand(nCtrlID, nButton, nReserved, pData);
}

BOOL CSkinnableToolbar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (FillSkinButtonToolTip(reinterpret_cast<NMHDR*>(lParam))) {
    if (pResult != nullptr)
      *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CSkinnableToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The overflow menu is owner-drawn in the skin's menu look.
  switch (message) {
  case WM_MEASUREITEM:
    if (CSkinnableMenu::DelegateMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
      return TRUE;
    break;
  case WM_DRAWITEM:
    if (CSkinnableMenu::DelegateDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
      return TRUE;
    break;
  case WM_INITMENUPOPUP: {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    CSkinnableMenu::DelegateInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                                          HIWORD(lParam));
    return result;
  }
  default:
    break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Orientation, skin and layout ------------------------------------------------

int CSkinnableToolbar::SetOrientation(tagTOOLBAR_ORIENTATION orientation, BOOL bRelayout)
{
  m_eOrientation = orientation;
  m_bmpArrow.DeleteObject();
  m_rcArrowImage.SetRectEmpty();
  if (m_bmpArrow.LoadBitmap(orientation != TBO_VERTICAL ? IDB_TOOLBAR_CHEVRON_HORIZONTAL
                                                        : IDB_TOOLBAR_CHEVRON_VERTICAL)) {
    BITMAP bm = {};
    m_bmpArrow.GetObject(sizeof(bm), &bm);
    m_rcArrowImage = CRect(0, 0, bm.bmWidth, bm.bmHeight);
  } else {
    LogWrite(LOGLEVEL_WARNING, L"Unable to load the toolbar's overflow chevrons");
  }
  if (bRelayout)
    RelayoutButtons();
  return 0;
}

void CSkinnableToolbar::UpdateData(CSkinData* pSkin)
{
  if (pSkin == nullptr)
    return;
  const int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
  auto prefixed = [id](LPCWSTR key) {
    CString text;
    text.Format(L"%d_%s", id, key);
    return text;
  };
  auto both = [&](auto get, LPCWSTR key) {
    auto* p = (pSkin->*get)(prefixed(key), nullptr);
    return p != nullptr ? p : (pSkin->*get)(CString(key), nullptr);
  };

  // Only the bar's own key turns it; without one it keeps the orientation
  // its creator gave.
  UINT* pOrientation = pSkin->GetNumber(prefixed(TOOLBAR_ORIENTATION_NUM), nullptr);
  tagTOOLBAR_ORIENTATION orientation = m_eOrientation;
  if (pOrientation != nullptr)
    orientation = *pOrientation == 1 ? TBO_HORIZONTAL : TBO_VERTICAL;
  HBITMAP* pBackground = both(&CSkinData::GetImage, TOOLBAR_BACKGROUND_IMAGE);
  SetBackground(pBackground != nullptr ? *pBackground : nullptr);
  SetOrientation(orientation, TRUE);

  // The button background and its four rectangles, all prefixed when the
  // prefixed image exists, else all plain.
  HBITMAP* pButtonBackground = pSkin->GetImage(prefixed(TOOLBAR_BUTTON_BG_IMAGE), nullptr);
  const bool usePrefix = pButtonBackground != nullptr;
  if (!usePrefix)
    pButtonBackground = pSkin->GetImage(TOOLBAR_BUTTON_BG_IMAGE, nullptr);
  m_hButtonBackground = pButtonBackground != nullptr ? *pButtonBackground : nullptr;
  const wchar_t* const rectKeys[4] = {TOOLBAR_NORMAL_RECT, TOOLBAR_HOVER_RECT, TOOLBAR_PRESS_RECT,
                                      TOOLBAR_DISABLED_RECT};
  for (int i = 0; i < 4; ++i) {
    CRect* pRect = pSkin->GetRect(usePrefix ? prefixed(rectKeys[i]) : CString(rectKeys[i]), nullptr);
    m_rcButtonBackground[i] = pRect != nullptr ? *pRect : CRect(0, 0, 0, 0);
  }

  COLORREF* pArrow = both(&CSkinData::GetColor, DEFAULT_DROPARROW_COLOR);
  m_crDropArrow = pArrow != nullptr ? *pArrow : kWhite;
  if (CSize* pSize = both(&CSkinData::GetSize, TOOLBAR_BUTTON_SIZE))
    m_sizeMenuIcon = *pSize;

  // The buttons took the skin's push-button values for themselves just
  // before (they registered later, so they are told first): give them the
  // bar's look again.
  for (tagTOOLBAR_BUTTON* pItem : m_items) {
    ApplyButtonImage(*pItem);
    if (CSkinnableButton* pButton = ItemButton(*pItem))
      pButton->EnableAlphaBlend(pItem->bAlpha);
    ApplyButtonBackground(*pItem, pItem->nControlID == m_nSelected, FALSE);
  }

  MoveToSkinLayout(pSkin);
  RelayoutButtons();
}

void CSkinnableToolbar::MoveToSkinLayout(CSkinData* pSkin)
{
  // The layout is the parent dialog's: a skinned dialog's by its resource
  // id, a plain dialog's by its template id; other parents have none.
  CWnd* pParent = m_hWnd != nullptr ? GetParent() : nullptr;
  if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CDialog)))
    return;
  UINT nDialogID = 0;
  if (pParent->IsKindOf(RUNTIME_CLASS(CSkinnableDialog))) {
    nDialogID = static_cast<CSkinnableDialog*>(pParent)->GetResID();
  } else {
    LPCWSTR templateName = static_cast<CDialog*>(pParent)->m_lpszTemplateName;
    if (templateName != nullptr && IS_INTRESOURCE(templateName))
      nDialogID = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
  }
  CSkinLayoutData* pLayout = nDialogID != 0 ? pSkin->GetLayoutData(static_cast<int>(nDialogID)) : nullptr;
  CSkinLayoutControl* pControl = pLayout != nullptr ? pLayout->GetControlLayout(static_cast<UINT>(GetDlgCtrlID()))
                                                    : nullptr;
  if (pControl != nullptr)
    MoveWindow(pControl->GetRect(), TRUE);
}

void CSkinnableToolbar::ClearOverflowMenu()
{
  if (m_overflowMenu.GetSafeHmenu() == nullptr)
    return;
  while (m_overflowMenu.GetMenuItemCount() > 0)
    m_overflowMenu.DeleteMenu(0, MF_BYPOSITION);
}

void CSkinnableToolbar::RelayoutButtons()
{
  if (m_hWnd == nullptr)
    return;
  CRect client;
  GetClientRect(&client);
  CRect window;
  GetWindowRect(&window);
  const int ww = window.Width();
  const int wh = window.Height();
  const int aw = m_rcArrowImage.Width();
  const int ah = m_rcArrowImage.Height();
  const bool horizontal = m_eOrientation != TBO_VERTICAL;
  if (horizontal) {
    m_rcStrip = CRect(ww - OVERFLOW_STRIP, 0, ww, wh);
    m_rcArrow = CRect(CPoint(m_rcStrip.left + m_rcStrip.Width() / 2 - aw / 2, m_rcStrip.bottom - ah), CSize(aw, ah));
  } else {
    m_rcStrip = CRect(0, wh - OVERFLOW_STRIP, ww, wh);
    m_rcArrow = CRect(CPoint(0, m_rcStrip.top), CSize(aw, ah));
  }

  m_nHiddenCount = 0;
  ClearOverflowMenu();
  m_overflowMenu.SetIconSize(m_sizeMenuIcon);
  m_overflowMenu.SetStyle(1);

  const CRect& m = m_rcMargins;  // left, top, right, bottom margins
  int p = 0;
  int ox = 0;
  int oy = 0;
  bool first = true;
  for (tagTOOLBAR_BUTTON* pItem : m_items) {
    CWnd* pWnd = ItemWindow(*pItem);
    if (pWnd == nullptr || pItem->pControl == nullptr)
      continue;
    if (CSkinnableButton* pButton = ItemButton(*pItem))
      pButton->SetType(m_eButtonType, m_eIconSize, CSize(-1, -1), DEFIMG_NONE);
    const CSize size = pItem->pControl->GetPreferredSize();
    if (first) {
      // The cross offset centres the row (or column) on the first item.
      if (horizontal)
        oy = (window.bottom - m.bottom - m.top - window.top) / 2 - size.cy / 2;
      else
        ox = (window.right - m.right - m.left - window.left) / 2 - size.cx / 2;
      first = false;
    }
    // An item fits when it ends before the overflow strip, counted from
    // where it is placed (the leading margin included).
    const bool fits = horizontal ? client.right - m.right - OVERFLOW_STRIP >= m.left + ox + p + size.cx
                                 : client.bottom - m.bottom - OVERFLOW_STRIP >= m.top + oy + p + size.cy;
    if (!pItem->bVisible) {
      // An item its owner hid takes no room and is not offered either.
      pWnd->ShowWindow(SW_HIDE);
    } else if (fits) {
      pWnd->ShowWindow(SW_SHOW);
      if (horizontal) {
        pWnd->MoveWindow(m.left + ox + p, m.top + oy, size.cx, size.cy, TRUE);
        p += size.cx + static_cast<int>(m_nButtonGap);
      } else {
        pWnd->MoveWindow(m.left + ox, m.top + oy + p, size.cx, size.cy, TRUE);
        p += size.cy + 1;
      }
    } else {
      pWnd->ShowWindow(SW_HIDE);
      ++m_nHiddenCount;
      HBITMAP hImage = pItem->hMenuImage != nullptr ? pItem->hMenuImage : pItem->pControl->GetImage();
      m_overflowMenu.AppendCustomMenu(0, pItem->nControlID, pItem->szName[0] != 0 ? pItem->szName : pItem->szTooltip,
                                      hImage != nullptr ? CBitmap::FromHandle(hImage) : nullptr, pItem->bAlpha);
    }
    pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  Redraw();
}

void CSkinnableToolbar::Redraw()
{
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSkinnableToolbar::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  RelayoutButtons();
}

// ---- Painting ------------------------------------------------------------------

HBITMAP CSkinnableToolbar::GetControlBackgroundImage(CWnd* pChild, CDC*)
{
  return m_backBuffer.CutOut(this, pChild);
}

BOOL CSkinnableToolbar::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CSkinnableToolbar::OnPaint()
{
  CPaintDC dc(this);
  CRect window;
  GetWindowRect(&window);
  const CRect rc(0, 0, window.Width(), window.Height());
  CDC* pBuffer = m_backBuffer.Begin(dc.GetSafeHdc(), rc.Width(), rc.Height());
  if (pBuffer == nullptr)
    return;
  DrawParentBackground(GetParent(), this, pBuffer);
  m_backBuffer.DrawImage(m_hBackground, rc,
                         m_eOrientation != TBO_VERTICAL ? DRAWIMAGE_HORZ_THREESLICE : DRAWIMAGE_VERT_THREESLICE);
  if (m_nHiddenCount > 0)
    PaintOverflowStrip(pBuffer);
  m_backBuffer.End(dc.GetSafeHdc());
}

void CSkinnableToolbar::PaintOverflowStrip(CDC* pDC)
{
  if (m_nStripState == 1)
    pDC->Draw3dRect(&m_rcStrip, kWhite, RGB(0, 0, 0));
  else if (m_nStripState == 2)
    pDC->Draw3dRect(&m_rcStrip, RGB(0, 0, 0), kWhite);
  if (m_bmpArrow.GetSafeHandle() == nullptr)
    return;
  HDC hArrowDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
  if (hArrowDC == nullptr)
    return;
  HGDIOBJ hOldBitmap = ::SelectObject(hArrowDC, m_bmpArrow.GetSafeHandle());
  // Each chevron is filled with the drop-arrow colour from a point inside
  // it; the magenta around them bounds the fill and stays transparent.
  HBRUSH hBrush = ::CreateSolidBrush(m_crDropArrow);
  HGDIOBJ hOldBrush = ::SelectObject(hArrowDC, hBrush);
  const POINT seeds[2][2] = {{{4, 4}, {4, 7}}, {{1, 1}, {5, 1}}};
  for (const POINT& seed : seeds[m_eOrientation != TBO_VERTICAL ? 1 : 0])
    ::ExtFloodFill(hArrowDC, seed.x, seed.y, kMagenta, FLOODFILLBORDER);
  ::SelectObject(hArrowDC, hOldBrush);
  ::DeleteObject(hBrush);
  ::GdiTransparentBlt(pDC->GetSafeHdc(), m_rcArrow.left, m_rcArrow.top, m_rcArrow.Width(), m_rcArrow.Height(),
                      hArrowDC, 0, 0, m_rcArrowImage.Width(), m_rcArrowImage.Height(), kMagenta);
  ::SelectObject(hArrowDC, hOldBitmap);
  ::DeleteDC(hArrowDC);
}

// ---- Overflow strip ------------------------------------------------------------

void CSkinnableToolbar::OnMouseMove(UINT nFlags, CPoint point)
{
  CWnd::OnMouseMove(nFlags, point);
  const int state = m_rcStrip.PtInRect(point) ? 1 : 0;
  if (state != 0 && !m_bTrackingMouse) {
    // The hover frame goes when the mouse leaves the bar.
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTrackingMouse = ::TrackMouseEvent(&tme);
  }
  if (m_nStripState != 2 && state != m_nStripState) {
    m_nStripState = state;
    Redraw();
  }
}

LRESULT CSkinnableToolbar::OnMouseLeave(WPARAM, LPARAM)
{
  m_bTrackingMouse = FALSE;
  if (m_nStripState == 1) {
    m_nStripState = 0;
    Redraw();
  }
  return 0;
}

void CSkinnableToolbar::OnLButtonDown(UINT nFlags, CPoint point)
{
  CWnd::OnLButtonDown(nFlags, point);
  if (!m_rcStrip.PtInRect(point))
    return;
  if (m_nStripState == 2) {
    m_nStripState = 0;
    Redraw();
    return;
  }
  if (m_nHiddenCount <= 0)
    return;
  m_nStripState = 2;
  Redraw();
  CPoint corner(m_rcStrip.right, m_rcStrip.bottom);
  ClientToScreen(&corner);
  m_overflowMenu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, corner.x, corner.y, this);
  m_nStripState = 0;
  Redraw();
}
