// Dialog templates (DIALOG and DIALOGEX) as the layer's dialogs hand them to
// the dialog manager. A template may hold the WebBrowser ActiveX control,
// named by its CLSID as the control's class; there is no ActiveX container
// here, so the dialog is made from a copy of the template in which such
// controls are windows of the HTML view's class instead (the view must be
// registered first: HtmlViewRegisterClass).
#pragma once
#include <windows.h>
#include <vector>

// The control class of the WebBrowser control in a template.
#define AFX_WEBBROWSER_CLASS L"{8856F961-340A-11D0-A96B-00C04FD705A2}"

// When the template holds controls of the WebBrowser class: fills copy with
// the template, those controls now of the HTML view's class and everything
// else as it was, and returns TRUE. FALSE, copy untouched, when it holds
// none.
BOOL AfxCopyTemplateWithHtmlViews(LPCDLGTEMPLATE lpTemplate, std::vector<WORD>& copy);
