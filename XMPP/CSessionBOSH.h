// The session's BOSH connection: the library's, with the depth check of the
// incoming XML in front of its own parser. The library parses each HTTP
// reply body whole, then prints every stanza in it again for the client,
// both recursively; so a body nested far deeper than any real stanza ends
// the stream here, before it is parsed, as for the plain TCP stream.
#pragma once
#include <string>
#include "XMPP/CXmlDepthGuard.h"
#include "XMPP/GlooxHeaders.h"

class CSessionClient;

class CSessionBOSH : public gloox::ConnectionBOSH {
public:
  CSessionBOSH(CSessionClient* client, gloox::ConnectionBase* connection, const gloox::LogSink& log,
               const std::string& boshHost, const std::string& xmppServer, int xmppPort);

  // gloox::ConnectionDataHandler: the replies of the HTTP connections.
  void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;

private:
  CSessionClient* m_pClient;
  CXmlDepthGuard m_depthGuard{CXmlDepthGuard::FRAMING_HTTP_REPLIES};
};
