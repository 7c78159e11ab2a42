// CPropertySheet: the class library's property sheet on comctl32. Pages
// are added with AddPage (before or after the sheet exists); DoModal runs
// it modally, Create makes it modeless, or a child of pParentWnd when
// dwStyle has WS_CHILD: the sheet's template is then turned into a child
// template before the window is made. The sheet's window is routed through
// this object from its creation on.
#pragma once
#include <windows.h>
#include <prsht.h>
#include "Platform/Afx/AfxColl.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CWnd.h"

class CPropertyPage;

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  virtual ~CPropertySheet();

  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  PROPSHEETHEADERW m_psh;

  // ---- Pages ------------------------------------------------------------------
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  // The shown page (before creation: the page the sheet will start with).
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCWSTR lpszText, UINT nStyle = 0);
  CWnd* GetTabControl() const;

  // ---- Running ----------------------------------------------------------------
  virtual INT_PTR DoModal();
  // dwStyle (DWORD)-1 is a captioned popup; with WS_CHILD a child sheet.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
  using CWnd::Create;

  virtual BOOL PreTranslateMessage(MSG* pMsg);

  // Called with the sheet's template before the window is made.
  virtual void BuildTemplate(LPDLGTEMPLATE pTemplate);

protected:
  CPtrArray m_pages;
  CString m_strCaption;
  CWnd* m_pParentWnd;
  DWORD m_dwStyle;
  DWORD m_dwExStyle;
  BOOL m_bModeless;

private:
  // Runs PropertySheetW with the header and the pages' handles.
  INT_PTR RunSheet(DWORD dwFlags, HWND hWndParent);
};
