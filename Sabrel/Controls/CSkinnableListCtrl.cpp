// The skinned report list: its header, the sort message and the minimum
// column widths.
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CSkinnableListCtrl, CListCtrl)
  ON_WM_CREATE()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CSkinnableListCtrl::CSkinnableListCtrl()
    : m_nSortColumn(-1), m_bAscending(TRUE), m_bSortEnabled(TRUE), m_bSettingWidth(FALSE)
{
  LOGFONTW lf = {};
  lf.lfHeight = 120;  // tenths of a point
  ::lstrcpynW(lf.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
  m_headerFont.CreatePointFontIndirect(&lf);
}

CSkinnableListCtrl::~CSkinnableListCtrl() {}

void CSkinnableListCtrl::PreSubclassWindow()
{
  CListCtrl::PreSubclassWindow();
  AttachHeader();
}

int CSkinnableListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CListCtrl::OnCreate(lpCreateStruct);
  // A list made here has its header only now.
  if (result != -1)
    AttachHeader();
  return result;
}

void CSkinnableListCtrl::AttachHeader()
{
  if (m_header.m_hWnd != nullptr || m_hWnd == nullptr)
    return;
  HWND hHeader = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (hHeader == nullptr || !m_header.SubclassWindow(hHeader))
    return;
  m_header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_headerFont.GetSafeHandle()), TRUE);
}

void CSkinnableListCtrl::OnNcPaint()
{
  Default();
  DrawControlBorder(this);
}

void CSkinnableListCtrl::SetMinHdrWidth()
{
  AttachHeader();
  m_arrMinWidths.RemoveAll();
  const int count = m_header.m_hWnd != nullptr ? m_header.GetItemCount() : 0;
  for (int i = 0; i < count; ++i)
    m_arrMinWidths.Add(static_cast<UINT>(GetColumnWidth(i)));
}

int CSkinnableListCtrl::MinimumWidth(int nColumn) const
{
  return nColumn >= 0 && nColumn < m_arrMinWidths.GetSize() ? static_cast<int>(m_arrMinWidths[nColumn]) : 0;
}

BOOL CSkinnableListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* pHeader = reinterpret_cast<const NMHEADERW*>(lParam);
  if (pHeader != nullptr && m_header.m_hWnd != nullptr && pHeader->hdr.hwndFrom == m_header.m_hWnd) {
    // The Unicode and ANSI forms carry the same fields up to the item.
    switch (pHeader->hdr.code) {
    case HDN_ITEMCLICKW:
    case HDN_ITEMCLICKA:
      OnHeaderClick(pHeader);
      break;
    case HDN_ITEMCHANGINGW:
    case HDN_ITEMCHANGINGA:
      // Clamped while the column changes, before it is drawn narrower.
      if (RefuseNarrowing(pHeader)) {
        *pResult = TRUE;
        return TRUE;
      }
      break;
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      if (GetColumnWidth(pHeader->iItem) < MinimumWidth(pHeader->iItem))
        RestoreMinimum(pHeader->iItem);
      break;
    default:
      break;
    }
  }
  // The list's own handling follows (it keeps its columns by the header).
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

void CSkinnableListCtrl::OnHeaderClick(const NMHEADERW* pHeader)
{
  if (pHeader->iButton != 0)
    return;
  m_bAscending = pHeader->iItem == m_nSortColumn ? !m_bAscending : TRUE;
  m_nSortColumn = pHeader->iItem;
  if (!m_bSortEnabled)
    return;
  m_header.SetSorting(m_bAscending, m_nSortColumn);
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_LISTCTRL_HEADERSORT, static_cast<WPARAM>(m_nSortColumn), m_bAscending ? 1 : 0);
}

BOOL CSkinnableListCtrl::RefuseNarrowing(const NMHEADERW* pHeader)
{
  if (m_bSettingWidth || pHeader->pitem == nullptr || !(pHeader->pitem->mask & HDI_WIDTH))
    return FALSE;
  const int minimum = MinimumWidth(pHeader->iItem);
  if (pHeader->pitem->cxy >= minimum)
    return FALSE;
  // The column goes no narrower than its minimum: it stops there, also
  // when the mouse went past it in one step.
  if (GetColumnWidth(pHeader->iItem) != minimum)
    RestoreMinimum(pHeader->iItem);
  return TRUE;
}

void CSkinnableListCtrl::RestoreMinimum(int nColumn)
{
  m_bSettingWidth = TRUE;
  HDITEMW item = {};
  item.mask = HDI_WIDTH;
  item.cxy = MinimumWidth(nColumn);
  m_header.SetItem(nColumn, &item);
  m_bSettingWidth = FALSE;
}
