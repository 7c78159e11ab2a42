// Presence both ways, chat messages both ways (phone resource, gateway ids,
// phone numbers, undeliverable), vCards, system messages and the wallet and
// premium-SMS queries, through the layer against a real Prosody.
#include "XMPPTestHost.h"

using namespace xmpp_test;

namespace {

const char* const kGateway = "joe+yahoo.gateway.tavuro.net";
typedef std::vector<std::string> Strings;

class MessagingTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer("tavuro_known_numbers = { \"4915100000\" }\n");
    for (const char* user : {"alice", "bob", "carol", kGateway})
      s_server->Register(user, "pw");
    s_server->Register("bob", "pw", "elsewhere.localhost");
    std::string roster = std::string("{ [false] = { version = 1; pending = {} };") +
                         " [\"bob@localhost\"] = { subscription = \"both\"; name = \"Bobby\"; groups = {} };"
                         " [\"" + kGateway + "@localhost\"] = { subscription = \"both\"; name = \"Joe\"; groups = {} }; }";
    s_server->WriteStore("localhost", "roster", "alice", roster);
    s_server->WriteStore("localhost", "roster", "bob",
                         "{ [false] = { version = 1; pending = {} };"
                         " [\"alice@localhost\"] = { subscription = \"both\"; name = \"Alice\"; groups = {} }; }");
    ASSERT_TRUE(s_server->Start());
  }
  static void TearDownTestSuite()
  {
    delete s_server;
    s_server = nullptr;
  }

  void SendMessage(CXMPPTestHost& host, const std::string& recipient, const std::string& body,
                   tagSEND_MEDIUM medium = SEND_MEDIUM_CHAT, std::string* recipientAfter = nullptr)
  {
    IMessage* message = host.New<IMessage>(CDT_MESSAGE);
    message->setRecipient(W16(recipient));
    message->setMessage(W16(body));
    message->setSendMedium(medium);
    // The ring members after the layer see the event's own record changed.
    IApplicationEvent* evt = host.New<IApplicationEvent>(CDT_APPLICATION_EVENT);
    evt->SetParameters(EVT_SEND_MESSAGE, APPCOM_VIEW, message);
    message->Release();
    host.Layer()->HandleEvent(evt);
    void* sent = nullptr;
    if (recipientAfter != nullptr && evt->GetData()->GetDataInterface(CDT_MESSAGE, &sent)) {
      *recipientAfter = U8(static_cast<IMessage*>(sent)->getRecipient());
      static_cast<IMessage*>(sent)->Release();
    }
    evt->Release();
  }

  static EventMatch MessageWithBody(const std::string& body)
  {
    return [body](const CRecordedEvent& e) {
      return e.id == EVT_MESSAGE_RECEIVED && U8(e.Message()->getMessage()) == body;
    };
  }

  static CProsodyServer* s_server;
};

CProsodyServer* MessagingTest::s_server = nullptr;

} // namespace

TEST_F(MessagingTest, OwnStatusReachesContactsAsPresence)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  CXmppPeer bob(*s_server, "bob@localhost", "pw");
  ASSERT_TRUE(bob.WaitStarted());
  struct Case {
    tagSTATUS status;
    const char* text;
    Strings seen;  // what bob's presence event holds
    const char* storedText;
  } cases[] = {
    {STATUS_AWAY, "lunch", {"\"show\": \"away\"", "\"status\": \"lunch\""}, "lunch"},
    {STATUS_BUSY, "", {"\"show\": \"dnd\""}, ""},
    {STATUS_IDLE, "anything", {"\"show\": \"xa\"", "\"status\": \"Idle\""}, "Idle"},
    {STATUS_AVAILABLE, "back", {"\"type\": \"available\"", "\"status\": \"back\""}, "back"},
    {STATUS_OFFLINE, "", {"\"type\": \"unavailable\"", "alice@localhost/tavuro_desktop"}, ""},
  };
  for (const Case& c : cases) {
    size_t from = host.Events().Count();
    IUserProfile* profile = host.New<IUserProfile>(CDT_USER_PROFILE);
    profile->setStatus(c.status);
    profile->setStatusMessage(W16(c.text));
    host.Fire(EVT_SET_STATUS, profile);
    profile->Release();
    Strings seen = c.seen;
    seen.push_back("alice@localhost");
    EXPECT_TRUE(bob.WaitEvent(seen)) << c.status << ": " << bob.Events();
    int set = host.Events().WaitFor(EVT_STATUS_SET, from);
    ASSERT_GE(set, 0) << c.status;
    CRecordedEvent e = host.Events().At(static_cast<size_t>(set));
    EXPECT_EQ(e.User()->getStatus(), c.status);
    EXPECT_EQ(U8(e.User()->getStatusMessage()), c.storedText);
  }
  // Invisible sends its own presence and no EVT_STATUS_SET.
  size_t from = host.Events().Count();
  IUserProfile* profile = host.New<IUserProfile>(CDT_USER_PROFILE);
  profile->setStatus(STATUS_INVISIBLE);
  host.Fire(EVT_SET_STATUS, profile);
  profile->Release();
  Sleep(600);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_STATUS_SET), 0);
}

TEST_F(MessagingTest, ContactsPresenceUpdatesTheirStatus)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  CXmppPeer bob(*s_server, "bob@localhost", "pw");
  ASSERT_TRUE(bob.WaitStarted());
  struct Case {
    const char* command;
    tagSTATUS status;
    const char* text;
  } cases[] = {
    {"{\"op\":\"presence\",\"show\":\"away\",\"status\":\"out\"}", STATUS_AWAY, "out"},
    {"{\"op\":\"presence\",\"show\":\"dnd\"}", STATUS_BUSY, ""},
    {"{\"op\":\"presence\",\"show\":\"xa\",\"status\":\"gone\"}", STATUS_IDLE, "gone"},
    {"{\"op\":\"presence\",\"show\":\"chat\",\"status\":\"talk\"}", STATUS_AVAILABLE, "talk"},
    {"{\"op\":\"presence\",\"status\":\"frozen unknown-number presence\"}", STATUS_AVAILABLE,
     "frozen unknown-number presence"},
    {"{\"op\":\"presence\",\"type\":\"unavailable\"}", STATUS_OFFLINE, ""},
  };
  for (const Case& c : cases) {
    size_t from = host.Events().Count();
    bob.Send(c.command);
    int at = host.Events().WaitFor(
      [&c](const CRecordedEvent& e) {
        return e.id == EVT_BUDDY_UPDATED && e.Id() == "bob" && e.User()->getStatus() == c.status &&
               U8(e.User()->getStatusMessage()) == c.text;
      },
      from);
    EXPECT_GE(at, 0) << c.command << ": " << host.Events().Names(from);
    // Words in a status text raise nothing.
    EXPECT_EQ(host.Events().CountFrom(from, EVT_SYSTEM_MESSAGE), 0) << c.command;
  }
  // Available from the phone shows as mobile.
  CXmppPeer phone(*s_server, "bob@localhost", "pw", "Phone");
  ASSERT_TRUE(phone.WaitStarted());
  EXPECT_GE(host.Events().WaitFor([](const CRecordedEvent& e) {
    return e.id == EVT_BUDDY_UPDATED && e.Id() == "bob" && e.User()->getStatus() == STATUS_MOBILE;
  }),
            0)
    << host.Events().Names();
}

TEST_F(MessagingTest, MessagesTravelBothWays)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  CXmppPeer bob(*s_server, "bob@localhost", "pw", "desk");
  CXmppPeer bobPhone(*s_server, "bob@localhost", "pw", "Phone");
  CXmppPeer joe(*s_server, std::string(kGateway) + "@localhost", "pw");
  ASSERT_TRUE(bob.WaitStarted() && bobPhone.WaitStarted() && joe.WaitStarted());

  // In: the sender's contact record comes with the message.
  bob.Send("{\"op\":\"message\",\"to\":\"alice@localhost\",\"body\":\"hello alice, unknown-number message\"}");
  int in = host.Events().WaitFor(MessageWithBody("hello alice, unknown-number message"));
  ASSERT_GE(in, 0) << host.Events().Names();
  CRecordedEvent received = host.Events().At(static_cast<size_t>(in));
  EXPECT_EQ(U8(received.Message()->getSender()), "bob");
  EXPECT_EQ(U8(received.Message()->getRecipient()), "alice");
  IMessage_01* part = received.Part<IMessage_01>(CDT_MESSAGE_01);
  ASSERT_NE(part->GetBuddyProfile(), nullptr);
  EXPECT_EQ(U8(part->GetBuddyProfile()->getScreenName()), "Bobby");
  // Words in a message body raise nothing.
  EXPECT_EQ(host.Events().CountFrom(0, EVT_MESSAGE_UNDELIVERABLE), 0);

  // Out: the medium decides the phone resource; a gateway id is escaped.
  struct Case {
    const char* what;
    std::string recipient;
    tagSEND_MEDIUM medium;
    CXmppPeer* receiver;
    CXmppPeer* notReceiver;
    const char* recipientAfter;
  } cases[] = {
    {"chat", "bob", SEND_MEDIUM_CHAT, &bob, nullptr, "bob"},
    {"phone", "bob", SEND_MEDIUM_MOBILE, &bobPhone, &bob, "bob"},
    {"gateway", "joe@yahoo.gateway.tavuro.net", SEND_MEDIUM_CHAT, &joe, nullptr, kGateway},
  };
  for (const Case& c : cases) {
    std::string body = std::string("to ") + c.what;
    std::string after;
    SendMessage(host, c.recipient, body, c.medium, &after);
    EXPECT_EQ(after, c.recipientAfter) << c.what;
    EXPECT_TRUE(c.receiver->WaitEvent(Strings{"\"message\"", "\"body\": \"" + body + "\"", "alice@localhost"}))
      << c.what << ": " << c.receiver->Events();
    if (c.notReceiver != nullptr) {
      EXPECT_FALSE(c.notReceiver->FindLine(Strings{"\"body\": \"" + body + "\""})) << c.what;
    }
  }
}

TEST_F(MessagingTest, ASenderOnAnotherDomainIsNoContactOfTheSameName)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  CXmppPeer other(*s_server, "bob@elsewhere.localhost", "pw");
  ASSERT_TRUE(other.WaitStarted());
  other.Send("{\"op\":\"message\",\"to\":\"alice@localhost\",\"body\":\"not your bob\"}");
  int in = host.Events().WaitFor(MessageWithBody("not your bob"));
  ASSERT_GE(in, 0) << host.Events().Names();
  CRecordedEvent received = host.Events().At(static_cast<size_t>(in));
  EXPECT_EQ(U8(received.Message()->getSender()), "bob@elsewhere.localhost");
  IBuddyProfile* sender = received.Part<IMessage_01>(CDT_MESSAGE_01)->GetBuddyProfile();
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(U8(sender->getScreenName()), "");
  // Its presence does not change the contact either.
  size_t from = host.Events().Count();
  other.Send("{\"op\":\"raw\",\"xml\":" + JsonQuote("<presence to='alice@localhost'><show>dnd</show></presence>") + "}");
  Sleep(800);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_BUDDY_UPDATED), 0) << host.Events().Names(from);
}

TEST_F(MessagingTest, PhoneNumbersAreReachedOrReportedUndeliverable)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  SendMessage(host, "4915100000", "sms text", SEND_MEDIUM_MOBILE);
  int echo = host.Events().WaitFor(MessageWithBody("received: sms text"));
  ASSERT_GE(echo, 0) << host.Events().Names();
  EXPECT_EQ(U8(host.Events().At(static_cast<size_t>(echo)).Message()->getSender()), "4915100000");
  // Not in the buddy list: never the phone resource.
  EXPECT_TRUE(s_server->WaitJournal("phone-message 4915100000 \n"));

  size_t from = host.Events().Count();
  SendMessage(host, "4915199999", "lost text", SEND_MEDIUM_MOBILE);
  EXPECT_GE(host.Events().WaitFor(EVT_MESSAGE_UNDELIVERABLE, from), 0) << host.Events().Names(from);
  EXPECT_EQ(host.Events().CountFrom(from, SystemMessageWithKey("PC-ERROR")), 0);
}

TEST_F(MessagingTest, AStoredVCardReachesTheContactsThatFetchIt)
{
  {
    CXMPPTestHost bob(*s_server);
    ASSERT_TRUE(bob.LoginAndWaitRoster("bob", "pw"));
    IUserProfile* profile = bob.New<IUserProfile>(CDT_USER_PROFILE);
    profile->setName(L"Bob", L"Builder");
    bob.Fire(EVT_STORE_VCARD, profile);
    profile->Release();
    Sleep(800);
  }
  CXMPPTestHost host(*s_server);
  host.Login("alice", "pw");
  int updated = host.Events().WaitFor([](const CRecordedEvent& e) {
    return e.id == EVT_BUDDY_UPDATED && e.Id() == "bob" && U8(e.User()->getFirstName()) == "Bob";
  });
  ASSERT_GE(updated, 0) << host.Events().Names();
  EXPECT_EQ(U8(host.Events().At(static_cast<size_t>(updated)).User()->getLastName()), "Builder");
}

TEST_F(MessagingTest, SystemMessagesComeFromTheServerOnly)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  CXmppPeer carol(*s_server, "carol@localhost", "pw");
  ASSERT_TRUE(carol.WaitStarted());
  carol.Send("{\"op\":\"sysmsg\",\"to\":\"alice@localhost\",\"name\":\"PC-PROMO\",\"type\":\"2\",\"body\":\"news\"}");
  int at = host.Events().WaitFor(SystemMessageWithKey("PC-PROMO"));
  ASSERT_GE(at, 0) << host.Events().Names();
  ISystemMessage* message = host.Events().At(static_cast<size_t>(at)).System();
  EXPECT_EQ(U8(message->getMsgContent()), "news");
  EXPECT_EQ(static_cast<int>(message->getMsgType()), 1);
  EXPECT_EQ(message->IsFinal(), 1);
  EXPECT_EQ(message->IsModal(), 0);

  // The same payload from a user is an ordinary message.
  size_t from = host.Events().Count();
  carol.Send("{\"op\":\"raw\",\"xml\":" +
             JsonQuote("<message to='alice@localhost' type='chat'><body>fake notice</body>"
                       "<event xmlns='urn:tavuro:sysmsg'><name>PC-FAKE</name><type>1</type></event></message>") +
             "}");
  EXPECT_GE(host.Events().WaitFor(MessageWithBody("fake notice"), from), 0) << host.Events().Names(from);
  EXPECT_EQ(host.Events().CountFrom(from, SystemMessageWithKey("PC-FAKE")), 0);
}

TEST_F(MessagingTest, WalletAndPremiumSmsQueriesReachTheirServices)
{
  CXMPPTestHost host(*s_server);
  host.Fire(EVT_ENABLE_LOGS);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "pw"));
  IUserProfile* profile = host.New<IUserProfile>(CDT_USER_PROFILE);
  profile->SetWalletCurrency(L"EUR");
  host.Fire(EVT_GET_WALLET_BALANCE, profile);
  profile->Release();
  IBuddyProfile* contact = host.NewContact("bob");
  host.Fire(EVT_GET_PSMS_RATE, contact);
  contact->Release();
  EXPECT_TRUE(s_server->WaitJournal("wallet-balance balance EUR"));
  EXPECT_TRUE(s_server->WaitJournal("psms-rate rate bob@localhost"));
  // Both answers arrive (the layer only writes them to standard output).
  EXPECT_TRUE(WaitUntil(
    [&] {
      std::string log = tavuro_test::ReadWholeFile(host.LogFilePath());
      return log.find("<balance>12.50</balance>") != std::string::npos &&
             log.find("<rate>0.99</rate>") != std::string::npos;
    },
    5000));
}

TEST_F(MessagingTest, SigningInOfflineSendsNoAvailablePresence)
{
  struct Case {
    tagSTATUS status;
    bool seen;
  } cases[] = {{STATUS_OFFLINE, false}, {STATUS_AVAILABLE, true}};
  CXmppPeer bob(*s_server, "bob@localhost", "pw");
  ASSERT_TRUE(bob.WaitStarted());
  for (const Case& c : cases) {
    CXMPPTestHost host(*s_server);
    host.Login("alice", "pw", c.status);
    ASSERT_GE(host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED), 0);
    Strings available{"\"presence\"", "alice@localhost/tavuro_desktop", "\"type\": \"available\"", "\"priority\": 5"};
    EXPECT_EQ(bob.WaitEvent(available, c.seen ? 10000 : 1500), c.seen) << c.status << ": " << bob.Events();
  }
}
