// A plain button that never erases its background, for check boxes drawn
// over a skinned container; it has no skin values of its own.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableCheckBox : public CButton {
  DECLARE_DYNAMIC(CSkinnableCheckBox)
public:
  CSkinnableCheckBox() = default;
  virtual ~CSkinnableCheckBox() = default;

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()
};
