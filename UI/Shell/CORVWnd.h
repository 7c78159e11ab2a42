// What every dialog and preference page of the UI carries beside its window
// base: the link to the view context, the parameter a dialog is shown with,
// and its modeless message boxes. A window keeps at most one visible
// modeless box; a box that the user dismisses destroys its window and
// leaves the registry at once, and the boxes still open go with the window.
// UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"
#include "UI/TavuroUIModuleLink.h"

class CViewContext;
class CDlgSysMsg;

class CORVWnd {
public:
  explicit CORVWnd(CViewContext* context);
  virtual ~CORVWnd();
  CORVWnd(const CORVWnd&) = delete;
  CORVWnd& operator=(const CORVWnd&) = delete;

  // The data a dialog is shown with (results, profiles, lists); the
  // dialogs that take data override it.
  virtual void SetDialogParam(void* param);

  // With a null modalParent: a modeless box, result 1. Otherwise a modal box
  // owned by modalParent, result its end code (IDOK, IDCANCEL). While the
  // class layer's message-box hook is set, the hook answers instead of a
  // box (a test's recorder).
  int ShowSysMsg(CWnd* modalParent, CString text, CString caption, BOOL okOnly, int iconType);
  // Destroys every open modeless box of this window.
  void CloseChildWindows();
  // How many modeless boxes of this window are open.
  INT_PTR GetChildWindowCount() const { return m_childWindows.GetCount(); }

  CViewContext* GetViewContext() const { return m_pViewContext; }

protected:
  CViewContext* m_pViewContext;

private:
  friend class CDlgSysMsg;
  // A box whose window has gone leaves the registry.
  void ForgetChildWindow(CDlgSysMsg* box);

  CMap<WORD, WORD, CDlgSysMsg*, CDlgSysMsg*> m_childWindows;
  WORD m_nextChildKey = 1;
};
