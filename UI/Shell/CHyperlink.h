// A static text that acts as a link: the hand cursor over it, and a click
// opens its address (web and mail addresses only, through the shell), or
// shows a dialog of the dialog registry, or tells the parent dialog with a
// message whose number is the control's id. The main window's
// forgot-password and register links, the own-profile and wallet dialogs
// use it by subclassing a static of their templates. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/TavuroUIModuleLink.h"

class CORVDlg;

class CHyperlink : public CSkinnableStatic {
  DECLARE_DYNAMIC(CHyperlink)
public:
  CHyperlink();
  ~CHyperlink() override;

  // The address a click opens.
  void SetURL(CString address) { m_strAddress = address; }
  CString GetAddress() const { return m_strAddress; }

  // Set by the owner: a dialog key of the dialog registry that a click
  // shows (0: none), and the dialog whose view context shows it.
  UINT m_nDialogKey;
  CORVDlg* m_pOwnerDialog;

protected:
  void PreSubclassWindow() override;
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  void OnClick();

  HCURSOR m_hCursor;
  CFont m_font;
  CString m_strAddress;
};
