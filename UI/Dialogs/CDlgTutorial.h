// The tutorial page's frame (dialog key 31, browser 3100): nothing sets its
// address yet, so it shows an empty page. UI thread only.
#pragma once
#include "UI/Dialogs/CDlgWebPage.h"

class CDlgTutorial : public CDlgWebPage {
  DECLARE_DYNAMIC(CDlgTutorial)
public:
  CDlgTutorial(CWnd* owner, CViewContext* context);
};
