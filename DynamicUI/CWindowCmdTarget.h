// The command target of one plug-in dialog: every command and control
// notification of the dialog goes to the plug-in's event handler, as
// OnWindowEvent (control id, dialog, control or null, code), and counts as
// handled, so the dialog does nothing of its own with it (a button with id
// 1 or 2 does not close it). The skinned dialog also tells it of its
// initialisation (command 0) and destruction (command 0xFFFFFFFF).
//
// A plug-in that throws is caught here and logged. Detach lets go of the
// handler before the plug-in goes, after which commands get the dialog's
// own routing. UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IPluginWindow.h"

class CWindowCmdTarget : public CCmdTarget {
public:
  CWindowCmdTarget(CWnd* dialog, IPluginWindowEventHandler* handler);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  void Detach() { m_pHandler = nullptr; }
  IPluginWindowEventHandler* GetEventHandler() const { return m_pHandler; }

private:
  void Notify(UINT nID, int nCode);

  CWnd* m_pDialog;
  IPluginWindowEventHandler* m_pHandler;
};
