#include "XMPP/CAccount.h"
#include <cstdio>
#include "Shared/HostPort.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "Shared/SentMessageWait.h"
#include "Shared/TextNumbers.h"
#include "XMPP/CAddByEmailExtension.h"
#include "XMPP/CBlockExtension.h"
#include "XMPP/CBlockListExtension.h"
#include "XMPP/CBuddyMgr.h"
#include "XMPP/CRawPayload.h"
#include "XMPP/CSessionBOSH.h"
#include "XMPP/CSysMsgExtension.h"
#include "XMPP/CToken.h"
#include "XMPP/CUnblockExtension.h"
#include "XMPP/CXMPPLayerContext.h"
#include "XMPP/XMPPText.h"
#include "XMPP/glxPSMSRateExt.h"
#include "XMPP/glxWalletBalExt.h"

using namespace tavuro_xmpp;

namespace {

constexpr DWORD kConnectDelayMs = 500;
constexpr DWORD kKeepAliveMs = 20000;
// How long one receive call waits for data, in microseconds: the loop looks
// at its end request this often.
constexpr int kReceiveSliceUs = 100000;
constexpr int kBoshDefaultPort = 80;
// How long a thread that ends the session waits for the receive loop at
// most, and how often it looks whether the loop's thread is still there.
constexpr DWORD kLoopEndTimeoutMs = 30000;
constexpr DWORD kLoopCheckMs = 200;
// How long a token request waits for the server's answer.
constexpr DWORD kTokenAnswerTimeoutMs = 20000;

const char* LevelName(gloox::LogLevel level)
{
  switch (level) {
  case gloox::LogLevelDebug: return "LogLevelDebug";
  case gloox::LogLevelWarning: return "LogLevelWarning";
  case gloox::LogLevelError: return "LogLevelError";
  default: return "";
  }
}

const char* AreaName(gloox::LogArea area)
{
  switch (static_cast<int>(area)) {
  case 1: return "LogAreaClassParser";
  case 2: return "LogAreaClassConnectionTCPBase";
  case 4: return "LogAreaClassClient";
  case 8: return "LogAreaClassClientbase";
  case 16: return "LogAreaClassComponent";
  case 32: return "LogAreaClassDns";
  case 64: return "LogAreaClassConnectionHTTPProxy";
  case 128: return "LogAreaClassConnectionSOCKS5Proxy";
  case 256: return "LogAreaClassConnectionTCPClient";
  case 512: return "LogAreaClassConnectionTCPServer";
  case 1024: return "LogAreaClassS5BManager";
  case 0x1FFFF: return "LogAreaAllClasses";
  case 0x20000: return "LogAreaXmlIncoming";
  case 0x40000: return "LogAreaXmlOutgoing";
  case 0x800000: return "LogAreaUser";
  case 0xFFFFFF: return "LogAreaAll";
  default: return "";
  }
}

// Collects the first complete element that the parser reads.
class CFirstTag : public gloox::TagHandler {
public:
  ~CFirstTag() override { delete m_tag; }
  void handleTag(gloox::Tag* tag) override
  {
    if (m_tag == nullptr)
      m_tag = tag->clone();
  }
  const gloox::Tag* Get() const { return m_tag; }

private:
  gloox::Tag* m_tag = nullptr;
};

// "host" or "host:port" of the BOSH setting; a port that is no port leaves
// the whole setting as the host, on the default port.
void SplitBoshServer(const CString& text, std::string& host, int& port)
{
  CString name;
  CString portText;
  bool hasPort = false;
  port = kBoshDefaultPort;
  int number = 0;
  if (SplitHostPort(text, name, portText, hasPort) && hasPort && (number = PortNumber(portText)) != 0) {
    host = WideToUtf8(name);
    port = number;
    return;
  }
  host = WideToUtf8(text);
}

} // namespace

CAccount::CAccount()
{
  m_hLoopIdle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

CAccount::~CAccount()
{
  EndConnection();
  DeleteTimer(m_hKeepAliveTimer, INVALID_HANDLE_VALUE);
  DeleteTimer(m_hConnectTimer, INVALID_HANDLE_VALUE);
  if (m_hLoopIdle != nullptr)
    CloseHandle(m_hLoopIdle);
}

void CAccount::CountPorts()
{
  IGlobalConfig2* config = m_pContext != nullptr ? m_pContext->GetConfig() : nullptr;
  m_nPortCount = config != nullptr ? config->GetPort(0, true) : 0;
}

// ---- sign-in and connection ------------------------------------------------

void CAccount::SignIn(const CString& id, const CString& password)
{
  m_ownJid = gloox::JID(WideToUtf8(id) + "@" + WideToUtf8(m_pContext->GetDomain()));
  m_password = WideToUtf8(password);
  // A new sign-in starts at the head of the port list, whatever the last
  // one left behind.
  m_nRetryIndex = 0;
  m_bAuthFailed = false;
  m_bFrozenFailure = false;
  m_bCancel = false;
  Connect();
}

void CAccount::RequestDisconnect()
{
  m_bCancel = true;
}

bool CAccount::EndConnection()
{
  m_bCancel = true;
  if (!WaitForLoopEnd()) {
    GiveUp();
    return false;
  }
  ReleaseClient();
  return true;
}

// Waits for the idle event while handling messages that other threads send
// to this one, so a thread whose cross-thread send waits for us is served. A
// caller that is itself inside such a send releases its sender first.
bool CAccount::WaitForLoopEnd()
{
  if (m_hLoopIdle == nullptr)
    return true;
  if (InSendMessage())
    ReplyMessage(0);
  DWORD start = GetTickCount();
  for (;;) {
    HANDLE handles[2] = {m_hLoopIdle, nullptr};
    {
      CSingleLock guard(&m_timerLock, TRUE);
      if (m_hLoopThread != nullptr)
        DuplicateHandle(GetCurrentProcess(), m_hLoopThread, GetCurrentProcess(), &handles[1], SYNCHRONIZE, FALSE, 0);
    }
    DWORD count = handles[1] != nullptr ? 2 : 1;
    DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, kLoopCheckMs, QS_SENDMESSAGE);
    if (handles[1] != nullptr)
      CloseHandle(handles[1]);
    if (result == WAIT_OBJECT_0)
      return true;
    if (result == WAIT_OBJECT_0 + 1 && count == 2)
      return false;  // the thread ended inside the loop
    if (result == WAIT_OBJECT_0 + count) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (GetTickCount() - start >= kLoopEndTimeoutMs)
      return false;
  }
}

// The loop's thread is gone, or the loop hangs: whatever it left (the client
// and its locks, a half-parsed stream) stays as it is. Nothing is sent or
// reported from this session object any more.
void CAccount::GiveUp()
{
  m_bGivenUp = true;
  m_bConnected = false;
  CSingleLock guard(&m_timerLock, TRUE);
  // Without waiting: a callback of it may hang on the session lock.
  DeleteTimer(m_hKeepAliveTimer, nullptr);
}

void CAccount::CreateClient()
{
  CSessionClient* client = new CSessionClient(m_ownJid, m_password, this);
  CSingleLock guard(&m_sessionLock, TRUE);
  m_pClient = client;
}

void CAccount::RegisterHandlers()
{
  CSessionClient* client = m_pClient;
  client->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll, this);
  client->registerConnectionListener(this);
  client->registerPresenceHandler(this);
  client->registerMessageHandler(this);
  if (m_pVCardMgr == nullptr)
    m_pVCardMgr.reset(new gloox::VCardManager(client));
  if (m_pBuddyMgr == nullptr)
    m_pBuddyMgr = new CBuddyMgr(this, client, m_pContext);

  client->registerStanzaExtension(new CToken());
  client->registerIqHandler(this, EXT_TAVURO_TOKEN);
  client->registerStanzaExtension(new CBlockListExtension());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_BLOCKLIST);
  client->registerStanzaExtension(new CBlockExtension());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_BLOCK);
  client->registerStanzaExtension(new CUnblockExtension());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_UNBLOCK);
  client->registerStanzaExtension(new CAddByEmailExtension());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_ADDBYEMAIL);
  client->registerStanzaExtension(new CSysMsgExtension());
  client->registerStanzaExtension(new glxWalletBalExt());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_WALLET);
  client->registerStanzaExtension(new glxPSMSRateExt());
  client->registerIqHandler(m_pBuddyMgr, EXT_TAVURO_PSMS);

  client->rosterManager()->registerRosterListener(m_pBuddyMgr, true);
  client->disco()->registerDiscoHandler(this);
  client->disco()->setVersion("Tavuro Talk", "v5", "orv_desktop");
  client->disco()->setIdentity("client", "pc", "");
  client->setResource(kOwnResource);
}

void CAccount::Connect()
{
  {
    CSingleLock guard(&m_sessionLock, TRUE);
    if (m_pClient == nullptr)
      CreateClient();
    RegisterHandlers();
  }

  {
    TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
    m_ownStatus = own ? own->getStatus() : STATUS_AVAILABLE;
  }
  m_pClient->setPresence(m_ownStatus == STATUS_OFFLINE ? gloox::Presence::Unavailable : gloox::Presence::Available,
                         5, "");
  SelectTransport();

  ResetEvent(m_hLoopIdle);
  CSingleLock guard(&m_timerLock, TRUE);
  // A finished one-shot timer is deleted without waiting: this may run
  // inside its own callback during the port fallback.
  if (m_hConnectTimer != nullptr)
    DeleteTimerQueueTimer(nullptr, m_hConnectTimer, nullptr);
  m_hConnectTimer = nullptr;
  if (!CreateTimerQueueTimer(&m_hConnectTimer, nullptr, RunSessionCallback, this, kConnectDelayMs, 0,
                             WT_EXECUTEONLYONCE | WT_EXECUTELONGFUNCTION)) {
    printf("CreateTimerQueueTimer failed (%d)\n", static_cast<int>(GetLastError()));
    m_hConnectTimer = nullptr;
    SetEvent(m_hLoopIdle);
  }
}

void CAccount::SelectTransport()
{
  if (m_pClient == nullptr)
    return;
  int index = m_nRetryIndex;
  int port = 0;
  if (index < m_nPortCount)
    port = m_pContext->GetConfig()->GetPort(index, false);
  else
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
  if (index >= m_nPortCount || port == kBoshDefaultPort)
    UseBosh();
  else
    UseTcp(port);
}

// BOSH through the BOSH host; its setting may name a port after a colon
// (port 80 without one).
void CAccount::UseBosh()
{
  TReleaseRef<IXMPPConnProperties> properties(m_pContext->GetConnectionProperties());
  std::string host;
  int port = kBoshDefaultPort;
  SplitBoshServer(properties ? properties->GetBoshServer() : CString(), host, port);
  std::string domain = properties ? WideToUtf8(properties->GetDomain()) : std::string();
  gloox::ConnectionTCPClient* tcp = new gloox::ConnectionTCPClient(m_pClient->logInstance(), host, port);
  gloox::ConnectionBOSH* bosh = new CSessionBOSH(m_pClient, tcp, m_pClient->logInstance(), host, domain, 5222);
  bosh->setMode(gloox::ConnectionBOSH::ModeLegacyHTTP);
  bosh->setPath("/http-bind");
  m_pClient->setConnectionImpl(bosh);
}

void CAccount::UseTcp(int port)
{
  TReleaseRef<IXMPPConnProperties> properties(m_pContext->GetConnectionProperties());
  std::string server = properties ? WideToUtf8(properties->GetServer()) : std::string();
  m_pClient->setPort(port);
  m_pClient->setConnectionImpl(
    new gloox::ConnectionTCPClient(m_pClient, m_pClient->logInstance(), server, port));
}

VOID CALLBACK CAccount::RunSessionCallback(PVOID parameter, BOOLEAN)
{
  CAccount* account = static_cast<CAccount*>(parameter);
  account->SetLoopThread(true);
  bool armedNext = false;
  try {
    armedNext = account->RunSession();
  } catch (...) {
  }
  // A loop that armed the next attempt has let go of its thread already.
  if (!armedNext) {
    account->SetLoopThread(false);
    SetEvent(account->m_hLoopIdle);
  }
}

void CAccount::SetLoopThread(bool running)
{
  CSingleLock guard(&m_timerLock, TRUE);
  if (m_hLoopThread != nullptr)
    CloseHandle(m_hLoopThread);
  m_hLoopThread = running ? OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()) : nullptr;
}

bool CAccount::RunSession()
{
  CSessionClient* client = nullptr;
  {
    CSingleLock guard(&m_sessionLock, TRUE);
    client = m_pClient;
  }
  m_lastDisconnectReason = 0;
  if (client != nullptr && !m_bCancel)
    ReceiveUntilDisconnected(client);
  // The session is over: no answer to a request still pending comes now.
  AnswerStaleTokenRequests(true);

  // onDisconnect has moved the retry index on, so this sees the next port.
  if (!m_bCancel && m_lastDisconnectReason == gloox::ConnConnectionRefused) {
    if (m_nRetryIndex < m_nPortCount) {
      SetLoopThread(false);
      ReleaseClient();
      Connect();  // the next attempt runs on a fresh timer callback
      return true;
    }
    FireSystemMessage(L"", L"", 0, 1, 0);
  }
  return false;
}

// The library's connect and receive, and the session's own end: only this
// thread ever calls them on the client.
void CAccount::ReceiveUntilDisconnected(gloox::Client* client)
{
  if (!client->connect(false)) {
    if (m_lastDisconnectReason == 0)
      onDisconnect(gloox::ConnConnectionRefused);
    return;
  }
  gloox::ConnectionError error = gloox::ConnNoError;
  while (error == gloox::ConnNoError) {
    if (m_bCancel) {
      client->disconnect();
      break;
    }
    error = client->recv(kReceiveSliceUs);
    AnswerStaleTokenRequests(false);
  }
}

VOID CALLBACK CAccount::KeepAliveCallback(PVOID parameter, BOOLEAN)
{
  try {
    static_cast<CAccount*>(parameter)->KeepAlive();
  } catch (...) {
  }
}

// Ticks while the session object lives; pings only while connected.
void CAccount::KeepAlive()
{
  if (!m_bConnected || m_pContext->IsWeb())
    return;
  CSingleLock guard(&m_sessionLock, TRUE);
  if (m_pClient != nullptr && m_bConnected)
    m_pClient->whitespacePing();
}

// One keep-alive timer at a time: a new connection replaces the old timer,
// deleted here on the receive thread (never inside its own callback), after
// any callback of it has returned.
void CAccount::RestartKeepAlive()
{
  CSingleLock guard(&m_timerLock, TRUE);
  DeleteTimer(m_hKeepAliveTimer, INVALID_HANDLE_VALUE);
  if (!CreateTimerQueueTimer(&m_hKeepAliveTimer, nullptr, KeepAliveCallback, this, kKeepAliveMs, kKeepAliveMs,
                             WT_EXECUTEDEFAULT)) {
    printf("CreateTimerQueueTimer failed (%d)\n", static_cast<int>(GetLastError()));
    m_hKeepAliveTimer = nullptr;
  }
}

void CAccount::DeleteTimer(HANDLE& timer, HANDLE completion)
{
  if (timer == nullptr)
    return;
  if (!DeleteTimerQueueTimer(nullptr, timer, completion) && GetLastError() != ERROR_IO_PENDING)
    printf("DeleteTimerQueueTimer failed ==(%d)\n", static_cast<int>(GetLastError()));
  timer = nullptr;
}

// The whole teardown runs under the session lock, so that a command of the
// UI never meets a roster manager or client half torn down (the receive
// thread tears them down when it falls back to the next port).
void CAccount::ReleaseClient()
{
  CSingleLock guard(&m_sessionLock, TRUE);
  gloox::Client* client = m_pClient;
  m_pClient = nullptr;
  if (client == nullptr)
    return;
  m_bConnected = false;
  if (m_pVCardMgr != nullptr) {
    m_pVCardMgr->cancelVCardOperations(m_pBuddyMgr);
    m_pVCardMgr.reset();
  }
  client->logInstance().removeLogHandler(this);
  client->removeConnectionListener(this);
  client->removePresenceHandler(this);
  client->removeMessageHandler(this);
  client->removeIqHandler(this, EXT_TAVURO_TOKEN);
  client->removeIDHandler(this);
  client->rosterManager()->removeRosterListener();
  client->disco()->removeDiscoHandler(this);
  delete m_pBuddyMgr;
  m_pBuddyMgr = nullptr;
  for (int type : {EXT_TAVURO_TOKEN, EXT_TAVURO_BLOCKLIST, EXT_TAVURO_BLOCK, EXT_TAVURO_UNBLOCK,
                   EXT_TAVURO_ADDBYEMAIL, EXT_TAVURO_SYSMSG, EXT_TAVURO_WALLET, EXT_TAVURO_PSMS})
    client->removeStanzaExtension(type);
  delete client;
}

// ---- connection events ------------------------------------------------------

void CAccount::onConnect()
{
  // The session is up: what the receivers of the events below send goes out.
  m_bConnected = true;
  RestartKeepAlive();
  m_nRetryIndex = 0;
  m_bAuthFailed = false;
  m_bFrozenFailure = false;
  FireOwnProfile();
  m_pContext->FireXMPPEvent(EVT_CONNECTED, nullptr);
}

void CAccount::FireOwnProfile()
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!profile)
    return;
  profile->setTavuroID(Utf8ToWide(m_ownJid.username()));
  profile->setPassword(Utf8ToWide(m_password));
  profile->setStatus(m_ownStatus);
  m_pContext->FireXMPPEvent(EVT_USER_PROFILE_RECEIVED, record.Get());
}

void CAccount::onDisconnect(gloox::ConnectionError e)
{
  m_lastDisconnectReason = e;
  // Cleared first, so that nothing the events below bring about is sent on
  // the ended stream.
  bool wasConnected = m_bConnected.exchange(false);
  if (m_bGivenUp)
    return;  // a late end of a session that was given up: nobody waits for it
  switch (e) {
  case gloox::ConnStreamError:
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
    break;
  case gloox::ConnStreamClosed:
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
    if (wasConnected)
      FireSystemMessage(L"PC-LOGOUT-NONET", L"", 0, 1, 0);
    break;
  case gloox::ConnIoError:
  case gloox::ConnDnsError:
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
    FireSystemMessage(L"PC-LOGOUT-NONET", L"", 0, 0, 0);
    break;
  case gloox::ConnParseError:
    // The stream ended for what the server sent (XML that does not parse,
    // or nests too deep): a lost connection like any other, which the UI
    // would otherwise never hear of.
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
    FireSystemMessage(L"PC-LOGOUT-NONET", L"", 0, 0, 0);
    ++m_nRetryIndex;
    break;
  case gloox::ConnAuthenticationFailed:
    m_bAuthFailed = true;
    m_pContext->FireXMPPEvent(EVT_LOGIN_FAILED, nullptr);
    // The server said why in its SASL failure: a frozen account.
    if (m_bFrozenFailure)
      m_pContext->FireXMPPEvent(EVT_ACCOUNT_FROZEN, nullptr);
    break;
  case gloox::ConnUserDisconnected:
    m_nRetryIndex = 0;
    break;
  case gloox::ConnNotConnected:
    m_pContext->FireXMPPEvent(EVT_LOGGED_OUT, nullptr);
    FireSystemMessage(L"PC-ERROR", L"", 0, 0, 0);
    m_nRetryIndex = 0;
    break;
  case gloox::ConnNoError:
    break;
  default:
    if (static_cast<int>(e) <= gloox::ConnNotConnected)
      ++m_nRetryIndex;
    break;
  }
}

void CAccount::onResourceBind(const std::string&)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (m_pClient != nullptr)
    m_ownJid = m_pClient->jid();
}

bool CAccount::onTLSConnect(const gloox::CertInfo& info)
{
  return info.status == gloox::CertOk;
}

void CAccount::FireSystemMessage(const CString& key, const CString& content, int type, int modal, int final)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_SYSTEM_MESSAGE));
  TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(record.Get(), CDT_SYSTEM_MESSAGE));
  if (!message)
    return;
  message->SetParameters(content, 0, static_cast<SYSTEM_MSG_TYPE>(type), 0, key, CString(), modal, final);
  m_pContext->FireXMPPEvent(EVT_SYSTEM_MESSAGE, record.Get());
}

// ---- the library's log --------------------------------------------------------

CString CAccount::FormatLogLine(gloox::LogLevel level, gloox::LogArea area, const std::string& message)
{
  CString text = Utf8ToWide(MaskSecrets(message));
  text.Trim();
  if (text.IsEmpty())
    return CString();
  CString line;
  line.Format(L"[XMPP: Level=%s Area=%s]\n**\n%s\n**\n", CString(LevelName(level)).GetString(),
              CString(AreaName(area)).GetString(), text.GetString());
  return line;
}

bool CAccount::IsFrozenSaslFailure(const std::string& xml)
{
  CFirstTag first;
  gloox::Parser parser(&first);
  std::string copy = xml;
  if (parser.feed(copy) >= 0 || first.Get() == nullptr)
    return false;
  const gloox::Tag* failure = first.Get();
  if (failure->name() != "failure" || failure->xmlns() != gloox::XMLNS_STREAM_SASL)
    return false;
  if (failure->hasChild("account-disabled"))
    return true;
  const gloox::Tag* text = failure->findChild("text");
  return text != nullptr && text->cdata().find("frozen") != std::string::npos;
}

void CAccount::handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message)
{
  // Events come from parsed stanzas only; of the log, only the SASL failure
  // is read, because the library keeps no account state of its own for it.
  if (area == gloox::LogAreaXmlIncoming && message.compare(0, 8, "<failure") == 0)
    m_bFrozenFailure = IsFrozenSaslFailure(message);
  if (!m_pContext->IsLogging())
    return;
  CString line = FormatLogLine(level, area, message);
  if (line.IsEmpty())
    return;
  m_pContext->LogText(line);
  DebugTrace(line);
}

// ---- sending --------------------------------------------------------------------

// The library puts a stanza on the wire as soon as the socket is open, before
// the stream is authenticated, and the server ends such a stream; and a send
// that fails runs the library's disconnect handling on the sending thread,
// beside the receive thread. So nothing is sent before onConnect.
bool CAccount::CanSendLocked() const
{
  return m_pClient != nullptr && m_bConnected;
}

bool CAccount::SendTag(gloox::Tag* tag)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked() || tag == nullptr) {
    delete tag;
    return false;
  }
  if (tag->name() == "iq" && tag->findAttribute("id").empty())
    tag->addAttribute("id", m_pClient->getID());
  m_pClient->send(tag);
  return true;
}

bool CAccount::SendStanza(const gloox::Message& message)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked())
    return false;
  m_pClient->send(message);
  return true;
}

bool CAccount::SendStanza(const gloox::Presence& presence)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked())
    return false;
  m_pClient->send(presence);
  return true;
}

bool CAccount::SendIq(const gloox::IQ& iq)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked())
    return false;
  m_pClient->send(iq);
  return true;
}

bool CAccount::SendTrackedIq(gloox::IQ& iq, gloox::IqHandler* handler, int context)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked())
    return false;
  m_pClient->send(iq, handler, context);
  return true;
}

void CAccount::FetchVCard(const gloox::JID& jid, gloox::VCardHandler* handler)
{
  CSingleLock guard(&m_sessionLock, TRUE);
  if (CanSendLocked() && m_pVCardMgr != nullptr)
    m_pVCardMgr->fetchVCard(jid, handler);
}

std::string CAccount::NewStanzaId()
{
  CSingleLock guard(&m_sessionLock, TRUE);
  return m_pClient != nullptr ? m_pClient->getID() : std::string();
}

std::string CAccount::OwnFullJid()
{
  CSingleLock guard(&m_sessionLock, TRUE);
  return m_pClient != nullptr ? m_pClient->jid().full() : std::string();
}

std::string CAccount::OwnBareJid()
{
  CSingleLock guard(&m_sessionLock, TRUE);
  return m_pClient != nullptr ? m_pClient->jid().bare() : m_ownJid.bare();
}

gloox::RosterManager* CAccount::GetRosterManager()
{
  CSingleLock guard(&m_sessionLock, TRUE);
  return CanSendLocked() ? m_pClient->rosterManager() : nullptr;
}

void CAccount::SendChatMessage(IMessage* message)
{
  CString recipient = message->getRecipient();
  CString address = recipient;
  if (address.Find(L'@') < 0)
    address.Format(L"%s@%s", recipient.GetString(), m_pContext->GetDomain().GetString());
  // The medium that the chat window chose decides: the mobile medium goes to
  // the contact's phone.
  if (message->getSendMedium() == SEND_MEDIUM_MOBILE) {
    TReleaseRef<IBuddyList> list(m_pContext->GetBuddyList());
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    if (list && list->getBuddyProfileRecord(recipient) != nullptr)
      address += CString(L"/") + Utf8ToWide(kPhoneResource);
  }
  gloox::Message chat(gloox::Message::Chat, gloox::JID(WideToUtf8(address)), WideToUtf8(message->getMessage()));
  SendStanza(chat);
}

void CAccount::SetPresence(tagSTATUS status, const CString& statusText)
{
  gloox::Presence::PresenceType type = gloox::Presence::Invalid;
  CString text = statusText;
  switch (status) {
  case STATUS_AVAILABLE: type = gloox::Presence::Available; break;
  case STATUS_AWAY: type = gloox::Presence::Away; break;
  case STATUS_BUSY: type = gloox::Presence::DND; break;
  case STATUS_IDLE:
    type = gloox::Presence::XA;
    text = L"Idle";
    break;
  case STATUS_OFFLINE: type = gloox::Presence::Unavailable; break;
  case STATUS_INVISIBLE:
    SendInvisiblePresence();
    return;
  default: break;
  }
  gloox::Presence presence(type, gloox::JID(), "", 0, "");
  presence.setPriority(5);
  if (!text.IsEmpty())
    presence.addStatus(WideToUtf8(text));
  SendStanza(presence);

  TReleaseRef<IUserProfile> own(m_pContext->GetOwnProfile());
  if (!own)
    return;
  IDataContainer* snapshot = nullptr;
  {
    CSingleLock guard(&m_pContext->Lock(), TRUE);
    own->setStatus(status);
    own->setStatusMessage(text);
    snapshot = own->Clone();
  }
  m_pContext->FireXMPPEvent(EVT_STATUS_SET, snapshot);
  if (snapshot != nullptr)
    snapshot->Release();
}

void CAccount::SendInvisiblePresence()
{
  gloox::Tag* presence = new gloox::Tag("presence");
  presence->setXmlns(gloox::XMLNS_CLIENT);
  presence->addAttribute("type", "invisible");
  new gloox::Tag(presence, "priority", "5");
  SendTag(presence);
}

void CAccount::StoreVCard(IUserProfile* profile)
{
  gloox::VCard* vcard = new gloox::VCard();
  vcard->setName(WideToUtf8(profile->getFirstName()), WideToUtf8(profile->getLastName()));
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked() || m_pVCardMgr == nullptr) {
    delete vcard;
    return;
  }
  m_pVCardMgr->storeVCard(vcard, m_pBuddyMgr);
}

void CAccount::RequestTokens(IPekTokens* tokens)
{
  int count = tokens != nullptr ? tokens->GetTokenCount() : 10;
  if (count <= 0)
    return;
  gloox::Tag* request = new gloox::Tag("requestToken");
  request->setXmlns(kApiNamespace);
  char text[16];
  snprintf(text, sizeof(text), "%d", count);
  new gloox::Tag(request, "count", text);
  // Not tracked by the library, which would hand the id's first answer to
  // whoever sent it: the session keeps the request until the server itself
  // answers (TakeAnswer) or the time is up.
  CSingleLock guard(&m_sessionLock, TRUE);
  if (!CanSendLocked()) {
    delete request;
    return;
  }
  std::string id = std::string(kTokenRequestId) + "-" + m_pClient->getID();
  gloox::IQ iq(gloox::IQ::Get, gloox::JID(WideToUtf8(m_pContext->GetDomain())), id);
  iq.addExtension(new CRawPayload(request));
  iq.setFrom(m_pClient->jid());
  {
    CSingleLock pending(&m_tokenLock, TRUE);
    m_pendingTokenRequests[id] = GetTickCount();
  }
  m_pClient->send(iq);
}

bool CAccount::TakeAnswer(const gloox::Tag& iq)
{
  const std::string& id = iq.findAttribute("id");
  if (!HasIdPrefix(id, kTokenRequestId))
    return false;
  {
    CSingleLock guard(&m_tokenLock, TRUE);
    auto pending = m_pendingTokenRequests.find(id);
    if (pending == m_pendingTokenRequests.end())
      return false;
    // Anyone else's answer with the id is dropped; the request waits on.
    if (!IsFromDomain(gloox::JID(iq.findAttribute("from"))))
      return true;
    m_pendingTokenRequests.erase(pending);
  }
  AnswerTokenRequest(&iq);
  return true;
}

void CAccount::AnswerStaleTokenRequests(bool all)
{
  int stale = 0;
  {
    CSingleLock guard(&m_tokenLock, TRUE);
    DWORD now = GetTickCount();
    for (auto it = m_pendingTokenRequests.begin(); it != m_pendingTokenRequests.end();) {
      if (all || now - it->second >= kTokenAnswerTimeoutMs) {
        it = m_pendingTokenRequests.erase(it);
        ++stale;
      } else {
        ++it;
      }
    }
  }
  for (; stale > 0; --stale)
    AnswerTokenRequest(nullptr);
}

// An error, a time-out or the end of the session answers the requester with
// no tokens.
void CAccount::AnswerTokenRequest(const gloox::Tag* answer)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_PEK_TOKENS));
  TReleaseRef<IPekTokens> tokens(RecordPart<IPekTokens>(record.Get(), CDT_PEK_TOKENS));
  if (!tokens)
    return;
  tokens->SetTokenCount(0);
  const gloox::Tag* granted = answer != nullptr && answer->findAttribute("type") == "result"
                                ? answer->findChild("tokens", "xmlns", kApiNamespace)
                                : nullptr;
  if (granted != nullptr) {
    CToken parsed(granted);
    for (const std::string& token : parsed.Tokens())
      tokens->AddToken(Utf8ToWide(token));
  }
  m_pContext->FireXMPPEvent(EVT_TOKENS_RECEIVED, record.Get());
}

void CAccount::SendWalletLogin(IUserProfile* profile)
{
  std::string domain = WideToUtf8(m_pContext->GetDomain());
  gloox::Tag* message = new gloox::Tag("message");
  message->addAttribute("to", WalletServiceAddress(domain));
  message->addAttribute("id", kWalletLoginId);
  gloox::Tag* form = new gloox::Tag(message, "x");
  form->setXmlns("jabber:x:data");
  form->addAttribute("type", "submit");
  gloox::Tag* id = new gloox::Tag(form, "field");
  id->addAttribute("type", "text-single");
  id->addAttribute("var", "walletid");
  new gloox::Tag(id, "value", WideToUtf8(profile->getTavuroID()));
  gloox::Tag* password = new gloox::Tag(form, "field");
  password->addAttribute("type", "text-private");
  password->addAttribute("var", "password");
  new gloox::Tag(password, "value", WideToUtf8(profile->getPassword()));
  SendTag(message);
}

void CAccount::RequestWalletBalance(IUserProfile* profile)
{
  std::string domain = WideToUtf8(m_pContext->GetDomain());
  gloox::Tag* iq = new gloox::Tag("iq");
  iq->addAttribute("to", WalletServiceAddress(domain));
  iq->addAttribute("type", "get");
  iq->addAttribute("id", kWalletBalanceId);
  gloox::Tag* wallet = new gloox::Tag(iq, "wallet");
  wallet->setXmlns(kWalletNamespace);
  wallet->addAttribute("action", "balance");
  new gloox::Tag(wallet, "currency", WideToUtf8(profile->GetWalletCurrency()));
  SendTag(iq);
}

void CAccount::RequestPsmsRate(IBuddyProfile* contact)
{
  std::string domain = WideToUtf8(m_pContext->GetDomain());
  gloox::Tag* iq = new gloox::Tag("iq");
  iq->addAttribute("to", PsmsServiceAddress(domain));
  iq->addAttribute("type", "get");
  iq->addAttribute("id", kPsmsRateId);
  gloox::Tag* psms = new gloox::Tag(iq, "psms");
  psms->setXmlns(kPsmsNamespace);
  psms->addAttribute("action", "rate");
  new gloox::Tag(psms, "jid", WideToUtf8(contact->getTavuroID()) + "@" + domain);
  SendTag(iq);
}

// ---- incoming stanzas ---------------------------------------------------------

bool CAccount::IsFromDomain(const gloox::JID& from)
{
  std::string domain = WideToUtf8(m_pContext->GetDomain());
  return from.username().empty() && from.resource().empty() && SameBareJid(from.server(), domain);
}

bool CAccount::HasAppCondition(const gloox::Error* error, const std::string& name)
{
  return error != nullptr && error->appError() != nullptr && error->appError()->name() == name;
}

void CAccount::handleMessage(const gloox::Message& msg, gloox::MessageSession*)
{
  std::string body = msg.body();
  // The service's system messages are taken only from the server itself.
  if (msg.findExtension<CSysMsgExtension>(EXT_TAVURO_SYSMSG) != nullptr && IsFromDomain(msg.from())) {
    HandleServiceSystemMessage(msg, body);
    return;
  }
  if (msg.subtype() == gloox::Message::Error) {
    HandleMessageError(msg);
    return;
  }
  HandleChatMessage(msg, body);
}

void CAccount::HandleServiceSystemMessage(const gloox::Message& msg, const std::string& body)
{
  const CSysMsgExtension* event = msg.findExtension<CSysMsgExtension>(EXT_TAVURO_SYSMSG);
  FireSystemMessage(Utf8ToWide(event->Name()), Utf8ToWide(body), 1, 0, 1);
}

void CAccount::HandleMessageError(const gloox::Message& msg)
{
  const gloox::Error* error = msg.error();
  bool undeliverable = HasAppCondition(error, kUnknownNumberCondition) ||
                       (error != nullptr && error->error() == gloox::StanzaErrorNotAllowed);
  if (undeliverable)
    m_pContext->FireXMPPEvent(EVT_MESSAGE_UNDELIVERABLE, nullptr);
  else
    FireSystemMessage(L"PC-ERROR", L"", 0, 0, 0);
}

void CAccount::HandleChatMessage(const gloox::Message& msg, const std::string& body)
{
  TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_MESSAGE));
  TReleaseRef<IMessage> message(RecordPart<IMessage>(record.Get(), CDT_MESSAGE));
  TReleaseRef<IMessage_01> part(RecordPart<IMessage_01>(record.Get(), CDT_MESSAGE_01));
  if (!message || !part)
    return;
  TReleaseRef<IBuddyProfile> contact(m_pBuddyMgr != nullptr ? m_pBuddyMgr->CopyContactFor(msg.from()) : nullptr);
  // A sender that is neither a contact nor on the domain keeps its whole
  // address, so it is never taken for a contact of the same user name.
  CString sender = Utf8ToWide(msg.from().username());
  if (contact)
    sender = contact->getTavuroID();
  else if (!IsFromDomain(gloox::JID(msg.from().server())))
    sender = Utf8ToWide(msg.from().bare());
  message->setSender(sender);
  message->setRecipient(Utf8ToWide(msg.to().username()));
  if (contact) {
    part->SetBuddyProfile(contact.Get(), SEND_MEDIUM_CHAT);
  } else {
    TReleaseRef<IDataContainer> stranger(m_pContext->NewRecord(CDT_BUDDY_PROFILE));
    TReleaseRef<IBuddyProfile> profile(RecordPart<IBuddyProfile>(stranger.Get(), CDT_BUDDY_PROFILE));
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(stranger.Get(), CDT_USER_PROFILE));
    if (!profile || !user)
      return;
    user->setTavuroID(sender);
    part->SetBuddyProfile(profile.Get(), SEND_MEDIUM_CHAT);
  }
  message->setMessage(Utf8ToWide(body));
  m_pContext->FireXMPPEvent(EVT_MESSAGE_RECEIVED, record.Get());
}

// Token payloads reach here only outside an answer to a pending request
// (those go to TakeAnswer first): nothing is taken from them.
bool CAccount::handleIq(const gloox::IQ&)
{
  return true;
}

void CAccount::handleIqID(const gloox::IQ&, int) {}

void CAccount::handlePresence(const gloox::Presence& presence)
{
  if (presence.subtype() != gloox::Presence::Error)
    return;
  const gloox::Error* error = presence.error();
  auto fire5 = [this](const CString& key, const CString& content) {
    TReleaseRef<IDataContainer> record(m_pContext->NewRecord(CDT_SYSTEM_MESSAGE));
    TReleaseRef<ISystemMessage> message(RecordPart<ISystemMessage>(record.Get(), CDT_SYSTEM_MESSAGE));
    if (!message)
      return;
    message->SetParameters(content, 0, static_cast<SYSTEM_MSG_TYPE>(0), 0, key);
    m_pContext->FireXMPPEvent(EVT_SYSTEM_MESSAGE, record.Get());
  };
  if (HasAppCondition(error, kUnknownNumberCondition)) {
    fire5(L"PC-ADD-UNSUP", L"");
    return;
  }
  if (error != nullptr && error->error() == gloox::StanzaErrorItemNotFound) {
    if (m_pBuddyMgr != nullptr)
      m_pBuddyMgr->RemoveContactFor(presence.from());
    fire5(L"PC-ADD-SRC-ERR", Utf8ToWide(presence.from().username()));
  }
  // XEP-0191's application condition for a contact who blocked us.
  if (HasAppCondition(error, "blocked"))
    fire5(L"PC-ADD-BLOCK", L"");
}
