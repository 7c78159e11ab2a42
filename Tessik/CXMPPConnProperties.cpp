#include "Tessik/CXMPPConnProperties.h"
#include <new>
#include "Shared/ServiceDefaults.h"

CXMPPConnProperties::CXMPPConnProperties()
  : m_strDomain(TAVURO_DEFAULT_XMPP_DOMAIN), m_strResource(L"Home"),
    m_strServer(TAVURO_DEFAULT_XMPP_SERVER)
{
}

CXMPPConnProperties::CXMPPConnProperties(const CXMPPConnProperties& other)
  : TRecordBase(other)
{
  CopyFrom(other);
}

CXMPPConnProperties& CXMPPConnProperties::operator=(const CXMPPConnProperties& other)
{
  CopyFrom(other);
  return *this;
}


// Every setting but the BOSH server, which is not compared.
int CXMPPConnProperties::Compare(IXMPPConnProperties* other)
{
  if (other == nullptr)
    return 0;
  bool same = m_strDomain.CompareNoCase(other->GetDomain()) == 0 &&
              m_strResource.CompareNoCase(other->GetResource()) == 0 &&
              m_strServer.CompareNoCase(other->GetServer()) == 0 && m_nPort == other->GetPort() &&
              m_nTimeout == other->GetTimeout() && m_nSSLWarningIgnored == other->IsSSLWarningIgnored() &&
              m_nPlainTextAllowed == other->IsPlainTextAllowed() && m_nWeb == other->IsWeb() &&
              m_encryptionType == other->GetEncryptType();
  return same ? 1 : 0;
}

void CXMPPConnProperties::CopyFrom(const CXMPPConnProperties& source)
{
  m_strDomain = source.m_strDomain;
  m_strResource = source.m_strResource;
  m_strServer = source.m_strServer;
  m_strBoshServer = source.m_strBoshServer;
  m_nTimeout = source.m_nTimeout;
  m_nPort = source.m_nPort;
  m_encryptionType = source.m_encryptionType;
  m_nSSLWarningIgnored = source.m_nSSLWarningIgnored;
  m_nPlainTextAllowed = source.m_nPlainTextAllowed;
  m_nWeb = source.m_nWeb;
}
