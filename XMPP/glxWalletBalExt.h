// The wallet-balance reply (type 54) of the service's wallet component.
#pragma once
#include "XMPP/CCopiedElementExtension.h"

class glxWalletBalExt : public CCopiedElementExtension {
public:
  glxWalletBalExt();
  explicit glxWalletBalExt(const gloox::Tag* tag);
  ~glxWalletBalExt() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new glxWalletBalExt(tag); }
  gloox::StanzaExtension* clone() const override { return new glxWalletBalExt(); }
};
