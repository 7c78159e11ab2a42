// Built-in connection defaults of the messaging service, used where no
// settings file names a value: the records' construction values and the
// settings file's built-in default take them from here.
#pragma once
#include <windows.h>

#define TAVURO_DEFAULT_XMPP_DOMAIN L"tavuro.net"
#define TAVURO_DEFAULT_XMPP_SERVER L"xmpp.tavuro.net"
#define TAVURO_DEFAULT_BOSH_SERVER L"bosh.tavuro.net"
#define TAVURO_DEFAULT_HTTP_HOST   L"ws.tavuro.net"
