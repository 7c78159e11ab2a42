// Dialog data exchange: CDataExchange carries one UpdateData pass through
// a window's DoDataExchange; DDX_Control binds a control object to the
// dialog's control of that id (subclassing it on the first pass).
#pragma once
#include <windows.h>

class CWnd;

class CDataExchange {
public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  // The control's window; throws the not-supported exception when the
  // dialog has no control of that id.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange after a failed validation: the control last prepared
  // gets the focus, and UpdateData returns FALSE.
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;
  UINT m_idLastControl;
  BOOL m_bEditLastControl;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
