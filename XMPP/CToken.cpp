#include "XMPP/CToken.h"
#include "XMPP/ServiceNamespaces.h"

using namespace tavuro_xmpp;

CToken::CToken() : gloox::StanzaExtension(EXT_TAVURO_TOKEN) {}

CToken::CToken(const gloox::Tag* tag) : CToken()
{
  if (tag == nullptr)
    return;
  // The tokens are secrets: they are kept here and written nowhere else.
  for (const gloox::Tag* child : tag->findChildren("token"))
    m_tokens.push_back(child->cdata());
  m_valid = true;
}

const std::string& CToken::filterString() const
{
  static const std::string filter = std::string("/iq/tokens[@xmlns='") + kApiNamespace + "']";
  return filter;
}

gloox::Tag* CToken::tag() const
{
  gloox::Tag* tokens = new gloox::Tag("tokens");
  tokens->setXmlns(kApiNamespace);
  for (const std::string& token : m_tokens)
    new gloox::Tag(tokens, "token", token);
  return tokens;
}
