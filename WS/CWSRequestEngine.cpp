// CWSRequestEngine: the queue thread, the call threads, tokens and retries.
// The lock guards the queue, the token list, the flags and the state; it is
// never held across an exchange, a pause or the firing of an event.
#include "WS/CWSRequestEngine.h"
#include <algorithm>
#include <atomic>
#include <vector>
#include "Logging/Log.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IPekTokens.h"
#include "Shared/ISystemService.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IWebRequest.h"
#include "Shared/ReleaseRef.h"
#include "WS/CFormParser.h"
#include "WS/CJSONParser.h"
#include "WS/CTavuroWSLayer.h"
#include "WS/CWSConfig.h"
#include "WS/CWebAccess.h"

namespace {

std::atomic<bool> s_stopFlag{false};
std::atomic<int> s_401Counter{0};

const wchar_t* const s_jsonType = L"application/json";
const wchar_t* const s_formType = L"application/x-www-form-urlencoded";
const wchar_t* const s_updaterWn = L"orvupdater";
constexpr int s_maxRetries = 3;

bool IsHttpStatus(int status)
{
  return status >= 100 && status <= 505;
}

// The reply's UTF-8 bytes in the thread's ANSI code page, converted a slice
// at a time, so that no wide copy of a whole reply is ever made.
std::string AnsiOfUtf8(const std::string& utf8)
{
  constexpr size_t s_slice = 16 * 1024;
  std::string ansi;
  ansi.reserve(utf8.size());
  std::vector<WCHAR> wide(s_slice);
  for (size_t at = 0; at < utf8.size();) {
    size_t end = std::min(utf8.size(), at + s_slice);
    // A slice never ends inside a character's bytes.
    size_t cut = end;
    while (cut < utf8.size() && cut > at && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
      --cut;
    if (cut > at)
      end = cut;
    int chars = MultiByteToWideChar(CP_UTF8, 0, utf8.data() + at, static_cast<int>(end - at), wide.data(),
                                    static_cast<int>(wide.size()));
    int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), chars, nullptr, 0, nullptr, nullptr);
    size_t used = ansi.size();
    ansi.resize(used + static_cast<size_t>(std::max(bytes, 0)));
    if (bytes > 0)
      WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), chars, &ansi[used], bytes, nullptr, nullptr);
    at = end;
  }
  return ansi;
}

// Host, port (when not 80) and path of a URL, without its query: what the
// call log may show.
CString LoggedAddress(const CString& url)
{
  CWebUrl parts;
  if (!CWebAccess::SplitUrl(url, parts))
    return CString();
  int query = parts.path.Find(L'?');
  CString address = parts.host;
  if (parts.port != INTERNET_DEFAULT_HTTP_PORT)
    address.AppendFormat(L":%u", static_cast<unsigned>(parts.port));
  return address + (query >= 0 ? parts.path.Left(query) : parts.path);
}

} // namespace

CWSRequestEngine::CWSRequestEngine()
    : m_pLayer(nullptr), m_pTokens(nullptr), m_tokenRequestPending(0), m_running(0), m_pConfig(nullptr),
      m_pSystem(nullptr), m_pAccess(nullptr), m_state(0), m_refs(1), m_queueGeneration(0), m_session(0),
      m_callsInFlight(0),
      m_hCallsDone(CreateEventW(nullptr, TRUE, TRUE, nullptr))
{
}

CWSRequestEngine::~CWSRequestEngine()
{
  ReleaseQueueLocked();
  if (m_pTokens != nullptr)
    m_pTokens->Release();
  if (m_pSystem != nullptr)
    m_pSystem->Release();
  if (m_pLayer != nullptr)
    m_pLayer->Release();
  CString type;
  void* parser = nullptr;
  for (POSITION pos = m_parsers.GetStartPosition(); pos != nullptr;) {
    m_parsers.GetNextAssoc(pos, type, parser);
    delete static_cast<CParser*>(parser);
  }
  delete m_pAccess;
  if (m_pConfig != nullptr)
    m_pConfig->Release();
  CloseHandle(m_hCallsDone);
}

void CWSRequestEngine::AddRef()
{
  InterlockedIncrement(&m_refs);
}

void CWSRequestEngine::Release()
{
  if (InterlockedDecrement(&m_refs) == 0)
    delete this;
}

void CWSRequestEngine::SetStopFlag(bool stop)
{
  s_stopFlag = stop;
}

bool CWSRequestEngine::IsStopped()
{
  return s_stopFlag;
}

int CWSRequestEngine::Init(CTavuroWSLayer* layer, CWSConfig* config)
{
  m_pLayer = layer;
  m_pLayer->AddRef();
  m_pConfig = config;
  m_pConfig->AddRef();
  IGlobalConfig2* global = layer->GetGlobalConfig();
  CString appFolder;
  if (global != nullptr) {
    TReleaseRef<IUtilsServiceFactory> utils(global->GetUtilsServiceFactory());
    if (utils)
      utils->GetService(IID_ISystemService, reinterpret_cast<void**>(&m_pSystem));
    global->GetFolderPath(FOLDER_APP, appFolder);
  }
  CParser* json = new CJSONParser();
  CParser* form = new CFormParser();
  json->SetContext(global);
  form->SetContext(global);
  m_parsers.SetAt(s_jsonType, json);
  m_parsers.SetAt(s_formType, form);
  m_pConfig->Load(appFolder + L"ws.ini");
  try {
    m_pAccess = new CWebAccess();
    CWebLimits limits;
    limits.connectionTimeoutMs = static_cast<DWORD>(m_pConfig->GetConnectionTimeoutSeconds()) * 1000;
    limits.callTimeoutMs = static_cast<DWORD>(m_pConfig->GetCallTimeoutSeconds()) * 1000;
    limits.maxReplyBytes = static_cast<size_t>(m_pConfig->GetMaxReplyBytes());
    m_pAccess->SetLimits(limits);
  } catch (CException* e) {
    // Without a session every call fails as not sent.
    e->Delete();
  }
  m_state = STATE_READY;
  m_running = 0;
  return 0;
}

CParser* CWSRequestEngine::FindParser(const CString& contentType)
{
  void* parser = nullptr;
  return m_parsers.Lookup(contentType, parser) ? static_cast<CParser*>(parser) : nullptr;
}

CTavuroWSLayer* CWSRequestEngine::AcquireLayer()
{
  CSingleLock lock(&m_lock, TRUE);
  if (m_state == STATE_SHUT_DOWN || m_pLayer == nullptr)
    return nullptr;
  m_pLayer->AddRef();
  return m_pLayer;
}

bool CWSRequestEngine::IsShutDown()
{
  CSingleLock lock(&m_lock, TRUE);
  return m_state == STATE_SHUT_DOWN;
}

void CWSRequestEngine::ReleaseQueueLocked()
{
  for (IWebRequest* request : m_queue)
    request->Release();
  m_queue.clear();
}

// ---- Queue -----------------------------------------------------------------

void CWSRequestEngine::Enqueue(IWebRequest* request)
{
  if (request == nullptr)
    return;
  request->AddRef();
  CSingleLock lock(&m_lock, TRUE);
  m_queue.push_back(request);
  if (m_running == 0 && m_state == STATE_READY)
    StartQueueThreadLocked();
}

void CWSRequestEngine::Reject(IWebRequest* request)
{
  if (request == nullptr)
    return;
  request->AddRef();
  StartCall(request, true);
}

void CWSRequestEngine::StartQueueThreadLocked()
{
  m_running = 1;
  // A thread that was told to stop sees another generation and ends without
  // touching the queue again, so only one thread ever works the queue.
  CQueueContext* context = new CQueueContext{this, ++m_queueGeneration};
  AddRef();
  if (AfxBeginThread(QueueThreadProc, context) == nullptr) {
    m_running = 0;
    delete context;
    InterlockedDecrement(&m_refs);  // the engine's owner still holds a reference
  }
}

UINT CWSRequestEngine::QueueThreadProc(LPVOID param)
{
  CQueueContext* context = static_cast<CQueueContext*>(param);
  context->engine->RunQueue(context->generation);
  context->engine->Release();
  delete context;
  return 0;
}

void CWSRequestEngine::RunQueue(unsigned generation)
{
  LogPrint(L"**QUEUE THREAD BEGIN**");
  int rotations = 0;
  for (;;) {
    IWebRequest* request = nullptr;
    int tokenCount = 0;
    bool pause = true;
    tagPASS_ACTION action = TakeHead(generation, rotations, request, tokenCount, pause);
    if (action == PASS_END)
      break;
    if (action == PASS_SEND || action == PASS_REJECT)
      StartCall(request, action == PASS_REJECT);
    else if (action == PASS_REQUEST_TOKENS)
      FireTokenRequest(tokenCount);
    if (pause)
      Sleep(s_passPauseMs);
  }
  LogPrint(L"**QUEUE THREAD END**");
}

bool CWSRequestEngine::IsWaitingForRetry(IWebRequest* request) const
{
  LONGLONG stamp = request->GetTimestamp();
  return stamp > 0 && CTime::GetCurrentTime().GetTime() - stamp < m_pConfig->GetRetryWaitSeconds();
}

CWSRequestEngine::tagPASS_ACTION CWSRequestEngine::TakeHead(unsigned generation, int& rotations,
                                                            IWebRequest*& request, int& tokenCount, bool& pause)
{
  CSingleLock lock(&m_lock, TRUE);
  if (m_running == 0 || generation != m_queueGeneration)
    return PASS_END;
  if (m_queue.empty()) {
    m_running = 0;
    return PASS_END;
  }
  IWebRequest* head = m_queue.front();
  if (IsWaitingForRetry(head)) {
    // Moving a waiting request to the back does not pause, unless every
    // queued request is waiting: then the thread rests instead of spinning.
    m_queue.pop_front();
    m_queue.push_back(head);
    pause = ++rotations >= static_cast<int>(m_queue.size());
    if (pause)
      rotations = 0;
    return PASS_NONE;
  }
  rotations = 0;
  tagPASS_ACTION action = PASS_NONE;
  CWSEntry* entry = m_pConfig->GetWS(head->GetName());
  if (entry == nullptr || AuthorizeHead(head, entry)) {
    m_queue.pop_front();
    request = head;
    action = entry == nullptr ? PASS_REJECT : PASS_SEND;
  } else if (m_state == STATE_READY && m_tokenRequestPending == 0) {
    tokenCount = RequestTokensLocked();
    action = PASS_REQUEST_TOKENS;
  }
  if (m_queue.empty())
    m_running = 0;
  return action;
}

bool CWSRequestEngine::AuthorizeHead(IWebRequest* request, CWSEntry* entry)
{
  if (entry->IsCallDirect()) {
    request->AddHeader(L"Authorization", L"Tavuro-Api:" + m_pConfig->GetApiKey());
    return true;
  }
  if (m_pTokens == nullptr || m_pTokens->GetTokenCount() <= 0)
    return false;
  // The record still reports one token when its last one is gone; an empty
  // token would be refused, so it counts as none.
  CString token = m_pTokens->GetToken();
  if (token.IsEmpty())
    return false;
  request->AddHeader(L"Authorization", L"Tavuro-Token:" + token);
  request->AddHeader(L"Keep-Alive", L"115");
  request->AddHeader(L"Connection", L"keep-alive");
  return true;
}

void CWSRequestEngine::Flush()
{
  CSingleLock lock(&m_lock, TRUE);
  if (m_pTokens != nullptr) {
    m_pTokens->Release();
    m_pTokens = nullptr;
  }
  m_running = 0;
  // Calls still running belong to the ended session: they are not put back.
  ++m_session;
  // A token request of the ended session is answered by nobody: the next
  // session asks anew.
  m_tokenRequestPending = 0;
  if (m_state == STATE_WAITING_FOR_TOKENS)
    m_state = STATE_READY;
  ReleaseQueueLocked();
}

void CWSRequestEngine::Shutdown()
{
  CTavuroWSLayer* layer = nullptr;
  {
    CSingleLock lock(&m_lock, TRUE);
    m_state = STATE_SHUT_DOWN;
    m_running = 0;
    ++m_queueGeneration;
    layer = m_pLayer;
    m_pLayer = nullptr;
    if (m_pTokens != nullptr) {
      m_pTokens->Release();
      m_pTokens = nullptr;
    }
    if (m_pSystem != nullptr) {
      m_pSystem->Release();
      m_pSystem = nullptr;
    }
    ReleaseQueueLocked();
  }
  // Calls in flight end quietly once they see the state; they are given a
  // bounded time, and one that still hangs in the platform keeps the engine
  // alive through its own reference.
  WaitForSingleObject(m_hCallsDone, s_shutdownWaitMs);
  if (layer != nullptr)
    layer->Release();
}

// ---- Tokens ----------------------------------------------------------------

int CWSRequestEngine::RequestTokensLocked()
{
  s_401Counter = 0;
  int count = m_pTokens == nullptr ? m_pConfig->GetTokenCount() : static_cast<int>(m_queue.size()) + 1;
  m_state = STATE_WAITING_FOR_TOKENS;
  return count;
}

void CWSRequestEngine::RefreshTokens()
{
  {
    CSingleLock lock(&m_lock, TRUE);
    m_tokenRequestPending = 1;
  }
  FireTokenRequest(m_pConfig->GetTokenCount());
}

void CWSRequestEngine::FireTokenRequest(int count)
{
  TReleaseRef<CTavuroWSLayer> layer(AcquireLayer());
  if (!layer)
    return;
  IGlobalConfig2* global = layer->GetGlobalConfig();
  TReleaseRef<IDataFactory2> factory(global != nullptr ? global->GetDataFactory() : nullptr);
  if (!factory)
    return;
  IDataContainer* record = nullptr;
  IDataContainer* event = nullptr;
  factory->CreateInstance(CDT_PEK_TOKENS, &record);
  factory->CreateInstance(CDT_APPLICATION_EVENT, &event);
  TReleaseRef<IDataContainer> recordRef(record);
  TReleaseRef<IDataContainer> eventRef(event);
  TReleaseRef<IPekTokens> tokens(RecordPart<IPekTokens>(record, CDT_PEK_TOKENS));
  TReleaseRef<IApplicationEvent> appEvent(
      RecordPart<IApplicationEvent>(event, CDT_APPLICATION_EVENT));
  if (!tokens || !appEvent)
    return;
  tokens->SetTokenCount(count);
  if (appEvent->SetParameters(EVT_TOKEN_REQUEST, APPCOM_WS, record) == S_OK)
    layer->FireEvent(appEvent.Get());
}

void CWSRequestEngine::MergeTokens(IDataContainer* data)
{
  TReleaseRef<IPekTokens> received(RecordPart<IPekTokens>(data, CDT_PEK_TOKENS));
  CSingleLock lock(&m_lock, TRUE);
  m_tokenRequestPending = 0;
  if (!received || m_state == STATE_SHUT_DOWN)
    return;
  if (m_pTokens == nullptr) {
    // The record becomes the list: the reference taken above is kept.
    m_pTokens = received.Get();
    m_pTokens->AddRef();
  } else {
    while (received->GetTokenCount() > 0) {
      CString token = received->GetToken();
      if (token.IsEmpty())
        break;
      m_pTokens->AddToken(token);
    }
  }
  if (m_state == STATE_WAITING_FOR_TOKENS)
    m_state = STATE_READY;
  if (m_running == 0 && m_state == STATE_READY)
    StartQueueThreadLocked();
}

// ---- Calls -----------------------------------------------------------------

bool CWSRequestEngine::StartCall(IWebRequest* request, bool reject)
{
  CCallContext* context = new CCallContext{request, this, nullptr, 0, reject, 0};
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_callsInFlight++ == 0)
      ResetEvent(m_hCallsDone);
    context->state = m_state;
    context->session = m_session;
    if (m_state != STATE_SHUT_DOWN && m_pLayer != nullptr) {
      context->layer = m_pLayer;
      m_pLayer->AddRef();
    }
  }
  AddRef();
  if (AfxBeginThread(CallThreadProc, context) != nullptr)
    return true;
  if (context->layer != nullptr)
    context->layer->Release();
  request->Release();
  delete context;
  EndCall();
  InterlockedDecrement(&m_refs);  // the caller still holds a reference
  return false;
}

void CWSRequestEngine::EndCall()
{
  CSingleLock lock(&m_lock, TRUE);
  if (--m_callsInFlight == 0)
    SetEvent(m_hCallsDone);
}

UINT CWSRequestEngine::CallThreadProc(LPVOID param)
{
  CCallContext* context = static_cast<CCallContext*>(param);
  CWSRequestEngine* engine = context->engine;
  engine->RunCall(*context);
  context->request->Release();
  if (context->layer != nullptr)
    context->layer->Release();
  delete context;
  engine->EndCall();
  engine->Release();
  return 0;
}

void CWSRequestEngine::RunCall(CCallContext& context)
{
  IWebRequest* request = context.request;
  CWSEntry* entry = context.reject ? nullptr : m_pConfig->GetWS(request->GetName());
  if (entry == nullptr) {
    AnswerFailure(context, 0);
    return;
  }
  CExchange exchange;
  PerformExchange(request, entry, exchange);
  if (!IsHttpStatus(exchange.status)) {
    if (!OnFailure(context, exchange))
      return;
  } else if (IsShutDown()) {
    // The layer has stopped while the call ran: nobody takes its answer.
    return;
  } else if (exchange.status == 401 && !entry->IsCallDirect()) {
    On401(context, entry, exchange);
  } else {
    OnAnswer(context, entry, exchange);
  }
  WriteCallLog(request, entry, exchange);
}

void CWSRequestEngine::FillParams(IWebRequest* request, CWSEntry* entry, CMapStringToString& params)
{
  entry->CopyParams(params);
  CString key;
  CString value;
  for (POSITION pos = params.GetStartPosition(); pos != nullptr;) {
    params.GetNextAssoc(pos, key, value);
    CString given;
    if (value.CompareNoCase(L"null") == 0 && request->GetParam(key, given))
      params.SetAt(key, given);
  }
}

CString CWSRequestEngine::ComposeUrl(IWebRequest* request, CWSEntry* entry)
{
  CString url;
  if (entry->GetWN().CompareNoCase(s_updaterWn) == 0)
    url.Format(L"%s%s", m_pConfig->GetUpdaterUrl(), entry->GetUrl());
  else
    url.Format(L"%s%s/%s%s", m_pConfig->GetGatewayUrl(), m_pConfig->GetAppKey(), entry->GetWN(), entry->GetUrl());
  const CStringArray& placeholders = entry->GetTemplateParams();
  for (INT_PTR i = 0; i < placeholders.GetSize(); ++i) {
    CString value;
    request->GetParam(placeholders[i], value);
    url.Replace(placeholders[i], CFormParser::EncodeText(value));
  }
  return url;
}

void CWSRequestEngine::PerformExchange(IWebRequest* request, CWSEntry* entry, CExchange& exchange)
{
  CMapStringToString params;
  FillParams(request, entry, params);
  exchange.url = ComposeUrl(request, entry);
  CStringArray headers;
  request->GetHeaders(headers);
  // The content type is one header line among the others; an entry without
  // one sends none.
  if (!entry->GetContentType().IsEmpty())
    headers.Add(L"Content-Type: " + entry->GetContentType());
  if (m_pAccess == nullptr) {
    exchange.status = WEBACCESS_E_NO_REQUEST;
    return;
  }
  switch (entry->GetMethodCode()) {
  case WSMETHOD_GET:
    exchange.status = m_pAccess->Get(exchange.url, exchange.reply, headers, &params);
    break;
  case WSMETHOD_DELETE:
    exchange.status = m_pAccess->Delete(exchange.url, exchange.reply, headers, &params);
    break;
  case WSMETHOD_POST:
  case WSMETHOD_PUT: {
    // A content type without a parser sends an empty body.
    CParser* parser = FindParser(entry->GetContentType());
    CString body = parser != nullptr ? parser->BuildRequest(params) : CString();
    exchange.status = entry->GetMethodCode() == WSMETHOD_PUT
                          ? m_pAccess->Put(exchange.url, exchange.reply, headers, body)
                          : m_pAccess->Post(exchange.url, exchange.reply, headers, body);
    break;
  }
  case WSMETHOD_HEAD:
    exchange.status = 0;
    break;
  }
}

bool CWSRequestEngine::IsEndedSessionLocked(const CCallContext& context) const
{
  return context.session != m_session;
}

void CWSRequestEngine::RequeueLocked(IWebRequest* request)
{
  request->AddRef();
  m_queue.push_back(request);
}

bool CWSRequestEngine::OnFailure(CCallContext& context, const CExchange& exchange)
{
  IWebRequest* request = context.request;
  LogPrint(L"ERROR");
  if (context.state == STATE_SHUT_DOWN) {
    LogPrint(L"THREAD Stopped!");
    return false;
  }
  if (s_stopFlag)
    return false;
  if (request->GetRetryCount() < s_maxRetries) {
    CSingleLock lock(&m_lock, TRUE);
    if (m_state == STATE_SHUT_DOWN || IsEndedSessionLocked(context))
      return false;
    request->SetRetryCount(request->GetRetryCount() + 1);
    request->SetTimestamp(CTime::GetCurrentTime().GetTime());
    RequeueLocked(request);
    // Without a running queue thread the request would wait for the next
    // Enqueue or MergeTokens: start one.
    if (m_running == 0 && m_state == STATE_READY)
      StartQueueThreadLocked();
    return true;
  }
  if (IsShutDown())
    return false;
  AnswerFailure(context, exchange.status);
  return true;
}

void CWSRequestEngine::On401(CCallContext& context, CWSEntry* entry, const CExchange& exchange)
{
  IWebRequest* request = context.request;
  if (s_401Counter.fetch_add(1) > s_max401Requeues) {
    // Refused too often since the last token request: answered with its 401.
    AnswerFailure(context, exchange.status);
    return;
  }
  bool refresh = false;
  {
    CSingleLock lock(&m_lock, TRUE);
    // A call of an ended session would leave the engine waiting for tokens
    // nobody sends, and go out again under the next session's token.
    if (m_state == STATE_SHUT_DOWN || IsEndedSessionLocked(context))
      return;
    RequeueLocked(request);
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](IWebRequest* a, IWebRequest* b) { return a->GetRequestId() < b->GetRequestId(); });
    if (m_state == STATE_READY) {
      if (m_pTokens != nullptr) {
        m_pTokens->Release();
        m_pTokens = nullptr;
      }
      m_state = STATE_WAITING_FOR_TOKENS;
      refresh = true;
    }
  }
  if (refresh)
    RefreshTokens();
}

void CWSRequestEngine::OnAnswer(CCallContext& context, CWSEntry* entry, CExchange& exchange)
{
  IWebRequest* request = context.request;
  // An accept type without a parser: the reply is stored unread.
  CParser* parser = FindParser(entry->GetAccept());
  int type = parser != nullptr ? parser->GetType() : WSREPLY_NONE;
  // The status first, so that a reader sees this exchange's.
  request->SetResponse(exchange.status, type, nullptr, 0);
  tagREPLY_READ read = parser != nullptr ? parser->ParseResponse(request, exchange.reply) : REPLY_READ;
  if (read == REPLY_UNREADABLE) {
    // Answered as a failure, without the damaged text.
    exchange.status = s_replyUnreadable;
    AnswerFailure(context, exchange.status);
    return;
  }
  // A reply of the wrong shape is answered with what its reader kept, but
  // as a failure, so that no receiver takes it for a real empty answer.
  if (read == REPLY_WRONG_SHAPE)
    exchange.status = s_replyWrongShape;
  {
    // The body is stored in the thread's ANSI code page, with its length in
    // bytes, so a multi-byte code page does not cut it short. The reply's
    // own bytes go before the record takes its copy.
    std::string body = AnsiOfUtf8(exchange.reply);
    std::string().swap(exchange.reply);
    request->SetResponse(exchange.status, type, reinterpret_cast<const BYTE*>(body.data()),
                         static_cast<int>(body.size()));
  }
  FireResponse(context);
}

void CWSRequestEngine::AnswerFailure(CCallContext& context, int status)
{
  context.request->SetResponse(status, WSREPLY_NONE, nullptr, 0);
  FireResponse(context);
}

void CWSRequestEngine::FireResponse(CCallContext& context)
{
  if (context.layer == nullptr || IsShutDown())
    return;
  IGlobalConfig2* global = context.layer->GetGlobalConfig();
  TReleaseRef<IDataFactory2> factory(global != nullptr ? global->GetDataFactory() : nullptr);
  if (!factory)
    return;
  IDataContainer* event = nullptr;
  factory->CreateInstance(CDT_APPLICATION_EVENT, &event);
  TReleaseRef<IDataContainer> eventRef(event);
  TReleaseRef<IApplicationEvent> appEvent(
      RecordPart<IApplicationEvent>(event, CDT_APPLICATION_EVENT));
  if (appEvent && appEvent->SetParameters(EVT_WEB_RESPONSE, APPCOM_WS, context.request) == S_OK)
    context.layer->FireEvent(appEvent.Get());
}

// The call log names the call, its method, host, path and result; never a
// token, the API key, a parameter or a reply, which may hold a password.
void CWSRequestEngine::WriteCallLog(IWebRequest* request, CWSEntry* entry, const CExchange& exchange)
{
  CString name = request->GetName();
  CString address = LoggedAddress(exchange.url);
  LogPrint(L"***WS Call***\t\t\n*name=%s\t\t\n*method=%s\t\t\n*result=%d\t\t\n*url=%s\t\t\n", name.GetString(),
           entry->GetMethod().GetString(), exchange.status, address.GetString());
}
