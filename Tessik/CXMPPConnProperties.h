// The XMPP connection settings record (type code 33), built from the
// settings file and handed to the XMPP layer.
#pragma once
#include "Shared/IXMPPConnProperties.h"
#include "Tessik/TRecordBase.h"

class CXMPPConnProperties final : public TRecordBase<CXMPPConnProperties, IXMPPConnProperties, CDT_XMPP_CONN_PROPERTIES> {
public:
  CXMPPConnProperties();
  CXMPPConnProperties(const CXMPPConnProperties& other);
  CXMPPConnProperties& operator=(const CXMPPConnProperties& other);
  ~CXMPPConnProperties() = default;

  CString GetDomain() override { return m_strDomain; }
  CString GetResource() override { return m_strResource; }
  int GetPort() override { return m_nPort; }
  tagXMPPCONN_ENCRYPTION_TYPE GetEncryptType() override { return m_encryptionType; }
  CString GetServer() override { return m_strServer; }
  unsigned int GetTimeout() override { return m_nTimeout; }
  int IsSSLWarningIgnored() override { return m_nSSLWarningIgnored; }
  int IsPlainTextAllowed() override { return m_nPlainTextAllowed; }
  void SetDomain(CString domain) override { m_strDomain = domain; }
  void SetResource(CString resource) override { m_strResource = resource; }
  void SetPort(int port) override { m_nPort = port; }
  void SetServer(CString server) override { m_strServer = server; }
  void SetTimeout(unsigned int timeout) override { m_nTimeout = timeout; }
  void SetSLLWarningIgnored(int ignored) override { m_nSSLWarningIgnored = ignored; }
  void SetPlainTextAllowed(int allowed) override { m_nPlainTextAllowed = allowed; }
  void SetEncryptionType(tagXMPPCONN_ENCRYPTION_TYPE type) override { m_encryptionType = type; }
  int Compare(IXMPPConnProperties* other) override;
  int IsWeb() override { return m_nWeb; }
  void SetWeb(int web) override { m_nWeb = web; }
  void SetBoshServer(CString server) override { m_strBoshServer = server; }
  CString GetBoshServer() override { return m_strBoshServer; }

private:
  void CopyFrom(const CXMPPConnProperties& source);

  CString m_strDomain;
  CString m_strResource;
  CString m_strServer;
  CString m_strBoshServer;
  unsigned int m_nTimeout = 120000;
  int m_nPort = 5223;
  tagXMPPCONN_ENCRYPTION_TYPE m_encryptionType = static_cast<tagXMPPCONN_ENCRYPTION_TYPE>(3);
  int m_nSSLWarningIgnored = 0;
  int m_nPlainTextAllowed = 1;
  int m_nWeb = 0;
};
