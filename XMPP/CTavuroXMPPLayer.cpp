#include "XMPP/CTavuroXMPPLayer.h"
#include "Shared/IPekTokens.h"
#include "XMPP/CAccount.h"
#include "XMPP/CBuddyMgr.h"
#include "XMPP/CXMPPLayerContext.h"

CTavuroXMPPLayer::~CTavuroXMPPLayer()
{
  EndSession();
}

bool CTavuroXMPPLayer::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer) ||
         TavuroIsEqualIID(iid, IID_IXMPPLayer);
}

HRESULT CTavuroXMPPLayer::SetEventListener(IEventListener* listener)
{
  m_pListener = listener;
  return S_OK;
}

HRESULT CTavuroXMPPLayer::SetGlobalConfig(IGlobalConfig2* config)
{
  m_pConfig = config;
  return S_OK;
}

HRESULT CTavuroXMPPLayer::Initialize(IGlobalConfig2* config)
{
  // The controller passes the same object to SetGlobalConfig and here; one
  // field keeps it.
  if (config != nullptr)
    m_pConfig = config;
  if (m_pContext == nullptr && m_pConfig != nullptr) {
    m_pContext = new CXMPPLayerContext(m_pConfig, this);
    IXMPPConnProperties* properties = m_pConfig->GetConnectionProperties();
    m_pContext->SetConnectionProperties(properties);
    if (properties != nullptr)
      properties->Release();
  }
  return S_OK;
}

HRESULT CTavuroXMPPLayer::Uninitialize()
{
  EndSession();
  return S_OK;
}

// The session disconnects and its receive loop is waited for before it is
// deleted. The context goes with it: it holds a reference to this layer.
void CTavuroXMPPLayer::EndSession()
{
  if (m_pAccount != nullptr) {
    if (m_pAccount->EndConnection())
      delete m_pAccount;
    else
      m_bSessionGivenUp = true;
    m_pAccount = nullptr;
  }
  CXMPPLayerContext* context = m_pContext;
  m_pContext = nullptr;
  if (!m_bSessionGivenUp)
    delete context;
}

HRESULT CTavuroXMPPLayer::FireEvent(IApplicationEvent* evt)
{
  if (m_pListener == nullptr)
    return E_FAIL;
  m_pListener->OnEvent(evt);
  return 0;
}

void CTavuroXMPPLayer::FireXMPPEvent(DWORD eventId, IDataContainer* data)
{
  if (m_pConfig == nullptr)
    return;
  IDataFactory2* factory = m_pConfig->GetDataFactory();
  if (factory == nullptr)
    return;
  IDataContainer* record = nullptr;
  factory->CreateInstance(CDT_APPLICATION_EVENT, &record);
  factory->Release();
  IApplicationEvent* evt = RecordPart<IApplicationEvent>(record, CDT_APPLICATION_EVENT);
  if (record != nullptr)
    record->Release();
  if (evt == nullptr)
    return;
  if (SUCCEEDED(evt->SetParameters(eventId, APPCOM_XMPP, data)))
    FireEvent(evt);
  evt->Release();
}

HRESULT CTavuroXMPPLayer::HandleEvent(IApplicationEvent* evt)
{
  if (evt == nullptr || m_pContext == nullptr)
    return 0;
  if (evt->GetSource() == APPCOM_VIEW)
    HandleViewEvent(evt);
  else if (evt->GetSource() == APPCOM_WS)
    HandleWSEvent(evt);
  return 0;
}

void CTavuroXMPPLayer::EscapeRecipient(IMessage* message)
{
  CString recipient = message->getRecipient();
  if (recipient.Find(L'@') <= 0)
    return;
  recipient.Replace(L'@', L'+');
  message->setRecipient(recipient);
}

void CTavuroXMPPLayer::HandleViewEvent(IApplicationEvent* evt)
{
  IDataContainer* data = evt->GetData();
  switch (evt->GetEventId()) {
  case EVT_SEND_MESSAGE: {
    TReleaseRef<IMessage> message(RecordPart<IMessage>(data, CDT_MESSAGE));
    if (!message)
      return;
    EscapeRecipient(message.Get());
    if (m_pAccount != nullptr)
      m_pAccount->SendChatMessage(message.Get());
    return;
  }
  case EVT_LOGIN:
    SignIn(data);
    return;
  case EVT_LOGOUT:
  case EVT_STOP:
  case EVT_CANCEL_CONNECT:
    Disconnect();
    return;
  case EVT_SET_CONNECTION_PROPERTIES: {
    TReleaseRef<IXMPPConnProperties> properties(
      RecordPart<IXMPPConnProperties>(data, CDT_XMPP_CONN_PROPERTIES));
    if (properties)
      m_pContext->SetConnectionProperties(properties.Get());
    return;
  }
  case EVT_ENABLE_LOGS:
    m_pContext->SetLogging(true);
    return;
  case EVT_BLOCK_BUDDY:
    BlockOrUnblockOne(data, true);
    return;
  case EVT_UNBLOCK_BUDDY:
    BlockOrUnblockOne(data, false);
    return;
  case EVT_DELETE_BUDDY:
    DeleteContact(data);
    return;
  default:
    ActOnSession(evt->GetEventId(), data);
    return;
  }
}

// The commands that act only with a session.
void CTavuroXMPPLayer::ActOnSession(DWORD eventId, IDataContainer* data)
{
  if (m_pAccount == nullptr)
    return;
  switch (eventId) {
  case EVT_STORE_VCARD: {
    TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
    if (profile)
      m_pAccount->StoreVCard(profile.Get());
    return;
  }
  case EVT_SET_STATUS: {
    TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
    if (profile)
      m_pAccount->SetPresence(profile->getStatus(), profile->getStatusMessage());
    return;
  }
  case EVT_WALLET_LOGIN:
  case EVT_GET_WALLET_BALANCE: {
    TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
    if (!profile)
      return;
    if (eventId == EVT_WALLET_LOGIN)
      m_pAccount->SendWalletLogin(profile.Get());
    else
      m_pAccount->RequestWalletBalance(profile.Get());
    return;
  }
  case EVT_GET_PSMS_RATE: {
    TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
    if (contact)
      m_pAccount->RequestPsmsRate(contact.Get());
    return;
  }
  case EVT_BLOCK_BUDDIES:
  case EVT_UNBLOCK_BUDDIES: {
    TReleaseRef<IBuddyList> list(RecordPart<IBuddyList>(data, CDT_BUDDY_LIST));
    if (!list)
      return;
    m_pAccount->WithBuddyMgr([&](CBuddyMgr* roster) {
      if (eventId == EVT_BLOCK_BUDDIES)
        roster->BlockContacts(list.Get());
      else
        roster->UnblockContacts(list.Get());
    });
    return;
  }
  case EVT_ADD_BUDDY:
  case EVT_UPDATE_BUDDY:
  case EVT_ANSWER_BUDDY_REQUEST: {
    TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
    if (!contact)
      return;
    m_pAccount->WithBuddyMgr([&](CBuddyMgr* roster) {
      if (eventId == EVT_ADD_BUDDY)
        roster->AddContact(contact.Get());
      else if (eventId == EVT_UPDATE_BUDDY)
        roster->UpdateContact(contact.Get());
      else
        roster->AnswerSubscription(contact.Get());
    });
    return;
  }
  default:
    return;  // EVT_VIEW_0031 and every other id: nothing
  }
}

IBuddyList* CTavuroXMPPLayer::NewListOf(IBuddyProfile* contact)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_BUDDY_LIST));
  IBuddyList* list = RecordPart<IBuddyList>(record.Get(), CDT_BUDDY_LIST);
  if (list != nullptr)
    list->addBuddyRecord(contact);
  return list;
}

void CTavuroXMPPLayer::BlockOrUnblockOne(IDataContainer* data, bool block)
{
  TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
  if (!contact)
    return;
  TReleaseRef<IBuddyList> list(NewListOf(contact.Get()));
  if (!list || m_pAccount == nullptr)
    return;
  m_pAccount->WithBuddyMgr([&](CBuddyMgr* roster) {
    if (block)
      roster->BlockContacts(list.Get());
    else
      roster->UnblockContacts(list.Get());
  });
}

// Deleting a contact also blocks it.
void CTavuroXMPPLayer::DeleteContact(IDataContainer* data)
{
  TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(data, CDT_BUDDY_PROFILE));
  if (!contact || m_pAccount == nullptr)
    return;
  TReleaseRef<IBuddyProfile> copy(contact->Copy());
  TReleaseRef<IBuddyList> list(NewListOf(copy.Get()));
  m_pAccount->WithBuddyMgr([&](CBuddyMgr* roster) {
    roster->RemoveContact(contact.Get());
    if (list)
      roster->BlockContacts(list.Get());
  });
}

void CTavuroXMPPLayer::SignIn(IDataContainer* data)
{
  TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(data, CDT_USER_PROFILE));
  if (!profile)
    return;
  CString id = profile->getTavuroID();
  CString password = profile->getPassword();
  m_pContext->SetOwnProfile(data);
  TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
  if (own) {
    own->setTavuroID(id);
    own->setPassword(password);
  }
  // Whatever the old client is doing (connecting, connected, falling back
  // to the next port), it ends and its receive loop returns before the
  // client is rebuilt. A session whose loop is gone or hangs is given up,
  // and a new session object takes its place.
  if (m_pAccount != nullptr && !m_pAccount->EndConnection()) {
    m_pAccount = nullptr;
    m_bSessionGivenUp = true;
  }
  if (m_pAccount == nullptr) {
    m_pAccount = new CAccount();
    m_pAccount->SetContext(m_pContext);
    m_pAccount->CountPorts();
  }
  m_pAccount->SignIn(id, password);
}

void CTavuroXMPPLayer::Disconnect()
{
  if (m_pAccount != nullptr)
    m_pAccount->RequestDisconnect();
}

void CTavuroXMPPLayer::HandleWSEvent(IApplicationEvent* evt)
{
  if (evt->GetEventId() != EVT_TOKEN_REQUEST)
    return;
  TReleaseRef<IPekTokens> tokens(RecordPart<IPekTokens>(evt->GetData(), CDT_PEK_TOKENS));
  if (m_pAccount != nullptr)
    m_pAccount->RequestTokens(tokens.Get());
}
