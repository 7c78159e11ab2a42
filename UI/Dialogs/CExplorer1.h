// The window that hosts the browser of the updates and tutorial dialogs:
// the template's browser control, which the class layer creates as an HTML
// view, bound by data exchange. Dynamically creatable. UI thread only.
#pragma once
#include "Sabrel/Core/CWebBrowserControl.h"

class CExplorer1 : public CWebBrowserControl {
  DECLARE_DYNCREATE(CExplorer1)
public:
  CExplorer1() = default;
};
