// CWSConfig: ws.ini through the platform's profile functions.
#include "WS/CWSConfig.h"

namespace {

const wchar_t* const s_configSection = L"config";
// The address defaults point at the local gateway stand-in. The API key has
// no built-in value: it is a setting of ws.ini only.
const wchar_t* const s_defaultGatewayUrl = L"http://127.0.0.1:18480/tavuro.api.gateway/";
const wchar_t* const s_defaultUpdaterUrl = L"http://127.0.0.1:18480/orvadminws/index.php/getupdates";
const wchar_t* const s_defaultAppKey = L"ORV";
constexpr int s_defaultInitialTokenCount = 10;
constexpr int s_defaultTokenCount = 5;
constexpr int s_defaultRetryWaitSeconds = 203;
// No real exchange with the gateway comes near these: a reply that has not
// come in a minute, or is larger than a few megabytes, is a failure.
constexpr int s_defaultConnectionTimeoutSeconds = 30;
constexpr int s_defaultCallTimeoutSeconds = 60;
constexpr int s_defaultMaxReplyBytes = 8 << 20;
constexpr int s_mostSeconds = 3600;
constexpr int s_mostReplyBytes = 1 << 30;
constexpr int s_configValueChars = 256;

} // namespace

CWSConfig::CWSConfig()
    : m_gatewayUrl(s_defaultGatewayUrl), m_updaterUrl(s_defaultUpdaterUrl), m_appKey(s_defaultAppKey),
      m_initialTokenCount(s_defaultInitialTokenCount), m_tokenCount(s_defaultTokenCount),
      m_retryWaitSeconds(s_defaultRetryWaitSeconds), m_connectionTimeoutSeconds(s_defaultConnectionTimeoutSeconds),
      m_callTimeoutSeconds(s_defaultCallTimeoutSeconds), m_maxReplyBytes(s_defaultMaxReplyBytes), m_refs(1)
{
}

CWSConfig::~CWSConfig()
{
  CString name;
  void* entry = nullptr;
  for (POSITION pos = m_entries.GetStartPosition(); pos != nullptr;) {
    m_entries.GetNextAssoc(pos, name, entry);
    delete static_cast<CWSEntry*>(entry);
  }
}

int CWSConfig::Load(const CString& iniPath)
{
  CSingleLock lock(&m_lock, TRUE);
  m_iniPath = iniPath;
  m_gatewayUrl = ReadText(L"gateway_url", s_defaultGatewayUrl);
  m_apiKey = ReadText(L"api_key", L"");
  m_appKey = ReadText(L"app_key", s_defaultAppKey);
  m_updaterUrl = ReadText(L"updater_url", s_defaultUpdaterUrl);
  m_initialTokenCount = static_cast<int>(
      GetPrivateProfileIntW(s_configSection, L"initial_token_count", s_defaultInitialTokenCount, m_iniPath));
  m_tokenCount =
      static_cast<int>(GetPrivateProfileIntW(s_configSection, L"token_count", s_defaultTokenCount, m_iniPath));
  m_retryWaitSeconds = static_cast<int>(
      GetPrivateProfileIntW(s_configSection, L"retry_wait_seconds", s_defaultRetryWaitSeconds, m_iniPath));
  m_connectionTimeoutSeconds =
      ReadBound(L"connection_timeout_seconds", s_defaultConnectionTimeoutSeconds, s_mostSeconds);
  m_callTimeoutSeconds = ReadBound(L"call_timeout_seconds", s_defaultCallTimeoutSeconds, s_mostSeconds);
  m_maxReplyBytes = ReadBound(L"max_reply_bytes", s_defaultMaxReplyBytes, s_mostReplyBytes);
  return 1;
}

int CWSConfig::ReadBound(LPCWSTR key, int fallback, int most) const
{
  int value = static_cast<int>(GetPrivateProfileIntW(s_configSection, key, fallback, m_iniPath));
  return value >= 1 && value <= most ? value : fallback;
}

CString CWSConfig::ReadText(LPCWSTR key, LPCWSTR fallback) const
{
  WCHAR buffer[s_configValueChars];
  DWORD n = GetPrivateProfileStringW(s_configSection, key, fallback, buffer, s_configValueChars, m_iniPath);
  return CString(buffer, static_cast<int>(n));
}

CString CWSConfig::ReadSection(const CString& name) const
{
  CString text;
  LPWSTR buffer = text.GetBuffer(s_sectionChars);
  DWORD n = GetPrivateProfileSectionW(name, buffer, s_sectionChars, m_iniPath);
  // Keep the zero-separated lines and the empty line that ends them.
  text.ReleaseBufferSetLength(static_cast<int>(n));
  text.AppendChar(0);
  return text;
}

bool CWSConfig::ParseSection(LPCWSTR text, CMapStringToString& out)
{
  bool any = false;
  for (LPCWSTR line = text; line != nullptr && *line != 0; line += CString::Length(line) + 1) {
    CString entry(line);
    int equals = entry.Find(L'=');
    if (equals < 0)
      continue;
    CString value = entry.Mid(equals + 1);
    int next = value.Find(L'=');
    if (next >= 0)
      value = value.Left(next);
    out.SetAt(entry.Left(equals), value);
    any = true;
  }
  return any;
}

CWSEntry* CWSConfig::BuildEntry(const CString& name) const
{
  CMapStringToString section;
  if (!ParseSection(ReadSection(name), section))
    return nullptr;
  CString paramsName;
  paramsName.Format(L"%s.params", name);
  CString paramsText = ReadSection(paramsName);
  CMapStringToString params;
  bool hasParams = paramsText[0] != L'0' && ParseSection(paramsText, params);
  return new CWSEntry(section, hasParams ? &params : nullptr);
}

CWSEntry* CWSConfig::GetWS(const CString& name)
{
  {
    CSingleLock lock(&m_lock, TRUE);
    void* cached = nullptr;
    if (m_entries.Lookup(name, cached))
      return static_cast<CWSEntry*>(cached);
    CWSEntry* entry = BuildEntry(name);
    if (entry != nullptr) {
      m_entries.SetAt(name, entry);
      return entry;
    }
  }
  // Shown without the lock, so other threads' lookups go on meanwhile.
  AfxMessageBox(L"CWSConfig::GetWS -- WS can't find the WS ini entry!\n", MB_OK);
  return nullptr;
}
