// A payload element sent inside an IQ that the library tracks by id, so that
// both the result and an error answer reach the sender's handleIqID. It is
// only ever sent, never registered for parsing.
#pragma once
#include <memory>
#include "XMPP/GlooxHeaders.h"
#include "XMPP/ServiceNamespaces.h"

class CRawPayload : public gloox::StanzaExtension {
public:
  // Takes over the element.
  explicit CRawPayload(gloox::Tag* element)
    : gloox::StanzaExtension(tavuro_xmpp::EXT_TAVURO_RAW), m_element(element)
  {
    m_valid = element != nullptr;
  }
  ~CRawPayload() override = default;

  const std::string& filterString() const override
  {
    static const std::string none;
    return none;
  }
  gloox::StanzaExtension* newInstance(const gloox::Tag*) const override { return nullptr; }
  gloox::Tag* tag() const override { return m_element != nullptr ? m_element->clone() : nullptr; }
  gloox::StanzaExtension* clone() const override
  {
    return new CRawPayload(m_element != nullptr ? m_element->clone() : nullptr);
  }

private:
  std::unique_ptr<gloox::Tag> m_element;
};
