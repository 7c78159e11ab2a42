// The frame with an optional caption that groups controls of the skinned
// windows; with no text and a small height, a divider line. It draws only
// its lines and caption, in the current skin's colours and font read at
// every paint, and leaves the rest to the parent's background. It does not
// register with the skin manager: a skin change shows at its next paint.
// UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableGroupBox : public CButton {
  DECLARE_DYNAMIC(CSkinnableGroupBox)
public:
  // Line styles.
  enum { LINE_ETCHED = 11, LINE_DOUBLE = 12, LINE_FLAT = 0x8000 };
  // Caption alignments.
  enum { ALIGN_LEFT = BS_LEFT, ALIGN_RIGHT = BS_RIGHT, ALIGN_CENTER = BS_CENTER };

  CSkinnableGroupBox();
  virtual ~CSkinnableGroupBox();
  CSkinnableGroupBox(const CSkinnableGroupBox&) = delete;
  CSkinnableGroupBox& operator=(const CSkinnableGroupBox&) = delete;

  // A caption font from a LOGFONT whose height is in tenths of a point; the
  // built-in "MS Sans Serif" 8 point for null.
  void SetFont(const LOGFONTW* pFont);
  void SetTextAlign(int nAlign);
  void SetTextOffset(int x, int y);
  void SetLineStyle(int nStyle);
  void SetLineThickness(int nThickness, bool bRedraw);
  // 0 for a colour stands for the disabled one. The next paint takes the
  // skin's colours again.
  void SetBoxColors(COLORREF crBorder, COLORREF crShadow, bool bRedraw);
  void SetTextColor(COLORREF crText, bool bRedraw);
  void SetText(CString text, bool bRedraw);

  CString GetText() const { return m_strText; }
  COLORREF GetTextColor() const { return m_crText; }
  CFont* GetFont() { return &m_font; }
  int GetTextAlign() const { return m_nTextAlign; }
  int GetLineStyle() const { return m_nLineStyle; }
  int GetLineThickness() const { return m_nLineThickness; }
  BOOL IsCaptionHidden() const { return m_bNoCaption; }
  CRect GetFrame() const { return m_rcFrame; }
  void GetBoxColors(COLORREF& crBorder, COLORREF& crShadow) const;
  void GetDisabledBoxColors(COLORREF& crBorder, COLORREF& crShadow) const;

protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnEnable(BOOL bEnable);

  DECLARE_MESSAGE_MAP()

private:
  void ComputeFrame();
  void TakeSkinColors();
  void DrawLines(CDC* pDC, int xL, int xR, int y, BOOL bEnabled);
  void RedrawWithParent();

  COLORREF m_crEnabledBorder;
  COLORREF m_crEnabledShadow;
  COLORREF m_crDisabledBorder;
  COLORREF m_crDisabledShadow;
  BOOL m_bNoCaption;
  int m_nLineThickness;
  COLORREF m_crText;
  CFont m_font;
  CString m_strText;
  int m_nTextAlign;
  CPoint m_ptTextOffset;
  int m_nLineStyle;
  CRect m_rcFrame;
};
