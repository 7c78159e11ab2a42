// XMPP stanzas through the XMPP layer, as a hostile server or contact sends
// them: a real Prosody passes each generated stanza on to the signed-in
// layer with the sender of the case's choosing (the test module's relay
// order), or writes the case's bytes raw into the layer's stream (its
// inject order). The stanzas are those the layer reads: chat messages,
// message errors, service system messages, presence of contacts, of the own
// account and of strangers with every type, show, status and priority,
// presence errors, block-list answers and pushes, add-by-e-mail answers,
// token replies, roster pushes, wallet and premium-SMS answers, and queries
// the library answers itself; each with values at and past their bounds,
// senders that are no address, and, raw, the shared damage. After each
// batch a chat message with a marker follows: the layer must show it, or
// end its session as for a lost connection and sign in again.
#include <memory>
#include <nlohmann/json.hpp>
#include "CFuzzInputs.h"
#include "FuzzXml.h"
#include "XMPP/tests/XMPPTestHost.h"

namespace tavuro_fuzz {

namespace {

using xmpp_test::CConnectionSetup;
using xmpp_test::CRecordedEvent;
using xmpp_test::CXMPPTestHost;

const char s_user[] = "fuzzee";
const char s_contacts[][4] = {"c1", "c2", "c3"};
const char s_marker[] = "marker";
// Stanzas sent in one batch, at most, and the bytes of one batch.
constexpr size_t s_batchStanzas = 12;
constexpr size_t s_batchBytes = 48 * 1024;

// A text as XML carries it: escaped, valid UTF-8, no character XML forbids
// (the server parses what it relays, and would end the sender's stream).
std::string SafeText(CFuzzRandom& random)
{
  static const char* const s_texts[] = {
      "hello", "Remove", "REMOVE", "remove ", "", " ", "frozen", "unknown-number", "presence unknown-number",
      "\xC3\xA4\xC3\xB6\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "<b>&amp;</b>", "%s%n%x", "[SKIN_PATH]",
      "http://example.com/?a=1&b=2", "javascript:alert(1)", "line\nbreak\r\nand\ttab", "Phone", "Idle",
  };
  std::string text;
  for (int i = random.Below(3); i >= 0; --i)
    text += random.Pick(s_texts);
  if (random.OneIn(30))
    text += std::string(static_cast<size_t>(random.Between(1000, 30000)), 'w');
  return XmlEscape(text);
}

std::string Jid(CFuzzRandom& random)
{
  static const char* const s_jids[] = {
      "c1@localhost", "c2@localhost/Phone", "c3@localhost/res", "fuzzee@localhost", "fuzzee@localhost/other",
      "localhost", "stranger@localhost/x", "", "@", "a@b@c", "x@", "/r", "c1@localhost/", "wallet.localhost",
      "psms.localhost", "\xC3\xBC@localhost", "C1@LOCALHOST", "c1+network@localhost", "4915100000@localhost",
  };
  return random.OneIn(40) ? std::string(static_cast<size_t>(random.Between(1000, 3000)), 'j') + "@localhost"
                          : random.Pick(s_jids);
}

std::string Attribute(const char* name, const std::string& value)
{
  return std::string(" ") + name + "='" + XmlEscape(value) + "'";
}

std::string Maybe(CFuzzRandom& random, const char* name, const std::string& value, int oneIn = 3)
{
  return random.OneIn(oneIn) ? std::string() : Attribute(name, value);
}

std::string ErrorElement(CFuzzRandom& random)
{
  static const char* const s_conditions[] = {"not-allowed", "item-not-found", "service-unavailable", "bad-request",
                                             "forbidden", "undefined-condition", "no-such-condition"};
  static const char* const s_types[] = {"cancel", "modify", "auth", "wait", "x"};
  std::string inner = "<" + std::string(random.Pick(s_conditions)) + " xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>";
  if (random.OneIn(2))
    inner += random.OneIn(2) ? "<unknown-number xmlns='urn:tavuro:api'/>" : "<blocked xmlns='urn:xmpp:blocking:errors'/>";
  if (random.OneIn(3))
    inner += "<text xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'>" + SafeText(random) + "</text>";
  return "<error" + Maybe(random, "type", random.Pick(s_types), 5) + ">" + inner + "</error>";
}

std::string Message(CFuzzRandom& random)
{
  static const char* const s_types[] = {"chat", "chat", "normal", "error", "headline", "groupchat", "", "bogus"};
  std::string type = random.Pick(s_types);
  std::string body;
  for (int i = random.Below(3); i > 0; --i)
    body += "<body" + Maybe(random, "xml:lang", random.OneIn(2) ? "en" : "de", 2) + ">" + SafeText(random) + "</body>";
  if (random.OneIn(3)) {
    std::string event;
    if (!random.OneIn(4))
      event += "<name>" + (random.OneIn(2) ? std::string("PC-SYS-NOTICE") : SafeText(random)) + "</name>";
    if (!random.OneIn(4))
      event += "<type>" + XmlEscape(random.Number()) + "</type>";
    if (random.OneIn(5))
      event += event;
    body += "<event xmlns='" + std::string(random.OneIn(6) ? "urn:tavuro:other" : "urn:tavuro:sysmsg") + "'>" +
            event + "</event>";
  }
  if (type == "error" || random.OneIn(10))
    body += ErrorElement(random);
  if (random.OneIn(5))
    body += "<thread>t" + XmlEscape(random.Number()) + "</thread><subject>" + SafeText(random) + "</subject>";
  if (random.OneIn(6))
    body += "<x xmlns='jabber:x:data' type='submit'><field var='password' type='text-private'><value>v</value>"
            "</field></x>";
  return "<message" + Maybe(random, "type", type, 6) + Maybe(random, "id", random.Number()) + ">" + body + "</message>";
}

std::string Presence(CFuzzRandom& random)
{
  static const char* const s_types[] = {"",           "",        "unavailable", "subscribe", "subscribed",
                                        "unsubscribe", "unsubscribed", "probe", "error", "invisible", "bogus"};
  static const char* const s_shows[] = {"away", "dnd", "xa", "chat", "", "bogus"};
  std::string type = random.Pick(s_types);
  std::string children;
  if (random.OneIn(2))
    children += "<show>" + std::string(random.Pick(s_shows)) + "</show>";
  if (random.OneIn(2))
    children += "<status>" + SafeText(random) + "</status>";
  if (random.OneIn(2))
    children += "<priority>" + XmlEscape(random.Number()) + "</priority>";
  if (type == "error" || random.OneIn(12))
    children += ErrorElement(random);
  if (random.OneIn(8))
    children += "<x xmlns='vcard-temp:x:update'><photo>" + SafeText(random) + "</photo></x>";
  return "<presence" + (type.empty() ? std::string() : Attribute("type", type)) + ">" + children + "</presence>";
}

std::string Items(CFuzzRandom& random, bool withSubscription)
{
  static const char* const s_subscriptions[] = {"both", "to", "from", "none", "remove", "bogus", ""};
  std::string items;
  for (int i = random.Below(5); i > 0; --i) {
    std::string attributes = Maybe(random, "jid", Jid(random), 8);
    if (withSubscription) {
      attributes += Maybe(random, "subscription", random.Pick(s_subscriptions));
      attributes += Maybe(random, "name", SafeText(random));
      attributes += Maybe(random, "ask", "subscribe");
      if (random.OneIn(3))
        attributes += Attribute("email", "a@b.test");
    }
    std::string groups;
    if (withSubscription && random.OneIn(2))
      groups = "<group>" + SafeText(random) + "</group>";
    items += "<item" + attributes + (groups.empty() ? "/>" : ">" + groups + "</item>");
  }
  return items;
}

std::string Iq(CFuzzRandom& random)
{
  static const char* const s_types[] = {"result", "set", "get", "error", "", "bogus"};
  static const char* const s_ids[] = {"blocklist1", "addbuddy_email", "tavuro_requesttoken", "wallet_bal",
                                      "psms_rate", "x1", ""};
  std::string type = random.Pick(s_types);
  std::string payload;
  switch (random.Below(10)) {
  case 0:
    payload = "<blocklist xmlns='urn:xmpp:blocking'>" + Items(random, false) + "</blocklist>";
    break;
  case 1:
    payload = "<block xmlns='urn:xmpp:blocking'>" + Items(random, false) + "</block>";
    break;
  case 2:
    payload = "<unblock xmlns='urn:xmpp:blocking'>" + Items(random, false) + "</unblock>";
    break;
  case 3:
    payload = "<query xmlns='tavuro:iq:roster'>" + Items(random, true) + "</query>";
    break;
  case 4: {
    std::string tokens;
    for (int i = random.Below(6); i > 0; --i)
      tokens += "<token>" + (random.OneIn(5) ? SafeText(random) : "tok-" + std::to_string(i)) + "</token>";
    payload = "<tokens xmlns='urn:tavuro:api'>" + tokens + "</tokens>";
    break;
  }
  case 5:
    payload = "<query xmlns='jabber:iq:roster'" + Maybe(random, "ver", random.Number()) + ">" + Items(random, true) +
              "</query>";
    break;
  case 6:
    payload = "<wallet xmlns='urn:tavuro:wallet/'><balance>" + SafeText(random) + "</balance><currency>" +
              SafeText(random) + "</currency></wallet>";
    break;
  case 7:
    payload = "<psms xmlns='urn:tavuro:psms/'><rate>" + XmlEscape(random.Number()) + "</rate></psms>";
    break;
  case 8: {
    static const char* const s_queries[] = {"http://jabber.org/protocol/disco#info", "jabber:iq:version",
                                            "urn:xmpp:ping", "jabber:iq:last", "urn:unknown"};
    payload = "<query xmlns='" + std::string(random.Pick(s_queries)) + "'/>";
    break;
  }
  default:
    payload = "<vCard xmlns='vcard-temp'><N><FAMILY>" + SafeText(random) + "</FAMILY><GIVEN>" + SafeText(random) +
              "</GIVEN></N><EMAIL><PREF/><USERID>" + SafeText(random) + "</USERID></EMAIL></vCard>";
    break;
  }
  if (type == "error" || random.OneIn(10))
    payload += ErrorElement(random);
  if (random.OneIn(8))
    payload += payload;
  return "<iq" + (type.empty() ? std::string() : Attribute("type", type)) + Attribute("id", random.Pick(s_ids)) + ">" +
         payload + "</iq>";
}

std::string Stanza(CFuzzRandom& random)
{
  switch (random.Below(3)) {
  case 0: return Message(random);
  case 1: return Presence(random);
  default: return Iq(random);
  }
}

std::string Base64(const std::string& bytes)
{
  static const char s_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size())
      v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size())
      v |= static_cast<unsigned char>(bytes[i + 2]);
    out += s_alphabet[(v >> 18) & 63];
    out += s_alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? s_alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? s_alphabet[v & 63] : '=';
  }
  return out;
}

// The stanza in the client namespace: inside the order it would otherwise
// be in the order's, and the server would pass on an element no client
// reads.
std::string ClientStanza(const std::string& stanza)
{
  const size_t name = stanza.find_first_of(" />", 1);
  if (stanza.empty() || stanza[0] != '<' || name == std::string::npos)
    return stanza;
  return stanza.substr(0, name) + " xmlns='jabber:client'" + stanza.substr(name);
}

class CXmppStanzaFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    m_server.reset(new tavuro_test::CProsodyServer());
    std::string roster = "{ [false] = { version = 1; pending = {} };\n";
    for (const char* contact : s_contacts) {
      m_server->Register(contact, "pw");
      roster += " [\"" + std::string(contact) + "@localhost\"] = { subscription = \"both\"; name = \"" + contact +
                "\"; groups = { Fuzz = true } };\n";
    }
    // The contact the marker comes from: no generated stanza names it, so
    // none can block it or take it off the roster.
    m_server->Register(s_marker, "pw");
    roster += " [\"" + std::string(s_marker) + "@localhost\"] = { subscription = \"both\"; name = \"Marker\"; groups = { Fuzz = true } };\n";
    m_server->Register(s_user, "pw");
    m_server->Register("mallory", "pw");
    m_server->WriteStore("localhost", "roster", s_user, roster + "}");
    if (!m_server->Start()) {
      why = "Prosody did not start";
      return false;
    }
    m_host.reset(new CXMPPTestHost(*m_server, CConnectionSetup{std::to_string(m_server->C2sPort()), 0}));
    if (!SignIn()) {
      why = "the layer did not sign in";
      return false;
    }
    if (!StartPeer()) {
      why = "the peer that sends the server's orders did not sign in";
      return false;
    }
    return true;
  }

  ~CXmppStanzaFuzz() override
  {
    m_mallory.reset();
    m_host.reset();
    m_server.reset();
  }

  // "R<sender>\n<stanza>": a stanza the server passes on; "I\n<bytes>":
  // bytes it writes raw into the stream.
  std::string Generate(CFuzzRandom& random) override
  {
    if (random.OneIn(25)) {
      std::string bytes = Stanza(random);
      DamageSome(bytes, FORMAT_XML, random, 2);
      return "I\n" + bytes.substr(0, 24000);
    }
    std::string stanza = Stanza(random);
    if (random.OneIn(60)) {
      // Nested far past any real stanza: the layer ends the session.
      std::string deep = detail::Nesting(random, FORMAT_XML, s_deepNesting);
      if (deep.find("</") == std::string::npos) {
        std::string name = deep.substr(1, deep.find('>') - 1);
        for (int i = 0; i < s_deepNesting; ++i)
          deep += "</" + name + ">";
      }
      stanza.insert(stanza.find('>') + 1, deep);
    }
    return "R" + Jid(random) + "\n" + stanza;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    size_t line = input.find('\n');
    if (input[0] == 'I') {
      std::string fault = Flush();
      if (!fault.empty())
        return fault;
      m_pending.push_back("<message to='localhost'><inject xmlns='urn:tavuro:test' to='" + std::string(s_user) +
                          "@localhost' encoding='base64'>" + Base64(input.substr(line + 1)) + "</inject></message>");
      return Flush();
    }
    std::string from = input.substr(1, line - 1);
    std::string order = "<message to='localhost'><relay xmlns='urn:tavuro:test' to='" + std::string(s_user) +
                        "@localhost'" + (from.empty() ? std::string() : Attribute("from", from)) + ">" +
                        ClientStanza(input.substr(line + 1)) + "</relay></message>";
    if (m_pendingBytes + order.size() > s_batchBytes) {
      std::string fault = Flush();
      if (!fault.empty())
        return fault;
    }
    m_pending.push_back(order);
    m_pendingBytes += order.size();
    return m_pending.size() >= s_batchStanzas ? Flush() : std::string();
  }

  std::string Finish() override
  {
    std::string fault = Flush();
    if (m_peerRestarts > 0 && fault.empty())
      fault = "the sending peer's stream ended " + std::to_string(m_peerRestarts) +
              " times: the generator made a stanza the server does not take";
    return fault;
  }

  int CaseTimeoutSeconds() const override { return 90; }

private:
  bool SignIn()
  {
    m_host->Events().Clear();
    return m_host->LoginAndWaitRoster(s_user, "pw", 30000) &&
           m_host->Events().WaitFor(EVT_OWN_PRESENCE_CHANGED, 0, 10000) >= 0;
  }

  bool StartPeer()
  {
    m_mallory.reset(new tavuro_test::CXmppPeer(*m_server, "mallory@localhost", "pw"));
    return m_mallory->WaitStarted();
  }

  // Sends the batch and a marker after it; waits until the layer shows the
  // marker, or has ended its session (then signs in again).
  std::string Flush()
  {
    if (m_pending.empty())
      return std::string();
    std::string marker = "fuzz-marker-" + std::to_string(++m_markers);
    m_pending.push_back("<message to='localhost'><relay xmlns='urn:tavuro:test' to='" + std::string(s_user) +
                        "@localhost' from='" + s_marker + "@localhost/m'><message xmlns='jabber:client' "
                        "type='chat'><body>" + marker + "</body></message></relay></message>");
    std::string commands;
    for (const std::string& order : m_pending)
      commands += (commands.empty() ? "" : "\n") + nlohmann::json({{"op", "raw"}, {"xml", order}}).dump();
    m_pending.clear();
    m_pendingBytes = 0;
    m_host->Events().Clear();
    m_mallory->Send(commands);
    int found = m_host->Events().WaitFor(
        [&marker](const CRecordedEvent& e) {
          return (e.id == EVT_MESSAGE_RECEIVED && e.Message() != nullptr &&
                  xmpp_test::U8(e.Message()->getMessage()) == marker) ||
                 e.id == EVT_LOGGED_OUT || e.id == EVT_LOGIN_FAILED;
        },
        0, 30000);
    if (found < 0) {
      if (m_mallory->Events().find("\"disconnected\"") != std::string::npos) {
        // The server refused an order: the generator's fault, not the layer's.
        ++m_peerRestarts;
        return StartPeer() ? std::string() : "the sending peer cannot sign in again";
      }
      std::string journal = m_server->Journal();
      return "the layer neither showed the message after the batch nor ended its session; events: " +
             m_host->Events().Names() + "; the server's journal ends: " +
             journal.substr(journal.size() > 300 ? journal.size() - 300 : 0) + "; the peer's events end: " +
             m_mallory->Events().substr(m_mallory->Events().size() > 300 ? m_mallory->Events().size() - 300 : 0);
    }
    if (m_host->Events().At(static_cast<size_t>(found)).id == EVT_MESSAGE_RECEIVED)
      return std::string();
    // The session ended, as it must for a stream that breaks: it signs in again.
    ++m_signIns;
    if (!SignIn())
      return "after the session ended the layer did not sign in again: " + m_host->Events().Names();
    return std::string();
  }

  std::unique_ptr<tavuro_test::CProsodyServer> m_server;
  std::unique_ptr<CXMPPTestHost> m_host;
  std::unique_ptr<tavuro_test::CXmppPeer> m_mallory;
  std::vector<std::string> m_pending;
  size_t m_pendingBytes = 0;
  int m_markers = 0;
  int m_signIns = 0;
  int m_peerRestarts = 0;
};

} // namespace

CFuzzInput* NewXmppStanzaFuzz()
{
  return new CXmppStanzaFuzz;
}

} // namespace tavuro_fuzz
