// A property page made skinnable: the base of the UI's preference pages.
// It is transparent, so that the skinned dialog behind its sheet shows
// through; it keeps the background under itself for its transparent child
// controls (DrawParentBackground asks for it), gives child controls the
// skin's label colour and hollow brushes, and paints the skin image named
// after its template id ("<id>_BACKGROUND_IMAGE") as a nine-slice picture.
// UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/Core/SkinTransparentChild.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnablePropertyPage : public CPropertyPage, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnablePropertyPage)
public:
  explicit CSkinnablePropertyPage(UINT nIDTemplate);
  virtual ~CSkinnablePropertyPage();

  using CPropertyPage::UpdateData;

  // ISkinnableObject: the skin is kept for the next paint.
  CString GetKey() override;
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override;
  // IReflectableObject: the background under the child, once the page has
  // painted; null before.
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  void Register();
  void PaintPage(HDC hDC);

  CSkinData* m_pSkin = nullptr;
  UINT m_nIDTemplate;
  CSkinBackgroundBitmap m_background;
  BOOL m_bRegistered = FALSE;
};
