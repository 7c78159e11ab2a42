// SspiClient: the client side of one SSPI negotiation (NTLM to an HTTP
// proxy): credentials, then one token per leg until the package is done.
// Failures throw an SspiException pointer.
#pragma once
#include "Commons/libraries/httplib/SspiData.h"
#include "Commons/libraries/httplib/SspiPackageInfo.h"

class SspiClient {
public:
  enum tagSTATE { STATE_COMPLETE = 0, STATE_FAILED = 1, STATE_CONTINUE = 2 };

  // target: the service the context is for, or null.
  SspiClient(const SspiPackageInfo& package, LPCWSTR target = nullptr);
  virtual ~SspiClient();

  // The logged-on user's credentials for outbound use.
  virtual void AcquireDefaultCredentials();
  // An explicit identity (UTF-16 texts); domain may be null.
  virtual void AcquireCredentials(LPCWSTR domain, LPCWSTR user, LPCWSTR password);
  // The next token to send, made from the peer's last token (null for the
  // first leg); the caller releases it with SspiData::Release. A logon the
  // package denies still yields a token, with the state STATE_FAILED.
  virtual SspiData* NextToken(const SspiData* input = nullptr);

  int GetState() const { return m_state; }

private:
  SspiClient(const SspiClient&) = delete;
  SspiClient& operator=(const SspiClient&) = delete;
  void AcquireWith(void* identity);
  void FreeCredentials();
  void FreeIdentity();

  SspiPackageInfo m_package;
  CredHandle m_credentials;
  CtxtHandle m_context;
  bool m_hasContext;
  int m_state;
  LPWSTR m_target;
  SEC_WINNT_AUTH_IDENTITY_W m_identity;
  bool m_hasCredentials;
};
