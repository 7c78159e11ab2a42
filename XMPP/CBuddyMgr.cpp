#include "XMPP/CBuddyMgr.h"
#include <cstdio>
#include "Shared/GatewaySuffixes.h"
#include "Shared/ISystemMessage.h"
#include "XMPP/CAccount.h"
#include "XMPP/CAddByEmailExtension.h"
#include "XMPP/CBlockExtension.h"
#include "XMPP/CBlockListExtension.h"
#include "XMPP/CRawPayload.h"
#include "XMPP/CSessionClient.h"
#include "XMPP/CUnblockExtension.h"
#include "XMPP/CXMPPLayerContext.h"
#include "XMPP/ServiceNamespaces.h"
#include "XMPP/XMPPText.h"
#include "XMPP/glxPSMSRateExt.h"
#include "XMPP/glxWalletBalExt.h"

using namespace tavuro_xmpp;

namespace {

// The key under which the buddy list files a roster address: its user part
// as the profile record stores ids.
std::string KeyOf(const CString& id)
{
  CString key = id;
  key.MakeLower();
  return WideToUtf8(key);
}

tagSTATUS PresenceToStatus(gloox::Presence::PresenceType type, const std::string& resource)
{
  switch (type) {
  case gloox::Presence::Available:
  case gloox::Presence::Chat:
    return resource == kPhoneResource ? STATUS_MOBILE : STATUS_AVAILABLE;
  case gloox::Presence::Away: return STATUS_AWAY;
  case gloox::Presence::DND: return STATUS_BUSY;
  case gloox::Presence::XA: return STATUS_IDLE;
  case gloox::Presence::Unavailable: return STATUS_OFFLINE;
  default: return STATUS_UNSET;
  }
}

} // namespace

CBuddyMgr::CBuddyMgr(CAccount* account, CSessionClient* client, CXMPPLayerContext* context)
  : m_pAccount(account), m_pClient(client), m_pContext(context), m_privacy(client)
{
  m_privacy.registerPrivacyListHandler(this);
}

CBuddyMgr::~CBuddyMgr()
{
  m_privacy.removePrivacyListHandler();
  m_pClient->removeIqHandler(this, EXT_TAVURO_BLOCKLIST);
  m_pClient->removeIqHandler(this, EXT_TAVURO_BLOCK);
  m_pClient->removeIqHandler(this, EXT_TAVURO_UNBLOCK);
  m_pClient->removeIqHandler(this, EXT_TAVURO_ADDBYEMAIL);
  m_pClient->removeIqHandler(this, EXT_TAVURO_WALLET);
  m_pClient->removeIqHandler(this, EXT_TAVURO_PSMS);
  m_pClient->removeIDHandler(this);
}

// ---- records and matching ------------------------------------------------------

IBuddyProfile* CBuddyMgr::NewProfile()
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_BUDDY_PROFILE));
  return RecordPart<IBuddyProfile>(record.Get(), CDT_BUDDY_PROFILE);
}

IBuddyList* CBuddyMgr::NewList()
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_BUDDY_LIST));
  return RecordPart<IBuddyList>(record.Get(), CDT_BUDDY_LIST);
}

namespace {

// The service's gateway transports, whose contacts keep the plain network id
// as their id; in UTF-8, converted once.
const std::vector<std::string>& GatewayDomains()
{
  static const std::vector<std::string> domains = {
    WideToUtf8(TAVURO_GATEWAY_DOMAIN_YAHOO), WideToUtf8(TAVURO_GATEWAY_DOMAIN_MSN),
    WideToUtf8(TAVURO_GATEWAY_DOMAIN_GOOGLE), WideToUtf8(TAVURO_GATEWAY_DOMAIN_AOL),
    WideToUtf8(TAVURO_GATEWAY_DOMAIN_ICQ)};
  return domains;
}

} // namespace

CString CBuddyMgr::ContactIdOf(const gloox::JID& jid)
{
  return ContactIdOf(jid, WideToUtf8(m_pContext->GetDomain()));
}

CString CBuddyMgr::ContactIdOf(const gloox::JID& jid, const std::string& domain)
{
  bool ownSide = SameBareJid(jid.server(), domain);
  for (const std::string& gateway : GatewayDomains())
    ownSide = ownSide || SameBareJid(jid.server(), gateway);
  if (ownSide)
    return JidUserPart(jid.bare());
  return Utf8ToWide(jid.bare());
}

bool CBuddyMgr::RosterItemToProfile(const gloox::RosterItem& item, IBuddyProfile* profile)
{
  return RosterItemToProfile(item, profile, WideToUtf8(m_pContext->GetDomain()));
}

bool CBuddyMgr::RosterItemToProfile(const gloox::RosterItem& item, IBuddyProfile* profile,
                                    const std::string& domain)
{
  TReleaseRef<IBuddyProfile_01> part(RecordPart<IBuddyProfile_01>(profile, CDT_BUDDY_PROFILE_01));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(profile, CDT_USER_PROFILE));
  if (!part || !user)
    return false;
  CStringArray groups;
  for (const std::string& group : item.groups())
    groups.Add(Utf8ToWide(group));
  for (const auto& resource : item.resources())
    part->AddResource(Utf8ToWide(resource.first));
  part->setGroupList(&groups);
  const std::string& jid = item.jidJID().bare();
  if (jid.find('@') == std::string::npos)
    return false;
  user->setTavuroID(ContactIdOf(item.jidJID(), domain));
  profile->setScreenName(Utf8ToWide(item.name()));
  return true;
}

void CBuddyMgr::RememberAddressLocked(const CString& key, const std::string& bare)
{
  m_addresses[KeyOf(key)] = bare;
}

IBuddyProfile* CBuddyMgr::FindContactLocked(IBuddyList* list, const gloox::JID& jid, CString* keyOut)
{
  if (list == nullptr)
    return nullptr;
  CString key = ContactIdOf(jid);
  key.MakeLower();
  IBuddyProfile* contact = list->getBuddyProfileRecord(key);
  if (contact == nullptr || contact->getTavuroID().CompareNoCase(key) != 0)
    return nullptr;
  auto known = m_addresses.find(KeyOf(key));
  bool same = known != m_addresses.end() ? SameBareJid(known->second, jid.bare())
                                         : SameBareJid(jid.server(), WideToUtf8(m_pContext->GetDomain()));
  if (!same)
    return nullptr;
  if (keyOut != nullptr)
    *keyOut = key;
  return contact;
}

CString CBuddyMgr::ContactKeyFor(const gloox::JID& jid)
{
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  CSingleLock guard(&m_pContext->Lock(), TRUE);
  CString key;
  FindContactLocked(list.Get(), jid, &key);
  return key;
}

IBuddyProfile* CBuddyMgr::CopyContactFor(const gloox::JID& jid)
{
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  CSingleLock guard(&m_pContext->Lock(), TRUE);
  IBuddyProfile* contact = FindContactLocked(list.Get(), jid, nullptr);
  return contact != nullptr ? contact->Copy() : nullptr;
}

gloox::JID CBuddyMgr::ContactJid(const CString& id)
{
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    auto known = m_addresses.find(KeyOf(id));
    if (known != m_addresses.end())
      return gloox::JID(known->second);
  }
  // A contact off the own domain has its whole address as its id.
  if (id.Find(L'@') >= 0)
    return gloox::JID(WideToUtf8(id));
  return gloox::JID(WideToUtf8(id) + "@" + WideToUtf8(m_pContext->GetDomain()));
}

// Fires a clone of the contact taken under the context lock; the lock is
// released before the event leaves.
void CBuddyMgr::FireContactEvent(DWORD eventId, IBuddyProfile* contact)
{
  IDataContainer* snapshot = nullptr;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    snapshot = contact != nullptr ? contact->Clone() : nullptr;
  }
  m_pContext->FireXMPPEvent(eventId, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

void CBuddyMgr::SystemMessage(const CString& key, const CString& content, int msgType)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_SYSTEM_MESSAGE));
  TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(record.Get(), CDT_SYSTEM_MESSAGE));
  if (!message)
    return;
  message->SetParameters(content, 0, static_cast<SYSTEM_MSG_TYPE>(msgType), 0, key);
  m_pContext->FireXMPPEvent(EVT_SYSTEM_MESSAGE, record.Get());
}

void CBuddyMgr::SystemMessageKeyOnly(const CString& key)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_SYSTEM_MESSAGE));
  TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(record.Get(), CDT_SYSTEM_MESSAGE));
  if (!message)
    return;
  message->SetParameters(key);
  m_pContext->FireXMPPEvent(EVT_SYSTEM_MESSAGE, record.Get());
}

// ---- the roster -------------------------------------------------------------------

// The library hands the roster over while it still holds the whole roster
// element and its own parsed copy of it. The list is built once both are
// gone, before the next stanza is handled, so that a large roster never
// needs them, the library's roster, the list and the event's clone at once.
void CBuddyMgr::handleRoster(const gloox::Roster& roster)
{
  const gloox::Roster* items = &roster;  // the library's roster, kept by its roster manager
  m_pClient->AfterThisStanza([this, items] { TakeRoster(*items); });
}

void CBuddyMgr::TakeRoster(const gloox::Roster& roster)
{
  TReleaseRef<IBuddyList> list(NewList());
  if (!list)
    return;
  {
    // The own domain, converted once for the whole roster.
    std::string domain = WideToUtf8(m_pContext->GetDomain());
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    m_addresses.clear();
    for (const auto& entry : roster) {
      TReleaseRef<IBuddyProfile> profile(NewProfile());
      if (!profile || !RosterItemToProfile(*entry.second, profile.Get(), domain))
        continue;
      list->addBuddyRecord(profile.Get());
      RememberAddressLocked(profile->getTavuroID(), entry.second->jidJID().bare());
      if (IsDebugTraceEnabled())
        DebugTrace(CString(L"added to local list : ") + profile->getTavuroID() + L"\n");
    }
  }
  m_pContext->SetBuddyList(list.Get());
  // The event keeps a clone of its own. The list changes only on this
  // thread, so the clone needs no copy taken under the lock first; and the
  // copies for the vCards are taken once the event's clone is gone, so that
  // no more than two copies of a large roster live at once.
  m_pContext->FireXMPPEvent(EVT_BUDDY_LIST_RECEIVED, list.Get());
  CBuddyPtrList contacts;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    list->getList(contacts);
  }
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    m_pAccount->FetchVCard(ContactJid(contact->getTavuroID()), this);
  }
  list->clearCopyOfList(contacts);
  RequestBlockList();
}

void CBuddyMgr::RequestBlockList()
{
  gloox::Tag* iq = new gloox::Tag("iq");
  iq->addAttribute("type", "get");
  iq->addAttribute("id", kBlockListRequestId);
  gloox::Tag* blocklist = new gloox::Tag(iq, "blocklist");
  blocklist->setXmlns(kBlockingNamespace);
  m_pAccount->SendTag(iq);
}

void CBuddyMgr::handleItemAdded(const gloox::JID& jid)
{
  if (!ContactKeyFor(jid.bareJID()).IsEmpty())
    return;
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  gloox::RosterItem* item = roster != nullptr ? roster->getRosterItem(jid) : nullptr;
  if (item == nullptr || item->subscription() == gloox::S10nNone || item->subscription() == gloox::S10nNoneOut)
    return;
  TReleaseRef<IBuddyProfile> profile(NewProfile());
  if (!profile || !RosterItemToProfile(*item, profile.Get()))
    return;
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    if (list)
      list->addBuddyRecord(profile.Get());
    RememberAddressLocked(profile->getTavuroID(), jid.bare());
  }
  FireContactEvent(EVT_BUDDY_ADDED, profile.Get());
  // The library's subscribe also sets the roster item, which would drop
  // the groups the item has; they go with it.
  std::string name = item->name();
  gloox::StringList groups = item->groups();
  roster->subscribe(jid.bareJID(), name, groups, "");
}

void CBuddyMgr::handleItemSubscribed(const gloox::JID& jid)
{
  m_pAccount->FetchVCard(jid, this);
}

void CBuddyMgr::handleItemUpdated(const gloox::JID& jid)
{
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  gloox::RosterItem* item = roster != nullptr ? roster->getRosterItem(jid) : nullptr;
  if (item == nullptr)
    return;
  TReleaseRef<IBuddyProfile> profile(NewProfile());
  if (!profile || !RosterItemToProfile(*item, profile.Get()))
    return;
  m_pAccount->FetchVCard(jid, this);
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  IBuddyProfile* contact = nullptr;
  CString key;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    contact = FindContactLocked(list.Get(), jid.bareJID(), &key);
    if (contact != nullptr)
      contact->setScreenName(Utf8ToWide(item->name()));
  }
  if (contact == nullptr) {
    handleItemAdded(jid);
    return;
  }
  FireContactEvent(EVT_BUDDY_UPDATED, contact);
  CSingleLock guard(&m_pContext->Lock(), TRUE);
  TReleaseRef<IBuddyProfile> copy(contact->Copy());
  list->updateBuddyRecord(key, copy.Get());
}

void CBuddyMgr::handleItemRemoved(const gloox::JID& jid)
{
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  TReleaseRef<IBuddyProfile> contact;
  CString key;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    IBuddyProfile* found = FindContactLocked(list.Get(), jid.bareJID(), &key);
    contact.Reset(found != nullptr ? found->Copy() : nullptr);
  }
  if (!contact)
    return;
  FireContactEvent(EVT_BUDDY_REMOVED, contact.Get());
  CSingleLock guard(&m_pContext->Lock(), TRUE);
  list->removeBuddyRecord(key);
  m_addresses.erase(KeyOf(key));
}

void CBuddyMgr::handleItemUnsubscribed(const gloox::JID& jid)
{
  CString key = ContactKeyFor(jid.bareJID());
  if (key.IsEmpty())
    return;
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (user) {
    user->setTavuroID(key);
    m_pContext->FireXMPPEvent(EVT_BUDDY_UPDATED, record.Get());
  }
  // The contact withdrew its subscription; the session withdraws its own.
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  if (roster != nullptr)
    roster->unsubscribe(jid.bareJID(), "");
}

// Approved at once through the listener's answer; the service relies on it.
bool CBuddyMgr::handleSubscriptionRequest(const gloox::JID& jid, const std::string&)
{
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  TReleaseRef<IBuddyProfile> known(CopyContactFor(jid.bareJID()));
  if (known) {
    FireContactEvent(EVT_BUDDY_ADDED, known.Get());
    return true;
  }
  TReleaseRef<IBuddyProfile> profile(NewProfile());
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(profile.Get(), CDT_USER_PROFILE));
  if (!profile || !user)
    return true;
  user->setTavuroID(ContactIdOf(jid));
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    if (list)
      list->addBuddyRecord(profile.Get());
    RememberAddressLocked(profile->getTavuroID(), jid.bare());
  }
  TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
  bool unified = own && own->isUnifiedAccount();
  FireContactEvent(unified ? EVT_BUDDY_ADDED : EVT_SUBSCRIPTION_REQUEST, profile.Get());
  return true;
}

// ---- presence and vCards ----------------------------------------------------------

void CBuddyMgr::handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                                     gloox::Presence::PresenceType presence, const std::string& msg)
{
  CString text = Utf8ToWide(msg);
  if (text.CompareNoCase(L"Remove") == 0) {
    handleItemRemoved(item.jidJID());
    return;
  }
  if (presence == gloox::Presence::Invalid)
    return;
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  IDataContainer* snapshot = nullptr;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    IBuddyProfile* contact = FindContactLocked(list.Get(), item.jidJID(), nullptr);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contact, CDT_USER_PROFILE));
    if (!user)
      return;
    const gloox::Resource* highest = presence == gloox::Presence::Unavailable ? item.highestResource() : nullptr;
    if (highest != nullptr) {
      user->setStatusMessage(Utf8ToWide(highest->message()));
      std::string highestName;
      for (const auto& entry : item.resources())
        if (entry.second == highest)
          highestName = entry.first;
      user->setStatus(user->isUnifiedAccount() ? STATUS_MOBILE : PresenceToStatus(highest->presence(), highestName));
    } else {
      user->setStatusMessage(text);
      user->setStatus(PresenceToStatus(presence, resource));
    }
    snapshot = contact->Clone();
  }
  m_pContext->FireXMPPEvent(EVT_BUDDY_UPDATED, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

void CBuddyMgr::handleSelfPresence(const gloox::RosterItem&, const std::string& resource,
                                   gloox::Presence::PresenceType presence, const std::string& msg)
{
  if (presence == gloox::Presence::Unavailable)
    return;
  TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
  if (!own)
    return;
  IDataContainer* snapshot = nullptr;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    own->setStatusMessage(Utf8ToWide(msg));
    own->setStatus(PresenceToStatus(presence, resource));
    snapshot = own->Clone();
  }
  m_pContext->FireXMPPEvent(EVT_OWN_PRESENCE_CHANGED, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

void CBuddyMgr::handleVCard(const gloox::JID& jid, const gloox::VCard* vcard)
{
  CString first, last, email;
  if (vcard != nullptr) {
    // Stored with the first name as the family name (see CAccount::StoreVCard).
    first = Utf8ToWide(vcard->name().family);
    last = Utf8ToWide(vcard->name().given);
    for (const gloox::VCard::Email& entry : vcard->emailAddresses())
      if (entry.pref)
        email = Utf8ToWide(entry.userid);
  }
  bool own = SameBareJid(jid.bare(), m_pAccount->OwnBareJid());
  IDataContainer* snapshot = nullptr;
  DWORD eventId = 0;
  if (!own) {
    if (first.IsEmpty() && last.IsEmpty() && email.IsEmpty())
      return;
    TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    IBuddyProfile* contact = FindContactLocked(list.Get(), jid.bareJID(), nullptr);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contact, CDT_USER_PROFILE));
    if (!user)
      return;
    user->setName(first, last);
    user->setEmail(email);
    snapshot = contact->Clone();
    eventId = EVT_BUDDY_UPDATED;
  } else {
    TReleaseRef<IUserProfile> profile(m_pContext->GetOwnProfile());
    if (!profile)
      return;
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    if (!first.IsEmpty() || !last.IsEmpty())
      profile->setName(first, last);
    profile->setEmail(email);
    snapshot = profile->Clone();
    eventId = EVT_USER_PROFILE_RECEIVED;
  }
  m_pContext->FireXMPPEvent(eventId, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

// ---- commands -------------------------------------------------------------------

void CBuddyMgr::RemoveContact(IBuddyProfile* contact)
{
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  if (roster != nullptr)
    roster->remove(ContactJid(contact->getTavuroID()));
}

CString CBuddyMgr::RemoveContactFor(const gloox::JID& jid)
{
  CString key = ContactKeyFor(jid.bareJID());
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  if (!key.IsEmpty() && roster != nullptr)
    roster->remove(jid.bareJID());
  return key;
}

// One IQ for the whole list, with a unique id as the protocol requires.
gloox::Tag* CBuddyMgr::BlockingRequest(const char* element, IBuddyList* list)
{
  gloox::Tag* iq = new gloox::Tag("iq");
  iq->addAttribute("type", "set");
  iq->addAttribute("id", m_pAccount->NewStanzaId());
  iq->addAttribute("from", m_pAccount->OwnFullJid());
  gloox::Tag* payload = new gloox::Tag(iq, element);
  payload->setXmlns(kBlockingNamespace);
  CBuddyPtrList contacts;
  list->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    new gloox::Tag(payload, "item", "jid", ContactJid(contact->getTavuroID()).bare());
  }
  list->clearCopyOfList(contacts);
  return iq;
}

void CBuddyMgr::BlockContacts(IBuddyList* list)
{
  m_pAccount->SendTag(BlockingRequest("block", list));
}

void CBuddyMgr::UnblockContacts(IBuddyList* list)
{
  m_pAccount->SendTag(BlockingRequest("unblock", list));
}

void CBuddyMgr::UpdateContact(IBuddyProfile* contact)
{
  TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
  std::string domain = WideToUtf8(m_pContext->GetDomain());
  gloox::Tag* iq = new gloox::Tag("iq");
  iq->addAttribute("type", "set");
  iq->addAttribute("id", m_pAccount->NewStanzaId());
  if (own)
    iq->addAttribute("from", WideToUtf8(own->getTavuroID()) + "@" + domain);
  gloox::Tag* query = new gloox::Tag(iq, "query");
  query->setXmlns(gloox::XMLNS_ROSTER);
  gloox::Tag* item = new gloox::Tag(query, "item");
  item->addAttribute("jid", ContactJid(contact->getTavuroID()).bare());
  item->addAttribute("name", WideToUtf8(contact->getScreenName()));
  m_pAccount->SendTag(iq);
}

void CBuddyMgr::AddContact(IBuddyProfile* contact)
{
  CString id = contact->getTavuroID();
  std::string name = WideToUtf8(contact->getScreenName());
  gloox::StringList groups;
  TReleaseRef<IBuddyProfile_01> part(RecordPart<IBuddyProfile_01>(contact, CDT_BUDDY_PROFILE_01));
  CStringArray* list = part ? part->getGroupList() : nullptr;
  for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i)
    groups.push_back(WideToUtf8(list->GetAt(i)));
  if (!id.IsEmpty()) {
    gloox::RosterManager* roster = m_pAccount->GetRosterManager();
    if (roster == nullptr)
      return;
    gloox::JID jid(WideToUtf8(id) + "@" + WideToUtf8(m_pContext->GetDomain()));
    roster->add(jid, name, groups);
    roster->subscribe(jid, name, groups, "");
    return;
  }
  gloox::Tag* query = new gloox::Tag("query");
  query->setXmlns(kRosterNamespace);
  gloox::Tag* item = new gloox::Tag(query, "item");
  item->addAttribute("email", WideToUtf8(contact->getEmail()));
  item->addAttribute("name", name);
  // Tracked by its id, so that an error answer without the query reaches
  // handleIqID as well.
  gloox::IQ iq(gloox::IQ::Set, gloox::JID(), std::string(kAddByEmailId) + "-" + m_pAccount->NewStanzaId());
  iq.addExtension(new CRawPayload(query));
  m_pAccount->SendTrackedIq(iq, this, CONTEXT_ADD_BY_EMAIL);
}

void CBuddyMgr::AnswerSubscription(IBuddyProfile* contact)
{
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  if (roster == nullptr)
    return;
  gloox::JID jid = ContactJid(contact->getTavuroID());
  if (contact->getAcceptStatus() != 0) {
    gloox::StringList groups;
    groups.push_back(WideToUtf8(contact->GetGroupName()));
    roster->subscribe(jid, WideToUtf8(contact->getFirstName()), groups, "");
  } else {
    roster->unsubscribe(jid, "");
    roster->remove(jid);
  }
}

// ---- the service's IQ answers -------------------------------------------------------

// A sender that is no address never gets this far: the session's client
// refuses its stanzas, so an invalid JID here is an absent sender.
bool CBuddyMgr::IsOwnSideSender(const gloox::JID& from)
{
  return CSessionClient::IsOwnSide(from.full(), gloox::JID(m_pAccount->OwnBareJid()));
}

// Blocking payloads and add-by-e-mail answers count only from the own
// account or the server: anyone else could otherwise rewrite the blocked
// list or make up answers.
bool CBuddyMgr::handleIq(const gloox::IQ& iq)
{
  bool ownSide = IsOwnSideSender(iq.from());
  if (ownSide) {
    HandleBlockingPayloads(iq);
    // The answer that the session tracks goes to handleIqID.
    if (HasIdPrefix(iq.id(), kAddByEmailId))
      HandleAddByEmailAnswer(iq);
  }
  HandleWalletAndPsms(iq);
  // A push is a set; the protocol wants it acknowledged, and one that is
  // not acted on answered with an error.
  if (iq.subtype() == gloox::IQ::Set) {
    gloox::IQ answer(ownSide ? gloox::IQ::Result : gloox::IQ::Error, iq.from(), iq.id());
    if (!ownSide)
      answer.addExtension(new gloox::Error(gloox::StanzaErrorTypeCancel, gloox::StanzaErrorServiceUnavailable));
    m_pAccount->SendIq(answer);
  }
  return true;
}

void CBuddyMgr::handleIqID(const gloox::IQ& iq, int context)
{
  if (context == CONTEXT_ADD_BY_EMAIL && IsOwnSideSender(iq.from()))
    HandleAddByEmailAnswer(iq);
}

void CBuddyMgr::AddBlocked(IBuddyList* blocked, const std::vector<std::string>& jids)
{
  TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
  for (const std::string& text : jids) {
    CString key;
    if (FindContactLocked(list.Get(), gloox::JID(text).bareJID(), &key) == nullptr)
      continue;
    TReleaseRef<IBuddyProfile> profile(NewProfile());
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(profile.Get(), CDT_USER_PROFILE));
    if (!user)
      continue;
    user->setTavuroID(key);
    blocked->addBuddyRecord(profile.Get());
  }
}

void CBuddyMgr::HandleBlockingPayloads(const gloox::IQ& iq)
{
  const CBlockListExtension* all = iq.findExtension<CBlockListExtension>(EXT_TAVURO_BLOCKLIST);
  const CBlockExtension* block = iq.findExtension<CBlockExtension>(EXT_TAVURO_BLOCK);
  const CUnblockExtension* unblock = iq.findExtension<CUnblockExtension>(EXT_TAVURO_UNBLOCK);
  if (all == nullptr && block == nullptr && unblock == nullptr)
    return;
  // The answer to the block-list request is the whole list: it replaces
  // what was kept. Pushes change the kept list; a list made for a push is
  // kept too.
  TReleaseRef<IBuddyList> blocked(all != nullptr ? nullptr : m_pContext->GetBlockedList());
  if (!blocked)
    blocked.Reset(NewList());
  if (!blocked)
    return;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    if (all != nullptr)
      AddBlocked(blocked.Get(), all->Jids());
    if (block != nullptr)
      AddBlocked(blocked.Get(), block->Jids());
    if (unblock != nullptr)
      for (const std::string& jid : unblock->Jids()) {
        CString key = ContactIdOf(gloox::JID(jid));
        key.MakeLower();
        blocked->removeBuddyRecord(key);
      }
  }
  m_pContext->SetBlockedList(blocked.Get());
  IDataContainer* snapshot = nullptr;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    snapshot = blocked->Clone();
  }
  m_pContext->FireXMPPEvent(EVT_BLOCK_LIST_CHANGED, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

void CBuddyMgr::HandleAddByEmailAnswer(const gloox::IQ& iq)
{
  const CAddByEmailExtension* found = iq.findExtension<CAddByEmailExtension>(EXT_TAVURO_ADDBYEMAIL);
  gloox::RosterManager* roster = m_pAccount->GetRosterManager();
  // Every account that the answer names is looked at, not the last alone.
  if (found != nullptr && roster != nullptr)
    for (const std::string& jid : found->Jids()) {
      gloox::RosterItem* item = jid.empty() ? nullptr : roster->getRosterItem(gloox::JID(jid));
      if (item != nullptr && item->subscription() > gloox::S10nNoneOut)
        SystemMessage(L"PC-ADD-EXIST", JidUserPart(jid), 1);
    }
  if (iq.subtype() == gloox::IQ::Error) {
    const gloox::Error* error = iq.error();
    bool notAllowed = error != nullptr && error->error() == gloox::StanzaErrorNotAllowed;
    SystemMessageKeyOnly(notAllowed ? L"PC-ADD-BLOCK" : L"PC-ADD-SRC-INV");
  }
}

void CBuddyMgr::HandleWalletAndPsms(const gloox::IQ& iq)
{
  if (iq.subtype() == gloox::IQ::Error)
    return;
  if (const glxWalletBalExt* wallet = iq.findExtension<glxWalletBalExt>(EXT_TAVURO_WALLET))
    printf("!!!!!!!!!!!!!bal=%s, curr=%s\n", wallet->ChildText("balance").c_str(),
           wallet->ChildText("currency").c_str());
  if (const glxPSMSRateExt* psms = iq.findExtension<glxPSMSRateExt>(EXT_TAVURO_PSMS))
    printf("!!!!!!!!!!!!!rate=%s, curr=%s\n", psms->ChildText("rate").c_str(), psms->ChildText("currency").c_str());
  fflush(stdout);
}
