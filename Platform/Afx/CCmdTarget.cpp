// CCmdTarget: message-map look-up and the routing of commands and
// notifications to their handlers.
#include "Platform/Afx/CCmdTarget.h"

namespace {

// Calls a command or notification handler as its entry's signature says.
BOOL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* lpEntry, void* pExtra,
                    AFX_CMDHANDLERINFO* pHandlerInfo)
{
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = pTarget;
    pHandlerInfo->pmf = lpEntry->pfn;
    return TRUE;
  }
  AFX_PMSG pfn = lpEntry->pfn;
  AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
  CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
  switch (lpEntry->nSig) {
  case AfxSigCmd_v:
    (pTarget->*pfn)();
    return TRUE;
  case AfxSigCmd_b:
    return (pTarget->*AfxFromPmsg<BOOL (CCmdTarget::*)()>(pfn))();
  case AfxSigCmd_RANGE:
    (pTarget->*AfxFromPmsg<void (CCmdTarget::*)(UINT)>(pfn))(nID);
    return TRUE;
  case AfxSigCmd_EX:
    return (pTarget->*AfxFromPmsg<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
  case AfxSigNotify_v:
    if (pNotify == nullptr)
      return FALSE;
    (pTarget->*AfxFromPmsg<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
  case AfxSigNotify_b:
    if (pNotify == nullptr)
      return FALSE;
    return (pTarget->*AfxFromPmsg<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR, pNotify->pResult);
  case AfxSigNotify_RANGE:
    if (pNotify == nullptr)
      return FALSE;
    (pTarget->*AfxFromPmsg<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                 pNotify->pResult);
    return TRUE;
  case AfxSigNotify_EX:
    if (pNotify == nullptr)
      return FALSE;
    return (pTarget->*AfxFromPmsg<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                        pNotify->pResult);
  case AfxSigCmdUI:
  case AfxSigCmdUI_RANGE: {
    if (pCmdUI == nullptr)
      return FALSE;
    if (lpEntry->nSig == AfxSigCmdUI)
      (pTarget->*AfxFromPmsg<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
    else
      (pTarget->*AfxFromPmsg<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(pCmdUI, nID);
    // A handler that asks to continue lets the next target see the update.
    BOOL bHandled = !pCmdUI->m_bContinueRouting;
    pCmdUI->m_bContinueRouting = FALSE;
    return bHandled;
  }
  default:
    (void)nCode;
    return FALSE;
  }
}

} // namespace

const AFX_MSGMAP_ENTRY* PASCAL AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return nullptr;
}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
  return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
  return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  // The message travels in the high word of the code; an update request is
  // the one code that is not split.
  UINT nMsg = 0;
  UINT nLookupCode = static_cast<UINT>(nCode);
  if (nLookupCode != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(nLookupCode);
    nLookupCode = LOWORD(nLookupCode);
  }
  if (nMsg == 0)
    nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, nLookupCode, nID);
    if (lpEntry != nullptr)
      return DispatchCmdMsg(this, nID, nCode, lpEntry, pExtra, pHandlerInfo);
  }
  return FALSE;
}
