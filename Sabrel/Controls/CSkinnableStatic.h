// The static text of the skinned windows: the skin's font and colour, an
// optional background image from the skin's per-control keys, and the text
// placed by the style or by the skin's text anchor, painted double-buffered
// over the parent's background. Statics that show a picture or a frame
// (icons, bitmaps, rectangles, etched lines) keep the platform's painting.
// The base of the UI's hyperlink control. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnableStatic : public CStatic, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableStatic)
public:
  CSkinnableStatic();
  virtual ~CSkinnableStatic();
  CSkinnableStatic(const CSkinnableStatic&) = delete;
  CSkinnableStatic& operator=(const CSkinnableStatic&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"STATIC"; }
  void UpdateData(CSkinData* pSkin) override;
  // The background image (borrowed: the skin's or a container's).
  void SetBackground(HBITMAP hBackground) override { m_hBackground = hBackground; }
  HBITMAP GetBackground() override { return m_hBackground; }

  // Sets the text and redraws at once.
  void SetWindowTextW(LPCWSTR lpszString);
  // Both non-empty: the text is shown and the address kept; 1. Else 0 and
  // nothing changes.
  int SetURL(CString text, CString address);
  CString GetURL() const { return m_strURL; }
  // Keeps the bitmap (owned from now on: deleted with the window); the
  // rectangles are not used. 0 for a null pointer.
  int SetImages(HBITMAP* pImage, CRect normal, CRect hover, CRect press, CRect disabled, BOOL bRedraw);
  HBITMAP GetImage() const { return m_hImage; }
  // The text colour until the next skin update.
  void SetCustomTextColor(COLORREF color) { m_crText = color; }
  COLORREF GetTextColor() const { return m_crText; }
  int GetTextAnchor() const { return m_nTextAnchor; }
  int GetBackgroundAnchor() const { return m_nBackgroundAnchor; }
  COLORREF GetBackgroundColor() const { return m_crBackground; }
  COLORREF GetTransparentColor() const { return m_crTransparent; }
  // Whether the static shows text (and so paints itself).
  BOOL IsTextStatic() const;

  // The text-drawing flags for a static's style and a skin text anchor
  // (-1: none).
  static UINT TextFormat(DWORD style, int anchor);

protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  COLORREF m_crTransparent;
  COLORREF m_crBackground;
  COLORREF m_crText;
  HBITMAP m_hBackground;
  HBITMAP m_hImage;
  int m_nBackgroundAnchor;
  int m_nTextAnchor;
  CString m_strURL;
};
