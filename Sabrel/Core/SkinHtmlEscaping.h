// Text put into the markup of the skin engine's HTML views. Every value a
// view inserts (names, messages, image paths, addresses, alternative texts)
// goes through one of these, so that no text can become markup.
#pragma once
#include <windows.h>
#include "Platform/Afx/CString.h"

// Plain text as HTML content: "&", "<", ">" and '"' as "&amp;", "&lt;",
// "&gt;" and "&quot;"; each line break (CR LF, CR or LF) as "<BR>".
CString SkinHtmlText(const CString& strText);
// A value for a double-quoted attribute: "&", "<", ">" and '"' as entities,
// CR and LF as character references.
CString SkinHtmlAttribute(const CString& strValue);
