// The add-by-e-mail payload (type 52): the service's roster query that
// names the account found for an e-mail address.
#pragma once
#include <string>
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

  const std::string& Jid() const { return m_jid; }
  void SetJid(const std::string& jid) { m_jid = jid; }

private:
  std::string m_jid;
};
