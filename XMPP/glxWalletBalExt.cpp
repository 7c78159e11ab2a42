#include "XMPP/glxWalletBalExt.h"
#include "XMPP/ServiceNamespaces.h"

using namespace tavuro_xmpp;

glxWalletBalExt::glxWalletBalExt() : CCopiedElementExtension(EXT_TAVURO_WALLET) {}

glxWalletBalExt::glxWalletBalExt(const gloox::Tag* tag) : glxWalletBalExt()
{
  Copy(tag);
}

const std::string& glxWalletBalExt::filterString() const
{
  static const std::string filter = std::string("/iq/wallet[@xmlns='") + kWalletReplyNamespace + "']";
  return filter;
}
