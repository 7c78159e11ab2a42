// The unblock payload (type 50): addresses no longer blocked, as a request or as the server's push.
#pragma once
#include "XMPP/CJidListExtension.h"

class CUnblockExtension : public CJidListExtension {
public:
  CUnblockExtension();
  explicit CUnblockExtension(const gloox::Tag* tag);
  ~CUnblockExtension() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CUnblockExtension(tag); }
  gloox::StanzaExtension* clone() const override { return new CUnblockExtension(); }
};
