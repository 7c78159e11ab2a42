// CWSConfig: the web-service layer's configuration from ws.ini in the
// application folder: the gateway settings of [config] and one CWSEntry per
// call, read from the call's section the first time it is asked for. One
// object is shared by both request engines and the layer; lookups may come
// from any of their threads. It is reference counted (from 1), so that a
// call still running after the layer's stop can finish with it.
#pragma once
#include "Platform/Afx/Afx.h"
#include "WS/CWSEntry.h"

class CWSConfig {
public:
  CWSConfig();
  CWSConfig(const CWSConfig&) = delete;
  CWSConfig& operator=(const CWSConfig&) = delete;

  void AddRef() { InterlockedIncrement(&m_refs); }
  void Release()
  {
    if (InterlockedDecrement(&m_refs) == 0)
      delete this;
  }

  // Stores the path and reads [config]; a missing file or key gives the
  // default. Returns 1.
  int Load(const CString& iniPath);
  // The entry of a call, or null after a message box when ws.ini has no
  // section of that name.
  CWSEntry* GetWS(const CString& name);

  CString GetGatewayUrl() const { return m_gatewayUrl; }
  CString GetUpdaterUrl() const { return m_updaterUrl; }
  CString GetApiKey() const { return m_apiKey; }
  CString GetAppKey() const { return m_appKey; }
  int GetInitialTokenCount() const { return m_initialTokenCount; }
  int GetTokenCount() const { return m_tokenCount; }
  // Seconds a failed call waits in the queue before it is sent again.
  int GetRetryWaitSeconds() const { return m_retryWaitSeconds; }
  // The bounds of one exchange: the time-out of connecting, sending and each
  // wait for reply bytes, the deadline of the whole call, and the largest
  // reply taken.
  int GetConnectionTimeoutSeconds() const { return m_connectionTimeoutSeconds; }
  int GetCallTimeoutSeconds() const { return m_callTimeoutSeconds; }
  int GetMaxReplyBytes() const { return m_maxReplyBytes; }

  // A section's text (zero-terminated lines ended by an empty one) as a
  // key -> value map: each line splits at its first "=", and the value ends
  // at the next "="; a repeated key keeps its last value. False when the
  // text holds no line.
  static bool ParseSection(LPCWSTR text, CMapStringToString& out);

  static constexpr int s_sectionChars = 4096;

private:
  ~CWSConfig();
  CString ReadText(LPCWSTR key, LPCWSTR fallback) const;
  // A number of [config] from 1 to most; fallback for anything else.
  int ReadBound(LPCWSTR key, int fallback, int most) const;
  CString ReadSection(const CString& name) const;
  CWSEntry* BuildEntry(const CString& name) const;

  CString m_iniPath;
  CMapStringToPtr m_entries;
  CString m_gatewayUrl;
  CString m_updaterUrl;
  CString m_apiKey;
  CString m_appKey;
  int m_initialTokenCount;
  int m_tokenCount;
  int m_retryWaitSeconds;
  int m_connectionTimeoutSeconds;
  int m_callTimeoutSeconds;
  int m_maxReplyBytes;
  CCriticalSection m_lock;
  volatile LONG m_refs;
};
