// One SSPI negotiation on the client side.
#include "Commons/libraries/httplib/SspiClient.h"
#include "Commons/libraries/httplib/SspiException.h"

namespace {

// Delegate, replay detection, sequence detection, confidentiality.
constexpr ULONG kRequestFlags = 0x1D;

LPWSTR Duplicate(LPCWSTR text, ULONG* length = nullptr)
{
  const int n = text != nullptr ? lstrlenW(text) : 0;
  if (length != nullptr)
    *length = static_cast<ULONG>(n);
  if (text == nullptr)
    return nullptr;
  LPWSTR copy = new WCHAR[n + 1];
  CopyMemory(copy, text, (n + 1) * sizeof(WCHAR));
  return copy;
}

PSecurityFunctionTableW Table()
{
  PSecurityFunctionTableW table = SspiFunctionTable();
  if (table == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNotInitialized);
  return table;
}

} // namespace

SspiClient::SspiClient(const SspiPackageInfo& package, LPCWSTR target)
  : m_package(package), m_credentials{}, m_context{}, m_hasContext(false), m_state(STATE_CONTINUE),
    m_target(Duplicate(target)), m_identity{}, m_hasCredentials(false)
{
}

SspiClient::~SspiClient()
{
  PSecurityFunctionTableW table = SspiFunctionTable();
  if (m_hasContext && table != nullptr && table->DeleteSecurityContext != nullptr)
    table->DeleteSecurityContext(&m_context);
  FreeCredentials();
  FreeIdentity();
  delete[] m_target;
}

void SspiClient::AcquireDefaultCredentials()
{
  AcquireWith(nullptr);
}

void SspiClient::AcquireCredentials(LPCWSTR domain, LPCWSTR user, LPCWSTR password)
{
  FreeIdentity();
  m_identity.Domain = reinterpret_cast<unsigned short*>(Duplicate(domain, &m_identity.DomainLength));
  m_identity.User = reinterpret_cast<unsigned short*>(Duplicate(user, &m_identity.UserLength));
  m_identity.Password = reinterpret_cast<unsigned short*>(Duplicate(password, &m_identity.PasswordLength));
  m_identity.Flags = SEC_WINNT_AUTH_IDENTITY_UNICODE;
  AcquireWith(&m_identity);
}

void SspiClient::AcquireWith(void* identity)
{
  PSecurityFunctionTableW table = Table();
  FreeCredentials();
  TimeStamp expiry;
  SECURITY_STATUS status =
    table->AcquireCredentialsHandleW(nullptr, const_cast<LPWSTR>(m_package.GetName()), SECPKG_CRED_OUTBOUND,
                                     nullptr, identity, nullptr, nullptr, &m_credentials, &expiry);
  if (status != SEC_E_OK)
    SspiException::Throw(__LINE__, SspiException::ErrorNoCredentials, static_cast<DWORD>(status));
  m_hasCredentials = true;
}

SspiData* SspiClient::NextToken(const SspiData* input)
{
  PSecurityFunctionTableW table = Table();
  SspiData* output = SspiData::Allocate(m_package.GetMaxToken());
  if (output == nullptr)
    SspiException::Throw(__LINE__, SspiException::ErrorNoMemory);

  SecBuffer outBuffer{output->length, SECBUFFER_TOKEN, output->Bytes()};
  SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
  SecBuffer inBuffer{};
  SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
  if (input != nullptr)
    inBuffer = SecBuffer{input->length, SECBUFFER_TOKEN, const_cast<BYTE*>(input->Bytes())};

  ULONG attributes = 0;
  TimeStamp expiry;
  SECURITY_STATUS status = table->InitializeSecurityContextW(
    &m_credentials, m_hasContext ? &m_context : nullptr, m_target, kRequestFlags, 0, SECURITY_NATIVE_DREP,
    input != nullptr ? &inDesc : nullptr, 0, &m_context, &outDesc, &attributes, &expiry);

  if ((status == SEC_I_COMPLETE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) && table->CompleteAuthToken)
    table->CompleteAuthToken(&m_context, &outDesc);

  if (status == SEC_E_OK || status == SEC_I_COMPLETE_NEEDED) {
    m_state = STATE_COMPLETE;
  } else if (status == SEC_I_CONTINUE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) {
    m_state = STATE_CONTINUE;
  } else if (status == SEC_E_LOGON_DENIED) {
    m_state = STATE_FAILED;
  } else {
    m_state = STATE_FAILED;
    SspiData::Release(output);
    SspiException::Throw(__LINE__, SspiException::ErrorAuthFailed, static_cast<DWORD>(status));
  }
  m_hasContext = true;
  output->length = outBuffer.cbBuffer;
  return output;
}

void SspiClient::FreeCredentials()
{
  // The handle is released here; the platform would otherwise keep it for
  // the life of the process.
  PSecurityFunctionTableW table = SspiFunctionTable();
  if (m_hasCredentials && table != nullptr && table->FreeCredentialsHandle != nullptr)
    table->FreeCredentialsHandle(&m_credentials);
  m_hasCredentials = false;
}

void SspiClient::FreeIdentity()
{
  delete[] reinterpret_cast<WCHAR*>(m_identity.User);
  delete[] reinterpret_cast<WCHAR*>(m_identity.Domain);
  delete[] reinterpret_cast<WCHAR*>(m_identity.Password);
  m_identity = SEC_WINNT_AUTH_IDENTITY_W{};
}
