#include "XMPP/CBlockListExtension.h"
#include "XMPP/ServiceNamespaces.h"

CBlockListExtension::CBlockListExtension() : CJidListExtension(tavuro_xmpp::EXT_TAVURO_BLOCKLIST, "blocklist") {}

CBlockListExtension::CBlockListExtension(const gloox::Tag* tag) : CBlockListExtension()
{
  Parse(tag);
}

const std::string& CBlockListExtension::filterString() const
{
  static const std::string filter = BuildFilter();
  return filter;
}
