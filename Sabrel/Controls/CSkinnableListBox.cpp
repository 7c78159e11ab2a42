// The skinned list box.
#include "Sabrel/Controls/CSkinnableListBox.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableListBox, CListBox)

BEGIN_MESSAGE_MAP(CSkinnableListBox, CListBox)
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CSkinnableListBox::OnNcPaint()
{
  Default();
  DrawControlBorder(this);
}
