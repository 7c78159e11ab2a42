// The system-message payload (type 53): a coded message of the service for
// the user, named by its system-message key.
#pragma once
#include <memory>
#include <string>
#include "XMPP/GlooxHeaders.h"

class CSysMsgExtension : public gloox::StanzaExtension {
public:
  CSysMsgExtension();
  explicit CSysMsgExtension(const gloox::Tag* tag);
  ~CSysMsgExtension() override = default;

  const std::string& filterString() const override;
  gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override { return new CSysMsgExtension(tag); }
  // A copy of the element built from the payload; none for an empty one.
  gloox::Tag* tag() const override;
  gloox::StanzaExtension* clone() const override { return new CSysMsgExtension(); }

  const std::string& Name() const { return m_name; }

private:
  std::unique_ptr<gloox::Tag> m_event;
  std::string m_name;
};
