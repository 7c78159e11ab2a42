// The tutorial page's frame.
#include "UI/Dialogs/CDlgTutorial.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgTutorial, CDlgWebPage)

CDlgTutorial::CDlgTutorial(CWnd* owner, CViewContext* context) : CDlgWebPage(DLG_TUTORIAL, 3100, owner, context) {}
