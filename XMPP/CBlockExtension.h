// The block payload (type 49): addresses newly blocked, as a request or as the server's push.
#pragma once
#include "XMPP/CJidListExtension.h"

class CBlockExtension : public CJidListExtension {
public:
  CBlockExtension();
  explicit CBlockExtension(const gloox::Tag* tag);
  ~CBlockExtension() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CBlockExtension(tag); }
  gloox::StanzaExtension* clone() const override { return new CBlockExtension(); }
};
