#include "XMPP/CSessionBOSH.h"
#include "XMPP/CSessionClient.h"

CSessionBOSH::CSessionBOSH(CSessionClient* client, gloox::ConnectionBase* connection, const gloox::LogSink& log,
                           const std::string& boshHost, const std::string& xmppServer, int xmppPort)
  : gloox::ConnectionBOSH(client, connection, log, boshHost, xmppServer, xmppPort), m_pClient(client)
{
}

void CSessionBOSH::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data)
{
  if (!m_depthGuard.Feed(data)) {
    m_pClient->RefuseStream();
    return;
  }
  gloox::ConnectionBOSH::handleReceivedData(connection, data);
}
