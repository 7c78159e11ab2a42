// The premium-SMS rate reply (type 55) of the service's premium-SMS component.
#pragma once
#include "XMPP/CCopiedElementExtension.h"

class glxPSMSRateExt : public CCopiedElementExtension {
public:
  glxPSMSRateExt();
  explicit glxPSMSRateExt(const gloox::Tag* tag);
  ~glxPSMSRateExt() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new glxPSMSRateExt(tag); }
  gloox::StanzaExtension* clone() const override { return new glxPSMSRateExt(); }
};
