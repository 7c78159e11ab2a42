// The service's stanza extensions: parsing the payloads the server sends,
// building the elements the client sends, their filters and empty clones;
// and the escaping of gateway recipients.
#include <algorithm>
#include <memory>
#include "ComponentModule.h"
#include "Shared/IMessage.h"
#include "TavuroGTest.h"
#include "XMPP/CAddByEmailExtension.h"
#include "XMPP/CBlockExtension.h"
#include "XMPP/CBlockListExtension.h"
#include "XMPP/CSysMsgExtension.h"
#include "XMPP/CTavuroXMPPLayer.h"
#include "XMPP/CToken.h"
#include "XMPP/CUnblockExtension.h"
#include "XMPP/glxPSMSRateExt.h"
#include "XMPP/glxWalletBalExt.h"

namespace {

// The first element of an XML text.
class CParsed : public gloox::TagHandler {
public:
  explicit CParsed(const std::string& xml)
  {
    gloox::Parser parser(this);
    std::string copy = xml;
    parser.feed(copy);
  }
  void handleTag(gloox::Tag* tag) override
  {
    if (m_tag == nullptr)
      m_tag.reset(tag->clone());
  }
  const gloox::Tag* Get() const { return m_tag.get(); }

private:
  std::unique_ptr<gloox::Tag> m_tag;
};

std::string Xml(const gloox::StanzaExtension& extension)
{
  std::unique_ptr<gloox::Tag> tag(extension.tag());
  return tag != nullptr ? tag->xml() : std::string("<none>");
}

typedef std::vector<std::string> Strings;

} // namespace

TEST(StanzaExtensions, FiltersNameTheirPayloads)
{
  struct Case {
    std::unique_ptr<gloox::StanzaExtension> extension;
    const char* filter;
  };
  Case cases[] = {
    {std::unique_ptr<gloox::StanzaExtension>(new CToken()), "/iq/tokens[@xmlns='urn:tavuro:api']"},
    {std::unique_ptr<gloox::StanzaExtension>(new CBlockListExtension()), "/iq/blocklist[@xmlns='urn:xmpp:blocking']"},
    {std::unique_ptr<gloox::StanzaExtension>(new CBlockExtension()), "/iq/block[@xmlns='urn:xmpp:blocking']"},
    {std::unique_ptr<gloox::StanzaExtension>(new CUnblockExtension()), "/iq/unblock[@xmlns='urn:xmpp:blocking']"},
    {std::unique_ptr<gloox::StanzaExtension>(new CAddByEmailExtension()), "/iq/query[@xmlns='tavuro:iq:roster']"},
    {std::unique_ptr<gloox::StanzaExtension>(new CSysMsgExtension()), "/message/event[@xmlns='urn:tavuro:sysmsg']"},
    {std::unique_ptr<gloox::StanzaExtension>(new glxWalletBalExt()), "/iq/wallet[@xmlns='urn:tavuro:wallet/']"},
    {std::unique_ptr<gloox::StanzaExtension>(new glxPSMSRateExt()), "/iq/psms[@xmlns='urn:tavuro:psms/']"},
  };
  std::vector<int> types;
  for (const Case& c : cases) {
    EXPECT_EQ(c.extension->filterString(), c.filter);
    EXPECT_GT(c.extension->extensionType(), gloox::ExtUser) << c.filter;
    types.push_back(c.extension->extensionType());
  }
  std::sort(types.begin(), types.end());
  EXPECT_EQ(std::unique(types.begin(), types.end()), types.end());
}

TEST(StanzaExtensions, TokensParseInOrderAndBuildBack)
{
  CParsed payload("<tokens xmlns='urn:tavuro:api'><token>t1</token><token>t2</token><token>t3</token></tokens>");
  std::unique_ptr<gloox::StanzaExtension> parsed(CToken().newInstance(payload.Get()));
  const CToken& tokens = static_cast<const CToken&>(*parsed);
  EXPECT_EQ(tokens.Tokens(), (Strings{"t1", "t2", "t3"}));
  EXPECT_EQ(Xml(tokens), "<tokens xmlns='urn:tavuro:api'><token>t1</token><token>t2</token><token>t3</token></tokens>");
  std::unique_ptr<gloox::StanzaExtension> empty(parsed->clone());
  EXPECT_EQ(Xml(*empty), "<tokens xmlns='urn:tavuro:api'/>");
}

TEST(StanzaExtensions, BlockingPayloadsKeepTheirAddressesInOrder)
{
  struct Case {
    std::unique_ptr<CJidListExtension> prototype;
    const char* element;
  };
  Case cases[] = {
    {std::unique_ptr<CJidListExtension>(new CBlockListExtension()), "blocklist"},
    {std::unique_ptr<CJidListExtension>(new CBlockExtension()), "block"},
    {std::unique_ptr<CJidListExtension>(new CUnblockExtension()), "unblock"},
  };
  for (const Case& c : cases) {
    std::string element = c.element;
    std::string xml = "<" + element + " xmlns='urn:xmpp:blocking'><item jid='bob@localhost'/>"
                      "<item jid='carol@elsewhere'/></" + element + ">";
    CParsed payload(xml);
    std::unique_ptr<gloox::StanzaExtension> parsed(c.prototype->newInstance(payload.Get()));
    const CJidListExtension& list = static_cast<const CJidListExtension&>(*parsed);
    EXPECT_EQ(list.Jids(), (Strings{"bob@localhost", "carol@elsewhere"})) << element;
    EXPECT_EQ(Xml(list), xml) << element;
    std::unique_ptr<gloox::StanzaExtension> empty(parsed->clone());
    EXPECT_TRUE(static_cast<const CJidListExtension&>(*empty).Jids().empty()) << element;

    CParsed none("<" + element + " xmlns='urn:xmpp:blocking'/>");
    std::unique_ptr<gloox::StanzaExtension> nothing(c.prototype->newInstance(none.Get()));
    EXPECT_TRUE(static_cast<const CJidListExtension&>(*nothing).Jids().empty()) << element;
  }
}

TEST(StanzaExtensions, AddByEmailKeepsTheLastItemAndListsEveryOne)
{
  CParsed payload("<query xmlns='tavuro:iq:roster'><item jid='first@localhost'/><item jid='second@localhost'/></query>");
  std::unique_ptr<gloox::StanzaExtension> parsed(CAddByEmailExtension().newInstance(payload.Get()));
  const CAddByEmailExtension& found = static_cast<const CAddByEmailExtension&>(*parsed);
  EXPECT_EQ(found.Jid(), "second@localhost");
  EXPECT_EQ(found.Jids(), (std::vector<std::string>{"first@localhost", "second@localhost"}));
  EXPECT_EQ(Xml(found), "<query xmlns='tavuro:iq:roster'><item jid='second@localhost'/></query>");
  std::unique_ptr<gloox::StanzaExtension> empty(parsed->clone());
  EXPECT_EQ(static_cast<const CAddByEmailExtension&>(*empty).Jid(), "");
  EXPECT_TRUE(static_cast<const CAddByEmailExtension&>(*empty).Jids().empty());
}

TEST(StanzaExtensions, SystemMessagesParseWithOrWithoutAType)
{
  struct Case {
    const char* payload;
    const char* name;
    const char* built;
  } cases[] = {
    {"<event xmlns='urn:tavuro:sysmsg'><name>PC-PROMO</name><type>2</type><extra/></event>", "PC-PROMO",
     "<event xmlns='urn:tavuro:sysmsg'><name>PC-PROMO</name><type>2</type></event>"},
    {"<event xmlns='urn:tavuro:sysmsg'><name>PC-NEWS</name></event>", "PC-NEWS",
     "<event xmlns='urn:tavuro:sysmsg'><name>PC-NEWS</name><type/></event>"},
    {"<event xmlns='urn:tavuro:sysmsg'/>", "", "<event xmlns='urn:tavuro:sysmsg'><name/><type/></event>"},
  };
  for (const Case& c : cases) {
    CParsed payload(c.payload);
    std::unique_ptr<gloox::StanzaExtension> parsed(CSysMsgExtension().newInstance(payload.Get()));
    const CSysMsgExtension& event = static_cast<const CSysMsgExtension&>(*parsed);
    EXPECT_EQ(event.Name(), c.name) << c.payload;
    EXPECT_EQ(Xml(event), c.built) << c.payload;
    std::unique_ptr<gloox::StanzaExtension> empty(parsed->clone());
    EXPECT_EQ(Xml(*empty), "<none>");
  }
}

TEST(StanzaExtensions, WalletAndPremiumSmsRepliesAreCopied)
{
  CParsed wallet("<wallet xmlns='urn:tavuro:wallet/'><balance>12.50</balance><currency>EUR</currency></wallet>");
  std::unique_ptr<gloox::StanzaExtension> balance(glxWalletBalExt().newInstance(wallet.Get()));
  EXPECT_EQ(static_cast<const CCopiedElementExtension&>(*balance).ChildText("balance"), "12.50");
  EXPECT_EQ(static_cast<const CCopiedElementExtension&>(*balance).ChildText("currency"), "EUR");
  EXPECT_EQ(Xml(*balance), "<wallet><balance>12.50</balance><currency>EUR</currency></wallet>");

  CParsed psms("<psms xmlns='urn:tavuro:psms/'><rate>0.99</rate></psms>");
  std::unique_ptr<gloox::StanzaExtension> rate(glxPSMSRateExt().newInstance(psms.Get()));
  EXPECT_EQ(static_cast<const CCopiedElementExtension&>(*rate).ChildText("rate"), "0.99");
  EXPECT_EQ(static_cast<const CCopiedElementExtension&>(*rate).ChildText("currency"), "");
  std::unique_ptr<gloox::StanzaExtension> empty(rate->clone());
  EXPECT_EQ(Xml(*empty), "<none>");
}

TEST(RecipientEscaping, GatewayIdsTravelWithPlusSigns)
{
  tavuro_test::CComponentModule tessik("Tessik");
  IDataFactory2* factory = tessik.Query<IDataFactory2>(IID_IDataFactory2);
  ASSERT_NE(factory, nullptr);
  struct Case {
    const wchar_t* id;
    const wchar_t* sent;
  } cases[] = {
    {L"joe@yahoo.gateway.tavuro.net", L"joe+yahoo.gateway.tavuro.net"},
    {L"a@b@c", L"a+b+c"},
    {L"@leading", L"@leading"},
    {L"plain", L"plain"},
    {L"", L""},
  };
  for (const Case& c : cases) {
    IDataContainer* record = nullptr;
    factory->CreateInstance(CDT_MESSAGE, &record);
    IMessage* message = static_cast<IMessage*>(record);
    message->setRecipient(c.id);
    CTavuroXMPPLayer::EscapeRecipient(message);
    EXPECT_EQ(message->getRecipient(), CString(c.sent)) << tavuro_test::Narrow(c.id);
    record->Release();
  }
  factory->Release();
}
