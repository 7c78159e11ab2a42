// The XMPP connection settings record (type code 33).
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

// Stored by the record; the XMPP layer gives the values their meaning.
enum tagXMPPCONN_ENCRYPTION_TYPE : int {};

struct IXMPPConnProperties : public IDataContainer {
  virtual CString GetDomain() = 0;
  virtual CString GetResource() = 0;
  virtual int GetPort() = 0;
  virtual tagXMPPCONN_ENCRYPTION_TYPE GetEncryptType() = 0;
  virtual CString GetServer() = 0;
  virtual unsigned int GetTimeout() = 0;
  virtual int IsSSLWarningIgnored() = 0;
  virtual int IsPlainTextAllowed() = 0;
  virtual void SetDomain(CString domain) = 0;
  virtual void SetResource(CString resource) = 0;
  virtual void SetPort(int port) = 0;
  virtual void SetServer(CString server) = 0;
  virtual void SetTimeout(unsigned int timeout) = 0;
  virtual void SetSLLWarningIgnored(int ignored) = 0;
  virtual void SetPlainTextAllowed(int allowed) = 0;
  virtual void SetEncryptionType(tagXMPPCONN_ENCRYPTION_TYPE type) = 0;
  // 1 when every setting but the BOSH server is equal (domain, resource and
  // server without regard to case), else 0.
  virtual int Compare(IXMPPConnProperties* other) = 0;
  virtual int IsWeb() = 0;
  virtual void SetWeb(int web) = 0;
  virtual void SetBoshServer(CString server) = 0;
  virtual CString GetBoshServer() = 0;
};
