// The one XMPP session of the system: owns the XMPP library's client, its
// handlers, the roster manager and the service's stanza extensions; chooses
// the transport over the port list (TCP, then BOSH); runs the receive loop
// on a timer-queue thread; keeps the connection alive; turns connection
// events, messages and presence errors into application events.
//
// Threads: commands arrive on the UI thread and token requests on a
// web-service thread; everything the library reports runs on the receive
// thread. Only the receive thread calls the library's connect, receive and
// disconnect; other threads only send, under the session lock, or ask the
// loop to end. So no thread ever waits on the library while the receive
// thread waits on it through the UI's cross-thread send. A thread that ends
// the session waits for the receive loop to return, but not for ever: when
// the loop's thread is gone or the loop does not return in time, the session
// object is given up (left to the loop, never deleted nor used again).
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include "Platform/Afx/Afx.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IMessage.h"
#include "Shared/IPekTokens.h"
#include "XMPP/CActObj.h"
#include "XMPP/CSessionClient.h"
#include "XMPP/GlooxHeaders.h"

class CBuddyMgr;

class CAccount : public gloox::ConnectionListener,
                 public gloox::MessageHandler,
                 public gloox::IqHandler,
                 public gloox::LogHandler,
                 public gloox::DiscoHandler,
                 public gloox::PresenceHandler,
                 public gloox::MessageSessionHandler,
                 public CSessionClient::IAnswerTaker,
                 public CActObj {
public:
  CAccount();
  ~CAccount() override;
  CAccount(const CAccount&) = delete;
  CAccount& operator=(const CAccount&) = delete;

  // Layer operations (UI thread unless noted).
  void CountPorts();
  void SignIn(const CString& id, const CString& password);
  // Asks the running session to end (reason 17); returns at once.
  void RequestDisconnect();
  // Ends the session and waits, pumping sent messages, until the receive
  // loop has returned; then tears the client down. False when the loop's
  // thread has gone or the loop did not return in time: the session object
  // is then given up and must be neither deleted nor used again.
  bool EndConnection();
  void SendChatMessage(IMessage* message);
  void SetPresence(tagSTATUS status, const CString& statusText);
  void SendInvisiblePresence();
  void StoreVCard(IUserProfile* profile);
  // Any thread: the web-service layer asks for tokens. Each request is kept
  // until the server answers it, and answered once: with the server's
  // tokens, or with none after the server's error, a time-out or the end
  // of the session.
  void RequestTokens(IPekTokens* tokens);
  void SendWalletLogin(IUserProfile* profile);
  void RequestWalletBalance(IUserProfile* profile);
  void RequestPsmsRate(IBuddyProfile* contact);

  // Runs a command of the UI on the roster manager under the session lock,
  // while the session is established; nothing otherwise.
  template <class F>
  void WithBuddyMgr(F&& command)
  {
    CSingleLock guard(&m_sessionLock, TRUE);
    if (CanSendLocked() && m_pBuddyMgr != nullptr)
      command(m_pBuddyMgr);
  }
  // Sends a stanza element (owned by the call) under the session lock; false
  // without a client. Every IQ the session builds gets a unique id first
  // when it has none.
  bool SendTag(gloox::Tag* tag);
  bool SendStanza(const gloox::Message& message);
  bool SendStanza(const gloox::Presence& presence);
  bool SendIq(const gloox::IQ& iq);
  // An IQ whose answer, result or error, goes to handler->handleIqID.
  bool SendTrackedIq(gloox::IQ& iq, gloox::IqHandler* handler, int context);
  void FetchVCard(const gloox::JID& jid, gloox::VCardHandler* handler);
  // A new unique stanza id, or empty without a client.
  std::string NewStanzaId();
  // The client's own full JID, or empty.
  std::string OwnFullJid();
  std::string OwnBareJid();
  gloox::RosterManager* GetRosterManager();
  gloox::VCardManager* GetVCardManager() { return m_pVCardMgr.get(); }
  void FireSystemMessage(const CString& key, const CString& content, int type, int modal, int final);

  // gloox::ConnectionListener
  void onConnect() override;
  void onDisconnect(gloox::ConnectionError e) override;
  void onResourceBind(const std::string& resource) override;
  void onResourceBindError(const gloox::Error* error) override {}
  void onSessionCreateError(const gloox::Error* error) override {}
  bool onTLSConnect(const gloox::CertInfo& info) override;
  void onStreamEvent(gloox::StreamEvent event) override {}
  // gloox::MessageHandler
  void handleMessage(const gloox::Message& msg, gloox::MessageSession* session = nullptr) override;
  // gloox::IqHandler
  bool handleIq(const gloox::IQ& iq) override;
  void handleIqID(const gloox::IQ& iq, int context) override;
  // gloox::LogHandler
  void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;
  // gloox::DiscoHandler
  void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override {}
  void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override {}
  void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override {}
  // gloox::PresenceHandler
  void handlePresence(const gloox::Presence& presence) override;
  // gloox::MessageSessionHandler
  void handleMessageSession(gloox::MessageSession* session) override {}
  // CSessionClient::IAnswerTaker: answers to the pending token requests.
  bool TakeAnswer(const gloox::Tag& iq) override;

  // The log line of one library message, secrets masked; empty when the
  // message is empty after trimming.
  static CString FormatLogLine(gloox::LogLevel level, gloox::LogArea area, const std::string& message);
  // Whether a SASL failure element as the library logs it says the account
  // is frozen (condition account-disabled, or a text naming "frozen").
  static bool IsFrozenSaslFailure(const std::string& xml);

private:
  static VOID CALLBACK RunSessionCallback(PVOID parameter, BOOLEAN fired);
  static VOID CALLBACK KeepAliveCallback(PVOID parameter, BOOLEAN fired);
  void Connect();
  void CreateClient();
  void RegisterHandlers();
  void SelectTransport();
  void UseBosh();
  void UseTcp(int port);
  // The loop's body; true when it armed the next attempt on the port list.
  bool RunSession();
  void ReceiveUntilDisconnected(gloox::Client* client);
  void SetLoopThread(bool running);
  // True when the loop returned; false when its thread has gone or the time
  // is up.
  bool WaitForLoopEnd();
  void GiveUp();
  // Fires the answer to one token request: the tokens of the server's
  // result, or none.
  void AnswerTokenRequest(const gloox::Tag* answer);
  // Answers with no tokens the pending requests that have waited too long,
  // or every pending one.
  void AnswerStaleTokenRequests(bool all);
  void KeepAlive();
  void RestartKeepAlive();
  void DeleteTimer(HANDLE& timer, HANDLE completion);
  void ReleaseClient();
  void FireOwnProfile();
  void HandleServiceSystemMessage(const gloox::Message& msg, const std::string& body);
  void HandleMessageError(const gloox::Message& msg);
  void HandleChatMessage(const gloox::Message& msg, const std::string& body);
  bool IsFromDomain(const gloox::JID& from);
  // With the session lock held: a client whose session is established.
  bool CanSendLocked() const;
  static bool HasAppCondition(const gloox::Error* error, const std::string& name);

  std::string m_password;
  HANDLE m_hConnectTimer = nullptr;
  HANDLE m_hKeepAliveTimer = nullptr;
  std::atomic<int> m_lastDisconnectReason{0};
  gloox::JID m_ownJid;
  tagSTATUS m_ownStatus = STATUS_AVAILABLE;
  CBuddyMgr* m_pBuddyMgr = nullptr;
  CSessionClient* m_pClient = nullptr;
  std::unique_ptr<gloox::VCardManager> m_pVCardMgr;
  std::atomic<bool> m_bConnected{false};
  int m_nPortCount = 0;
  std::atomic<int> m_nRetryIndex{0};
  std::atomic<bool> m_bAuthFailed{false};
  // Set by a SASL failure that reports a frozen account; read at the
  // following disconnect.
  std::atomic<bool> m_bFrozenFailure{false};
  // Set to end the running session; the receive loop disconnects itself.
  std::atomic<bool> m_bCancel{false};
  // Signalled while no receive loop runs or is armed.
  HANDLE m_hLoopIdle = nullptr;
  // The thread of the running loop (none between runs), under the timer
  // lock: a thread that dies inside the loop never signals the idle event.
  HANDLE m_hLoopThread = nullptr;
  // Set when the session object was given up: it reports nothing more.
  std::atomic<bool> m_bGivenUp{false};
  // Token requests sent and not answered yet: id -> tick count when sent.
  std::map<std::string, DWORD> m_pendingTokenRequests;
  CCriticalSection m_tokenLock;
  // Guards the client pointer and every send through it.
  CCriticalSection m_sessionLock;
  CCriticalSection m_timerLock;
};
