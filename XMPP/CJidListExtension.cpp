#include "XMPP/CJidListExtension.h"
#include "XMPP/ServiceNamespaces.h"
#include "XMPP/XMPPText.h"

using namespace tavuro_xmpp;

CJidListExtension::CJidListExtension(int type, const char* element)
  : gloox::StanzaExtension(type), m_element(element)
{
}

void CJidListExtension::Parse(const gloox::Tag* tag)
{
  if (tag == nullptr)
    return;
  for (const gloox::Tag* item : tag->findChildren("item")) {
    m_jids.push_back(item->findAttribute("jid"));
    DebugTrace(Utf8ToWide(m_jids.back()) + L"\n");
  }
  m_valid = true;
}

std::string CJidListExtension::BuildFilter() const
{
  return "/iq/" + std::string(m_element) + "[@xmlns='" + kBlockingNamespace + "']";
}

gloox::Tag* CJidListExtension::tag() const
{
  gloox::Tag* list = new gloox::Tag(m_element);
  list->setXmlns(kBlockingNamespace);
  for (const std::string& jid : m_jids)
    new gloox::Tag(list, "item", "jid", jid);
  return list;
}
