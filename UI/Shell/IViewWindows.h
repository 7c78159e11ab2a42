// What the UI shell asks of the windows and the menu manager that are built
// on top of it: the main window with its buddy list, the chat window, the
// preference dialog with its alert page, the blocked-buddies dialog, and the
// menu and status manager. The shell reaches each through these interfaces,
// found on the dialog the registry holds (dynamic_cast), so its dispatcher
// and registry run, and skip a step, while a window class does not exist
// yet. Each class implements the interface of its name beside its dialog
// base: class CDlgMain : public CORVDlg, public IDlgMain, ...
// UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"

struct IBuddyList;
struct IBuddyProfile;
struct IDataContainer;
struct IGlobalConfig2;
class CViewDlgEvent;
class CViewDlgMgr;
class CXMLData;

// The buddy-list control of the main window. Every contact and list given
// to it is lent for the call: the control keeps copies of what it keeps.
class IBuddyListCtrl {
public:
  // 1 when a row was added; 0 for a contact already known.
  virtual int AddBuddy(IBuddyProfile* contact) = 0;
  // 1 when the contact was listed.
  virtual int RemoveBuddy(IBuddyProfile* contact) = 0;
  // 1.
  virtual int UpdateBuddy(IBuddyProfile* contact) = 0;
  virtual void SetBlockedList(IBuddyList* blocked) = 0;
  virtual void BlockBuddy(IBuddyProfile* contact) = 0;
  virtual void RestoreBuddy(IBuddyProfile* contact) = 0;
  virtual void Clear() = 0;
  // The records of the listed and of the blocked contacts (lent); the
  // contact dialogs look contacts up in them.
  virtual IBuddyList* GetBuddies() const = 0;
  virtual IBuddyList* GetBlocked() const = 0;

protected:
  ~IBuddyListCtrl() = default;
};

// The main window (dialog key 8).
class IDlgMain {
public:
  virtual void ShowSignInPanel(BOOL show) = 0;
  // The connecting view; it sets the session state to connecting.
  virtual void ShowConnecting(BOOL show) = 0;
  virtual void ShowSignedInPanel(BOOL show) = 0;
  // Fills the buddy list from the view context's record and shows the
  // signed-in view.
  virtual void ShowBuddyList() = 0;
  virtual void RefreshOwnProfile() = 0;
  virtual void SaveCustomStatuses() = 0;
  virtual void SetStatusDisplay(int status, CString text) = 0;
  virtual void EnableIdleWatch(BOOL enable) = 0;
  // 0 signed out, 1 signed in, 2 message.
  virtual void SetTrayIconState(int index) = 0;
  // The start-up step after the window first shows.
  virtual void AutoSignIn() = 0;
  // Whether the "sign in hidden" check box (843) is checked.
  virtual BOOL IsSignInHidden() = 0;
  // The text of the own name button (805).
  virtual void SetOwnNameText(CString text) = 0;
  // The idle minutes the user chose (sent as the "idle" setting).
  virtual int GetIdleMinutes() = 0;
  // The buddy list, or null while it has no window.
  virtual IBuddyListCtrl* GetBuddyListCtrl() = 0;

protected:
  ~IDlgMain() = default;
};

// A chat window (template 14), one per contact.
class IDlgSendMsg {
public:
  virtual void AttachPluginToolbar(CString key) = 0;
  virtual void SetContactState(int state) = 0;
  // Takes over the caller's reference to the contact.
  virtual void SetBuddyInfo(IBuddyProfile* contact) = 0;
  virtual void SetFlagPair(int value) = 0;
  // SEND_MEDIUM_PC or SEND_MEDIUM_MOBILE.
  virtual void SetSendMedium(int medium) = 0;
  virtual void ShowIncomingMessage(IDataContainer* message) = 0;
  virtual void RefreshTexts() = 0;
  virtual void ClearConversation() = 0;
  // Whether showing the window puts the focus into its input field.
  virtual void SetFocusOnShow(BOOL focus) = 0;

protected:
  ~IDlgSendMsg() = default;
};

// The preference dialog (dialog key 10).
class IDlgPreference {
public:
  // The pages the sign-in state allows, built anew.
  virtual void RebuildPageList() = 0;
  virtual void RefreshAllPages() = 0;
  // The page id of the page shown, or 0.
  virtual UINT GetCurrentPageId() = 0;

protected:
  ~IDlgPreference() = default;
};

// The alerts preference page (page 19).
class IPrefsAlertPage {
public:
  virtual void RefreshBuddyList() = 0;
  // The view context's alert record changed (a reply of the server): the
  // page shows it, but keeps what the user changed and has not saved yet.
  virtual void OnAlertRecordChanged() = 0;
  // The server answered a change the page sent ("alert_set_settings",
  // "alert_set_list" or "alert_clear_list"); a refused one leaves the
  // user's values on the page as changes still to save.
  virtual void OnAlertCallAnswered(CString call, BOOL success) = 0;

protected:
  ~IPrefsAlertPage() = default;
};

// The blocked-buddies dialog (dialog key 63).
class IDlgBlockedBuddies {
public:
  virtual void RefreshBlockedList() = 0;

protected:
  ~IDlgBlockedBuddies() = default;
};

// The menu and status manager, which the UI layer makes in Run and deletes
// in Uninitialize.
class IMenuStatusMgr {
public:
  virtual ~IMenuStatusMgr() = default;
  virtual void SetLinks(CViewDlgMgr* dialogs, CViewDlgEvent* events) = 0;
  virtual void BuildMenus(CXMLData* language) = 0;
  virtual CMenu* GetMenu(UINT menuId) = 0;
  virtual void EnableMenus(int signedIn, int second) = 0;
  virtual void EnableProfileItem() = 0;
  virtual int SelectStatusItem(int itemId) = 0;
  virtual int SetCustomStatusText(int status, CString text) = 0;
  // Rebuilds the custom part of the status menu from the saved statuses.
  virtual void SetStatus(IGlobalConfig2* config) = 0;
  virtual void DestroyMenus() = 0;
};
