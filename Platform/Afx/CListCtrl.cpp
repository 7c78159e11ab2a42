// CListCtrl: the list-view messages, selection walking and sorting.
#include "Platform/Afx/CListCtrl.h"
#include "Platform/Afx/AfxOwnerDraw.h"
#include "Platform/Afx/CImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

LRESULT Send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
  return ::SendMessageW(hWnd, message, wParam, lParam);
}

// A selection position is the item index plus one, so that null ends it.
POSITION PositionOfItem(int nItem)
{
  return nItem < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(nItem) + 1);
}

} // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  return CWnd::CreateEx(dwExStyle, WC_LISTVIEWW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

DWORD CListCtrl::GetExtendedStyle() const
{
  return static_cast<DWORD>(Send(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
  return static_cast<DWORD>(Send(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

COLORREF CListCtrl::GetBkColor() const
{
  return static_cast<COLORREF>(Send(m_hWnd, LVM_GETBKCOLOR));
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextColor() const
{
  return static_cast<COLORREF>(Send(m_hWnd, LVM_GETTEXTCOLOR));
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextBkColor() const
{
  return static_cast<COLORREF>(Send(m_hWnd, LVM_GETTEXTBKCOLOR));
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(Send(
      m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(nImageList), reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(Send(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
  HWND hHeader = reinterpret_cast<HWND>(Send(m_hWnd, LVM_GETHEADER));
  if (hHeader == nullptr)
    return nullptr;
  CHeaderCtrl* pHeader = DYNAMIC_DOWNCAST(CHeaderCtrl, CWnd::FromHandlePermanent(hHeader));
  if (pHeader != nullptr)
    return pHeader;
  if (m_pHeaderWrap == nullptr || m_pHeaderWrap->m_hWnd != hHeader)
    m_pHeaderWrap.reset(new CHeaderCtrl(hHeader));
  return m_pHeaderWrap.get();
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMNW* pColumn)
{
  return static_cast<int>(Send(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMNW* pColumn) const
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMNW* pColumn)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::GetItemCount() const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETITEMCOUNT));
}

BOOL CListCtrl::SetItemCount(int nItems)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)));
}

int CListCtrl::InsertItem(const LVITEMW* pItem)
{
  return static_cast<int>(Send(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
  return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem, int nImage)
{
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
  LVITEMW item = {};
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems()
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_DELETEALLITEMS));
}

BOOL CListCtrl::GetItem(LVITEMW* pItem) const
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEMW* pItem)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
  LVITEMW item = {};
  item.mask = nMask;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
  // The control copies at most the buffer's size; grow until the text fits.
  CString strText;
  for (int nLen = 128;; nLen *= 2) {
    int nRes = GetItemText(nItem, nSubItem, strText.GetBuffer(nLen), nLen + 1);
    strText.ReleaseBuffer();
    if (nRes < nLen || nLen >= 0x100000)
      break;
  }
  return strText;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const
{
  LVITEMW item = {};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  if (nLen > 0)
    lpszText[0] = 0;
  return static_cast<int>(Send(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
  LVITEMW item = {};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
  return static_cast<UINT>(Send(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
  LVITEMW item = {};
  item.state = nState;
  item.stateMask = nMask;
  return SetItemState(nItem, &item);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEMW* pItem)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

int CListCtrl::FindItem(LVFINDINFOW* pFindInfo, int nStart) const
{
  return static_cast<int>(Send(m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
}

UINT CListCtrl::GetSelectedCount() const
{
  return static_cast<UINT>(Send(m_hWnd, LVM_GETSELECTEDCOUNT));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
  return PositionOfItem(GetNextItem(-1, LVNI_SELECTED));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
  int nItem = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  pos = PositionOfItem(GetNextItem(nItem, LVNI_SELECTED));
  return nItem;
}

int CListCtrl::GetSelectionMark() const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETSELECTIONMARK));
}

int CListCtrl::SetSelectionMark(int iIndex)
{
  return static_cast<int>(Send(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex));
}

int CListCtrl::GetHotItem() const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETHOTITEM));
}

int CListCtrl::SetHotItem(int iIndex)
{
  return static_cast<int>(Send(m_hWnd, LVM_SETHOTITEM, static_cast<WPARAM>(iIndex)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
  RECT rect = {nArea, iSubItem, 0, 0};
  BOOL bRet = static_cast<BOOL>(Send(m_hWnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&rect)));
  if (bRet)
    ref = rect;
  return bRet;
}

BOOL CListCtrl::GetItemPosition(int nItem, LPPOINT lpPoint) const
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_GETITEMPOSITION, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
  return static_cast<int>(Send(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
  LVHITTESTINFO info = {};
  info.pt = pt;
  int nItem = HitTest(&info);
  if (pFlags != nullptr)
    *pFlags = info.flags;
  return nItem;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo)
{
  return static_cast<int>(Send(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), MAKELPARAM(bPartialOK, 0)));
}

BOOL CListCtrl::Scroll(CSize size)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
}

int CListCtrl::GetTopIndex() const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETTOPINDEX));
}

int CListCtrl::GetCountPerPage() const
{
  return static_cast<int>(Send(m_hWnd, LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}

BOOL CListCtrl::Arrange(UINT nCode)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_ARRANGE, nCode));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
}

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
  return static_cast<BOOL>(Send(m_hWnd, LVM_SORTITEMSEX, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  return AfxReflectDrawItem(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
