// The buddy card of the buddy list: the skinned card placed beside the main
// window, next to the row it belongs to (left of the window, or right of
// it when there is no room on the left), whose send-message button opens
// the card's contact's chat window as a double click on the row does. Its
// owner is the buddy list, which registers one tool per row (the row's
// button, the row's control id). UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableToolTipCtrl.h"
#include "UI/TavuroUIModuleLink.h"

class CBuddyListToolTip : public CSkinnableToolTipCtrl {
  DECLARE_DYNAMIC(CBuddyListToolTip)
public:
  CBuddyListToolTip() = default;

  // The card's screen rectangle: 5 pixels into the main window's left
  // edge, its top 5 pixels above the row; at the main window's right edge
  // when it would leave the screen on the left; ending where the row
  // begins when it would pass the bottom of the screen. Tells the list on
  // which side the card is.
  CRect CalculateInfoBoxRect(CPoint& pt, COXToolTipInfo* pTool, CRect& cardRect) override;
  // The owner's double click on the card's row.
  void OnBnClickedSendMsg() override;

protected:
  DECLARE_MESSAGE_MAP()
};
