#include "XMPP/CSessionClient.h"
#include "XMPP/XMPPText.h"

using tavuro_xmpp::SameBareJid;

namespace {

bool IsStanza(const gloox::Tag& tag)
{
  const std::string& name = tag.name();
  return (name == "iq" || name == "message" || name == "presence") &&
         (tag.xmlns().empty() || tag.xmlns() == gloox::XMLNS_CLIENT);
}

bool IsRequest(const gloox::Tag& tag)
{
  const std::string& type = tag.findAttribute("type");
  return tag.name() == "iq" && (type == "get" || type == "set");
}

bool IsAnswer(const gloox::Tag& tag)
{
  const std::string& type = tag.findAttribute("type");
  return tag.name() == "iq" && (type == "result" || type == "error");
}

} // namespace

CSessionClient::CSessionClient(const gloox::JID& jid, const std::string& password, IAnswerTaker* answers)
  : gloox::Client(jid, password, -1), m_pAnswers(answers)
{
}

bool CSessionClient::IsOwnSide(const std::string& from, const gloox::JID& own)
{
  if (from.empty())
    return true;
  gloox::JID sender;
  if (!sender.setJID(from) || !sender.resource().empty())
    return false;
  bool ownAccount = SameBareJid(sender.bare(), own.bare());
  bool ownServer = sender.username().empty() && SameBareJid(sender.server(), own.server());
  return ownAccount || ownServer;
}

gloox::Tag* CSessionClient::ErrorReply(const gloox::Tag& request, gloox::StanzaErrorType type,
                                       gloox::StanzaError condition)
{
  gloox::Tag* reply = new gloox::Tag("iq");
  reply->addAttribute("type", "error");
  reply->addAttribute("id", request.findAttribute("id"));
  if (request.hasAttribute("from"))
    reply->addAttribute("to", request.findAttribute("from"));
  reply->addChild(gloox::Error(type, condition).tag());
  return reply;
}

// ---- the received text --------------------------------------------------------

void CSessionClient::RefuseStream()
{
  if (m_bStreamRefused)
    return;
  m_bStreamRefused = true;
  logInstance().err(gloox::LogAreaClassClientbase, "incoming XML nested too deeply, the stream ends");
  gloox::Tag* error = new gloox::Tag("stream:error");
  new gloox::Tag(error, "policy-violation", "xmlns", gloox::XMLNS_XMPP_STREAM);
  send(error);
  // The library's own parse-error path; the client is not used again.
  gloox::ClientBase::disconnect(gloox::ConnParseError);
}

void CSessionClient::RunAfterStanza()
{
  if (!m_afterStanza)
    return;
  std::function<void()> work = std::move(m_afterStanza);
  m_afterStanza = nullptr;
  work();
}

bool CSessionClient::PassesDepthCheck(const std::string& data)
{
  if (m_depthGuard.Feed(data))
    return true;
  RefuseStream();
  return false;
}

void CSessionClient::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data)
{
  // The text is checked where it is plain, on its way to the parser.
  bool plain = !(m_encryption != nullptr && m_encryptionActive) && !(m_compression != nullptr && m_compressionActive);
  if (plain && !PassesDepthCheck(data))
    return;
  gloox::Client::handleReceivedData(connection, data);
  RunAfterStanza();
}

void CSessionClient::handleDecryptedData(const gloox::TLSBase* base, const std::string& data)
{
  bool plain = !(m_compression != nullptr && m_compressionActive);
  if (plain && !PassesDepthCheck(data))
    return;
  gloox::Client::handleDecryptedData(base, data);
  RunAfterStanza();
}

void CSessionClient::handleDecompressedData(const std::string& data)
{
  if (!PassesDepthCheck(data))
    return;
  gloox::Client::handleDecompressedData(data);
  RunAfterStanza();
}

void CSessionClient::handleConnect(const gloox::ConnectionBase* connection)
{
  m_depthGuard.Reset();
  m_bStreamRefused = false;
  gloox::Client::handleConnect(connection);
}

// ---- the stanzas --------------------------------------------------------------

void CSessionClient::Refuse(const gloox::Tag& stanza, gloox::StanzaErrorType type, gloox::StanzaError condition)
{
  // Answers, messages and presence are dropped; requests get an error.
  if (IsRequest(stanza))
    send(ErrorReply(stanza, type, condition));
}

bool CSessionClient::IsForeignRosterPush(const gloox::Tag& iq)
{
  if (iq.findAttribute("type") != "set")
    return false;
  const gloox::Tag* payload = iq.children().front();
  return payload->name() == "query" && payload->xmlns() == gloox::XMLNS_ROSTER &&
         !IsOwnSide(iq.findAttribute("from"), jid());
}

bool CSessionClient::Refused(const gloox::Tag& stanza)
{
  const std::string& from = stanza.findAttribute("from");
  if (!from.empty() && !gloox::JID(from)) {
    Refuse(stanza, gloox::StanzaErrorTypeModify, gloox::StanzaErrorJidMalformed);
    return true;
  }
  if (!IsRequest(stanza))
    return false;
  // A request is one payload; the library would act on any child it knows.
  if (stanza.children().size() != 1) {
    Refuse(stanza, gloox::StanzaErrorTypeModify, gloox::StanzaErrorBadRequest);
    return true;
  }
  if (IsForeignRosterPush(stanza)) {
    Refuse(stanza, gloox::StanzaErrorTypeCancel, gloox::StanzaErrorServiceUnavailable);
    return true;
  }
  return false;
}

void CSessionClient::handleTag(gloox::Tag* tag)
{
  // The previous stanza's element is gone by now.
  RunAfterStanza();
  if (tag != nullptr && IsStanza(*tag)) {
    if (Refused(*tag))
      return;
    if (IsAnswer(*tag) && m_pAnswers != nullptr && m_pAnswers->TakeAnswer(*tag))
      return;
  }
  gloox::Client::handleTag(tag);
}
