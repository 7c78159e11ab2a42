// A recording stand-in layer of the event ring for the controller's tests.
#include "testing/standins/CStandInLayer.h"
#include "Platform/Afx/AfxExceptions.h"
#include "Shared/IGlobalConfig2.h"

namespace {

const wchar_t* const s_windowClass = L"TavuroStandInMainWindow";
// The title of the client's main window, which a second copy looks for.
const wchar_t* const s_windowTitle = L"Tavuro Talk";

HMODULE OwnModule()
{
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

LONGLONG Now()
{
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

} // namespace

CStandInLayer* CStandInLayer::s_current = nullptr;

CStandInLayer::CStandInLayer(tagAPPCOM_ID key, CStandInJournal& journal) : m_key(key), m_journal(journal)
{
  s_current = this;
  m_endRun = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_fireGate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_keptArrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  InitializeCriticalSection(&m_keptLock);
}

CStandInLayer::~CStandInLayer()
{
  WaitFiring(30000, nullptr);
  if (s_current == this)
    s_current = nullptr;
  Record(SIC_DESTROY);
  CloseHandle(m_endRun);
  CloseHandle(m_fireGate);
  for (auto& kept : m_kept)
    if (kept.second != nullptr)
      kept.second->Release();
  DeleteCriticalSection(&m_keptLock);
  CloseHandle(m_keptArrived);
}

bool CStandInLayer::AnswersInterface(REFIID iid) const
{
  if (TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer))
    return true;
  switch (m_key) {
  case APPCOM_VIEW:
    return TavuroIsEqualIID(iid, IID_IViewLayer2);
  case APPCOM_XMPP:
    return TavuroIsEqualIID(iid, IID_IXMPPLayer);
  case APPCOM_PLUGIN:
    return TavuroIsEqualIID(iid, IID_IPluginLayer2);
  case APPCOM_WS:
    return TavuroIsEqualIID(iid, IID_IWSLayer);
  default:
    return false;
  }
}

HRESULT CStandInLayer::GetVersion(DWORD* out)
{
  // Only the UI writes its version word.
  if (m_key == APPCOM_VIEW && out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return S_OK;
}

void CStandInLayer::Record(tagSTANDIN_CALL call, DWORD eventId, LONG source, LONG result, ULONGLONG detail)
{
  m_journal.Append(m_key, call, eventId, source, result, detail);
}

// The layer.

HRESULT CStandInLayer::SetGlobalConfig(IGlobalConfig2* config)
{
  Record(SIC_SET_GLOBAL_CONFIG, 0, 0, 0, reinterpret_cast<ULONG_PTR>(config));
  m_config = config;
  return S_OK;
}

HRESULT CStandInLayer::SetEventListener(IEventListener* listener)
{
  Record(SIC_SET_EVENT_LISTENER, 0, 0, 0, reinterpret_cast<ULONG_PTR>(listener));
  m_listener = listener;
  return S_OK;
}

HRESULT CStandInLayer::Initialize(IGlobalConfig2* config)
{
  Record(SIC_INITIALIZE, 0, 0, 0, reinterpret_cast<ULONG_PTR>(config));
  m_config = config;
  m_flags = 0;
  return S_OK;
}

HRESULT CStandInLayer::SetFlags(int flags)
{
  m_flags = flags;
  return S_OK;
}

HRESULT CStandInLayer::Uninitialize()
{
  Record(SIC_UNINITIALIZE);
  return S_OK;
}

HRESULT CStandInLayer::Run()
{
  Record(SIC_RUN);
  if (m_key != APPCOM_VIEW)
    return S_OK;
  RunUserInterface();
  // As the UI: the user's exit fires the stop, the layer uninitializes
  // itself, and Run reports E_FAIL.
  Fire(EVT_STOP, APPCOM_VIEW, nullptr);
  Uninitialize();
  return E_FAIL;
}

HRESULT CStandInLayer::Stop()
{
  Record(SIC_STOP);
  if (m_key == APPCOM_VIEW) {
    Fire(EVT_STOP, APPCOM_VIEW, nullptr);
    EndRun();
  }
  return S_OK;
}

HRESULT CStandInLayer::FireEvent(IApplicationEvent* evt)
{
  IEventListener* listener = GetEventListener();
  if (listener == nullptr)
    return E_FAIL;
  HRESULT result = listener->OnEvent(evt);
  Record(SIC_FIRE, evt->GetEventId(), evt->GetSource(), result, reinterpret_cast<ULONG_PTR>(evt));
  return S_OK;
}

HRESULT CStandInLayer::HandleEvent(IApplicationEvent* evt)
{
  if (evt == nullptr)
    return E_FAIL;
  DWORD id = evt->GetEventId();
  HRESULT result = ResultFor(id);
  Record(SIC_HANDLE_EVENT, id, evt->GetSource(), result, reinterpret_cast<ULONG_PTR>(evt));
  KeepIfAsked(evt);
  HoldIfAsked(id);
  return result;
}

void CStandInLayer::KeepIfAsked(IApplicationEvent* evt)
{
  DWORD id = evt->GetEventId();
  EnterCriticalSection(&m_keptLock);
  bool asked = false;
  for (int i = 0; i < m_keptIdCount && !asked; ++i)
    asked = m_keptIds[i] == id;
  if (asked && m_kept.size() < s_maxKept) {
    IDataContainer* data = evt->GetData();
    m_kept.emplace_back(id, data != nullptr ? data->Clone() : nullptr);
    SetEvent(m_keptArrived);
  }
  LeaveCriticalSection(&m_keptLock);
}

HRESULT CStandInLayer::ResultFor(DWORD eventId) const
{
  for (int i = 0; i < m_resultCount; ++i)
    if (m_resultIds[i] == eventId)
      return m_results[i];
  return S_OK;
}

void CStandInLayer::HoldIfAsked(DWORD eventId)
{
  if (m_holdId == 0 || eventId != m_holdId)
    return;
  SetEvent(m_holdEntered);
  WaitForSingleObject(m_holdRelease, 30000);
}

// The control.

void CStandInLayer::SetHandleResult(DWORD eventId, HRESULT result)
{
  for (int i = 0; i < m_resultCount; ++i) {
    if (m_resultIds[i] == eventId) {
      m_results[i] = result;
      return;
    }
  }
  if (m_resultCount < s_maxResults) {
    m_resultIds[m_resultCount] = eventId;
    m_results[m_resultCount++] = result;
  }
}

void CStandInLayer::SetHold(DWORD eventId, HANDLE entered, HANDLE release)
{
  m_holdEntered = entered;
  m_holdRelease = release;
  m_holdId = eventId;
}

HRESULT CStandInLayer::Fire(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data)
{
  IGlobalConfig2* config = GetGlobalConfig();
  IDataFactory2* factory = config != nullptr ? config->GetDataFactory() : nullptr;
  if (factory == nullptr)
    return E_FAIL;
  IDataContainer* record = nullptr;
  factory->CreateInstance(CDT_APPLICATION_EVENT, &record);
  factory->Release();
  IApplicationEvent* evt = nullptr;
  if (record != nullptr)
    record->GetDataInterface(CDT_APPLICATION_EVENT, reinterpret_cast<void**>(&evt));
  if (record != nullptr)
    record->Release();
  if (evt == nullptr)
    return E_FAIL;
  HRESULT result = E_FAIL;
  if (evt->SetParameters(eventId, source, data) == S_OK && GetEventListener() != nullptr) {
    result = GetEventListener()->OnEvent(evt);
    Record(SIC_FIRE, eventId, source, result, reinterpret_cast<ULONG_PTR>(evt));
  }
  evt->Release();
  return result;
}

HRESULT CStandInLayer::FireNew(DWORD eventId, tagAPPCOM_ID source, tagCONTAINER_DATATYPE dataType)
{
  IDataContainer* data = nullptr;
  if (dataType != 0) {
    IDataFactory2* factory = m_config != nullptr ? m_config->GetDataFactory() : nullptr;
    if (factory == nullptr)
      return E_FAIL;
    factory->CreateInstance(dataType, &data);
    factory->Release();
  }
  HRESULT result = Fire(eventId, source, data);
  if (data != nullptr)
    data->Release();
  return result;
}

BOOL CStandInLayer::StartFiring(int threads, int count, DWORD eventId, tagAPPCOM_ID source,
                                tagCONTAINER_DATATYPE dataType)
{
  if (m_threadCount != 0 || threads < 1 || threads > s_maxThreads)
    return FALSE;
  m_fireCount = count;
  m_fireId = eventId;
  m_fireSource = source;
  m_fireDataType = dataType;
  ResetEvent(m_fireGate);
  for (int i = 0; i < threads; ++i) {
    FIRING_THREAD& thread = m_threads[i];
    thread = FIRING_THREAD{this, nullptr, 0, 0};
    thread.handle = CreateThread(nullptr, 0, &CStandInLayer::FiringEntry, &thread, 0, nullptr);
    if (thread.handle == nullptr)
      break;
    ++m_threadCount;
  }
  m_fireStart = Now();
  SetEvent(m_fireGate);
  return m_threadCount == threads;
}

DWORD WINAPI CStandInLayer::FiringEntry(LPVOID parameter)
{
  return AfxCallGuarded("CStandInLayer::FiringEntry", [&] {
    FIRING_THREAD* thread = static_cast<FIRING_THREAD*>(parameter);
    return thread->layer->FiringBody(thread);
  }, DWORD(1));
}

DWORD CStandInLayer::FiringBody(FIRING_THREAD* thread)
{
  WaitForSingleObject(m_fireGate, INFINITE);
  for (int i = 0; i < m_fireCount; ++i) {
    if (FireNew(m_fireId, m_fireSource, m_fireDataType) == S_OK)
      ++thread->accepted;
    else
      ++thread->refused;
  }
  return 0;
}

BOOL CStandInLayer::WaitFiring(DWORD timeout, STANDIN_FIRE_RESULT* out)
{
  if (m_threadCount == 0)
    return FALSE;
  HANDLE handles[s_maxThreads];
  for (int i = 0; i < m_threadCount; ++i)
    handles[i] = m_threads[i].handle;
  if (WaitForMultipleObjects(static_cast<DWORD>(m_threadCount), handles, TRUE, timeout) == WAIT_TIMEOUT)
    return FALSE;
  LONGLONG end = Now();
  STANDIN_FIRE_RESULT result = {0, 0, end - m_fireStart, 0};
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  result.frequency = frequency.QuadPart;
  for (int i = 0; i < m_threadCount; ++i) {
    result.accepted += m_threads[i].accepted;
    result.refused += m_threads[i].refused;
    CloseHandle(m_threads[i].handle);
  }
  m_threadCount = 0;
  if (out != nullptr)
    *out = result;
  return TRUE;
}

void CStandInLayer::SetRunScript(STANDIN_RUN_SCRIPT script, void* context)
{
  m_scriptContext = context;
  m_script = script;
}

void CStandInLayer::EndRun()
{
  SetEvent(m_endRun);
}

void CStandInLayer::KeepData(DWORD eventId)
{
  EnterCriticalSection(&m_keptLock);
  if (m_keptIdCount < s_maxResults)
    m_keptIds[m_keptIdCount++] = eventId;
  LeaveCriticalSection(&m_keptLock);
}

bool CStandInLayer::TakeKept(DWORD eventId, IDataContainer** out)
{
  EnterCriticalSection(&m_keptLock);
  bool found = false;
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
    if (it->first == eventId) {
      *out = it->second;
      m_kept.erase(it);
      found = true;
      break;
    }
  }
  LeaveCriticalSection(&m_keptLock);
  return found;
}

IDataContainer* CStandInLayer::TakeData(DWORD eventId, DWORD timeout)
{
  DWORD start = GetTickCount();
  for (;;) {
    IDataContainer* data = nullptr;
    if (TakeKept(eventId, &data))
      return data;
    DWORD waited = GetTickCount() - start;
    if (waited >= timeout)
      return nullptr;
    WaitForSingleObject(m_keptArrived, timeout - waited);
  }
}

// The UI stand-in's Run.

void CStandInLayer::RunUserInterface()
{
  HWND window = CreateMainWindow();
  if (m_script != nullptr)
    m_script(m_scriptContext);
  else
    WaitForEnd();
  if (window != nullptr && IsWindow(window))
    DestroyWindow(window);
  // The window procedure lives in this module, which the stop unloads.
  UnregisterClassW(s_windowClass, OwnModule());
}

HWND CStandInLayer::CreateMainWindow()
{
  wchar_t flag[8];
  if (GetEnvironmentVariableW(STANDIN_WINDOW_VARIABLE, flag, 8) == 0)
    return nullptr;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = &CStandInLayer::WindowProc;
  windowClass.hInstance = OwnModule();
  windowClass.lpszClassName = s_windowClass;
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, s_windowClass, s_windowTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         40, 40, 320, 240, nullptr, nullptr, OwnModule(), nullptr);
}

LRESULT CALLBACK CStandInLayer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  return AfxCallGuarded("CStandInLayer::WindowProc", [&] {
    // Closing the window is the user's exit.
    if (message == WM_DESTROY)
      PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
  }, LRESULT(0));
}

void CStandInLayer::WaitForEnd()
{
  for (;;) {
    DWORD wait = MsgWaitForMultipleObjects(1, &m_endRun, FALSE, INFINITE, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0)
      return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT)
        return;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
