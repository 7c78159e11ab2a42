// Tool tips of the skinned containers.
#include "Sabrel/Controls/SkinToolTips.h"
#include <commctrl.h>
#include "Sabrel/Controls/CSkinnableButton.h"

BOOL FillSkinButtonToolTip(NMHDR* pNMHDR)
{
  if (pNMHDR == nullptr || pNMHDR->code != TTN_NEEDTEXTW)
    return FALSE;
  auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
  if (!(pInfo->uFlags & TTF_IDISHWND))
    return FALSE;
  HWND hTool = reinterpret_cast<HWND>(pNMHDR->idFrom);
  if (!::IsWindow(hTool) || ::GetDlgCtrlID(hTool) == 0)
    return FALSE;
  CWnd* pTool = CWnd::FromHandlePermanent(hTool);
  if (pTool == nullptr || !pTool->IsKindOf(RUNTIME_CLASS(CSkinnableButton)))
    return FALSE;
  const CString text = static_cast<CSkinnableButton*>(pTool)->GetTooltip();
  if (text.IsEmpty())
    return FALSE;
  ::lstrcpynW(pInfo->szText, text, 80);
  pInfo->lpszText = pInfo->szText;
  return TRUE;
}
