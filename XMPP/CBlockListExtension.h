// The block list payload (type 48): the addresses the server holds blocked, as the answer to the block-list request.
#pragma once
#include "XMPP/CJidListExtension.h"

class CBlockListExtension : public CJidListExtension {
public:
  CBlockListExtension();
  explicit CBlockListExtension(const gloox::Tag* tag);
  ~CBlockListExtension() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CBlockListExtension(tag); }
  gloox::StanzaExtension* clone() const override { return new CBlockListExtension(); }
};
