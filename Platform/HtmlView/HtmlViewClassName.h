// The window class of the HTML view, for code that names the class without
// driving the view (dialog templates that the class library rewrites).
#pragma once

#define HTMLVIEW_CLASSNAME L"TavuroHtmlView"
