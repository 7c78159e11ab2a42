// CDialog: the class library's dialog. A modal dialog (DoModal) runs its
// own message loop: each message is offered to PreTranslateMessage from the
// target window up, where a dialog calls IsDialogMessage (Tab, Enter,
// Escape and the mnemonics), until EndDialog; the owner stays disabled
// meanwhile and loops nest. A modeless dialog (Create, CreateIndirect)
// lives until it is destroyed. Templates are found through the resource
// chain; DLGINIT data fills list and combo boxes before OnInitDialog's
// data exchange binds the controls (DDX_Control). WebBrowser controls of a
// template are made as HTML views, from a copy of the template.
#pragma once
#include <windows.h>
#include "Platform/Afx/CDataExchange.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CWnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
public:
  CDialog();
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual ~CDialog();

  // Modeless creation from a template of the resource chain.
  virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // Modeless creation from a template in memory, with DLGINIT data or null.
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr);
  virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);
  // A modal dialog from a template in memory (then DoModal).
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
  BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

  // Runs the dialog modally; its EndDialog result, or -1 when the template
  // is missing or the dialog cannot be made.
  virtual INT_PTR DoModal();
  // Ends a modal loop (and hides a modeless dialog).
  void EndDialog(int nResult);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;

  // Runs the DLGINIT data and UpdateData(FALSE); a failure of either ends
  // the dialog with -1. TRUE lets the dialog give the first control focus.
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  // OnOK ends with IDOK after UpdateData(TRUE) succeeds; OnCancel with IDCANCEL.
  virtual void OnOK();
  virtual void OnCancel();

  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // After its own map, commands (ids from 0x8000 below the system commands)
  // go to the owner and then to the thread object.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
  // A template at (0, 0) without a centring or absolute style is centred.
  virtual BOOL CheckAutoCenter();

  LPCWSTR m_lpszTemplateName;  // integer id or m_strTemplateName
  HGLOBAL m_hDialogTemplate;
  LPCDLGTEMPLATE m_lpDialogTemplate;
  void* m_lpDialogInit;
  CWnd* m_pParentWnd;
  HWND m_hWndTop;  // the window DoModal disabled, enabled again afterwards
  UINT m_nIDHelp;

protected:
  virtual void PreInitDialog();
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  HWND PreModal();
  void PostModal();

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

private:
  void SetTemplateName(LPCWSTR lpszTemplateName);
  CString m_strTemplateName;
};
