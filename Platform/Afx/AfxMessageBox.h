// The message-box seam: every message box of the system goes through
// TavuroMessageBox (AfxMessageBox included), so that a test can redirect
// the boxes, see their texts and answer them instead of a user.
#pragma once
#include <windows.h>
#include <functional>

// A box with the application's name as caption, owned by the active window.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of a string resource from the resource chain.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The system's own boxes: owner, text, caption and MB_ flags as for
// MessageBoxW; returns the button chosen (IDOK, IDCANCEL, ...).
int TavuroMessageBox(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType);

// Called in place of the platform's box while set; its result is the box's.
typedef std::function<int(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)> AFX_MESSAGEBOX_HOOK;

// Windows that stand for a message box (the client's own skinned boxes)
// ask the hook first: TRUE and its answer in *result while one is set, so
// a test answers them as it answers the platform's boxes; FALSE otherwise.
BOOL AfxCallMessageBoxHook(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType, int* result);

// Sets the hook (an empty one restores the real boxes); returns the one
// that was set before. Boxes may come from any thread.
AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK hook);
