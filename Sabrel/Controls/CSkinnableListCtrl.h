// The report list of the skinned dialogs: its header is a skinned header,
// a left click on a column heading asks the parent to sort by it
// (WM_LISTCTRL_HEADERSORT), columns cannot be made narrower than the widths
// SetMinHdrWidth recorded, and the skin's border frames it. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableHeaderCtrl.h"
#include "Sabrel/SabrelModuleLink.h"

// To the parent: sort by a column. wParam the column, lParam 1 ascending,
// 0 descending.
#define WM_LISTCTRL_HEADERSORT (WM_USER + 1)

class CSkinnableListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CSkinnableListCtrl)
public:
  CSkinnableListCtrl();
  virtual ~CSkinnableListCtrl();
  CSkinnableListCtrl(const CSkinnableListCtrl&) = delete;
  CSkinnableListCtrl& operator=(const CSkinnableListCtrl&) = delete;

  // Turns the sort message on or off; the direction is tracked either way.
  void EnableSort(BOOL bEnable) { m_bSortEnabled = bEnable; }
  // Records the current width of every column as its minimum.
  void SetMinHdrWidth();
  CSkinnableHeaderCtrl& GetSkinnedHeader() { return m_header; }
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsAscending() const { return m_bAscending; }

protected:
  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnNcPaint();

  DECLARE_MESSAGE_MAP()

private:
  // Subclasses the list's header once it exists.
  void AttachHeader();
  void OnHeaderClick(const NMHEADERW* pHeader);
  // TRUE when the change would make the column narrower than its minimum,
  // which it is then set to instead.
  BOOL RefuseNarrowing(const NMHEADERW* pHeader);
  void RestoreMinimum(int nColumn);
  int MinimumWidth(int nColumn) const;

  CUIntArray m_arrMinWidths;
  CFont m_headerFont;
  CSkinnableHeaderCtrl m_header;
  int m_nSortColumn;
  BOOL m_bAscending;
  BOOL m_bSortEnabled;
  BOOL m_bSettingWidth;  // a minimum being set, whose own notification passes
};
