// The session's roster manager: turns the server roster into the context's
// buddy list and into contact events, keeps the list current when contacts
// are added, removed, updated or subscribe, sends the roster, blocking and
// add-by-e-mail requests of the UI, and turns the answers into events and
// system messages. Contacts are matched by their bare address, never by the
// user part alone.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Shared/IBuddyList.h"
#include "XMPP/GlooxHeaders.h"

class CAccount;
class CSessionClient;
class CXMPPLayerContext;

class CBuddyMgr : public gloox::RosterListener,
                  public gloox::VCardHandler,
                  public gloox::PrivacyListHandler,
                  public gloox::IqHandler {
public:
  CBuddyMgr(CAccount* account, CSessionClient* client, CXMPPLayerContext* context);
  ~CBuddyMgr() override;
  CBuddyMgr(const CBuddyMgr&) = delete;
  CBuddyMgr& operator=(const CBuddyMgr&) = delete;

  // Commands of the UI.
  void RemoveContact(IBuddyProfile* contact);
  void UpdateContact(IBuddyProfile* contact);
  void AddContact(IBuddyProfile* contact);
  void AnswerSubscription(IBuddyProfile* contact);
  void BlockContacts(IBuddyList* list);
  void UnblockContacts(IBuddyList* list);
  void RequestBlockList();

  // Fills a new profile from a roster item; false for an address without
  // "@", which is no contact.
  bool RosterItemToProfile(const gloox::RosterItem& item, IBuddyProfile* profile);
  // The same with the own domain (UTF-8) at hand, for a whole roster.
  bool RosterItemToProfile(const gloox::RosterItem& item, IBuddyProfile* profile, const std::string& domain);
  // The id of a contact's address: its user part on the own domain and on
  // the service's gateway transports, the whole bare address on any other,
  // so that a user elsewhere is never taken for the contact of the same
  // name here.
  CString ContactIdOf(const gloox::JID& jid);
  CString ContactIdOf(const gloox::JID& jid, const std::string& domain);
  // The key of the contact that an address names, or empty: the user part
  // when the buddy list holds it and the contact's own address is this bare
  // address.
  CString ContactKeyFor(const gloox::JID& jid);
  // The contact's address: the roster's address for the id, else id@domain.
  gloox::JID ContactJid(const CString& id);
  // A presence error item-not-found from a contact removes it from the
  // roster; the id of the removed contact, or empty.
  CString RemoveContactFor(const gloox::JID& jid);
  // A copy of the contact that an address names (count 1), or null.
  IBuddyProfile* CopyContactFor(const gloox::JID& jid);

  // gloox::RosterListener
  void handleItemAdded(const gloox::JID& jid) override;
  void handleItemSubscribed(const gloox::JID& jid) override;
  void handleItemRemoved(const gloox::JID& jid) override;
  void handleItemUpdated(const gloox::JID& jid) override;
  void handleItemUnsubscribed(const gloox::JID& jid) override;
  void handleRoster(const gloox::Roster& roster) override;
  void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& msg) override;
  void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                          gloox::Presence::PresenceType presence, const std::string& msg) override;
  bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& msg) override;
  bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& msg) override { return false; }
  void handleNonrosterPresence(const gloox::Presence& presence) override {}
  void handleRosterError(const gloox::IQ& iq) override {}
  // gloox::VCardHandler
  void handleVCard(const gloox::JID& jid, const gloox::VCard* vcard) override;
  void handleVCardResult(VCardContext context, const gloox::JID& jid,
                         gloox::StanzaError se = gloox::StanzaErrorUndefined) override {}
  // gloox::PrivacyListHandler
  void handlePrivacyListNames(const std::string& active, const std::string& def,
                              const gloox::StringList& lists) override {}
  void handlePrivacyList(const std::string& name, const PrivacyList& items) override {}
  void handlePrivacyListChanged(const std::string& name) override {}
  void handlePrivacyListResult(const std::string& id, gloox::PrivacyListResult plResult) override {}
  // gloox::IqHandler
  bool handleIq(const gloox::IQ& iq) override;
  void handleIqID(const gloox::IQ& iq, int context) override;

  enum { CONTEXT_ADD_BY_EMAIL = 1 };

private:
  // Each Locked helper expects the context lock to be held.
  IBuddyProfile* FindContactLocked(IBuddyList* list, const gloox::JID& jid, CString* key);
  void RememberAddressLocked(const CString& key, const std::string& bare);
  void FireContactEvent(DWORD eventId, IBuddyProfile* contact);
  // handleRoster's work, once the stanza that carried the roster is gone.
  void TakeRoster(const gloox::Roster& roster);
  void HandleBlockingPayloads(const gloox::IQ& iq);
  void AddBlocked(IBuddyList* blocked, const std::vector<std::string>& jids);
  void HandleAddByEmailAnswer(const gloox::IQ& iq);
  void HandleWalletAndPsms(const gloox::IQ& iq);
  bool IsOwnSideSender(const gloox::JID& from);
  gloox::Tag* BlockingRequest(const char* element, IBuddyList* list);
  IBuddyProfile* NewProfile();
  IBuddyList* NewList();
  void SystemMessage(const CString& key, const CString& content, int msgType);
  void SystemMessageKeyOnly(const CString& key);

  CAccount* m_pAccount;
  CSessionClient* m_pClient;
  CXMPPLayerContext* m_pContext;
  gloox::PrivacyManager m_privacy;
  // Contact key (UTF-8) -> the bare address the roster holds for it.
  std::map<std::string, std::string> m_addresses;
};
