// The browser window of the updates and tutorial dialogs.
#include "UI/Dialogs/CExplorer1.h"

IMPLEMENT_DYNCREATE(CExplorer1, CWebBrowserControl)
