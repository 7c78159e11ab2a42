// The buddy list's card: its place beside the main window and its send
// button.
#include "UI/Shell/CBuddyListToolTip.h"
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"

IMPLEMENT_DYNAMIC(CBuddyListToolTip, CSkinnableToolTipCtrl)

BEGIN_MESSAGE_MAP(CBuddyListToolTip, CSkinnableToolTipCtrl)
END_MESSAGE_MAP()

CRect CBuddyListToolTip::CalculateInfoBoxRect(CPoint& pt, COXToolTipInfo* pTool, CRect& cardRect)
{
  CWnd* owner = GetOwnerWnd();
  auto* list = dynamic_cast<CSkinnableBtnListCtrl*>(owner);
  HWND hMain = owner != nullptr ? ::GetParent(owner->GetSafeHwnd()) : nullptr;
  if (hMain == nullptr || pTool == nullptr || !::IsWindow(pTool->hWnd))
    return CSkinnableToolTipCtrl::CalculateInfoBoxRect(pt, pTool, cardRect);
  const int w = cardRect.Width();
  const int h = cardRect.Height();
  CRect main;
  ::GetWindowRect(hMain, &main);
  CRect tool;
  ::GetWindowRect(pTool->hWnd, &tool);
  if (list != nullptr)
    list->SetTipWndArea(1);
  CRect rc(main.left + 5 - w, tool.top - 5, main.left + 5, tool.top - 5 + h);
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  if (rc.right > screenWidth)
    rc.OffsetRect(screenWidth - rc.right, 0);
  if (rc.left < 0) {
    rc.left = main.right;
    rc.right = main.right + w;
    if (list != nullptr)
      list->SetTipWndArea(0);
  }
  if (rc.bottom > screenHeight) {
    rc.bottom = tool.top;
    rc.top = tool.top - h;
  }
  return rc;
}

void CBuddyListToolTip::OnBnClickedSendMsg()
{
  auto* list = dynamic_cast<CSkinnableBtnListCtrl*>(GetOwnerWnd());
  COXToolTipInfo* tool = GetCurrentTool();
  if (list != nullptr && tool != nullptr)
    list->OnLDblClick(tool->nID);
}
