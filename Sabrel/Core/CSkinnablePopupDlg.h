// The icon popup: a small window without caption (dialog 11003) holding an
// icon picker, shown beside a point; a click on an icon types its tag into
// an edit control at the caret and hides the popup, as does a click
// anywhere else. Created hidden with the object. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinnableIconPopup.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnablePopupDlg : public CDialog, public IBrowserEventSink {
public:
  // With an empty grid.
  explicit CSkinnablePopupDlg(CWnd* pParent);
  CSkinnablePopupDlg(UINT nRows, UINT nColumns, CMapStringToString* pIcons, UINT nType, CSize cell, CWnd* pParent);
  virtual ~CSkinnablePopupDlg();

  // Shows the popup with its left edge at point.x and its bottom edge at
  // point.y; a chosen icon's tag goes into pEdit.
  void TrackPopup(CPoint point, CEdit* pEdit);
  CSkinnableIconPopup& GetIconGrid() { return m_wndIcons; }

  // ---- IBrowserEventSink -----------------------------------------------------
  void ProcessEvent(CSkinHTMLEvent* pEvent) override;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDestroy();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableIconPopup m_wndIcons;
  CEdit* m_pEdit;
};
