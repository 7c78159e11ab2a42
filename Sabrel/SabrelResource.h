// Resource ids of the skin engine library (Sabrel.rc) and the ids of the
// controls and commands inside them.
#pragma once

// Menu 200: the HTML views' context menu, one popup with Copy and Select All.
#define IDR_BROWSER_MENU 200
#define ID_BROWSER_COPY 201
#define ID_BROWSER_SELECTALL 203

// RT_HTML pages.
#define IDR_HTML_TEXTAREA 11000  // the chat transcript
#define IDR_HTML_ADS 11001       // the ads banner
#define IDR_HTML_ICONMAP 11004   // the icon picker
#define IDR_HTML_AVATAR 11011    // the avatar view
#define IDR_HTML_AVATARMAP 11014 // the avatar picker

// Dialog 11003: the icon popup, with its HTML view 11000.
#define IDD_ICON_POPUP 11003
#define IDC_ICON_POPUP_GRID 11000

// The toolbar's overflow chevrons: two right-pointing (horizontal bar) and
// two down-pointing (vertical bar), black on magenta.
#define IDB_TOOLBAR_CHEVRON_H 11006
#define IDB_TOOLBAR_CHEVRON_V 11007
