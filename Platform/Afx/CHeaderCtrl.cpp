// CHeaderCtrl: the header control's messages and the owner-draw hand-off.
#include "Platform/Afx/CHeaderCtrl.h"
#include "Platform/Afx/AfxOwnerDraw.h"
#include "Platform/Afx/CImageList.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  return CWnd::Create(WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CHeaderCtrl::GetItemCount() const
{
  return static_cast<int>(::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
}

int CHeaderCtrl::InsertItem(int nPos, HDITEMW* phdi)
{
  return static_cast<int>(::SendMessageW(m_hWnd, HDM_INSERTITEMW, static_cast<WPARAM>(nPos),
                                         reinterpret_cast<LPARAM>(phdi)));
}

BOOL CHeaderCtrl::DeleteItem(int nPos)
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_DELETEITEM, static_cast<WPARAM>(nPos), 0));
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEMW* pHeaderItem) const
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETITEMW, static_cast<WPARAM>(nPos),
                                          reinterpret_cast<LPARAM>(pHeaderItem)));
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEMW* pHeaderItem)
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_SETITEMW, static_cast<WPARAM>(nPos),
                                          reinterpret_cast<LPARAM>(pHeaderItem)));
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                          reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout)
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
}

int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
{
  return static_cast<int>(::SendMessageW(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(iCount),
                                          reinterpret_cast<LPARAM>(piArray)));
}

BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray)
{
  return static_cast<BOOL>(::SendMessageW(m_hWnd, HDM_SETORDERARRAY, static_cast<WPARAM>(iCount),
                                          reinterpret_cast<LPARAM>(piArray)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(m_hWnd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

CImageList* CHeaderCtrl::GetImageList() const
{
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0)));
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  return AfxReflectDrawItem(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
