// The updates page's frame (dialog key 30, browser 3000): nothing sets its
// address yet, so it shows an empty page. UI thread only.
#pragma once
#include "UI/Dialogs/CDlgWebPage.h"

class CDlgWebUpdates : public CDlgWebPage {
  DECLARE_DYNAMIC(CDlgWebUpdates)
public:
  CDlgWebUpdates(CWnd* owner, CViewContext* context);
};
