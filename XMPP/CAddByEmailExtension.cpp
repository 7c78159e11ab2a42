#include "XMPP/CAddByEmailExtension.h"
#include "XMPP/ServiceNamespaces.h"
#include "XMPP/XMPPText.h"

using namespace tavuro_xmpp;

CAddByEmailExtension::CAddByEmailExtension() : gloox::StanzaExtension(EXT_TAVURO_ADDBYEMAIL) {}

CAddByEmailExtension::CAddByEmailExtension(const gloox::Tag* tag) : CAddByEmailExtension()
{
  if (tag == nullptr)
    return;
  // Several items may answer one request; the last one is the address kept,
  // and each is kept in the list.
  for (const gloox::Tag* item : tag->findChildren("item")) {
    m_jid = item->findAttribute("jid");
    m_jids.push_back(m_jid);
  }
  DebugTrace(Utf8ToWide(m_jid) + L"\n");
  m_valid = true;
}

const std::string& CAddByEmailExtension::filterString() const
{
  static const std::string filter = std::string("/iq/query[@xmlns='") + kRosterNamespace + "']";
  return filter;
}

gloox::Tag* CAddByEmailExtension::tag() const
{
  gloox::Tag* query = new gloox::Tag("query");
  query->setXmlns(kRosterNamespace);
  new gloox::Tag(query, "item", "jid", m_jid);
  return query;
}
