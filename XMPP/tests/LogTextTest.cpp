// What the layer writes of the library's log: secrets masked, the line's
// form, the reading of a SASL failure, and the id of an address.
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "XMPP/CAccount.h"
#include "XMPP/XMPPText.h"

using namespace tavuro_xmpp;

TEST(LogMasking, SecretsOfTheTrafficNeverAppear)
{
  struct Case {
    const char* what;
    const char* xml;
    const char* masked;
  } cases[] = {
    {"SASL PLAIN", "<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>AGFsaWNlAHNlY3JldA==</auth>",
     "<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>****</auth>"},
    {"SASL exchange",
     "<challenge xmlns='x'>cj1hYmM=</challenge><response xmlns='x'>Yz1iaXdz</response><success xmlns='x'>dj1x</success>",
     "<challenge xmlns='x'>****</challenge><response xmlns='x'>****</response><success xmlns='x'>****</success>"},
    {"empty auth", "<auth xmlns='x' mechanism='ANONYMOUS'/>", "<auth xmlns='x' mechanism='ANONYMOUS'/>"},
    {"legacy password", "<query xmlns='jabber:iq:auth'><username>a</username><password>pw</password></query>",
     "<query xmlns='jabber:iq:auth'><username>a</username><password>****</password></query>"},
    {"tokens", "<tokens xmlns='urn:tavuro:api'><token>t1</token><token>t2</token></tokens>",
     "<tokens xmlns='urn:tavuro:api'><token>****</token><token>****</token></tokens>"},
    {"password field",
     "<x xmlns='jabber:x:data' type='submit'><field type='text-single' var='walletid'><value>w1</value></field>"
     "<field type='text-private' var=\"password\"><value>secret</value></field><field var='n'><value>v</value></field></x>",
     "<x xmlns='jabber:x:data' type='submit'><field type='text-single' var='walletid'><value>w1</value></field>"
     "<field type='text-private' var=\"password\"><value>****</value></field><field var='n'><value>v</value></field></x>"},
    {"words in a body", "<message><body>my &lt;password&gt; is frozen</body></message>",
     "<message><body>my &lt;password&gt; is frozen</body></message>"},
    {"not XML", "Connecting to 127.0.0.1:5222", "Connecting to 127.0.0.1:5222"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaskSecrets(c.xml), c.masked) << c.what;
}

TEST(LogLine, NamesLevelAndAreaAndDropsEmptyText)
{
  struct Case {
    gloox::LogLevel level;
    int area;
    const char* message;
    const char* line;
  } cases[] = {
    {gloox::LogLevelDebug, 0x40000, "<presence/>", "[XMPP: Level=LogLevelDebug Area=LogAreaXmlOutgoing]\n**\n<presence/>\n**\n"},
    {gloox::LogLevelWarning, 8, "  spaced  ", "[XMPP: Level=LogLevelWarning Area=LogAreaClassClientbase]\n**\nspaced\n**\n"},
    {gloox::LogLevelError, 0x123, "odd", "[XMPP: Level=LogLevelError Area=]\n**\nodd\n**\n"},
    {gloox::LogLevelDebug, 0x20000, " \n ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tavuro_test::Narrow(CAccount::FormatLogLine(c.level, static_cast<gloox::LogArea>(c.area), c.message)),
              c.line)
      << c.message;
}

TEST(SaslFailure, OnlyTheServersFrozenVerdictCounts)
{
  struct Case {
    const char* xml;
    bool frozen;
  } cases[] = {
    {"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><account-disabled/><text>Account frozen</text></failure>", true},
    {"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/><text>account frozen by support</text></failure>",
     true},
    {"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>", false},
    {"<failure xmlns='urn:ietf:params:xml:ns:xmpp-tls'><account-disabled/></failure>", false},
    {"<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/><text>Frozen</text></failure>", false},
    {"<failure", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAccount::IsFrozenSaslFailure(c.xml), c.frozen) << c.xml;
}

TEST(Addresses, TheIdIsTheTrimmedUserPart)
{
  struct Case {
    const char* jid;
    const char* id;
  } cases[] = {
    {"alice@localhost", "alice"}, {" bob @localhost/res", "bob"}, {"nouser", "nouser"}, {"@domain", ""},
    {"a@b@c", "a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tavuro_test::Narrow(JidUserPart(std::string(c.jid))), c.id) << c.jid;
  EXPECT_TRUE(SameBareJid("Alice@LocalHost", "alice@localhost"));
  EXPECT_FALSE(SameBareJid("alice@elsewhere", "alice@localhost"));
}
