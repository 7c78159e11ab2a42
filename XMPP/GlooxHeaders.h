// The XMPP library's headers for Winelib code. They take Windows branches
// under _WIN32 (clientbase.h adds SSPI members to ClientBase), which would no
// longer match Debian's Linux build of the library, so the macros are hidden
// while they are included. Include only this header, never gloox directly.
#pragma once
#include "Shared/LinuxHeadersBegin.h"
#include <gloox/client.h>
#include <gloox/connectionbosh.h>
#include <gloox/connectionlistener.h>
#include <gloox/connectiontcpclient.h>
#include <gloox/disco.h>
#include <gloox/discohandler.h>
#include <gloox/error.h>
#include <gloox/iq.h>
#include <gloox/iqhandler.h>
#include <gloox/loghandler.h>
#include <gloox/logsink.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/parser.h>
#include <gloox/presence.h>
#include <gloox/presencehandler.h>
#include <gloox/privacylisthandler.h>
#include <gloox/privacymanager.h>
#include <gloox/rosteritem.h>
#include <gloox/rosterlistener.h>
#include <gloox/rostermanager.h>
#include <gloox/stanzaextension.h>
#include <gloox/tag.h>
#include <gloox/vcard.h>
#include <gloox/vcardhandler.h>
#include <gloox/vcardmanager.h>
#include "Shared/LinuxHeadersEnd.h"
