// What the dialogs with a small page of their own share: the file:///
// address of a local path (backslashes turned into slashes), the address of
// a file in the current skin's folder, and putting markup into an element of
// the page once it is ready.
#pragma once
#include "Platform/Afx/CString.h"

class CWebBrowserControl;

CString LocalFileAddress(const CString& path);
// Empty without a current skin.
CString SkinFileAddress(const CString& fileName);
// Sets the element's inner markup; FALSE while the page is not ready (the
// caller asks again later), TRUE once it is, also when the page lacks the
// element.
BOOL PutPageMarkup(CWebBrowserControl& browser, LPCWSTR elementId, const CString& html);
