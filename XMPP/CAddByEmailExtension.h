// The add-by-e-mail payload (type 52): the service's roster query that
// names the account found for an e-mail address.
#pragma once
#include <string>
#include <vector>
#include "XMPP/GlooxHeaders.h"

class CAddByEmailExtension : public gloox::StanzaExtension {
public:
  CAddByEmailExtension();
  explicit CAddByEmailExtension(const gloox::Tag* tag);
  ~CAddByEmailExtension() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CAddByEmailExtension(tag); }
  gloox::Tag* tag() const override;
  gloox::StanzaExtension* clone() const override { return new CAddByEmailExtension(); }

  // The last item's address.
  const std::string& Jid() const { return m_jid; }
  void SetJid(const std::string& jid) { m_jid = jid; }
  // Every item's address, in order.
  const std::vector<std::string>& Jids() const { return m_jids; }

private:
  std::string m_jid;
  std::vector<std::string> m_jids;
};
