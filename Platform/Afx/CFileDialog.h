// CFileDialog: the class library's open and save dialogs on comdlg32.
// DoModal goes through a seam: while a hook is set (AfxSetFileDialogHook),
// the hook answers in place of the platform's dialog, filling in m_ofn as
// the user's choice would, so that no test waits on a modal box.
#pragma once
#include <windows.h>
#include <commdlg.h>
// commdlg.h names a function GetFileTitle after its wide form; the layer's
// classes have members of that name.
#undef GetFileTitle
#include <functional>
#include "Platform/Afx/AfxPlex.h"
#include "Platform/Afx/CDialog.h"
#include "Platform/Afx/CString.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
public:
  // lpszFilter: pairs of "name|pattern|" ended by "|" ("Text (*.txt)|*.txt|
  // All files|*.*||"). lpszFileName is the initial name (or path).
  explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0);
  virtual ~CFileDialog();

  OPENFILENAMEW m_ofn;
  BOOL m_bOpenFileDialog;

  // IDOK with a file chosen, IDCANCEL otherwise.
  virtual INT_PTR DoModal();

  // The chosen file (the first one with OFN_ALLOWMULTISELECT).
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const;
  // The files of a multiple selection, one path at a time.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

private:
  CString m_strFilter;      // the filter with its separators as zeros
  CString m_strDefExt;
  WCHAR m_szFileName[4096]; // room for a multiple selection
  WCHAR m_szFileTitle[MAX_PATH];
  CString m_strTitle;
};

// Stands in for the platform's dialog: gets the dialog's OPENFILENAMEW
// (lpstrFile to fill in) and whether it is an open dialog; TRUE is a
// choice made, FALSE a cancel.
typedef std::function<BOOL(OPENFILENAMEW* pOfn, BOOL bOpenFileDialog)> AFX_FILEDIALOG_HOOK;

// Sets the hook (an empty one restores the platform's dialogs); returns the
// one set before.
AFX_FILEDIALOG_HOOK AfxSetFileDialogHook(AFX_FILEDIALOG_HOOK hook);
