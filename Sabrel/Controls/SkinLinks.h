// Which link texts the skinned controls open, and opening them. Link texts
// come from labels that the server or other users may have written, so
// only web and mail addresses reach the shell's open verb: "http:",
// "https:" and "mailto:" addresses as they stand, and a bare host (or
// host and path) as an "http://" address. Anything else (other schemes,
// file paths, text with white space or control characters) is refused
// and logged.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

// The address to open for a link text, or empty when it may not be opened.
CString SafeLinkAddress(const CString& text);
// Opens the link text's address with the shell's open verb (shown
// normally); FALSE when the text was refused or the shell failed.
BOOL OpenLinkAddress(HWND hWnd, const CString& text);
