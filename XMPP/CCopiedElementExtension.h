// Base of the wallet-balance and premium-SMS-rate replies: a copy of the
// reply element with its children's names and texts.
#pragma once
#include <memory>
#include <string>
#include "XMPP/GlooxHeaders.h"

class CCopiedElementExtension : public gloox::StanzaExtension {
public:
  gloox::Tag* tag() const override;
  // The text of the copied element's child, or empty.
  std::string ChildText(const char* name) const;

protected:
  explicit CCopiedElementExtension(int type) : gloox::StanzaExtension(type) {}
  void Copy(const gloox::Tag* tag);

private:
  std::unique_ptr<gloox::Tag> m_element;
};
