// CWSRequestEngine: sends web-service requests to the gateway one by one.
// A queue thread (while the queue is not empty) takes the request at the
// head, adds its authorisation (the API key on the direct engine, a gateway
// token on the token engine) and starts one call thread for it; the call
// thread builds the URL and the body from ws.ini, performs the exchange,
// retries failures, puts a request refused with 401 back for a new token,
// reads the reply and answers with EVT_WEB_RESPONSE.
//
// The engine is reference counted: its queue and call threads hold a
// reference each, so a call that is still running when the layer shuts the
// engine down finds it alive; the layer's own reference goes with Release
// after Shutdown.
#pragma once
#include <deque>
#include <string>
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

class CTavuroWSLayer;
class CWSConfig;
class CWSEntry;
class CParser;
class CWebAccess;
struct IPekTokens;
struct ISystemService;
struct IWebRequest;

class CWSRequestEngine {
public:
  // Engine states.
  enum tagENGINE_STATE {
    STATE_READY = 1,
    STATE_WAITING_FOR_TOKENS = 2,
    STATE_SHUT_DOWN = 3,
  };

  CWSRequestEngine();
  CWSRequestEngine(const CWSRequestEngine&) = delete;
  CWSRequestEngine& operator=(const CWSRequestEngine&) = delete;

  // Keeps the layer (with a reference) and the shared configuration, loads
  // ws.ini from the application folder and makes the parsers and the HTTP
  // access. Returns 0.
  int Init(CTavuroWSLayer* layer, CWSConfig* config);
  // Queues the request (the queue takes a reference of its own).
  void Enqueue(IWebRequest* request);
  // Answers a request that cannot be sent at all (its call has no ws.ini
  // entry) with a failure, on a call thread of its own.
  void Reject(IWebRequest* request);
  // Takes the tokens of an EVT_TOKENS_RECEIVED record.
  void MergeTokens(IDataContainer* data);
  // Drops the token list and every queued request; the queue thread ends.
  // A call still running is not put back when it fails or is refused.
  void Flush();
  // Final: no more events, queue emptied, calls in flight waited for (up to
  // a bound). The engine stays usable for running threads until its last
  // reference goes.
  void Shutdown();

  void AddRef();
  void Release();

  // Failures of a reply that came whole but is not what the call reads:
  // one that is not its JSON at all (empty or damaged on the way) and one
  // of another shape. Both are answered at once: sending the call again
  // would keep its caller waiting for minutes and spend another token.
  static constexpr int s_replyUnreadable = -24;
  static constexpr int s_replyWrongShape = -25;

  // Process-wide, shared by both engines: the stop flag that EVT_STOP sets
  // (a call that fails afterwards ends quietly) and the 401 counter.
  static void SetStopFlag(bool stop);
  static bool IsStopped();

  // How long Shutdown waits for calls in flight.
  static constexpr DWORD s_shutdownWaitMs = 5000;
  // The pause between two passes of the queue thread.
  static constexpr DWORD s_passPauseMs = 200;
  // Requests refused with 401 since the last token request that are still
  // put back; later ones are answered with their 401.
  static constexpr int s_max401Requeues = 5;

private:
  struct CCallContext {
    IWebRequest* request;
    CWSRequestEngine* engine;
    CTavuroWSLayer* layer;  // with a reference, or null after shutdown
    int state;              // the engine's state when the call began
    bool reject;            // answer with a failure without sending
    unsigned session;       // the engine's session when the call began
  };
  struct CQueueContext {
    CWSRequestEngine* engine;
    unsigned generation;
  };
  struct CExchange {
    int status = 0;
    std::string reply;  // the body's UTF-8 bytes
    CString url;
  };
  enum tagPASS_ACTION { PASS_NONE, PASS_SEND, PASS_REQUEST_TOKENS, PASS_REJECT, PASS_END };

  ~CWSRequestEngine();

  static UINT QueueThreadProc(LPVOID param);
  static UINT CallThreadProc(LPVOID param);

  // Queue thread.
  void RunQueue(unsigned generation);
  tagPASS_ACTION TakeHead(unsigned generation, int& rotations, IWebRequest*& request, int& tokenCount,
                          bool& pause);
  bool IsWaitingForRetry(IWebRequest* request) const;
  bool AuthorizeHead(IWebRequest* request, CWSEntry* entry);
  void StartQueueThreadLocked();

  // Call thread.
  void RunCall(CCallContext& context);
  void PerformExchange(IWebRequest* request, CWSEntry* entry, CExchange& exchange);
  CString ComposeUrl(IWebRequest* request, CWSEntry* entry);
  void FillParams(IWebRequest* request, CWSEntry* entry, CMapStringToString& params);
  bool OnFailure(CCallContext& context, const CExchange& exchange);
  void On401(CCallContext& context, CWSEntry* entry, const CExchange& exchange);
  void OnAnswer(CCallContext& context, CWSEntry* entry, CExchange& exchange);
  void AnswerFailure(CCallContext& context, int status);
  void FireResponse(CCallContext& context);
  void WriteCallLog(IWebRequest* request, CWSEntry* entry, const CExchange& exchange);
  bool StartCall(IWebRequest* request, bool reject);
  void EndCall();
  void RequeueLocked(IWebRequest* request);
  // The call began before the last Flush (a log-out or stop).
  bool IsEndedSessionLocked(const CCallContext& context) const;
  bool IsShutDown();

  // Tokens.
  int RequestTokensLocked();
  void RefreshTokens();
  void FireTokenRequest(int count);

  CParser* FindParser(const CString& contentType);
  CTavuroWSLayer* AcquireLayer();
  void ReleaseQueueLocked();

  CTavuroWSLayer* m_pLayer;
  IPekTokens* m_pTokens;
  int m_tokenRequestPending;
  int m_running;
  CWSConfig* m_pConfig;
  std::deque<IWebRequest*> m_queue;
  ISystemService* m_pSystem;
  CMapStringToPtr m_parsers;
  CWebAccess* m_pAccess;
  int m_state;
  CCriticalSection m_lock;

  volatile LONG m_refs;
  unsigned m_queueGeneration;  // the one queue thread allowed to run
  unsigned m_session;          // advanced by Flush: calls begun before it are of an ended session
  int m_callsInFlight;
  HANDLE m_hCallsDone;  // set while no call runs
};
