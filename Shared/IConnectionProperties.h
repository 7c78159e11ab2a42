// The older HTTP connection settings record (type code 6): server, proxy and
// retries.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

// Stored and returned by the record without interpretation.
enum tagSERVER_TYPE : int {};
enum tagPROXY_TYPE : int {};

struct IConnectionProperties : public IDataContainer {
  virtual CString getServerHost() = 0;
  virtual int getServerPort() = 0;
  virtual int getConnectAttempts() = 0;
  virtual tagSERVER_TYPE getServerType() = 0;
  virtual CString getProxyHost() = 0;
  virtual int getProxyPort() = 0;
  virtual tagPROXY_TYPE getProxyType() = 0;
  virtual CString getProxyUserName() = 0;
  virtual CString getProxyPassword() = 0;
  virtual bool useProxyAuthentication() = 0;
  virtual bool useProxyConnection() = 0;
  virtual CString getUrl() = 0;
  virtual int getRefresh() = 0;  // 0
  virtual int getTimeOut() = 0;  // 0
  virtual int getRetries() = 0;
  virtual void setServerHost(CString host) = 0;
  virtual void setServerPort(int port) = 0;
  virtual void setServerType(tagSERVER_TYPE type) = 0;
  virtual void setConnectAttempts(int attempts) = 0;
  virtual void setProxyHost(CString host) = 0;
  virtual void setProxyPort(int port) = 0;
  virtual void setProxyType(tagPROXY_TYPE type) = 0;
  virtual void setProxyUserName(CString name) = 0;
  virtual void setProxyPassword(CString password) = 0;
  virtual void setUseProxyAuthentication(bool use) = 0;
  virtual void setUseProxyConnection(bool use) = 0;
  virtual void setUrl(CString url) = 0;
  virtual void setRefresh(int refresh) = 0;  // changes nothing
  virtual void setTimeOut(int timeout) = 0;  // changes nothing
  virtual void setRetries(int retries) = 0;
  virtual void SetAutoconfigureStatus(int status) = 0;
  virtual int GetAutoconfigureStatus() = 0;
};
