// Base of the three blocking payloads (block list, block, unblock): one
// element in the blocking namespace with an item per address.
#pragma once
#include <string>
#include <vector>
#include "XMPP/GlooxHeaders.h"

class CJidListExtension : public gloox::StanzaExtension {
public:
  const std::vector<std::string>& Jids() const { return m_jids; }
  void AddJid(const std::string& jid) { m_jids.push_back(jid); }

  gloox::Tag* tag() const override;

protected:
  CJidListExtension(int type, const char* element);
  // Reads the jid attribute of every item child, in order.
  void Parse(const gloox::Tag* tag);
  // "/iq/<element>[@xmlns='urn:xmpp:blocking']"
  std::string BuildFilter() const;

private:
  const char* m_element;
  std::vector<std::string> m_jids;
};
