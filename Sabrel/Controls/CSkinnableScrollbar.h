// A scroll bar that carries a small image button made from the skin's
// resizer grip (child id 150). The grip button has no size of its own: the
// scroll bar's user places it. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnableScrollbar : public CScrollBar, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnableScrollbar)
public:
  enum { IDC_GRIP = 150 };

  CSkinnableScrollbar();
  virtual ~CSkinnableScrollbar();
  CSkinnableScrollbar(const CSkinnableScrollbar&) = delete;
  CSkinnableScrollbar& operator=(const CSkinnableScrollbar&) = delete;

  // Creates the scroll bar, registers it with the skin manager and creates
  // the hidden grip button; the scroll bar's creation result.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"CSkinnableScrollbar"; }
  // Keeps the skin and its RESIZER_GRIP_IMAGE.
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

  // ---- IReflectableObject: the grip gets no background of the bar.
  HBITMAP GetControlBackgroundImage(CWnd*, CDC*) override { return nullptr; }

  CSkinnableButton& GetGripButton() { return m_btnGrip; }
  HBITMAP GetGripImage() const { return m_hGripImage; }

protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  CSkinnableButton m_btnGrip;
  CSkinData* m_pSkinData;
  HBITMAP m_hGripImage;
};
