// The tool tips of the skinned containers (toolbar, buddy card): a child
// button's tip is its own tooltip text.
#pragma once
#include <windows.h>
#include "Sabrel/SabrelModuleLink.h"

// Answers a TTN_NEEDTEXTW for a tool that is a window with a nonzero
// control id and a skinned button: its tooltip text (79 characters at
// most) goes into the notification. FALSE for an empty text or any other
// tool.
BOOL FillSkinButtonToolTip(NMHDR* pNMHDR);
