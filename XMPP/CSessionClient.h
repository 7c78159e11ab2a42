// The session's XMPP client: the library's client with one check in front of
// its stanza handling. A roster push counts only when it comes from the own
// account (no sender, the own bare address) or the own server; any other
// sender could otherwise add, rename or drop contacts, which the library
// itself does not check.
#pragma once
#include <string>
#include "XMPP/GlooxHeaders.h"

class CSessionClient : public gloox::Client {
public:
  CSessionClient(const gloox::JID& jid, const std::string& password, int port)
    : gloox::Client(jid, password, port)
  {
  }

  // Every complete element the stream delivers.
  void handleTag(gloox::Tag* tag) override;

  // Whether a sender speaks for the own side: no sender (the own server for
  // the account), the own bare address or the own server. Roster pushes and
  // the service's answers are taken from these only.
  static bool IsOwnSide(const gloox::JID& from, const gloox::JID& own);

private:
  static bool IsRosterPush(const gloox::Tag* tag);
  bool IsForeignRosterPush(const gloox::Tag* tag);
  void RefusePush(const gloox::Tag* tag);
};
