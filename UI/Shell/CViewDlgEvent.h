// The hidden event dialog (template 99): the UI's one door to the event
// ring. The UI layer runs it modally, so its loop is the message loop of the
// UI thread. Events that other layers fire arrive as WM_USER+1 by a blocking
// send (the firing thread waits) and are dispatched here by source and id
// (PostEvent, CViewDlgEventDispatch.cpp); every event the UI fires leaves
// through SendViewEvent, every web-service call through SendWebRequest,
// which remembers the request so that only replies to the UI's own requests
// are acted on, each once. The dialog is never shown. UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"

struct IDataContainer;
struct IApplicationEvent;
struct IWebRequest;
class CTavuroViewLayer;
class CViewContext;
class CViewDlgMgr;
class CORVDlg;
class IDlgMain;
class IMenuStatusMgr;
class IPrefsAlertPage;

class CViewDlgEvent : public CDialog {
  DECLARE_DYNAMIC(CViewDlgEvent)
public:
  // Starts the skin engine on the skins folder of the application folder.
  explicit CViewDlgEvent(CTavuroViewLayer* layer);
  ~CViewDlgEvent() override;

  void SetViewContext(CViewContext* context) { m_pViewContext = context; }
  CViewContext* GetViewContext() const { return m_pViewContext; }
  CTavuroViewLayer* GetLayer() const { return m_pLayer; }

  // One event from APPCOM_VIEW with a clone of data (may be null); 0 when
  // the data factory or the event record is missing.
  BOOL SendViewEvent(IDataContainer* data, DWORD eventId);
  // One web-service call as EVT_WEB_REQUEST, marked pending; "{msisdn}" is
  // the signed-in user's id before "@" (or the global id with
  // useGlobalId).
  void SendWebRequest(CString callName, CMapStringToString* params, int useGlobalId = 0);
  // Marks a request pending under its whole id.
  void RegisterPendingRequest(UINT requestId, void* value);
  // Whether the request is pending; Take also removes it, so a reply is
  // acted on once.
  BOOL IsPendingRequest(UINT requestId) const;
  BOOL TakePendingRequest(UINT requestId);
  INT_PTR GetPendingRequestCount() const { return m_pendingRequests.GetCount(); }

  // EVT_SET_STATUS with the profile.
  void SendStatusChange(IDataContainer* profile);
  // EVT_LOGIN with a new profile of the id, password and status.
  void RequestLogin(CString id, CString password, int status);
  // The buddy-list menu's requests: EVT_DELETE_BUDDY with the contact,
  // EVT_BLOCK_BUDDY with a new contact of the id, EVT_BLOCK_BUDDIES with
  // the list.
  void SendDeleteBuddy(IDataContainer* contact);
  void SendBlockBuddy(CString id);
  void SendBlockBuddies(IDataContainer* list);
  // EVT_ADD_BUDDY for an id (an e-mail address when it holds "@") with a
  // screen name, the asking account and the contact's domain type; nothing
  // when the id is the requester's own.
  void SendAddBuddy(CString id, CString screenName, CString requesterId, int domain);
  // EVT_UNBLOCK_BUDDY for one contact id.
  void SendUnblockBuddy(CString id);
  // EVT_UPDATE_BUDDY with a clone of the contact (its current screen name
  // becomes the roster name); nothing for null.
  void SendUpdateBuddy(IDataContainer* contact);
  // EVT_LOGOUT, then the local sign-out.
  void RequestLogout();
  // The local sign-out; acts only while signed in.
  void HandleLoggedOut();
  void ShowMainDialog();
  // A line of the UI log, once it has been started.
  void WriteUiLog(CString line);

  // WM_USER+1: dispatches one event by source and id. 3 for a source
  // without rows or a reply to no pending request, else 1.
  LRESULT PostEvent(WPARAM wParam, LPARAM lParam);

  BOOL OnInitDialog() override;

protected:
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnStartButton();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnViewEvent(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  // The dispatch (CViewDlgEventDispatch.cpp).
  void OnXmppEvent(DWORD eventId, IDataContainer* data);
  // The plug-ins' UI: element collections to the dynamic UI builder, window
  // collections to plug-in dialogs; from the manager's unload notice to the
  // end of the session every plug-in item and dialog is gone and none is
  // taken.
  void OnPluginEvent(DWORD eventId, IDataContainer* data);
  void DropPluginUI();
  LRESULT OnWebResponse(IDataContainer* data);
  void OnUserProfileReceived(IDataContainer* data);
  void OnBuddyListReceived(IDataContainer* data);
  void OnBuddyChanged(IDataContainer* data);
  void OnBlockConfirmed(IDataContainer* data);
  void OnAlertListReply(IDataContainer* result);
  void OnAlertCallAnswered(const CString& call, bool success);
  IPrefsAlertPage* AlertPageWithWindow();
  void OnProfileSetReply(IWebRequest* request, int status);
  void OnSettingsGetReply(IDataContainer* result);
  void ResetPreferences();
  // Shows a system message by key through the main window (nothing
  // without one).
  void ShowKey(const CString& key, const CString& param = CString());

  CViewDlgMgr* Dialogs() const;
  IMenuStatusMgr* Menus() const;
  CORVDlg* MainDialog() const;
  IDlgMain* Main() const;
  // A new record of that type, or null.
  IDataContainer* NewRecord(int type) const;
  void FireStartupRequests();

  CViewContext* m_pViewContext = nullptr;
  int m_nShowPermission = 0;
  CMap<UINT, UINT, void*, void*> m_pendingRequests;
  CTavuroViewLayer* m_pLayer;
  BOOL m_bPluginsUnloading = FALSE;
};
