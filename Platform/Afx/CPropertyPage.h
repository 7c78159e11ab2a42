// CPropertyPage: a page of a property sheet, a dialog made from a template
// of the resource chain. The page's descriptor (m_psp, its size taken from
// sizeof) is what the sheet hands comctl32; the page's dialog is routed
// through this object from WM_INITDIALOG on. The sheet's notifications
// reach OnSetActive, OnKillActive, OnApply and OnReset.
#pragma once
#include <windows.h>
#include <prsht.h>
#include "Platform/Afx/CDialog.h"
#include "Platform/Afx/CString.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);
  virtual ~CPropertyPage();

  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCWSTR lpszTemplateName, UINT nIDCaption = 0);

  PROPSHEETPAGEW m_psp;

  // The sheet around the page's window (null before it exists).
  CPropertySheet* GetParentSheet() const;
  void SetModified(BOOL bChanged = TRUE);
  void CancelToClose();

  // TRUE lets the page become (or stop being) the active one.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual void OnOK();
  virtual void OnCancel();

  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Fills in the template of m_psp from the resource chain; FALSE when the
  // template is missing.
  BOOL PrepareTemplate();

private:
  CString m_strCaption;
};
