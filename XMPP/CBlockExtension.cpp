#include "XMPP/CBlockExtension.h"
#include "XMPP/ServiceNamespaces.h"

CBlockExtension::CBlockExtension() : CJidListExtension(tavuro_xmpp::EXT_TAVURO_BLOCK, "block") {}

CBlockExtension::CBlockExtension(const gloox::Tag* tag) : CBlockExtension()
{
  Parse(tag);
}

const std::string& CBlockExtension::filterString() const
{
  static const std::string filter = BuildFilter();
  return filter;
}
