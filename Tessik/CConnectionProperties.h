// The older HTTP connection settings record (type code 6): server, proxy and
// retries. The factory makes it; no component reads it.
#pragma once
#include "Shared/IConnectionProperties.h"
#include "Tessik/TRecordBase.h"

class CConnectionProperties final : public TRecordBase<CConnectionProperties, IConnectionProperties, CDT_CONNECTION_PROPERTIES> {
public:
  CConnectionProperties();
  CConnectionProperties(const CConnectionProperties& other);
  CConnectionProperties& operator=(const CConnectionProperties& other);
  ~CConnectionProperties() = default;

  CString getServerHost() override { return m_strServerHost; }
  int getServerPort() override { return m_nServerPort; }
  int getConnectAttempts() override { return m_nConnectAttempts; }
  tagSERVER_TYPE getServerType() override { return m_serverType; }
  CString getProxyHost() override { return m_strProxyHost; }
  int getProxyPort() override { return m_nProxyPort; }
  tagPROXY_TYPE getProxyType() override { return m_proxyType; }
  CString getProxyUserName() override { return m_strProxyUserName; }
  CString getProxyPassword() override { return m_strProxyPassword; }
  bool useProxyAuthentication() override { return m_bUseProxyAuthentication; }
  bool useProxyConnection() override { return m_bUseProxyConnection; }
  CString getUrl() override { return m_strUrl; }
  int getRefresh() override { return 0; }
  int getTimeOut() override { return 0; }
  int getRetries() override { return m_nRetries; }
  void setServerHost(CString host) override { m_strServerHost = host; }
  void setServerPort(int port) override { m_nServerPort = port; }
  void setServerType(tagSERVER_TYPE type) override { m_serverType = type; }
  void setConnectAttempts(int attempts) override { m_nConnectAttempts = attempts; }
  void setProxyHost(CString host) override { m_strProxyHost = host; }
  void setProxyPort(int port) override { m_nProxyPort = port; }
  void setProxyType(tagPROXY_TYPE type) override { m_proxyType = type; }
  void setProxyUserName(CString name) override { m_strProxyUserName = name; }
  void setProxyPassword(CString password) override { m_strProxyPassword = password; }
  void setUseProxyAuthentication(bool use) override { m_bUseProxyAuthentication = use; }
  void setUseProxyConnection(bool use) override { m_bUseProxyConnection = use; }
  void setUrl(CString url) override { m_strUrl = url; }
  void setRefresh(int) override {}
  void setTimeOut(int) override {}
  void setRetries(int retries) override { m_nRetries = retries; }
  void SetAutoconfigureStatus(int status) override { m_nAutoconfigureStatus = status; }
  int GetAutoconfigureStatus() override { return m_nAutoconfigureStatus; }

private:
  void CopyFrom(const CConnectionProperties& source);

  CString m_strServerHost;
  int m_nServerPort = 6301;
  tagSERVER_TYPE m_serverType = static_cast<tagSERVER_TYPE>(0);
  int m_nConnectAttempts = 3;
  CString m_strProxyHost;
  int m_nProxyPort = 0;
  tagPROXY_TYPE m_proxyType = static_cast<tagPROXY_TYPE>(0);
  CString m_strProxyUserName;
  CString m_strProxyPassword;
  bool m_bUseProxyAuthentication = false;
  bool m_bUseProxyConnection = false;
  CString m_strUrl;
  int m_nRetries = 3;
  int m_nAutoconfigureStatus = 1;
};
