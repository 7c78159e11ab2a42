// The address suffixes of the service's XMPP gateway transports, the same in
// every library. Each network has a transport suffix ("@TRANSPORT_" and the
// gateway's domain), by which stored ids are recognised and full contact ids
// are formed. The three networks whose ids are cut at "@" (Yahoo, Google, AOL)
// also have the plain form ("@" and the domain) under which their contacts
// arrive; MSN ids are e-mail addresses and ICQ ids numbers, so those two have
// no plain form.
#pragma once
#include <windows.h>

// Gateway domains of the service's transports.
#define TAVURO_GATEWAY_DOMAIN_YAHOO  L"yahoo.gateway.tavuro.net"
#define TAVURO_GATEWAY_DOMAIN_MSN    L"msn.gateway.tavuro.net"
#define TAVURO_GATEWAY_DOMAIN_GOOGLE L"google.gateway.tavuro.net"
#define TAVURO_GATEWAY_DOMAIN_AOL    L"aol.gateway.tavuro.net"
#define TAVURO_GATEWAY_DOMAIN_ICQ    L"icq.gateway.tavuro.net"

inline constexpr const WCHAR* TRANSPORT_SUFFIX_YAHOO  = L"@TRANSPORT_" TAVURO_GATEWAY_DOMAIN_YAHOO;
inline constexpr const WCHAR* TRANSPORT_SUFFIX_MSN    = L"@TRANSPORT_" TAVURO_GATEWAY_DOMAIN_MSN;
inline constexpr const WCHAR* TRANSPORT_SUFFIX_GOOGLE = L"@TRANSPORT_" TAVURO_GATEWAY_DOMAIN_GOOGLE;
inline constexpr const WCHAR* TRANSPORT_SUFFIX_AOL    = L"@TRANSPORT_" TAVURO_GATEWAY_DOMAIN_AOL;
inline constexpr const WCHAR* TRANSPORT_SUFFIX_ICQ    = L"@TRANSPORT_" TAVURO_GATEWAY_DOMAIN_ICQ;

inline constexpr const WCHAR* GATEWAY_SUFFIX_YAHOO  = L"@" TAVURO_GATEWAY_DOMAIN_YAHOO;
inline constexpr const WCHAR* GATEWAY_SUFFIX_GOOGLE = L"@" TAVURO_GATEWAY_DOMAIN_GOOGLE;
inline constexpr const WCHAR* GATEWAY_SUFFIX_AOL    = L"@" TAVURO_GATEWAY_DOMAIN_AOL;

// The transport suffixes in the order in which stored ids are searched for
// them.
inline constexpr const WCHAR* g_transportSuffixes[5] = {
  TRANSPORT_SUFFIX_YAHOO, TRANSPORT_SUFFIX_MSN, TRANSPORT_SUFFIX_GOOGLE, TRANSPORT_SUFFIX_AOL, TRANSPORT_SUFFIX_ICQ,
};
