// Small helpers the HTTP tests share: texts between CString and UTF-8, and
// the HTTP client's process-wide proxy settings cleared.
#pragma once
#include <string>
#include "Commons/libraries/httplib/CHttpUtils.h"

namespace tavuro_test {

inline std::string Utf8(const CString& text)
{
  return std::string(ToUtf8(text).GetString());
}

inline CString FromText(const std::string& utf8)
{
  return FromUtf8(utf8.c_str());
}

// No proxy for the clients made after this, and no discovered one.
inline void NoProxy()
{
  CHttpUtils::SetProxyInfo(PROXY_NONE, CString(), 0, CString(), CString());
  CHttpUtils::useProxy = false;
}

} // namespace tavuro_test
