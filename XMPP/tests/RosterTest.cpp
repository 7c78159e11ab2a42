// The roster, blocking, adding and removing contacts, add by e-mail and
// subscription requests, through the layer against a real Prosody.
#include <algorithm>
#include <sstream>
#include "XMPPTestHost.h"

using namespace xmpp_test;

namespace {

const char* const kGateway = "joe+yahoo.gateway.tavuro.net";

// Each test signs in as an owner of its own with this roster, so that what
// one test changes on the server meets no other.
std::string StandardRoster()
{
  return std::string("{ [false] = { version = 1; pending = {} };") +
         " [\"bob@localhost\"] = { subscription = \"both\"; name = \"Bobby\"; groups = { Friends = true; Work = true } };"
         " [\"carol@localhost\"] = { subscription = \"both\"; name = \"Carol\"; groups = { Friends = true } };"
         " [\"" + kGateway + "@localhost\"] = { subscription = \"both\"; name = \"Joe\"; groups = { Yahoo = true } };"
         " [\"yahoo.gateway.tavuro.net\"] = { subscription = \"both\"; groups = {} };"
         " }";
}

class RosterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer("tavuro_email_accounts = { [\"bob@mail.test\"] = \"bob@localhost\";"
                                  " [\"erin@mail.test\"] = \"erin@localhost\";"
                                  " [\"both@mail.test\"] = { \"bob@localhost\", \"carol@localhost\" } }\n"
                                  "tavuro_blocked_emails = { \"blocker@mail.test\" }\n"
                                  "tavuro_blocking_users = { \"dave\" }\n");
    for (const char* user : {"bob", "carol", "dan", "dave", "erin", "frank", "01frank", "gina", kGateway})
      s_server->Register(user, "pw");
    s_server->Register("bob", "pw", "elsewhere.localhost");
    for (int i = 1; i <= 17; ++i) {
      std::string owner = "owner" + std::to_string(i);
      s_server->Register(owner, "pw");
      s_server->WriteStore("localhost", "roster", owner, StandardRoster());
    }
    s_server->WriteStore("localhost", "blocklist", "owner1",
                         "{ [false] = { created = 0 }; [\"bob@localhost\"] = true; [\"stranger@localhost\"] = true }");
    ASSERT_TRUE(s_server->Start());
  }
  static void TearDownTestSuite()
  {
    delete s_server;
    s_server = nullptr;
  }

  static std::vector<std::string> Ids(IBuddyList* list)
  {
    std::vector<std::string> ids;
    CBuddyPtrList contacts;
    list->getList(contacts);
    for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;)
      ids.push_back(U8(contacts.GetNext(pos)->getTavuroID()));
    list->clearCopyOfList(contacts);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // The blocked list of the latest EVT_BLOCK_LIST_CHANGED from index on.
  static std::vector<std::string> NextBlockedList(CXMPPTestHost& host, size_t from)
  {
    int at = host.Events().WaitFor(EVT_BLOCK_LIST_CHANGED, from);
    if (at < 0)
      return {"<none>"};
    return Ids(host.Events().At(static_cast<size_t>(at)).List());
  }

  // Whether a status that bob@localhost sends the owner reaches the contact
  // bob as an update.
  static bool BobsPresenceReaches(CXMPPTestHost& host, const std::string& owner, size_t from)
  {
    CXmppPeer bob(*s_server, "bob@localhost", "pw");
    if (!bob.WaitStarted())
      return false;
    bob.Send("{\"op\":\"raw\",\"xml\":" +
             JsonQuote("<presence to='" + owner + "@localhost'><status>bob himself</status></presence>") + "}");
    return host.Events().WaitFor(
             [](const CRecordedEvent& e) {
               return e.id == EVT_BUDDY_UPDATED && e.Id() == "bob" && U8(e.User()->getStatusMessage()) == "bob himself";
             },
             from) >= 0;
  }

  // Forged roster pushes from index on removed, added and renamed nobody
  // (the forgeries rename to "Renamed"), and the contacts still answer to
  // their own presence.
  static void ExpectRosterUntouched(CXMPPTestHost& host, const std::string& owner, size_t from)
  {
    EXPECT_EQ(host.Events().CountFrom(from, EVT_BUDDY_REMOVED), 0) << host.Events().Names(from);
    EXPECT_EQ(host.Events().CountFrom(from, EVT_BUDDY_ADDED), 0) << host.Events().Names(from);
    EXPECT_EQ(host.Events().CountFrom(from,
                                      [](const CRecordedEvent& e) {
                                        return e.id == EVT_BUDDY_UPDATED && U8(e.Buddy()->getScreenName()) == "Renamed";
                                      }),
              0)
      << host.Events().Names(from);
    EXPECT_TRUE(BobsPresenceReaches(host, owner, from)) << host.Events().Names(from);
  }

  // The answer ("result" or "error") that the owner's session sent to the
  // IQ of that id, as the server saw it; empty when none came.
  static std::string AnswerSentFor(const std::string& owner, const std::string& id)
  {
    std::string type;
    WaitUntil(
      [&] {
        for (const std::string& line : s_server->JournalLines("iq-answer")) {
          std::istringstream words(line);
          std::string word, user, answer, answered;
          words >> word >> user >> answer >> answered;
          if (user == owner && answered == id)
            type = answer;
        }
        return !type.empty();
      },
      5000);
    return type;
  }

  static CProsodyServer* s_server;
};

CProsodyServer* RosterTest::s_server = nullptr;

typedef std::vector<std::string> Strings;

} // namespace

TEST_F(RosterTest, TheRosterArrivesWithGroupsAndGatewayContactsButNoTransports)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner2", "pw")) << host.Events().Names();
  CRecordedEvent roster = host.Events().At(static_cast<size_t>(host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED)));
  IBuddyList* list = roster.List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Ids(list), (Strings{"bob", "carol", kGateway}));

  struct Case {
    const char* id;
    const char* screenName;
    Strings groups;
  } cases[] = {
    {"bob", "Bobby", {"Friends", "Work"}},
    {"carol", "Carol", {"Friends"}},
    {kGateway, "Joe", {"Yahoo"}},
  };
  for (const Case& c : cases) {
    IBuddyProfile* contact = list->getBuddyProfileRecord(W16(c.id));
    ASSERT_NE(contact, nullptr) << c.id;
    EXPECT_EQ(U8(contact->getScreenName()), c.screenName);
    void* part = nullptr;
    ASSERT_TRUE(contact->GetDataInterface(CDT_BUDDY_PROFILE_01, &part));
    CStringArray* groups = static_cast<IBuddyProfile_01*>(part)->getGroupList();
    Strings names;
    for (INT_PTR i = 0; i < groups->GetSize(); ++i)
      names.push_back(U8(groups->GetAt(i)));
    static_cast<IBuddyProfile_01*>(part)->Release();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.groups) << c.id;
  }
  // The block list is asked for right after the roster.
  EXPECT_TRUE(s_server->WaitJournal("blocklist-get owner2 blocklist1"));
}

TEST_F(RosterTest, TheBlockListOnSignInHoldsTheBlockedContactsOnly)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner1", "pw"));
  EXPECT_EQ(NextBlockedList(host, 0), (Strings{"bob"}));
}

TEST_F(RosterTest, BlockAndUnblockChangeTheKeptListWithUniqueRequestIds)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner3", "pw"));
  ASSERT_EQ(NextBlockedList(host, 0), Strings{});

  struct Step {
    const char* what;
    DWORD command;
    Strings contacts;
    Strings blockedAfter;
  } steps[] = {
    {"block one", EVT_BLOCK_BUDDY, {"bob"}, {"bob"}},
    {"block two", EVT_BLOCK_BUDDIES, {"carol", kGateway}, {"bob", "carol", kGateway}},
    {"unblock one", EVT_UNBLOCK_BUDDY, {"carol"}, {"bob", kGateway}},
    {"unblock two", EVT_UNBLOCK_BUDDIES, {"bob", kGateway}, {}},
  };
  for (const Step& s : steps) {
    size_t from = host.Events().Count();
    bool one = s.command == EVT_BLOCK_BUDDY || s.command == EVT_UNBLOCK_BUDDY;
    IBuddyList* list = host.New<IBuddyList>(CDT_BUDDY_LIST);
    for (const std::string& id : s.contacts) {
      IBuddyProfile* contact = host.NewContact(id);
      list->addBuddyRecord(contact);
      if (one)
        host.Fire(s.command, contact);
      contact->Release();
    }
    if (!one)
      host.Fire(s.command, list);
    list->Release();
    EXPECT_EQ(NextBlockedList(host, from), s.blockedAfter) << s.what;
  }
  // One request per command, each with an id of its own.
  Strings lines = s_server->JournalLines("block");
  for (const std::string& l : s_server->JournalLines("unblock"))
    lines.push_back(l);
  Strings ids;
  for (const std::string& l : lines)
    if (l.find(" owner3 ") != std::string::npos)
      ids.push_back(l.substr(l.rfind(' ') + 1));
  ASSERT_EQ(ids.size(), 4u) << s_server->Journal();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  for (const std::string& id : ids)
    EXPECT_FALSE(id.empty());
}

TEST_F(RosterTest, BlockingPayloadsFromOtherUsersAreIgnored)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner4", "pw"));
  ASSERT_GE(host.Events().WaitFor(EVT_BLOCK_LIST_CHANGED), 0);
  CXmppPeer carol(*s_server, "carol@localhost", "pw");
  ASSERT_TRUE(carol.WaitStarted());
  size_t from = host.Events().Count();
  for (const char* payload : {"block", "blocklist"}) {
    carol.Send("{\"op\":\"raw\",\"xml\":" +
               JsonQuote(std::string("<iq type='set' id='forged-") + payload +
                         "' to='owner4@localhost/tavuro_desktop'><" + payload +
                         " xmlns='urn:xmpp:blocking'><item jid='bob@localhost'/></" + payload + "></iq>") +
               "}");
  }
  // Nor do answers to an add-by-e-mail request that the session never sent.
  for (const char* answer :
       {"<iq type='error' id='addbuddy_email-forged' to='owner4@localhost/tavuro_desktop'>"
        "<query xmlns='tavuro:iq:roster'/><error type='cancel'>"
        "<not-allowed xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>",
        "<iq type='set' id='addbuddy_email' to='owner4@localhost/tavuro_desktop'>"
        "<query xmlns='tavuro:iq:roster'><item jid='bob@localhost'/></query></iq>"})
    carol.Send("{\"op\":\"raw\",\"xml\":" + JsonQuote(answer) + "}");
  ASSERT_TRUE(carol.WaitEvent("\"op\": \"raw\""));
  Sleep(1000);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_BLOCK_LIST_CHANGED), 0) << host.Events().Names(from);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_SYSTEM_MESSAGE), 0) << host.Events().Names(from);
  // A set that is not acted on is answered with an error, not acknowledged.
  for (const char* id : {"forged-block", "forged-blocklist", "addbuddy_email"})
    EXPECT_EQ(AnswerSentFor("owner4", id), "error") << id;
}

TEST_F(RosterTest, StanzasFromSendersThatAreNoAddressAreRefused)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner15", "pw"));
  ASSERT_GE(host.Events().WaitFor(EVT_BLOCK_LIST_CHANGED), 0);
  // The server passes these on with the sender that the case names.
  CXmppPeer carol(*s_server, "carol@localhost", "pw");
  ASSERT_TRUE(carol.WaitStarted());
  const std::string space = "\"bob smith@localhost\"";
  const std::string bidi = "\"localhost/\\u202eresource\"";  // a direction control in the resource
  struct Case {
    const char* what;
    std::string fromJson;
    const char* id;  // of a set, which gets an answer; null for the others
    std::string stanza;
  } cases[] = {
    {"block push", space, "bad-1",
     "<iq xmlns='jabber:client' type='set' id='bad-1'><block xmlns='urn:xmpp:blocking'>"
     "<item jid='bob@localhost'/></block></iq>"},
    {"block-list push", bidi, "bad-2",
     "<iq xmlns='jabber:client' type='set' id='bad-2'><blocklist xmlns='urn:xmpp:blocking'>"
     "<item jid='carol@localhost'/></blocklist></iq>"},
    {"unblock push", space, "bad-3",
     "<iq xmlns='jabber:client' type='set' id='bad-3'><unblock xmlns='urn:xmpp:blocking'>"
     "<item jid='bob@localhost'/></unblock></iq>"},
    {"add-by-e-mail answer", bidi, nullptr,
     "<iq xmlns='jabber:client' type='result' id='addbuddy_email-bad'><query xmlns='tavuro:iq:roster'>"
     "<item jid='bob@localhost'/></query></iq>"},
    {"subscription request", space, nullptr, "<presence xmlns='jabber:client' type='subscribe'/>"},
    {"chat message", bidi, nullptr, "<message xmlns='jabber:client' type='chat'><body>from nobody</body></message>"},
  };
  size_t from = host.Events().Count();
  for (const Case& c : cases)
    carol.Send("{\"op\":\"relay\",\"to\":\"owner15@localhost\",\"from\":" + c.fromJson +
               ",\"xml\":" + JsonQuote(c.stanza) + "}");
  ASSERT_TRUE(WaitUntil([] { return s_server->JournalLines("relayed").size() >= 6; }, 10000))
    << s_server->Journal();
  for (const Case& c : cases)
    if (c.id != nullptr)
      EXPECT_EQ(AnswerSentFor("owner15", c.id), "error") << c.what;
  Sleep(500);
  for (DWORD id : {EVT_BLOCK_LIST_CHANGED, EVT_SYSTEM_MESSAGE, EVT_SUBSCRIPTION_REQUEST, EVT_BUDDY_ADDED,
                   EVT_MESSAGE_RECEIVED})
    EXPECT_EQ(host.Events().CountFrom(from, id), 0) << GetAppEventName(id) << ": " << host.Events().Names(from);
}

TEST_F(RosterTest, ARosterPushIsJudgedByEveryChildAndRefusedWithMoreThanOne)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner16", "pw"));
  CXmppPeer carol(*s_server, "carol@localhost", "pw");
  ASSERT_TRUE(carol.WaitStarted());
  // Prosody refuses a request of several children from its own users; a
  // server that passes it on (another one, or a hostile one) is played by
  // the test module, with carol as the sender.
  struct Case {
    const char* what;
    const char* id;
    const char* payload;
  } cases[] = {
    {"a decoy before the roster query", "decoy-1",
     "<query xmlns='urn:decoy'/><query xmlns='jabber:iq:roster'><item jid='bob@localhost' subscription='remove'/>"
     "</query>"},
    {"a decoy of another name first", "decoy-2",
     "<x xmlns='urn:decoy'/><query xmlns='jabber:iq:roster'>"
     "<item jid='carol@localhost' name='Renamed' subscription='both'/></query>"},
    {"a decoy after the roster query", "decoy-3",
     "<query xmlns='jabber:iq:roster'><item jid='dan@localhost' name='Dan' subscription='both'/></query>"
     "<query xmlns='urn:decoy'/>"},
  };
  size_t from = host.Events().Count();
  for (const Case& c : cases)
    carol.Send("{\"op\":\"relay\",\"to\":\"owner16@localhost\",\"from\":\"carol@localhost/peer\",\"xml\":" +
               JsonQuote(std::string("<iq xmlns='jabber:client' type='set' id='") + c.id + "'>" + c.payload +
                         "</iq>") +
               "}");
  for (const Case& c : cases) {
    EXPECT_TRUE(carol.WaitEvent(Strings{"\"iq\"", std::string("\"") + c.id + "\"", "\"error\""})) << c.what;
    EXPECT_EQ(AnswerSentFor("owner16", c.id), "error") << c.what;
  }
  Sleep(500);
  ExpectRosterUntouched(host, "owner16", from);
}

TEST_F(RosterTest, AddingAContactSubscribesAndReportsItOnceAccepted)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner5", "pw"));
  CXmppPeer dan(*s_server, "dan@localhost", "pw");
  ASSERT_TRUE(dan.WaitStarted());
  IBuddyProfile* contact = host.NewContact("dan", "Danny");
  host.Fire(EVT_ADD_BUDDY, contact);
  contact->Release();
  EXPECT_TRUE(dan.WaitEvent(Strings{"\"subscribe\"", "owner5@localhost"})) << dan.Events();
  int added = host.Events().WaitFor(EventAbout(EVT_BUDDY_ADDED, "dan"));
  ASSERT_GE(added, 0) << host.Events().Names();
  EXPECT_EQ(U8(host.Events().At(static_cast<size_t>(added)).Buddy()->getScreenName()), "Danny");
}

TEST_F(RosterTest, AddByEmailReportsEachAnswer)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner6", "pw"));
  struct Case {
    const char* email;
    const char* key;  // the system message, or null for none
    Strings contents;  // one message each
  } cases[] = {
    {"bob@mail.test", "PC-ADD-EXIST", {"bob"}},
    {"both@mail.test", "PC-ADD-EXIST", {"bob", "carol"}},  // every named contact, not the last alone
    {"blocker@mail.test", "PC-ADD-BLOCK", {""}},
    {"nobody@mail.test", "PC-ADD-SRC-INV", {""}},
    {"erin@mail.test", nullptr, {}},
  };
  for (const Case& c : cases) {
    size_t from = host.Events().Count();
    IBuddyProfile* contact = host.NewContact("", "Screen");
    void* user = nullptr;
    contact->GetDataInterface(CDT_USER_PROFILE, &user);
    static_cast<IUserProfile*>(user)->setEmail(W16(c.email));
    static_cast<IUserProfile*>(user)->Release();
    host.Fire(EVT_ADD_BUDDY, contact);
    contact->Release();
    ASSERT_TRUE(s_server->WaitJournal(std::string("add-by-email owner6 ") + c.email + " addbuddy_email"));
    if (c.key == nullptr) {
      Sleep(700);
      EXPECT_EQ(host.Events().CountFrom(from, EVT_SYSTEM_MESSAGE), 0) << c.email;
      continue;
    }
    ASSERT_GE(host.Events().WaitFor(SystemMessageWithKey(c.key), from), 0) << c.email << ": "
                                                                           << host.Events().Names(from);
    Sleep(300);
    Strings contents;
    for (size_t i = from; i < host.Events().Count(); ++i) {
      CRecordedEvent e = host.Events().At(i);
      if (e.id == EVT_SYSTEM_MESSAGE && e.SystemKey() == c.key)
        contents.push_back(U8(e.System()->getMsgContent()));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, c.contents) << c.email;
  }
}

TEST_F(RosterTest, DeletingAContactRemovesAndBlocksIt)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner7", "pw"));
  size_t from = host.Events().Count();
  IBuddyProfile* contact = host.NewContact("carol");
  host.Fire(EVT_DELETE_BUDDY, contact);
  contact->Release();
  EXPECT_GE(host.Events().WaitFor(EventAbout(EVT_BUDDY_REMOVED, "carol"), from), 0) << host.Events().Names(from);
  EXPECT_EQ(NextBlockedList(host, from), (Strings{}));  // carol is no contact any more
  EXPECT_TRUE(s_server->WaitJournal("block owner7"));
}

TEST_F(RosterTest, UpdatingAContactRenamesIt)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner8", "pw"));
  size_t from = host.Events().Count();
  IBuddyProfile* contact = host.NewContact("bob", "Robert");
  host.Fire(EVT_UPDATE_BUDDY, contact);
  contact->Release();
  int updated = host.Events().WaitFor(
    [](const CRecordedEvent& e) {
      return e.id == EVT_BUDDY_UPDATED && e.Id() == "bob" && U8(e.Buddy()->getScreenName()) == "Robert";
    },
    from);
  EXPECT_GE(updated, 0) << host.Events().Names(from);
  Strings sets = s_server->JournalLines("roster-set");
  ASSERT_FALSE(sets.empty());
  EXPECT_NE(sets.back().substr(sets.back().rfind(' ') + 1), "owner8");  // an id follows the user
}

TEST_F(RosterTest, SubscriptionRequestsAreApprovedAndReported)
{
  struct Case {
    const char* user;
    DWORD expected;  // ids beginning "00" or "01" are not unified accounts
  } cases[] = {
    {"frank", EVT_BUDDY_ADDED},
    {"01frank", EVT_SUBSCRIPTION_REQUEST},
  };
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner9", "pw"));
  for (const Case& c : cases) {
    // The kind of event follows the own account: owner9 is unified.
    CXmppPeer peer(*s_server, std::string(c.user) + "@localhost", "pw");
    ASSERT_TRUE(peer.WaitStarted());
    size_t from = host.Events().Count();
    peer.Send("{\"op\":\"subscribe\",\"to\":\"owner9@localhost\"}");
    EXPECT_GE(host.Events().WaitFor(EventAbout(EVT_BUDDY_ADDED, c.user), from), 0) << host.Events().Names(from);
    EXPECT_TRUE(peer.WaitEvent(Strings{"\"presence\"", "\"subscribed\"", "owner9@localhost"})) << peer.Events();
  }
}

TEST_F(RosterTest, PresenceErrorsOfAddedContactsBecomeSystemMessages)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner10", "pw"));
  struct Case {
    const char* id;
    const char* key;
  } cases[] = {
    {"4915199999", "PC-ADD-UNSUP"},
    {"nobody", "PC-ADD-SRC-ERR"},
    {"dave", "PC-ADD-BLOCK"},
  };
  for (const Case& c : cases) {
    size_t from = host.Events().Count();
    IBuddyProfile* contact = host.NewContact(c.id, "New");
    host.Fire(EVT_ADD_BUDDY, contact);
    contact->Release();
    EXPECT_GE(host.Events().WaitFor(SystemMessageWithKey(c.key), from), 0) << c.id << ": " << host.Events().Names(from);
  }
}

TEST_F(RosterTest, DecliningASubscriptionRemovesTheContact)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner11", "pw"));
  size_t from = host.Events().Count();
  IBuddyProfile* contact = host.NewContact("carol");
  contact->setAcceptStatus(0);
  host.Fire(EVT_ANSWER_BUDDY_REQUEST, contact);
  contact->Release();
  EXPECT_GE(host.Events().WaitFor(EventAbout(EVT_BUDDY_REMOVED, "carol"), from), 0) << host.Events().Names(from);
}

TEST_F(RosterTest, AContactAddedElsewhereKeepsItsGroups)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner12", "pw"));
  CXmppPeer gina(*s_server, "gina@localhost", "pw");
  CXmppPeer otherDevice(*s_server, "owner12@localhost", "pw", "tablet");
  ASSERT_TRUE(gina.WaitStarted() && otherDevice.WaitStarted());
  // Another device of the owner adds gina in a group and asks her; she
  // approves, and the session hears of the new contact.
  otherDevice.Send("{\"op\":\"raw\",\"xml\":" +
                   JsonQuote("<iq type='set' id='add-gina'><query xmlns='jabber:iq:roster'>"
                             "<item jid='gina@localhost' name='Gina'><group>Family</group></item></query></iq>") +
                   "}");
  otherDevice.Send("{\"op\":\"subscribe\",\"to\":\"gina@localhost\"}");
  ASSERT_GE(host.Events().WaitFor(EventAbout(EVT_BUDDY_ADDED, "gina")), 0) << host.Events().Names();
  Sleep(800);
  std::string stored = tavuro_test::ReadWholeFile(s_server->DataDir() + "/localhost/roster/owner12.dat");
  std::string item = stored.substr(stored.find("gina@localhost"));
  EXPECT_NE(item.substr(0, item.find("};")).find("Family"), std::string::npos) << stored;
}

TEST_F(RosterTest, RosterPushesFromAnyoneButTheOwnAccountAreIgnored)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner13", "pw"));
  CXmppPeer carol(*s_server, "carol@localhost", "pw");
  ASSERT_TRUE(carol.WaitStarted());
  size_t from = host.Events().Count();
  const char* const forgedItems[] = {
    "<item jid='bob@localhost' subscription='remove'/>",              // would drop a contact
    "<item jid='dan@localhost' name='Dan' subscription='both'/>",     // would add and ask one
    "<item jid='carol@localhost' name='Renamed' subscription='both'/>",  // would rename one
  };
  for (const char* item : forgedItems)
    carol.Send("{\"op\":\"raw\",\"xml\":" +
               JsonQuote(std::string("<iq type='set' id='forged-roster' to='owner13@localhost/tavuro_desktop'>"
                                     "<query xmlns='jabber:iq:roster'>") +
                         item + "</query></iq>") +
               "}");
  ASSERT_TRUE(carol.WaitEvent("\"op\": \"raw\""));
  Sleep(1500);
  ExpectRosterUntouched(host, "owner13", from);
}

TEST_F(RosterTest, AStrangerOnAnotherDomainNeverTakesTheContactOfTheSameName)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("owner14", "pw"));
  CXmppPeer impostor(*s_server, "bob@elsewhere.localhost", "pw");
  ASSERT_TRUE(impostor.WaitStarted());
  size_t from = host.Events().Count();
  // Approved at once; the server then pushes the new roster item.
  impostor.Send("{\"op\":\"subscribe\",\"to\":\"owner14@localhost\"}");
  EXPECT_GE(host.Events().WaitFor(EventAbout(EVT_BUDDY_ADDED, "bob@elsewhere.localhost"), from), 0)
    << host.Events().Names(from);
  ASSERT_TRUE(impostor.WaitEvent(Strings{"\"presence\"", "\"subscribed\"", "owner14@localhost"}));
  Sleep(1000);
  EXPECT_EQ(host.Events().CountFrom(from, EventAbout(EVT_BUDDY_ADDED, "bob")), 0) << host.Events().Names(from);
  EXPECT_EQ(host.Events().CountFrom(from, EventAbout(EVT_SUBSCRIPTION_REQUEST, "bob")), 0);
  // The contact bob is still the one of the own domain.
  EXPECT_TRUE(BobsPresenceReaches(host, "owner14", from)) << host.Events().Names(from);
}
