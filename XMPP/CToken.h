// The service's token payload (type 47): the web-service access tokens that
// the server grants in answer to a token request.
#pragma once
#include <string>
#include <vector>
#include "XMPP/GlooxHeaders.h"

class CToken : public gloox::StanzaExtension {
public:
  CToken();
  explicit CToken(const gloox::Tag* tag);
  ~CToken() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CToken(tag); }
  gloox::Tag* tag() const override;
  gloox::StanzaExtension* clone() const override { return new CToken(); }

  const std::vector<std::string>& Tokens() const { return m_tokens; }
  void AddToken(const std::string& token) { m_tokens.push_back(token); }

private:
  std::vector<std::string> m_tokens;
};
