#include "Tessik/CConnectionProperties.h"
#include <new>
#include "Shared/ServiceDefaults.h"

CConnectionProperties::CConnectionProperties()
  : m_strServerHost(TAVURO_DEFAULT_HTTP_HOST)
{
}

CConnectionProperties::CConnectionProperties(const CConnectionProperties& other)
  : TRecordBase(other)
{
  CopyFrom(other);
}

CConnectionProperties& CConnectionProperties::operator=(const CConnectionProperties& other)
{
  CopyFrom(other);
  return *this;
}


void CConnectionProperties::CopyFrom(const CConnectionProperties& source)
{
  m_strServerHost = source.m_strServerHost;
  m_nServerPort = source.m_nServerPort;
  m_serverType = source.m_serverType;
  m_nConnectAttempts = source.m_nConnectAttempts;
  m_strProxyHost = source.m_strProxyHost;
  m_nProxyPort = source.m_nProxyPort;
  m_proxyType = source.m_proxyType;
  m_strProxyUserName = source.m_strProxyUserName;
  m_strProxyPassword = source.m_strProxyPassword;
  m_bUseProxyAuthentication = source.m_bUseProxyAuthentication;
  m_bUseProxyConnection = source.m_bUseProxyConnection;
  m_strUrl = source.m_strUrl;
  m_nRetries = source.m_nRetries;
  m_nAutoconfigureStatus = source.m_nAutoconfigureStatus;
}
