// The event dispatch of the UI: what each event of the other layers, and
// each reply of the web service, does to the view context's records and to
// the windows. A step that needs a window that does not exist (yet) is
// skipped.
#include <vector>
#include "DynamicUI/IDynamicUIBuilder.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/IWebRequest.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

namespace {

// A reply the service answered with success. A transport failure has a
// status of 0 or below; 204 (no content) is a success too.
bool IsSuccess(int status)
{
  return status >= 200 && status <= 299;
}

// Screen name; else first and last name when that says more than a blank;
// else the id.
CString DisplayName(IBuddyProfile* contact)
{
  CString name = contact->getScreenName();
  if (!name.IsEmpty())
    return name;
  name = contact->getFirstName() + L" " + contact->getLastName();
  if (name.GetLength() > 1)
    return name;
  return contact->getTavuroID();
}

// Calls each(contact) for every contact of a buddy-list record, in order,
// on copies that are released afterwards.
template <class EACH>
void ForEachContact(IBuddyList* list, EACH each)
{
  if (list == nullptr)
    return;
  CBuddyPtrList copies;
  list->getList(copies);
  for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = copies.GetNext(pos);
    if (contact != nullptr)
      each(contact);
  }
  list->clearCopyOfList(copies);
}

} // namespace

LRESULT CViewDlgEvent::PostEvent(WPARAM wParam, LPARAM)
{
  IApplicationEvent* evt = reinterpret_cast<IApplicationEvent*>(wParam);
  if (evt == nullptr)
    return 3;
  IDataContainer* data = evt->GetData();
  const DWORD eventId = evt->GetEventId();
  switch (evt->GetSource()) {
  case APPCOM_VIEW:
    if (eventId == EVT_NO_UPDATE_AVAILABLE) {
      ShowKey(L"PC-NO-UPDATE");
      if (IMenuStatusMgr* menus = Menus())
        if (CMenu* help = menus->GetMenu(1300))
          help->EnableMenuItem(13004, MF_BYCOMMAND | MF_ENABLED);
    }
    return 1;
  case APPCOM_NETWORK:
  case APPCOM_WS:
    return eventId == EVT_WEB_RESPONSE ? OnWebResponse(data) : 1;
  case APPCOM_XMPP:
    OnXmppEvent(eventId, data);
    return 1;
  case APPCOM_PLUGIN:
    OnPluginEvent(eventId, data);
    return 1;
  case APPCOM_UTILS:
  case APPCOM_DATAFACTORY:
  case APPCOM_BRAND:
  case APPCOM_UNSET:
    return 1;
  default:
    return 3;
  }
}

void CViewDlgEvent::OnXmppEvent(DWORD eventId, IDataContainer* data)
{
  CViewDlgMgr* dialogs = Dialogs();
  IDlgMain* main = Main();
  IBuddyListCtrl* buddyCtrl = main != nullptr ? main->GetBuddyListCtrl() : nullptr;
  IBuddyList* listed = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  switch (eventId) {
  case EVT_USER_PROFILE_RECEIVED:
    OnUserProfileReceived(data);
    break;
  case EVT_BUDDY_LIST_RECEIVED:
    OnBuddyListReceived(data);
    break;
  case EVT_SHOW_BUDDY_PROFILE: {
    TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
    if (contact && dialogs != nullptr)
      dialogs->ShowDialog(DLG_BUDDY_PROFILE, SW_SHOW, contact.Get());
    break;
  }
  case EVT_OWN_PRESENCE_CHANGED: {
    TReleaseRef<IUserProfile> presence(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
    IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
    if (!presence || own == nullptr)
      break;
    own->setStatus(presence->getStatus());
    own->setStatusMessage(presence->getStatusMessage());
    if (main != nullptr)
      main->RefreshOwnProfile();
    if (IMenuStatusMgr* menus = Menus())
      menus->SetCustomStatusText(own->getStatus(), own->getStatusMessage());
    break;
  }
  case EVT_MESSAGE_RECEIVED: {
    TReleaseRef<IMessage> message(RecordPart<IMessage>(data, CDT_MESSAGE));
    if (message && dialogs != nullptr)
      dialogs->PopupChatWindow(4, CString(), data);
    break;
  }
  case EVT_SYSTEM_MESSAGE: {
    TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(data, CDT_SYSTEM_MESSAGE));
    CORVDlg* mainDialog = MainDialog();
    if (!message || mainDialog == nullptr)
      break;
    const CString text = message->getMsgContent();
    if (!text.IsEmpty())
      mainDialog->ShowSysMsgByKey(message->getEventId(), text, CString(), 0, message->IsModal(), message->IsFinal());
    else
      mainDialog->ShowSysMsgByKey(message->getEventId(), CString(), CString(), 0, TRUE, FALSE);
    break;
  }
  case EVT_BUDDY_ADDED: {
    TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
    if (!contact)
      break;
    if (buddyCtrl != nullptr)
      buddyCtrl->AddBuddy(contact.Get());
    if (listed != nullptr && listed->getBuddyProfileRecord(contact->getTavuroID()) == nullptr)
      listed->addBuddyRecord(contact.Get());
    ShowKey(L"PC-ADD-SRC-OK", DisplayName(contact.Get()));
    break;
  }
  case EVT_BUDDY_REMOVED: {
    TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
    if (!contact)
      break;
    if (listed != nullptr)
      listed->removeBuddyRecord(contact->getTavuroID());
    if (buddyCtrl != nullptr)
      buddyCtrl->RemoveBuddy(contact.Get());
    if (dialogs != nullptr)
      dialogs->CloseChatWindow(contact->getTavuroID());
    break;
  }
  case EVT_BUDDY_STATE_CHANGED:
  case EVT_BUDDY_UPDATED:
    OnBuddyChanged(data);
    break;
  case EVT_LOGIN_FAILED:
  case EVT_ACCOUNT_FROZEN:
    if (main != nullptr)
      main->ShowSignInPanel(TRUE);
    m_pLayer->SetFlags(VIEW_STATE_SIGNED_OUT);
    ShowKey(eventId == EVT_LOGIN_FAILED ? L"PC-LOGIN-ERR1" : L"PC-LOGIN-FREEZE");
    break;
  case EVT_LOGGED_OUT:
    // The plug-in manager has unloaded the plug-ins by now; what came in
    // after its notice goes without calling them, and the next session's
    // plug-ins are taken again.
    DropPluginUI();
    m_bPluginsUnloading = FALSE;
    if (m_pLayer->GetFlags() != VIEW_STATE_SIGNED_IN) {
      if (main != nullptr) {
        main->ShowSignInPanel(TRUE);
        main->SetTrayIconState(0);
        main->EnableIdleWatch(FALSE);
      }
      if (IMenuStatusMgr* menus = Menus())
        menus->EnableMenus(0, 1);
      if (dialogs != nullptr)
        dialogs->CloseAllDialogs(FALSE);
      m_pLayer->SetFlags(VIEW_STATE_SIGNED_OUT);
    }
    HandleLoggedOut();
    break;
  case EVT_SHOW_CONNECTING:
    if (main != nullptr)
      main->ShowConnecting(TRUE);
    break;
  case EVT_BLOCK_LIST_CHANGED: {
    TReleaseRef<IBuddyList> blocked(RecordPart<IBuddyList>(data, CDT_BUDDY_LIST));
    if (!blocked)
      break;
    if (buddyCtrl != nullptr)
      buddyCtrl->SetBlockedList(blocked.Get());
    if (dialogs != nullptr)
      ForEachContact(blocked.Get(), [dialogs](IBuddyProfile* contact) { dialogs->CloseChatWindow(contact->getTavuroID()); });
    break;
  }
  case EVT_BLOCK_CONFIRMED:
    OnBlockConfirmed(data);
    break;
  case EVT_BUDDIES_INSERT: {
    TReleaseRef<IBuddyList> inserted(RecordPart<IBuddyList>(data, CDT_BUDDY_LIST));
    ForEachContact(inserted.Get(), [buddyCtrl, listed](IBuddyProfile* contact) {
      if (buddyCtrl != nullptr)
        buddyCtrl->RestoreBuddy(contact);
      if (listed != nullptr)
        listed->addBuddyRecord(contact);
    });
    break;
  }
  case EVT_MESSAGE_UNDELIVERABLE:
    if (dialogs != nullptr)
      dialogs->ShowDialog(DLG_TEXT_TO_MAIL, SW_SHOW, nullptr);
    break;
  default:
    // EVT_XMPP_0009, _0025, _0027, _0028 and ids without a row: nothing.
    break;
  }
}

void CViewDlgEvent::OnPluginEvent(DWORD eventId, IDataContainer* data)
{
  IDynamicUIBuilder* builder = IDynamicUIBuilder::GetInstance();
  if (eventId == EVT_PLUGINS_UNLOADING) {
    m_bPluginsUnloading = TRUE;
    DropPluginUI();
    return;
  }
  const bool taken =
      eventId == EVT_PLUGIN_UI_ELEMENTS_ADD || eventId == EVT_PLUGIN_UI_ELEMENTS_REMOVE || eventId == EVT_PLUGIN_WINDOWS;
  if (!taken || builder == nullptr || m_bPluginsUnloading)
    return;
  TReleaseRef<ITvDataCollection> collection(RecordPart<ITvDataCollection>(data, CDT_DATA_COLLECTION));
  if (!collection)
    return;
  // The records hold a reference of their own while the builder works, so
  // a call that changes the collection cannot disturb the walk.
  std::vector<IDataContainer*> records;
  for (POSITION pos = collection->GetHeadPosition(); pos != nullptr;) {
    IDataContainer* record = collection->GetNext(pos);
    if (record != nullptr) {
      record->AddRef();
      records.push_back(record);
    }
  }
  for (IDataContainer* record : records) {
    if (eventId == EVT_PLUGIN_UI_ELEMENTS_ADD || eventId == EVT_PLUGIN_UI_ELEMENTS_REMOVE) {
      TReleaseRef<IPluginUIElement> element(RecordPart<IPluginUIElement>(record, CDT_PLUGIN_UI_ELEMENT));
      if (element && eventId == EVT_PLUGIN_UI_ELEMENTS_ADD)
        builder->AddUIElement(element.Get());
      else if (element)
        builder->DeleteUIElement(element.Get());
    } else if (eventId == EVT_PLUGIN_WINDOWS) {
      TReleaseRef<IPluginWindowElement> window(RecordPart<IPluginWindowElement>(record, CDT_PLUGIN_WINDOW_ELEMENT));
      if (window) {
        builder->CreateWindowElement(window.Get());
        builder->ShowWindowElement(window.Get());
      }
    }
  }
  for (IDataContainer* record : records)
    record->Release();
}

void CViewDlgEvent::DropPluginUI()
{
  // No plug-in code runs here: items and dialogs go without their plug-ins
  // being called.
  if (IDynamicUIBuilder* builder = IDynamicUIBuilder::GetInstance())
    builder->DestroyAll();
}

void CViewDlgEvent::OnUserProfileReceived(IDataContainer* data)
{
  TReleaseRef<IUserProfile> received(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
  if (!received || m_pViewContext == nullptr)
    return;
  m_pViewContext->SetOwnProfile(data);
  IUserProfile* own = m_pViewContext->GetOwnProfile();
  IDlgMain* main = Main();
  if (main != nullptr)
    main->RefreshOwnProfile();
  if (IMenuStatusMgr* menus = Menus()) {
    menus->SetStatus(m_pLayer->GetGlobalConfig());
    menus->SetCustomStatusText(own->getStatus(), own->getStatusMessage());
  }
  if (main != nullptr && main->IsSignInHidden()) {
    own->setStatus(STATUS_INVISIBLE);
    own->setStatusMessage(CString());
  }
  SendStatusChange(own);
  if (main != nullptr)
    main->SetStatusDisplay(own->getStatus(), own->getStatusMessage());
  if (!own->isUnifiedAccount()) {
    SendWebRequest(L"alert_get_settings", nullptr);
    SendWebRequest(L"alert_get_list", nullptr);
  }
  CMapStringToString params;
  params.SetAt(L"template_param", own->getTavuroID());
  SendWebRequest(L"profile_get_userprofile", &params);
  SendWebRequest(L"settings_get", &params);
  WriteUiLog(L"User Profile RECEIVED from EjabberD");
}

void CViewDlgEvent::OnBuddyListReceived(IDataContainer* data)
{
  TReleaseRef<IBuddyList> list(RecordPart<IBuddyList>(data, CDT_BUDDY_LIST));
  if (!list || m_pViewContext == nullptr)
    return;
  m_pViewContext->SetBuddyList(data);
  if (IDlgMain* main = Main())
    main->ShowBuddyList();
  m_pLayer->SetFlags(VIEW_STATE_SIGNED_IN);
  ResetPreferences();
  WriteUiLog(L"BuddyList RECEIVED from EjabberD");
  IUserProfile* own = m_pViewContext->GetOwnProfile();
  if (IMenuStatusMgr* menus = Menus())
    if (CMenu* menu = menus->GetMenu(1150))
      menu->EnableMenuItem(11504, MF_BYCOMMAND | (own != nullptr && own->isUnifiedAccount()
                                                      ? (MF_DISABLED | MF_GRAYED)
                                                      : MF_ENABLED));
}

void CViewDlgEvent::OnBuddyChanged(IDataContainer* data)
{
  TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
  if (!contact)
    return;
  IDlgMain* main = Main();
  if (IBuddyListCtrl* list = main != nullptr ? main->GetBuddyListCtrl() : nullptr)
    list->UpdateBuddy(contact.Get());
  CViewDlgMgr* dialogs = Dialogs();
  TReleaseRef<IBuddyProfile_01> groups(RecordPart<IBuddyProfile_01>(data, CDT_BUDDY_PROFILE_01));
  bool blocked = false;
  if (groups && groups->getGroupList() != nullptr) {
    CStringArray* names = groups->getGroupList();
    for (INT_PTR i = 0; i < names->GetSize() && !blocked; ++i)
      blocked = names->GetAt(i).CompareNoCase(L"Blocked") == 0;
  }
  CORVDlg* blockedDialog = dialogs != nullptr ? dialogs->GetDialog(DLG_BLOCKED_BUDDIES) : nullptr;
  if (blocked && blockedDialog != nullptr && blockedDialog->GetSafeHwnd() != nullptr && blockedDialog->IsWindowVisible())
    if (IDlgBlockedBuddies* view = dynamic_cast<IDlgBlockedBuddies*>(blockedDialog))
      view->RefreshBlockedList();
  IBuddyList* listed = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  const CString id = contact->getTavuroID();
  if (listed == nullptr || listed->getBuddyProfileRecord(id) == nullptr)
    return;
  if (dialogs != nullptr)
    if (IDlgSendMsg* chat = dynamic_cast<IDlgSendMsg*>(dialogs->FindChatWindow(id)))
      chat->SetBuddyInfo(contact->Copy());
  listed->removeBuddyRecord(id);
  listed->addBuddyRecord(contact.Get());
}

void CViewDlgEvent::OnBlockConfirmed(IDataContainer* data)
{
  TReleaseRef<IBuddyList> confirmed(RecordPart<IBuddyList>(data, CDT_BUDDY_LIST));
  if (!confirmed)
    return;
  IDlgMain* main = Main();
  IBuddyListCtrl* buddyCtrl = main != nullptr ? main->GetBuddyListCtrl() : nullptr;
  IBuddyList* listed = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  IGlobalConfig2* config = m_pLayer->GetGlobalConfig();
  ForEachContact(confirmed.Get(), [&](IBuddyProfile* contact) {
    const CString id = contact->getTavuroID();
    if (listed != nullptr) {
      if (IBuddyProfile* record = listed->getBuddyProfileRecord(id))
        if (buddyCtrl != nullptr)
          buddyCtrl->BlockBuddy(record);
      listed->removeBuddyRecord(id);
    }
    SYSTEM_MESSAGE message;
    if (config != nullptr)
      config->GetSystemMessage(L"PC-BLOCK-OK", &message);
    CString text = message.message;
    text.Replace(L"<B_SCREENNAME>", id);
    ShowKey(L"PC-BLOCK-OK", text);
  });
}

LRESULT CViewDlgEvent::OnWebResponse(IDataContainer* data)
{
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(data, CDT_WEB_REQUEST));
  // Only replies to this UI's own requests, each once.
  if (!request || !TakePendingRequest(static_cast<UINT>(request->GetRequestId())))
    return 3;
  const CString name = request->GetName();
  const int status = request->GetStatusCode();
  IDataContainer* result = request->GetData();
  CViewDlgMgr* dialogs = Dialogs();
  IDlgMain* main = Main();
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  auto is = [&name](LPCWSTR call) { return name.CompareNoCase(call) == 0; };

  if (is(L"credits_get")) {
    if (!IsSuccess(status))
      ShowKey(L"PC-ERROR");
    else if (dialogs != nullptr)
      dialogs->ShowDialog(DLG_CREDITS, SW_SHOW, result);
  } else if (is(L"shutdown_api")) {
    TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(result, CDT_SYSTEM_MESSAGE));
    CORVDlg* mainDialog = MainDialog();
    if (message && !message->getMsgContent().IsEmpty() && mainDialog != nullptr)
      mainDialog->ShowSysMsg(nullptr, message->getMsgContent(), L"Tavuro Talk", TRUE, 3);
  } else if (is(L"archive_get_all")) {
    TReleaseRef<IMessageList> messages(RecordPart<IMessageList>(result, CDT_MESSAGE_LIST));
    if (dialogs != nullptr)
      dialogs->ShowDialog(DLG_MSG_ARCHIVE, SW_SHOW, messages.Get());
  } else if (is(L"settings_set")) {
    if (!IsSuccess(status)) {
      // Nothing of it was saved: the items forget the values sent, so the
      // preference pages send them again at the next save.
      CStringArray keys;
      CMapStringToString sent;
      request->GetParamNames(keys);
      for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value;
        if (request->GetParam(keys[i], value))
          sent.SetAt(keys[i], value);
      }
      if (m_pViewContext != nullptr)
        m_pViewContext->GetSettingItems()->UndoSentValues(sent);
      ShowKey(L"PC-ERROR");
    }
  } else if (is(L"archive_clear_all") || is(L"wallet")) {
    if (!IsSuccess(status))
      ShowKey(L"PC-ERROR");
  } else if (is(L"password_retrieve")) {
    if (status == 404) {
      ShowKey(L"PC-PASS-NOACCT");
    } else if (status == 200) {
      TReleaseRef<IMessage> message(RecordPart<IMessage>(result, CDT_MESSAGE));
      const CString text = message ? message->getMessage() : CString();
      ShowKey(text.Find(L'@') > 0 ? L"PC-PASS-PC" : L"PC-PASS-MOB");
    }
  } else if (is(L"password_change")) {
    if (IsSuccess(status)) {
      CString password;
      if (own != nullptr && request->GetParam(L"new_password", password))
        own->setPassword(password);
      ShowKey(L"PC-EPASS-OK");
    } else {
      // A failed change leaves the password as it was.
      ShowKey(status == 500 ? L"PC-ERROR" : L"");
    }
  } else if (is(L"alert_get_settings") || is(L"alert_set_settings")) {
    // A refused change is no change: the record keeps what the server
    // holds, and the alerts page keeps the user's values to save again.
    TReleaseRef<IMessage> message(RecordPart<IMessage>(result, CDT_MESSAGE));
    const bool set = is(L"alert_set_settings");
    if (set && !IsSuccess(status))
      ShowKey(L"PC-ERROR");
    if (set)
      OnAlertCallAnswered(name, IsSuccess(status));
    if (IsSuccess(status) && request->GetResponseBody() != nullptr && message && m_pViewContext != nullptr) {
      m_pViewContext->StoreAlertSettings(result);
      OnAlertListReply(result);
    }
  } else if (is(L"alert_set_list")) {
    if (!IsSuccess(status))
      ShowKey(L"PC-ERROR");
    OnAlertCallAnswered(name, IsSuccess(status));
    SendWebRequest(L"alert_get_list", nullptr);
  } else if (is(L"alert_get_list")) {
    if (IsSuccess(status) && m_pViewContext != nullptr) {
      m_pViewContext->StoreAlertList(result);
      OnAlertListReply(result);
    }
  } else if (is(L"alert_clear_list")) {
    if (!IsSuccess(status))
      ShowKey(L"PC-ERROR");
    else if (m_pViewContext != nullptr && m_pViewContext->GetAlertRecord() != nullptr)
      m_pViewContext->GetAlertRecord()->ClearReceipients();
    OnAlertCallAnswered(name, IsSuccess(status));
    if (IsSuccess(status))
      OnAlertListReply(result);
  } else if (is(L"profile_get_userprofile")) {
    if (status > 404) {
      ShowKey(L"PC-ERROR");
    } else {
      IMenuStatusMgr* menus = Menus();
      TReleaseRef<IUserProfile_01> received(RecordPart<IUserProfile_01>(result, CDT_USER_PROFILE_01));
      TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(result, CDT_USER_PROFILE));
      if (menus != nullptr)
        menus->EnableProfileItem();
      if (profile && received && own != nullptr) {
        CMapStringToString values;
        received->GetProfileRqst(values);
        TReleaseRef<IUserProfile_01> ownPart(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
        if (ownPart)
          ownPart->SetProfileRqst(values, 1);
        m_pViewContext->GetSettingItems()->ApplyServerSettings(values);
        if (main != nullptr) {
          main->EnableIdleWatch(ownPart && (ownPart->getSettings() & SETTINGS_FLAG_IDLE_WATCH) != 0);
          main->RefreshOwnProfile();
        }
      }
    }
  } else if (is(L"profile_set_userprofile")) {
    OnProfileSetReply(request.Get(), status);
  } else if (is(L"profile_search_userprofile")) {
    if (status >= 300) {
      ShowKey(L"PC-ERROR");
    } else if (CORVDlg* search = dialogs != nullptr ? dialogs->GetDialog(DLG_SEARCH) : nullptr) {
      TReleaseRef<IBuddyList> found(RecordPart<IBuddyList>(result, CDT_BUDDY_LIST));
      search->SetDialogParam(found.Get());
    }
  } else if (is(L"search_name") || is(L"search_email") || is(L"search_tavuroid")) {
    if (CORVDlg* search = dialogs != nullptr ? dialogs->GetDialog(DLG_SEARCH) : nullptr) {
      TReleaseRef<IBuddyList> found(RecordPart<IBuddyList>(result, CDT_BUDDY_LIST));
      search->SetDialogParam(found.Get());
    }
  } else if (is(L"email_is_verified")) {
    if (!IsSuccess(status)) {
      ShowKey(L"PC-ERROR");
    } else {
      TReleaseRef<IUserProfile_01> ownPart(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
      if (ownPart)
        ownPart->setSettings(ownPart->getSettings() | SETTINGS_FLAG_EMAIL_VERIFIED);
      if (CORVDlg* profile = dialogs != nullptr ? dialogs->GetDialog(DLG_MY_PROFILE) : nullptr)
        profile->SetDialogParam(nullptr);
    }
  } else if (is(L"email_verify_update")) {
    if (status == 200)
      ShowKey(L"PC-PROFILE-EMAIL-OK");
    else if (status == 409)
      ShowKey(L"PC-PROFILE-EMAIL-USED");
    else if (status >= 400)
      ShowKey(L"PC-ERROR");
  } else if (is(L"settings_get")) {
    if (!IsSuccess(status))
      ShowKey(L"PC-ERROR");
    else
      OnSettingsGetReply(result);
  }
  // "adcode_get" and every other name: nothing.
  return 1;
}

// The alerts page shows the record whenever it changes, wherever the page
// is, as long as it has a window.
IPrefsAlertPage* CViewDlgEvent::AlertPageWithWindow()
{
  CViewDlgMgr* dialogs = Dialogs();
  CORVPrefPage* page = dialogs != nullptr ? dialogs->CreatePrefPage(PREFPAGE_ALERTS) : nullptr;
  if (page == nullptr || page->GetSafeHwnd() == nullptr)
    return nullptr;
  return dynamic_cast<IPrefsAlertPage*>(page);
}

void CViewDlgEvent::OnAlertListReply(IDataContainer*)
{
  if (IPrefsAlertPage* alerts = AlertPageWithWindow())
    alerts->OnAlertRecordChanged();
}

void CViewDlgEvent::OnAlertCallAnswered(const CString& call, bool success)
{
  if (IPrefsAlertPage* alerts = AlertPageWithWindow())
    alerts->OnAlertCallAnswered(call, success ? TRUE : FALSE);
}

void CViewDlgEvent::OnProfileSetReply(IWebRequest* request, int status)
{
  if (status == 409) {
    ShowKey(L"PC-PROFILE-EMAIL-USED");
    return;
  }
  // Only a success changes the profile; 400 to 404 are failures too.
  if (!IsSuccess(status)) {
    ShowKey(L"PC-ERROR");
    return;
  }
  CMapStringToString values;
  for (LPCWSTR key : {L"first_name", L"last_name", L"birthday", L"email"}) {
    CString value;
    if (request->GetParam(key, value) && !value.IsEmpty())
      values.SetAt(key, value);
  }
  CString email;
  if (request->GetParam(L"email", email) && !email.IsEmpty() && status == 204)
    ShowKey(L"PC-PROFILE-EMAIL-OK");
  CString listed;
  if (request->GetParam(L"is_listed", listed) && !listed.IsEmpty())
    values.SetAt(L"is_listed", listed.CompareNoCase(L"true") == 0 ? L"true" : L"false");
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  TReleaseRef<IUserProfile_01> ownPart(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
  if (ownPart)
    ownPart->SetProfileRqst(values, 1);
  SendWebRequest(L"profile_get_userprofile", nullptr);
  if (IDlgMain* main = Main())
    main->RefreshOwnProfile();
}

void CViewDlgEvent::OnSettingsGetReply(IDataContainer* result)
{
  TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(result, CDT_USER_PROFILE));
  TReleaseRef<IUserProfile_01> received(RecordPart<IUserProfile_01>(result, CDT_USER_PROFILE_01));
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  TReleaseRef<IUserProfile_01> ownPart(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
  if (!profile || !received || !ownPart)
    return;
  ownPart->setSettings(received->getSettings());
  own->setTheme(profile->getTheme());
  own->setIdleTime(profile->getIdleTime());
  CMapStringToString values;
  received->GetProfileRqst(values);
  for (LPCWSTR key : {L"birthday", L"last_name", L"first_name", L"email", L"is_verified", L"is_listed"})
    values.RemoveKey(key);
  ownPart->SetProfileRqst(values, 1);
  m_pViewContext->GetSettingItems()->ApplyServerSettings(values);
  if (IDlgMain* main = Main())
    main->EnableIdleWatch((ownPart->getSettings() & SETTINGS_FLAG_IDLE_WATCH) != 0);
}
