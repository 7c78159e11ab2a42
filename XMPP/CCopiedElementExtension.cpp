#include "XMPP/CCopiedElementExtension.h"

void CCopiedElementExtension::Copy(const gloox::Tag* tag)
{
  if (tag == nullptr)
    return;
  m_element.reset(new gloox::Tag(tag->name()));
  for (const gloox::Tag* child : tag->children())
    new gloox::Tag(m_element.get(), child->name(), child->cdata());
  m_valid = true;
}

gloox::Tag* CCopiedElementExtension::tag() const
{
  return m_element != nullptr ? m_element->clone() : nullptr;
}

std::string CCopiedElementExtension::ChildText(const char* name) const
{
  const gloox::Tag* child = m_element != nullptr ? m_element->findChild(name) : nullptr;
  return child != nullptr ? child->cdata() : std::string();
}
