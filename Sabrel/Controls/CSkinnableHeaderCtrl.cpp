// The skinned column header.
#include "Sabrel/Controls/CSkinnableHeaderCtrl.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CSkinnableHeaderCtrl, CHeaderCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr BYTE kAnchorLeftVCenter = 0x14;
constexpr int kTextInset = 10;
constexpr int kMaxLabel = 255;

} // namespace

CSkinnableHeaderCtrl::CSkinnableHeaderCtrl()
    : m_pSkinData(nullptr),
      m_hBackground(nullptr),
      m_pLabelFont(nullptr),
      m_hItemBitmap(nullptr),
      m_nSortColumn(-1),
      m_bAscending(TRUE),
      m_bRegistered(FALSE)
{
  // Registered once its window exists: an object that never gets one must
  // not be left on the manager's list.
}

CSkinnableHeaderCtrl::~CSkinnableHeaderCtrl()
{
  if (m_bRegistered)
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
}

void CSkinnableHeaderCtrl::PreSubclassWindow()
{
  CHeaderCtrl::PreSubclassWindow();
  if (!m_bRegistered)
    if (CSkinManager* pManager = CSkinManager::GetInstance()) {
      m_bRegistered = TRUE;
      pManager->RegisterSkinObject(this);
    }
}

void CSkinnableHeaderCtrl::OnDestroy()
{
  if (m_bRegistered) {
    m_bRegistered = FALSE;
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  }
  Default();
}

void CSkinnableHeaderCtrl::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CSkinnableHeaderCtrl::SetSorting(BOOL bAscending, int nColumn)
{
  m_bAscending = bAscending;
  m_nSortColumn = nColumn;
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

BOOL CSkinnableHeaderCtrl::OnEraseBkgnd(CDC*)
{
  return FALSE;
}

void CSkinnableHeaderCtrl::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
  Default();
  if (lpMMI != nullptr)
    lpMMI->ptMinTrackSize.x = 200;
}

void CSkinnableHeaderCtrl::OnPaint()
{
  HBITMAP* pBackground = m_pSkinData != nullptr ? m_pSkinData->GetImage(HEADERCTRL_BACKGROUND_IMAGE, nullptr) : nullptr;
  if (pBackground == nullptr || *pBackground == nullptr) {
    Default();
    return;
  }
  m_hBackground = *pBackground;
  m_pLabelFont = m_pSkinData->GetFont(HEADERCTRL_LABEL_FONT, nullptr);
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int right = client.left;
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    CRect rect;
    if (!GetItemRect(i, &rect))
      continue;
    PaintItem(&dc, i, rect, m_hBackground, m_pLabelFont);
    right = rect.right > right ? rect.right : right;
  }
  // The header right of the last column looks like an empty item.
  if (right < client.right) {
    const CRect rest(right, client.top, client.right, client.bottom);
    CSkinMemDC mem(&dc, &rest);
    PaintBackground(&mem, rest, m_hBackground);
  }
}

void CSkinnableHeaderCtrl::PaintBackground(CDC* pDC, const CRect& rect, HBITMAP hBackground)
{
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  tagDRAWIMAGEPARAMS params;
  InitDrawImageParams(&params);
  params.rcDest = rect;
  params.nPieces = 3;
  params.hBitmap = hBackground;
  params.pDC = pDC;
  params.crTransparent = kMagenta;
  params.nMode = DRAWIMAGE_HORZ_THREESLICE;
  DrawSkinImage(&params);
}

void CSkinnableHeaderCtrl::PaintItem(CDC* pDC, int nItem, const CRect& rect, HBITMAP hBackground, CFont* pFont)
{
  WCHAR text[kMaxLabel + 1] = {};
  HDITEMW item = {};
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP;
  item.pszText = text;
  item.cchTextMax = kMaxLabel;
  GetItem(nItem, &item);
  m_hItemBitmap = (item.fmt & HDF_BITMAP) ? item.hbm : nullptr;

  const int w = rect.Width();
  const int h = rect.Height();
  if (w <= 0 || h <= 0)
    return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, w, h);
  CBitmap* pOldBitmap = mem.SelectObject(&bitmap);
  PaintBackground(&mem, CRect(0, 0, w, h), hBackground);

  // An item picture is drawn only when it carries alpha.
  if (m_hItemBitmap != nullptr && CSkinData::IsAlphaBitmap(m_hItemBitmap)) {
    HDC hSource = ::CreateCompatibleDC(mem.GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hSource, m_hItemBitmap);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(mem.GetSafeHdc(), w / 2 - 8, h / 2 - 8, 16, 16, hSource, 0, 0, 16, 16, blend);
    ::SelectObject(hSource, hOld);
    ::DeleteDC(hSource);
  }

  const COLORREF oldColour = mem.SetTextColor(RGB(0, 0, 0));
  DrawAnchoredText(&mem, pFont, CRect(kTextInset, 0, w - kTextInset, h), text, kAnchorLeftVCenter, 0);
  mem.SetTextColor(oldColour);
  if (nItem == m_nSortColumn)
    PaintSortArrow(&mem, w - 10, 8, m_bAscending);

  pDC->BitBlt(rect.left, rect.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOldBitmap);
}

void CSkinnableHeaderCtrl::PaintSortArrow(CDC* pDC, int x, int y, BOOL bAscending)
{
  // Rows of 1, 3 and 5 pixels centred on x: the narrow end up when
  // ascending, down when descending.
  HBRUSH hBrush = ::GetSysColorBrush(COLOR_BTNTEXT);
  for (int row = 0; row < 3; ++row) {
    const int half = row;
    const int yy = bAscending ? y - 1 + row : y + 1 - row;
    RECT r = {x - half, yy, x + half + 1, yy + 1};
    ::FillRect(pDC->GetSafeHdc(), &r, hBrush);
  }
}

void CSkinnableHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
    return;
  const HDC hDC = lpDrawItemStruct->hDC;
  RECT rect = lpDrawItemStruct->rcItem;
  ::DrawFrameControl(hDC, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
  WCHAR text[kMaxLabel + 1] = {};
  HDITEMW item = {};
  item.mask = HDI_TEXT;
  item.pszText = text;
  item.cchTextMax = kMaxLabel;
  GetItem(static_cast<int>(lpDrawItemStruct->itemID), &item);
  HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  const int mode = ::SetBkMode(hDC, TRANSPARENT);
  ::DrawTextW(hDC, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  ::SetBkMode(hDC, mode);
  ::SelectObject(hDC, hOld);
}
