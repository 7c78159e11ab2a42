#include "XMPP/CSessionClient.h"
#include "XMPP/XMPPText.h"

using tavuro_xmpp::SameBareJid;

bool CSessionClient::IsRosterPush(const gloox::Tag* tag)
{
  if (tag == nullptr || tag->name() != "iq" || tag->findAttribute("type") != "set")
    return false;
  const gloox::Tag* query = tag->findChild("query");
  return query != nullptr && query->xmlns() == gloox::XMLNS_ROSTER;
}

bool CSessionClient::IsOwnSide(const gloox::JID& from, const gloox::JID& own)
{
  if (!from)
    return true;
  if (!from.resource().empty())
    return false;
  bool ownAccount = SameBareJid(from.bare(), own.bare());
  bool ownServer = from.username().empty() && SameBareJid(from.server(), own.server());
  return ownAccount || ownServer;
}

// An error answer, as the protocol wants for a set that is not acted on.
void CSessionClient::RefusePush(const gloox::Tag* tag)
{
  gloox::IQ refusal(gloox::IQ::Error, gloox::JID(tag->findAttribute("from")), tag->findAttribute("id"));
  refusal.addExtension(new gloox::Error(gloox::StanzaErrorTypeCancel, gloox::StanzaErrorServiceUnavailable));
  send(refusal);
}

// A sender attribute that is no address at all counts as a stranger, not as
// no sender.
bool CSessionClient::IsForeignRosterPush(const gloox::Tag* tag)
{
  if (!IsRosterPush(tag))
    return false;
  const std::string& from = tag->findAttribute("from");
  if (from.empty())
    return false;
  gloox::JID sender(from);
  return !sender || !IsOwnSide(sender, jid());
}

void CSessionClient::handleTag(gloox::Tag* tag)
{
  if (IsForeignRosterPush(tag)) {
    RefusePush(tag);
    return;
  }
  gloox::Client::handleTag(tag);
}
