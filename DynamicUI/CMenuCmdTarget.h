// The library's one menu command target, which the builder sets on the
// host dialog: commands 65001 to 65512 (plug-in menu items) go to the menu
// handlers in the order added until one takes the command; commands 61441
// to 61697 are taken and ignored; any other command goes on to the dialog.
// It lives as long as the library; the handlers are the menu creators'.
// UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"

class CMenuHandler;

class CMenuCmdTarget : public CCmdTarget {
public:
  static CMenuCmdTarget& GetInstance();

  void AddHandler(CMenuHandler* handler);
  void RemoveHandler(CMenuHandler* handler);
  int GetHandlerCount() const { return static_cast<int>(m_handlers.GetCount()); }

protected:
  afx_msg void OnPluginMenuCommand(UINT nID);
  afx_msg void OnReservedCommand(UINT nID);

  DECLARE_MESSAGE_MAP()

private:
  CList<CMenuHandler*, CMenuHandler*> m_handlers;
};
