// The updates page's frame.
#include "UI/Dialogs/CDlgWebUpdates.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgWebUpdates, CDlgWebPage)

CDlgWebUpdates::CDlgWebUpdates(CWnd* owner, CViewContext* context) : CDlgWebPage(DLG_WEB_UPDATES, 3000, owner, context) {}
