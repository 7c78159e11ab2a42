// The hidden event dialog: intake, outgoing events and web requests, start-up
// and the local sign-out.
#include "UI/Shell/CViewDlgEvent.h"
#include "Logging/Log.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/IWebRequest.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CViewDlgEvent, CDialog)

BEGIN_MESSAGE_MAP(CViewDlgEvent, CDialog)
  ON_MESSAGE(WM_VIEW_EVENT, &CViewDlgEvent::OnViewEvent)
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_EVENTS_START, &CViewDlgEvent::OnStartButton)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const UINT kWebRequestAttribute = 8;

} // namespace

CViewDlgEvent::CViewDlgEvent(CTavuroViewLayer* layer) : CDialog(DLG_EVENTS, nullptr), m_pLayer(layer)
{
  CString skins;
  IGlobalConfig2* config = layer != nullptr ? layer->GetInitConfig() : nullptr;
  if (config != nullptr)
    config->GetFolderPath(FOLDER_APP, skins);
  if (skins.IsEmpty() || skins[skins.GetLength() - 1] != L'\\')
    skins += L"\\";
  CSkinManager::Initialize(skins + L"Skins\\", TRUE, 0);
}

CViewDlgEvent::~CViewDlgEvent()
{
  m_pendingRequests.RemoveAll();
}

BOOL CViewDlgEvent::OnInitDialog()
{
  CDialog::OnInitDialog();
  if (m_pLayer != nullptr)
    m_pLayer->SetEventWindow(m_hWnd);
  return TRUE;
}

void CViewDlgEvent::OnDestroy()
{
  // From here on no other thread reaches this window.
  if (m_pLayer != nullptr)
    m_pLayer->SetEventWindow(nullptr);
  KillTimer(TIMER_SHOW_MAIN);
  CDialog::OnDestroy();
}

LRESULT CViewDlgEvent::OnViewEvent(WPARAM wParam, LPARAM lParam)
{
  return PostEvent(wParam, lParam);
}

void CViewDlgEvent::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
  if (m_nShowPermission == 0)
    lpwndpos->flags &= ~SWP_SHOWWINDOW;
  CDialog::OnWindowPosChanging(lpwndpos);
}

void CViewDlgEvent::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  SetTimer(TIMER_SHOW_MAIN, 100, nullptr);
  FireStartupRequests();
}

void CViewDlgEvent::FireStartupRequests()
{
  if (m_pLayer == nullptr)
    return;
  TReleaseRef<IDataContainer> record(NewRecord(CDT_WEB_REQUEST));
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(record.Get(), CDT_WEB_REQUEST));
  TReleaseRef<IDataContainer> eventRecord(NewRecord(CDT_APPLICATION_EVENT));
  TReleaseRef<IApplicationEvent> evt(RecordPart<IApplicationEvent>(eventRecord.Get(), CDT_APPLICATION_EVENT));
  if (request && evt) {
    request->SetName(L"shutdown_api");
    request->SetParameterValue(kWebRequestAttribute);
    evt->SetParameters(EVT_WEB_REQUEST, APPCOM_VIEW, request.Get());
    RegisterPendingRequest(static_cast<UINT>(request->GetRequestId()), nullptr);
    m_pLayer->FireEvent(evt.Get());
  }
  TReleaseRef<IDataContainer> checkRecord(NewRecord(CDT_APPLICATION_EVENT));
  TReleaseRef<IApplicationEvent> check(RecordPart<IApplicationEvent>(checkRecord.Get(), CDT_APPLICATION_EVENT));
  if (check) {
    check->SetParameters(EVT_CHECK_FOR_UPDATES, APPCOM_VIEW, nullptr);
    m_pLayer->FireEvent(check.Get());
  }
}

void CViewDlgEvent::OnStartButton()
{
  ShowMainDialog();
}

void CViewDlgEvent::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == TIMER_SHOW_MAIN) {
    KillTimer(TIMER_SHOW_MAIN);
    ShowMainDialog();
  }
  CDialog::OnTimer(nIDEvent);
}

IDataContainer* CViewDlgEvent::NewRecord(int type) const
{
  IGlobalConfig2* config = m_pLayer != nullptr ? m_pLayer->GetGlobalConfig() : nullptr;
  if (config == nullptr)
    return nullptr;
  TReleaseRef<IDataFactory2> factory(config->GetDataFactory());
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(static_cast<tagCONTAINER_DATATYPE>(type), &record) != 1)
    return nullptr;
  return record;
}

BOOL CViewDlgEvent::SendViewEvent(IDataContainer* data, DWORD eventId)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_APPLICATION_EVENT));
  TReleaseRef<IApplicationEvent> evt(RecordPart<IApplicationEvent>(record.Get(), CDT_APPLICATION_EVENT));
  if (!evt || m_pLayer == nullptr)
    return FALSE;
  evt->SetParameters(eventId, APPCOM_VIEW, data);
  m_pLayer->FireEvent(evt.Get());
  CString line;
  line.Format(L"ViewEvent: Outgoing Event, EventID = %d Sent\n", static_cast<int>(eventId));
  WriteUiLog(line);
  return TRUE;
}

void CViewDlgEvent::SendWebRequest(CString callName, CMapStringToString* params, int useGlobalId)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_WEB_REQUEST));
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(record.Get(), CDT_WEB_REQUEST));
  if (!request)
    return;
  RegisterPendingRequest(static_cast<UINT>(request->GetRequestId()), nullptr);
  request->SetName(callName);
  request->SetParameterValue(kWebRequestAttribute);
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (own != nullptr) {
    const CString id = own->getTavuroID();
    const int at = id.Find(L'@');
    const CString user = at >= 0 ? id.Left(at) : id;
    if (!id.IsEmpty() && !own->getPassword().IsEmpty()) {
      CString msisdn = user;
      if (useGlobalId != 0) {
        TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
        if (part)
          msisdn = part->GetGlobalID();
      }
      request->SetParam(L"{msisdn}", msisdn);
    }
  }
  if (params != nullptr)
    for (const auto* pair = params->PGetFirstAssoc(); pair != nullptr; pair = params->PGetNextAssoc(pair))
      request->SetParam(pair->key, pair->value);
  SendViewEvent(request.Get(), EVT_WEB_REQUEST);
}

void CViewDlgEvent::RegisterPendingRequest(UINT requestId, void* value)
{
  // The whole id: its low 16 bits repeat every 65,536 requests.
  m_pendingRequests.SetAt(requestId, value);
}

BOOL CViewDlgEvent::IsPendingRequest(UINT requestId) const
{
  void* value = nullptr;
  return m_pendingRequests.Lookup(requestId, value);
}

BOOL CViewDlgEvent::TakePendingRequest(UINT requestId)
{
  return m_pendingRequests.RemoveKey(requestId);
}

void CViewDlgEvent::SendStatusChange(IDataContainer* profile)
{
  SendViewEvent(profile, EVT_SET_STATUS);
}

void CViewDlgEvent::RequestLogin(CString id, CString password, int status)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!profile)
    return;
  profile->setTavuroID(id);
  profile->setPassword(password);
  profile->setStatus(static_cast<tagSTATUS>(status));
  SendViewEvent(profile.Get(), EVT_LOGIN);
}

void CViewDlgEvent::SendDeleteBuddy(IDataContainer* contact)
{
  TReleaseRef<IBuddyProfile> part(RecordPart<IBuddyProfile>(contact, CDT_BUDDY_PROFILE));
  if (part)
    SendViewEvent(part.Get(), EVT_DELETE_BUDDY);
}

void CViewDlgEvent::SendBlockBuddy(CString id)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!user)
    return;
  user->setTavuroID(id);
  SendViewEvent(record.Get(), EVT_BLOCK_BUDDY);
}

void CViewDlgEvent::SendBlockBuddies(IDataContainer* list)
{
  TReleaseRef<IBuddyList> part(RecordPart<IBuddyList>(list, CDT_BUDDY_LIST));
  if (part)
    SendViewEvent(part.Get(), EVT_BLOCK_BUDDIES);
}

void CViewDlgEvent::SendAddBuddy(CString id, CString screenName, CString requesterId, int domain)
{
  if (id == requesterId)
    return;
  TReleaseRef<IDataContainer> record(NewRecord(CDT_BUDDY_PROFILE));
  TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(record.Get(), CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!contact || !user)
    return;
  contact->setScreenName(screenName);
  contact->setDomain(domain);
  if (id.Find(L'@') >= 0)
    user->setEmail(id);
  else
    user->setTavuroID(id);
  contact->setAddBuddyRequester(requesterId);
  SendViewEvent(contact.Get(), EVT_ADD_BUDDY);
}

void CViewDlgEvent::SendUnblockBuddy(CString id)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!user)
    return;
  user->setTavuroID(id);
  SendViewEvent(record.Get(), EVT_UNBLOCK_BUDDY);
}

void CViewDlgEvent::SendUpdateBuddy(IDataContainer* contact)
{
  if (contact == nullptr)
    return;
  TReleaseRef<IDataContainer> clone(contact->Clone());
  TReleaseRef<IBuddyProfile> part(RecordPart<IBuddyProfile>(clone.Get(), CDT_BUDDY_PROFILE));
  if (part)
    SendViewEvent(part.Get(), EVT_UPDATE_BUDDY);
}

void CViewDlgEvent::RequestLogout()
{
  SendViewEvent(nullptr, EVT_LOGOUT);
  HandleLoggedOut();
}

void CViewDlgEvent::HandleLoggedOut()
{
  if (m_pLayer == nullptr || m_pLayer->GetFlags() != VIEW_STATE_SIGNED_IN)
    return;
  if (IDlgMain* main = Main()) {
    main->SaveCustomStatuses();
    main->SetTrayIconState(0);
    main->SetOwnNameText(CString());
    main->ShowSignedInPanel(FALSE);
    if (IBuddyListCtrl* list = main->GetBuddyListCtrl())
      list->Clear();
  }
  if (IMenuStatusMgr* menus = Menus()) {
    menus->EnableMenus(0, 1);
    menus->SelectStatusItem(11100);
  }
  if (m_pViewContext != nullptr) {
    if (IBuddyList* list = m_pViewContext->GetBuddyList())
      list->clearList();
    if (IMessage* alerts = m_pViewContext->GetAlertRecord())
      alerts->ClearReceipients();
  }
  if (CViewDlgMgr* dialogs = Dialogs()) {
    dialogs->CloseAllDialogs(FALSE);
    dialogs->CloseAllChatWindows();
  }
  m_pLayer->SetFlags(VIEW_STATE_SIGNED_OUT);
  ResetPreferences();
  if (IDlgMain* main = Main())
    main->ShowSignInPanel(TRUE);
}

void CViewDlgEvent::ShowMainDialog()
{
  CViewDlgMgr* dialogs = Dialogs();
  if (dialogs == nullptr) {
    AfxMessageBox(L"Dialog Manager is not yet instantiated!");
    return;
  }
  dialogs->ShowDialog(DLG_MAIN, SW_HIDE, nullptr);
  CORVDlg* main = dialogs->GetDialog(DLG_MAIN);
  if (main == nullptr)
    return;
  main->ShowWindow(SW_SHOW);
  if (IDlgMain* window = dynamic_cast<IDlgMain*>(main))
    window->AutoSignIn();
}

void CViewDlgEvent::WriteUiLog(CString line)
{
  if (CViewContext::IsUiLogStarted())
    LogPrint(L"%s", static_cast<LPCWSTR>(line));
}

CViewDlgMgr* CViewDlgEvent::Dialogs() const
{
  return m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
}

IMenuStatusMgr* CViewDlgEvent::Menus() const
{
  return m_pViewContext != nullptr ? m_pViewContext->GetMenuManager() : nullptr;
}

CORVDlg* CViewDlgEvent::MainDialog() const
{
  CViewDlgMgr* dialogs = Dialogs();
  return dialogs != nullptr ? dialogs->GetDialog(DLG_MAIN) : nullptr;
}

IDlgMain* CViewDlgEvent::Main() const
{
  return dynamic_cast<IDlgMain*>(MainDialog());
}

void CViewDlgEvent::ShowKey(const CString& key, const CString& param)
{
  if (CORVDlg* main = MainDialog())
    main->ShowSysMsgByKey(key, param, CString(), 0, FALSE, FALSE);
}

void CViewDlgEvent::ResetPreferences()
{
  CViewDlgMgr* dialogs = Dialogs();
  CORVDlg* preferences = dialogs != nullptr ? dialogs->GetDialog(DLG_PREFERENCE) : nullptr;
  if (preferences == nullptr)
    return;
  if (preferences->GetSafeHwnd() != nullptr && preferences->IsWindowVisible())
    preferences->ShowWindow(SW_HIDE);
  if (IDlgPreference* pages = dynamic_cast<IDlgPreference*>(preferences)) {
    pages->RebuildPageList();
    pages->RefreshAllPages();
  }
}
