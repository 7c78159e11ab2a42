// A property sheet made skinnable, for the UI's preference dialogs. It
// hides the sheet's tab control and its Cancel, Help, Back and Next
// buttons (the application switches pages with SetActivePage, which
// repaints the parent around the sheet first), is transparent as a child
// so that the skinned dialog behind it shows through, keeps the background
// under itself for its pages and controls, and gives child controls the
// skin's label colour and hollow brushes. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/Core/SkinTransparentChild.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnablePropertySheet : public CPropertySheet, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnablePropertySheet)
public:
  CSkinnablePropertySheet();
  explicit CSkinnablePropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CSkinnablePropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  virtual ~CSkinnablePropertySheet();

  // ISkinnableObject: the skin is kept only.
  CString GetKey() override;
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override;
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // Repaint the parent around the sheet, then switch; TRUE.
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);

  // The sheet's own initialisation, then the tabs and the buttons other
  // than OK and Apply are hidden.
  virtual BOOL OnInitDialog();

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  void RepaintParentAround();

  CSkinBackgroundBitmap m_background;
  CSkinData* m_pSkin = nullptr;
};
