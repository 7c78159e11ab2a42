// The column header of the skinned report lists: each item painted over
// the skin's header image with its label and, on the sorted column, an
// arrow pointing the way the list is sorted. A skin without the image gets
// the standard header. Registered with the skin manager while its window
// exists (created or subclassed), like every other skinned control.
// UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnableHeaderCtrl : public CHeaderCtrl, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableHeaderCtrl)
public:
  CSkinnableHeaderCtrl();
  virtual ~CSkinnableHeaderCtrl();
  CSkinnableHeaderCtrl(const CSkinnableHeaderCtrl&) = delete;
  CSkinnableHeaderCtrl& operator=(const CSkinnableHeaderCtrl&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return CString(); }
  // Keeps the skin (its values are read when painting) and repaints.
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

  // The sorted column and its direction, shown by the arrow.
  void SetSorting(BOOL bAscending, int nColumn);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsAscending() const { return m_bAscending; }
  CSkinData* GetSkinData() const { return m_pSkinData; }
  BOOL IsRegistered() const { return m_bRegistered; }

  // Owner-drawn items: a push-button frame with the text centred.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
  void PreSubclassWindow() override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  void PaintItem(CDC* pDC, int nItem, const CRect& rect, HBITMAP hBackground, CFont* pFont);
  void PaintBackground(CDC* pDC, const CRect& rect, HBITMAP hBackground);
  void PaintSortArrow(CDC* pDC, int x, int y, BOOL bAscending);

  CSkinData* m_pSkinData;
  HBITMAP m_hBackground;
  CFont* m_pLabelFont;
  HBITMAP m_hItemBitmap;
  int m_nSortColumn;
  BOOL m_bAscending;
  BOOL m_bRegistered;
};
