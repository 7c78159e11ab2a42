// The main window (dialog key 8): the one window the user sees after start.
// It shows one of three views that follow the UI layer's session state: the
// sign-in view (typed or remembered account, auto sign-in, the forgot and
// register links), the connecting view (the loader animation and a cancel
// button) and the signed-in view (the own name and status, the search bar,
// the buddy list, the main toolbar and the wallet links); the ads view is
// always there. It keeps the application's icon in the notification area,
// hides itself there when closed (and, by the settings, when minimised),
// sets the own status to idle after the user's idle time, and hands the
// commands of its menus to the menu manager.
//
// It hosts the plug-ins' UI: it makes the dynamic UI builder, registers the
// creators of its toolbar (location 1), the chat windows' toolbars
// (location 2) and its eleven menus (locations 20 to 30) with containers of
// its toolbar and menus, and sends every click on a plug-in item on as
// EVT_PLUGIN_UI_ACTION.
//
// The dialog registry creates it hidden (ShowDialog with SW_HIDE) and the
// event dialog shows it and runs AutoSignIn; it lives until the UI layer
// stops. Its sign-in and signed-in behaviour is in CDlgMainSignIn.cpp, its
// notification-area icon and window behaviour in CDlgMainTray.cpp.
//
// UI thread only.
#pragma once
#include "DynamicUI/CMenuUICreator.h"
#include "DynamicUI/CToolbarUICreator.h"
#include "DynamicUI/IDynamicUIBuilder.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableSearchBar.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "UI/Dialogs/CPictureEx.h"
#include "UI/Shell/CBuddyList.h"
#include "UI/Shell/CHyperlink.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CUIElementContainer.h"
#include "UI/Shell/IViewWindows.h"

struct IBuddyProfile;
struct IUserProfile;
class CMenuStatusMgr;

// Controls of template 8.
const UINT IDC_MAIN_NAME = 805;            // own display name with the status image
const UINT IDC_MAIN_ADS = 807;             // the ads view
const UINT IDC_MAIN_STATUS = 812;          // status label; opens the status menu
const UINT IDC_MAIN_TOOLBAR = 830;         // the main toolbar, made at run time
const UINT IDC_MAIN_ID_LABEL = 840;
const UINT IDC_MAIN_PASSWORD_LABEL = 841;
const UINT IDC_MAIN_REMEMBER = 842;        // remember my id and password
const UINT IDC_MAIN_HIDDEN = 843;          // sign in hidden
const UINT IDC_MAIN_SIGN_IN = 844;         // the default button
const UINT IDC_MAIN_FORGOT = 845;          // forgot-password link
const UINT IDC_MAIN_REGISTER = 846;        // register link
const UINT IDC_MAIN_AUTO_SIGN_IN = 847;
const UINT IDC_MAIN_CONNECTING = 848;      // "connecting..."
const UINT IDC_MAIN_CONNECTING_ID = 849;   // hidden
const UINT IDC_MAIN_ID = 850;              // tavuro id or e-mail
const UINT IDC_MAIN_PASSWORD = 851;
const UINT IDC_MAIN_LOADER = 852;          // loader animation
const UINT IDC_MAIN_CANCEL = 854;          // cancel the sign-in
const UINT IDC_MAIN_AVATAR = 858;          // avatar view, made at run time, never shown
const UINT IDC_MAIN_BUDDY_LIST = 859;
const UINT IDC_MAIN_DIVIDER = 860;
const UINT IDC_MAIN_WALLET = 861;          // wallet sign-in / sign-out link
const UINT IDC_MAIN_SEARCH = 862;
const UINT IDC_MAIN_WALLET2 = 864;         // hidden
const UINT IDC_MAIN_CREDITS = 865;

// Commands of the main toolbar and of the notification-area icon.
const UINT ID_MAIN_ADD_BUDDY = 800;
const UINT ID_MAIN_SEND_TO = 810;
const UINT ID_MAIN_PAID_SERVICES = 815;
const UINT ID_RETRIEVE_PASSWORD = 19204;
const UINT ID_TRAY_TOGGLE = 19900;
const UINT ID_TRAY_REMOVE = 19901;

// Timers of the main window.
const UINT_PTR TIMER_IDLE_WATCH = 0xFF0001;
const UINT_PTR TIMER_AVATAR_POLL = 0xFF0007;

// Messages of the wallet link's commands.
const UINT WM_XMLSTATIC_COMMAND_WALLETLOGIN = WM_USER + 150;
const UINT WM_XMLSTATIC_COMMAND_WALLETLOGOUT = WM_USER + 151;

// The menus of the menu manager that plug-in items go into, for locations
// 20 to 30 in this order.
const UINT kPluginMenuIds[] = {1000, 1100, 1110, 1120, 1130, 1140, 1150, 1200, 1300, 2000, 3000};
const int kPluginMenuCount = sizeof(kPluginMenuIds) / sizeof(kPluginMenuIds[0]);
const int kPluginMenuFirstLocation = 20;

class CDlgMain : public CORVDlg, public ISkinnableToolbarHandler, public IDlgMain, public IPluginUIActionSender {
  DECLARE_DYNAMIC(CDlgMain)
public:
  CDlgMain(CWnd* parent, CViewContext* context);
  ~CDlgMain() override;

  // ---- What the event dialog and the dispatch call (IDlgMain) --------------
  void ShowSignInPanel(BOOL show) override;
  // The connecting view; entering it sets the session state to connecting.
  void ShowConnecting(BOOL show) override;
  // A show command: SW_HIDE, SW_SHOWNORMAL or SW_SHOW.
  void ShowSignedInPanel(BOOL show) override;
  void ShowBuddyList() override;
  void RefreshOwnProfile() override;
  void SaveCustomStatuses() override;
  // The own status's name in the current language (empty for one the
  // legend lacks).
  CString StatusName(int status) const;
  // A string of a dialog of the current language pack, or empty.
  CString PackString(UINT dialog, int index) const;
  void SetStatusDisplay(int status, CString text) override;
  void EnableIdleWatch(BOOL enable) override;
  void SetTrayIconState(int index) override;
  void AutoSignIn() override;
  BOOL IsSignInHidden() override;
  void SetOwnNameText(CString text) override;
  int GetIdleMinutes() override;
  IBuddyListCtrl* GetBuddyListCtrl() override;

  // ---- What the menu manager and the other windows call ---------------------
  // Stores the typed account (the password only with "remember" checked)
  // and the auto-start setting.
  void SaveAccountSettings();
  // Hides the window when its hide flag is set, else brings it up.
  void ToggleShow();
  void FlashTaskbarButton(DWORD flags, UINT count, DWORD timeout);
  CBuddyList& GetBuddyList() { return m_buddyList; }
  // The buddy list's selected contact (lent), or null.
  IBuddyProfile* GetSelectedContact();
  // The buddy list's record of blocked contacts (lent), or null.
  IBuddyList* GetBlockedRecord();
  // Whether the offline contacts are shown (the toggle of the main menu).
  BOOL IsOfflineViewOn() const { return m_nOfflineView != 0; }
  BOOL IsSignInPanelReady() const { return m_nSignInPanelReady != 0; }
  BOOL IsAutoIdle() const { return m_nAutoIdle != 0; }
  // The idle time after which the own status becomes idle, in ms.
  int GetIdleTimeout() const { return m_nIdleTimeout; }
  CSkinnableToolbar& GetToolbar() { return m_toolbar; }
  CString GetWalletLinkText() const { return m_strWalletLinkText; }
  // The icon of each sign-in state (0 off, 1 on, 2 message); null when its
  // file did not load.
  HICON GetTrayStateIcon(int index) const;

  // ---- IPluginUIActionSender: clicks on plug-in items ------------------------
  // Fires EVT_PLUGIN_UI_ACTION with the action for the plug-in manager.
  void SendUIAction(IDataContainer* action) override;
  CSkinnableDialog* GetHostDialog() override { return this; }
  // The builder while the window exists, else null.
  IDynamicUIBuilder* GetUIBuilder() const { return m_pBuilder; }

  // ---- Dialog base ------------------------------------------------------------
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // The skinned dialog's skin update, then the window's place.
  void UpdateData(CSkinData* pSkin) override;
  using CORVDlg::UpdateData;

  // ---- ISkinnableToolbarHandler: the toolbar's buttons arrive as commands ----
  void OnToolbarButtonClick(UINT nID) override {}
  void OnCommand(UINT, UINT, UINT, void*) override {}
  using CORVDlg::OnCommand;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter: the default button's command when the dialog has none of its own.
  void OnOK() override;
  // Escape and the cancel command only hide the window (see PreTranslateMessage).
  void OnCancel() override;

  // Sign-in, views, status and commands (CDlgMainSignIn.cpp).
  afx_msg void OnSignInCommand();
  afx_msg void OnCancelConnect();
  afx_msg void OnRememberClicked();
  afx_msg void OnAutoSignInClicked();
  afx_msg void OnIdChange();
  afx_msg void OnIdKillFocus();
  afx_msg void OnStatusButton();
  afx_msg void OnAddBuddy();
  afx_msg void OnSendTo();
  afx_msg void OnPaidServices();
  afx_msg void OnRetrievePassword();
  afx_msg void OnMenuCommand(UINT nID);
  afx_msg LRESULT OnSearchTextChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSearchCleared(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSearchKeyDown(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBuddyListActivate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnToggleOfflineView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWalletLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWalletLogout(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWalletSignedIn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowCredits(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);

  // Notification area and window behaviour (CDlgMainTray.cpp).
  afx_msg LRESULT OnApplyWindowFlags(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTrayToggle();
  afx_msg void OnTrayRemove();
  afx_msg void OnClose();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMoving(UINT fwSide, LPRECT pRect);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // Construction and layout (CDlgMain.cpp).
  IDataContainer* NewRecord(int type) const;
  IGlobalConfig2* Config() const;
  CMenuStatusMgr* Menus() const;
  BOOL HasWallet() const;
  void SetUpButtons();
  void BuildMainToolbar();
  void PlaceWindow();
  // The wallet brand's places of the ads view, search bar, buddy list and
  // toolbar, from their places without a wallet.
  void PlaceWalletControls();
  void RememberBasePlaces();
  void CreateAvatarView();
  void LoadAdsView();
  CString DialogString(int index) const;

  // The plug-in containers: set up after the toolbar exists, taken down
  // before the window goes.
  void SetUpPluginContainers();
  void RegisterPluginMenus(const CString& key, IDataSource* source);
  void TearDownPluginContainers();

  // Views and sign-in (CDlgMainSignIn.cpp).
  void ShowControls(const UINT* ids, int count, int nCmdShow);
  BOOL LoadDefaultAccountInto(IUserProfile* profile) const;
  BOOL IsAutoStartOn() const;
  void RunDiagnosticMode();
  void StartLoaderAnimation();
  CString RewriteSignInId(CString id) const;
  void OnIdleTimer();
  void HideCardWhenMouseLeft();
  void OpenStatusMenu();

  // Notification area (CDlgMainTray.cpp).
  void LoadTrayIcons();
  void DestroyTrayIcons();
  void ShowTrayMenu();
  // Out of sight: into the notification area while the icon is there,
  // else minimised, so the window can always be found again.
  void HideOrMinimize();

  // The controls of template 8 (the loader animation first).
  CPictureEx m_picLoader;
  CSkinnableStatic m_stcIdLabel;
  CSkinnableStatic m_stcPasswordLabel;
  CSkinnableEdit m_edtId;
  CSkinnableEdit m_edtPassword;
  CSkinnableButton m_chkRemember;
  CSkinnableButton m_chkAutoSignIn;
  CSkinnableButton m_chkHidden;
  CSkinnableButton m_btnSignIn;
  CHyperlink m_lnkForgot;
  CHyperlink m_lnkRegister;
  CSkinnableGroupBox m_grpDivider;
  CSkinnableStatic m_stcConnecting;
  CSkinnableStatic m_stcConnectingId;
  CSkinnableButton m_btnCancel;
  CSkinnableButton m_btnName;
  CSkinnableButton m_btnStatus;
  CSkinnableSearchBar m_searchBar;
  CSkinnableXHTMLStatic m_lnkWallet;
  CSkinnableXHTMLStatic m_lnkWallet2;
  CSkinnableStatic m_stcCredits;
  CWnd m_wndAvatar;

  HICON m_hTrayIcons[3] = {nullptr, nullptr, nullptr};  // off, on, message
  CSkinnableToolbar m_toolbar;
  IUserProfile* m_pTypedAccount = nullptr;

  // The plug-ins' UI: the builder, the creators of the toolbar and the
  // menus, their containers and the data source the containers carry.
  IDynamicUIBuilder* m_pBuilder = nullptr;
  CToolbarUICreator m_toolbarCreator{PUL_MAIN_TOOLBAR};
  CMenuUICreator* m_menuCreators[kPluginMenuCount] = {};
  CUIElementContainer<CSkinnableToolbar>* m_pToolbarContainer = nullptr;
  CUIElementContainer<CMenu>* m_menuContainers[kPluginMenuCount] = {};
  IDataSource* m_pPluginSource = nullptr;
  int m_nIdleTimeout = 0;
  int m_nAutoIdle = 0;
  int m_toolbarButtonIds[3] = {0, 0, 0};
  CBuddyList m_buddyList;
  CString m_strStatusText;
  CString m_strSavedStatusText;
  int m_nSavedStatus = 0;
  BYTE m_bHideFlag = 0;
  HICON m_hAppIcon = nullptr;
  int m_nSignInPanelReady = 0;
  int m_nOfflineView = 0;
  CString m_strWalletLinkText;
  CString m_strSavedId;
  CString m_strSavedPassword;

  // The places the wallet brand moves controls from, taken after each
  // layout of the skin.
  CRect m_rcBaseAds;
  CRect m_rcBaseSearch;
  CRect m_rcBaseList;
  BOOL m_bBasePlacesKnown = FALSE;
  BOOL m_bAdsLoaded = FALSE;
};
