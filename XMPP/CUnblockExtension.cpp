#include "XMPP/CUnblockExtension.h"
#include "XMPP/ServiceNamespaces.h"

CUnblockExtension::CUnblockExtension() : CJidListExtension(tavuro_xmpp::EXT_TAVURO_UNBLOCK, "unblock") {}

CUnblockExtension::CUnblockExtension(const gloox::Tag* tag) : CUnblockExtension()
{
  Parse(tag);
}

const std::string& CUnblockExtension::filterString() const
{
  static const std::string filter = BuildFilter();
  return filter;
}
