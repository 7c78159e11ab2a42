// The host UI handler of an HTML view's page: shows the control's own
// Copy / Select All menu in place of a browser context menu and lets the
// browser process no accelerator keys of its own. Part of its control; the
// reference count is one counter shared by every handler of the process and
// never deletes anything.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class HTMLCustomUI {
public:
  HTMLCustomUI();
  HTMLCustomUI(const HTMLCustomUI& other);
  HTMLCustomUI& operator=(const HTMLCustomUI& other);

  // The menu whose first submenu is the context menu, and the window that
  // receives its commands (both borrowed).
  void SetPopupMenu(CWnd* pOwner, CMenu* pMenu);

  virtual ULONG AddRef();
  virtual ULONG Release();
  // Shows the first submenu centred on the screen point; nothing without a
  // menu. Always S_OK: the browser shows no menu of its own.
  virtual HRESULT ShowContextMenu(POINT ptScreen);
  // S_OK: the key is not the browser's to translate.
  virtual HRESULT TranslateAccelerator(LPMSG lpMsg);

private:
  static LONG s_nRefs;
  CWnd* m_pOwner;
  CMenu* m_pMenu;
};
