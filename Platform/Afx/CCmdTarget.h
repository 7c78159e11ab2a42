// CCmdTarget: the base of the class library's objects that receive commands
// and messages (threads, windows, modules of the resource chain), with their
// message maps and the routing of commands and notifications through them.
// CCmdUI carries a command's user-interface state while targets are asked
// to update it.
#pragma once
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/AfxMsgMap.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  CCmdTarget() = default;

  // Looks a command up in the message map and calls its handler. nCode is
  // CN_COMMAND, CN_UPDATE_COMMAND_UI, or a notification code in the low
  // word with its message (WM_COMMAND, WM_NOTIFY or a reflected one) in the
  // high word; a high word of 0 stands for WM_COMMAND. pExtra is the
  // AFX_NOTIFY of a notify or the CCmdUI of an update. With pHandlerInfo
  // only reports (and fills in) whether a handler exists. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  DECLARE_MESSAGE_MAP()
};

class CCmdUI {
public:
  CCmdUI();
  virtual ~CCmdUI() = default;

  // A control in m_pOther is enabled, checked or given the text directly;
  // a menu item is updated by the menu classes.
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCWSTR lpszText);
  // Lets the update go on to the next target after this handler.
  void ContinueRouting();

  UINT m_nID;
  UINT m_nIndex;
  CMenu* m_pMenu;
  CMenu* m_pSubMenu;
  CMenu* m_pParentMenu;
  CWnd* m_pOther;
  UINT m_nIndexMax;
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
};
