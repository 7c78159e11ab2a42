#include "XMPP/glxPSMSRateExt.h"
#include "XMPP/ServiceNamespaces.h"

using namespace tavuro_xmpp;

glxPSMSRateExt::glxPSMSRateExt() : CCopiedElementExtension(EXT_TAVURO_PSMS) {}

glxPSMSRateExt::glxPSMSRateExt(const gloox::Tag* tag) : glxPSMSRateExt()
{
  Copy(tag);
}

const std::string& glxPSMSRateExt::filterString() const
{
  static const std::string filter = std::string("/iq/psms[@xmlns='") + kPsmsReplyNamespace + "']";
  return filter;
}
