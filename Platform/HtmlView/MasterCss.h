// The view's default style sheet: how HTML elements look before a page's own
// styles apply.
#pragma once

const char* HtmlViewMasterCss();
