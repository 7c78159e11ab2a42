// The check box that leaves its background alone.
#include "Sabrel/Controls/CSkinnableCheckBox.h"

IMPLEMENT_DYNAMIC(CSkinnableCheckBox, CButton)

BEGIN_MESSAGE_MAP(CSkinnableCheckBox, CButton)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LRESULT CSkinnableCheckBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  return CButton::DefWindowProc(message, wParam, lParam);
}

BOOL CSkinnableCheckBox::OnEraseBkgnd(CDC*)
{
  return TRUE;
}
