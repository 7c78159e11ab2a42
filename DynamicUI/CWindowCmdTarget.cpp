// CWindowCmdTarget: a plug-in dialog's commands to its plug-in.
#include "DynamicUI/CWindowCmdTarget.h"
#include "Shared/PluginCall.h"

CWindowCmdTarget::CWindowCmdTarget(CWnd* dialog, IPluginWindowEventHandler* handler)
    : m_pDialog(dialog), m_pHandler(handler)
{
}

BOOL CWindowCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
  if (m_pDialog == nullptr || m_pHandler == nullptr)
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (nCode == static_cast<int>(CN_COMMAND) || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) ||
      nCode == static_cast<int>(CN_OLECOMMAND)) {
    Notify(nID, nCode);
    return TRUE;
  }
  if (nCode < 0)
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  Notify(nID, LOWORD(nCode));
  return TRUE;
}

void CWindowCmdTarget::Notify(UINT nID, int nCode)
{
  HWND hDialog = m_pDialog->GetSafeHwnd();
  CWnd* control = hDialog != nullptr ? m_pDialog->GetDlgItem(static_cast<int>(nID)) : nullptr;
  IPluginWindowEventHandler* handler = m_pHandler;
  CallPlugin(L"of a dialog", L"IPluginWindowEventHandler::OnWindowEvent",
             [&] { handler->OnWindowEvent(nID, m_pDialog, control, nCode); });
}
