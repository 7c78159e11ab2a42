// CListBox: the list box messages and the owner-draw hand-off.
#include "Platform/Afx/CListBox.h"
#include "Platform/Afx/AfxOwnerDraw.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

int SendInt(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
  return static_cast<int>(::SendMessageW(hWnd, message, wParam, lParam));
}

} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  return CWnd::Create(L"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCWSTR lpszItem)
{
  return SendInt(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::InsertString(int nIndex, LPCWSTR lpszItem)
{
  return SendInt(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::DeleteString(UINT nIndex)
{
  return SendInt(m_hWnd, LB_DELETESTRING, nIndex);
}

void CListBox::ResetContent()
{
  ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
}

int CListBox::GetCount() const
{
  return SendInt(m_hWnd, LB_GETCOUNT);
}

int CListBox::GetText(int nIndex, LPWSTR lpszBuffer) const
{
  return SendInt(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
  int nLen = GetTextLen(nIndex);
  if (nLen == LB_ERR) {
    rString.Empty();
    return;
  }
  GetText(nIndex, rString.GetBuffer(nLen));
  rString.ReleaseBuffer();
}

int CListBox::GetTextLen(int nIndex) const
{
  return SendInt(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
}

int CListBox::FindString(int nStartAfter, LPCWSTR lpszItem) const
{
  return SendInt(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}

int CListBox::FindStringExact(int nIndexStart, LPCWSTR lpszFind) const
{
  return SendInt(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
}

int CListBox::SelectString(int nStartAfter, LPCWSTR lpszItem)
{
  return SendInt(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
  return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
  return SendInt(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
  return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
  return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetCurSel() const
{
  return SendInt(m_hWnd, LB_GETCURSEL);
}

int CListBox::SetCurSel(int nSelect)
{
  return SendInt(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

int CListBox::GetSel(int nIndex) const
{
  return SendInt(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex));
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
  return SendInt(m_hWnd, LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex);
}

int CListBox::GetSelCount() const
{
  return SendInt(m_hWnd, LB_GETSELCOUNT);
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
  return SendInt(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex));
}

int CListBox::GetTopIndex() const
{
  return SendInt(m_hWnd, LB_GETTOPINDEX);
}

int CListBox::SetTopIndex(int nIndex)
{
  return SendInt(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex));
}

int CListBox::GetItemHeight(int nIndex) const
{
  return SendInt(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
  return SendInt(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
  return SendInt(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
  DWORD dw = static_cast<DWORD>(::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
  bOutside = HIWORD(dw) != 0;
  return LOWORD(dw);
}

void CListBox::SetHorizontalExtent(int cxExtent)
{
  ::SendMessageW(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent), 0);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
  return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  return AfxReflectOwnerDrawItems(this, message, lParam, pResult) ||
         CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
