// CTavuroWSLayer: event intake and the engines' life cycle.
#include "WS/CTavuroWSLayer.h"
#include "Logging/Log.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IWebRequest.h"
#include "Shared/ReleaseRef.h"
#include "WS/CWSConfig.h"
#include "WS/CWSRequestEngine.h"

namespace {

constexpr HRESULT s_consumed = 1;
constexpr HRESULT s_passedOn = 3;

} // namespace

CTavuroWSLayer::CTavuroWSLayer()
    : m_pListener(nullptr), m_pConfig(nullptr), m_pTokenEngine(nullptr), m_pDirectEngine(nullptr),
      m_pWSConfig(nullptr), m_logStarted(0)
{
}

CTavuroWSLayer::~CTavuroWSLayer()
{
  Uninitialize();
}

bool CTavuroWSLayer::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer) ||
         TavuroIsEqualIID(iid, IID_IWSLayer);
}

HRESULT CTavuroWSLayer::SetEventListener(IEventListener* listener)
{
  m_pListener = listener;
  return S_OK;
}

HRESULT CTavuroWSLayer::SetGlobalConfig(IGlobalConfig2* config)
{
  m_pConfig = config;
  return S_OK;
}

HRESULT CTavuroWSLayer::Initialize(IGlobalConfig2* config)
{
  m_pWSConfig = new CWSConfig();
  SetGlobalConfig(config);
  // The stop flag belongs to one run of the layer.
  CWSRequestEngine::SetStopFlag(false);
  m_pTokenEngine = new CWSRequestEngine();
  m_pTokenEngine->Init(this, m_pWSConfig);
  m_pDirectEngine = new CWSRequestEngine();
  int result = m_pDirectEngine->Init(this, m_pWSConfig);
  m_logStarted = 0;
  return result;
}

HRESULT CTavuroWSLayer::Uninitialize()
{
  CWSRequestEngine* engines[2] = {};
  CWSConfig* config = nullptr;
  {
    CSingleLock lock(&m_partsLock, TRUE);
    engines[0] = m_pTokenEngine;
    engines[1] = m_pDirectEngine;
    config = m_pWSConfig;
    m_pTokenEngine = nullptr;
    m_pDirectEngine = nullptr;
    m_pWSConfig = nullptr;
  }
  // Events still being handled keep their own references.
  for (CWSRequestEngine* engine : engines) {
    if (engine != nullptr) {
      engine->Shutdown();
      engine->Release();
    }
  }
  if (config != nullptr)
    config->Release();
  if (m_logStarted) {
    LogClose();
    m_logStarted = 0;
  }
  return S_OK;
}

HRESULT CTavuroWSLayer::FireEvent(IApplicationEvent* evt)
{
  if (m_pListener == nullptr)
    return E_FAIL;
  m_pListener->OnEvent(evt);
  return S_OK;
}

bool CTavuroWSLayer::IsRequestEvent(DWORD id, tagAPPCOM_ID source)
{
  return (id == EVT_WEB_REQUEST && source == APPCOM_VIEW) ||
         (id == EVT_PROTOCOL_WEB_REQUEST && source == APPCOM_PROTOCOL) ||
         (id == EVT_PLUGIN_WEB_REQUEST && source == APPCOM_PLUGIN);
}

void CTavuroWSLayer::StartLog()
{
  m_logStarted = 1;
  CString folder;
  if (m_pConfig != nullptr)
    m_pConfig->GetFolderPath(FOLDER_LOGS, folder);
  LogInit(128, L"TavuroWS", folder + L"\\TavuroWS.log", nullptr);
}

bool CTavuroWSLayer::TakeParts(TReleaseRef<CWSRequestEngine>& token, TReleaseRef<CWSRequestEngine>& direct,
                               TReleaseRef<CWSConfig>& config)
{
  CSingleLock lock(&m_partsLock, TRUE);
  if (m_pTokenEngine == nullptr || m_pDirectEngine == nullptr || m_pWSConfig == nullptr)
    return false;
  m_pTokenEngine->AddRef();
  token.Reset(m_pTokenEngine);
  m_pDirectEngine->AddRef();
  direct.Reset(m_pDirectEngine);
  m_pWSConfig->AddRef();
  config.Reset(m_pWSConfig);
  return true;
}

void CTavuroWSLayer::FlushEngines()
{
  TReleaseRef<CWSRequestEngine> token, direct;
  TReleaseRef<CWSConfig> config;
  if (!TakeParts(token, direct, config))
    return;
  token->Flush();
  direct->Flush();
}

void CTavuroWSLayer::QueueRequest(IWebRequest* request)
{
  TReleaseRef<CWSRequestEngine> token, direct;
  TReleaseRef<CWSConfig> config;
  if (!TakeParts(token, direct, config))
    return;
  CWSEntry* entry = config->GetWS(request->GetName());
  if (entry == nullptr)
    direct->Reject(request);  // every request gets its answer
  else if (entry->IsCallDirect())
    direct->Enqueue(request);
  else
    token->Enqueue(request);
}

HRESULT CTavuroWSLayer::HandleEvent(IApplicationEvent* evt)
{
  if (evt == nullptr)
    return s_passedOn;
  DWORD id = evt->GetEventId();
  tagAPPCOM_ID source = evt->GetSource();
  if (id == EVT_TOKENS_RECEIVED) {
    // An event without tokens is not this layer's.
    TReleaseRef<IDataContainer> tokens(
        RecordPart<IDataContainer>(evt->GetData(), CDT_PEK_TOKENS));
    TReleaseRef<CWSRequestEngine> token, direct;
    TReleaseRef<CWSConfig> config;
    if (!tokens || !TakeParts(token, direct, config))
      return s_passedOn;
    token->MergeTokens(tokens.Get());
    return s_consumed;
  }
  if (id == EVT_ENABLE_LOGS)
    StartLog();
  if (id == EVT_LOGGED_OUT || id == EVT_LOGOUT)
    FlushEngines();
  if (id == EVT_STOP) {
    CWSRequestEngine::SetStopFlag(true);
    FlushEngines();
  }
  if (!IsRequestEvent(id, source))
    return s_passedOn;
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(evt->GetData(), CDT_WEB_REQUEST));
  if (!request)
    return s_passedOn;
  QueueRequest(request.Get());
  return s_consumed;
}
