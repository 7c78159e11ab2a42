#include "XMPP/CSysMsgExtension.h"
#include "XMPP/ServiceNamespaces.h"

using namespace tavuro_xmpp;

namespace {

std::string ChildText(const gloox::Tag* tag, const char* name)
{
  const gloox::Tag* child = tag->findChild(name);
  return child != nullptr ? child->cdata() : std::string();
}

} // namespace

CSysMsgExtension::CSysMsgExtension() : gloox::StanzaExtension(EXT_TAVURO_SYSMSG) {}

CSysMsgExtension::CSysMsgExtension(const gloox::Tag* tag) : CSysMsgExtension()
{
  if (tag == nullptr)
    return;
  m_name = ChildText(tag, "name");
  m_event.reset(new gloox::Tag("event"));
  m_event->setXmlns(kSysMsgNamespace);
  new gloox::Tag(m_event.get(), "name", m_name);
  new gloox::Tag(m_event.get(), "type", ChildText(tag, "type"));
  m_valid = true;
}

const std::string& CSysMsgExtension::filterString() const
{
  static const std::string filter = std::string("/message/event[@xmlns='") + kSysMsgNamespace + "']";
  return filter;
}

gloox::Tag* CSysMsgExtension::tag() const
{
  return m_event != nullptr ? m_event->clone() : nullptr;
}
