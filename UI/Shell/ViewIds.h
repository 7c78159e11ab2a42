// The numbers the UI's windows share: dialog keys (which are also the
// dialog-template ids and the DIALOG ids of Language.xml), preference-page
// ids, the controls of the shell's own templates, the window messages and
// timers that cross classes, and the flag bits of the settings word.
#pragma once
#include <windows.h>

// Dialog keys of the dialog registry.
enum tagDLG_KEY : UINT {
  DLG_ABOUT = 1,
  DLG_BUDDY_PROFILE = 2,
  DLG_CHANGE_PASSWORD = 3,
  DLG_CREDITS = 5,
  DLG_LEGEND = 6,
  DLG_MAIN = 8,
  DLG_MSG_ARCHIVE = 9,
  DLG_PREFERENCE = 10,
  DLG_RETRIEVE_PASSWORD = 11,
  DLG_SEARCH = 12,
  DLG_CHAT = 14,    // the chat window's template; chat windows are kept by buddy key
  DLG_SYSMSG = 15,  // the message box, which its owners make themselves
  DLG_UPAK = 17,
  DLG_WEB_UPDATES = 30,
  DLG_TUTORIAL = 31,
  DLG_GROUP_SEND_SELECT = 32,
  DLG_STATUS_MESSAGE = 33,
  DLG_MY_PROFILE = 34,
  DLG_BLOCK_BUDDY = 40,
  DLG_UNBLOCK_BUDDY = 42,
  DLG_VIEW_MMS = 50,
  DLG_TRANSPORT = 53,
  DLG_WALLET_LOGIN = 54,
  DLG_AVATAR_SELECTION = 60,
  DLG_USER_PROFILE = 61,
  DLG_BLOCKED_BUDDIES = 63,
  DLG_ADD_BUDDY = 64,
  DLG_PAID_SVCS = 66,
  DLG_EVENTS = 99,  // the hidden event dialog
  DLG_ANNOUNCEMENT = 19197,
  DLG_TEXT_TO_MAIL = 19201,
};

// Preference pages, kept in the dialog registry under their page id.
enum tagPREFPAGE_ID : UINT {
  PREFPAGE_ALERTS = 19,
  PREFPAGE_GENERAL = 55,
  PREFPAGE_MESSAGING = 56,
  PREFPAGE_ARCHIVE = 57,
  PREFPAGE_THEMES = 65,
};

// The event dialog's one button.
const UINT IDC_EVENTS_START = 19198;

// The message box's controls.
const UINT IDC_SYSMSG_CANCEL = 1503;
const UINT IDC_SYSMSG_OK = 1504;
const UINT IDC_SYSMSG_OK_CENTRED = 1505;
const UINT IDC_SYSMSG_TEXT = 1506;
const UINT IDC_SYSMSG_ICON_INFO = 1510;   // icon of type 1
const UINT IDC_SYSMSG_ICON_ERROR = 1511;  // icon of type 2
const UINT IDC_SYSMSG_ICON_OTHER = 1512;  // icon of any other type
// The icons those three places show (resources of this module).
const UINT IDI_SYSMSG_INFO = 15010;
const UINT IDI_SYSMSG_ERROR = 15011;
const UINT IDI_SYSMSG_QUESTION = 15012;

// The page with a transparent, non-scrolling body that ad views load first.
const UINT IDR_HTML_AD_BLANK = 19196;

// Window messages that cross classes.
const UINT WM_VIEW_EVENT = WM_USER + 1;           // to the event dialog: wParam the IApplicationEvent
const UINT WM_APPLY_WINDOW_FLAGS = WM_USER + 13;  // to the main window: apply always-on-top
const UINT WM_TOGGLE_OFFLINE_VIEW = WM_USER + 24;  // to the main window: show or hide offline contacts
const UINT WM_POS_SHOWCREDITS = WM_USER + 25;     // to the main window: request the credits
const UINT WM_WALLET_SIGNED_IN = WM_USER + 26;    // to the main window: the wallet sign-in succeeded
const UINT WM_TRAY_NOTIFY = WM_USER + 72;         // the notification-area icon's callback

// Window timers.
const UINT_PTR TIMER_SHOW_MAIN = 100;            // the event dialog: starts the main window
const UINT_PTR TIMER_FLASH_CHAT = 0xFF0002;      // a chat window's task-bar flash
const UINT_PTR TIMER_AD_FILL = 0xFF0003;         // the dialog base: ad fill retry
const UINT_PTR TIMER_DEFERRED_CONTROLS = 0xFF0010;  // the dialog base: browser ready check

// The notification-area icon's id.
const UINT TRAY_ICON_ID = 100;

// Bits of the settings word (setting 4).
const int SETTINGS_FLAG_ON_TOP = 0x2;
const int SETTINGS_FLAG_KEEP_IN_WORK_AREA = 0x4;
const int SETTINGS_FLAG_IDLE_WATCH = 0x8;
const int SETTINGS_FLAG_MINIMIZE_TO_TRAY = 0x10;
const int SETTINGS_FLAG_EMAIL_VERIFIED = 0x400;

// The session state of the view layer (GetFlags / SetFlags).
enum tagVIEW_SESSION_STATE : int {
  VIEW_STATE_NOT_SIGNED_IN = 0,
  VIEW_STATE_SIGNED_OUT = 1,
  VIEW_STATE_CONNECTING = 2,
  VIEW_STATE_SIGNED_IN = 3,
};
