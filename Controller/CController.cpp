// The component host: start, run and stop of the component libraries and
// the dispatch of application events around the ring.
#include "Controller/CController.h"
#include "Controller/CTavuroBrand.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "Shared/IRegistryService.h"
#include "Shared/ISystemService.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/IMessage.h"
#include "Shared/IWebRequest.h"
#include "Shared/IXMPPConnProperties.h"

const wchar_t* const CController::s_brandFailedText = L"Unable to load Brand XML!";
const wchar_t* const CController::s_startFailedText = L"StartApplication failed!!";
const wchar_t* const CController::s_noRegistryServiceText = L"Failed on loading webservice";
const wchar_t* const CController::s_connectionSettingsText = L"Error loading connection settings!";
const wchar_t* const CController::s_probeMutexName = L"TavuroIMV4-multiple-instance";
const wchar_t* const CController::s_mainWindowTitle = L"Tavuro Talk";
const wchar_t* const CController::s_coreVersionFile = L"tavurocontroller.dll";
const wchar_t* const CController::s_pidFileName = L"pid.txt";
const wchar_t* const CController::s_updateCallName = L"updates_get";
const wchar_t* const CController::s_updaterFolderName = L"updater";
const wchar_t* const CController::s_updaterFileName = L"updater_TavuroV5.exe";

namespace {

struct COMPONENT_FILE {
  tagAPPCOM_ID key;
  const wchar_t* file;
};

const COMPONENT_FILE s_componentFiles[] = {
  {APPCOM_XMPP, L"TavuroXMPP.dll"},   {APPCOM_VIEW, L"TavuroUI.dll"},
  {APPCOM_PLUGIN, L"Plugin.dll"},     {APPCOM_WS, L"TavuroWS.dll"},
  {APPCOM_UTILS, L"TavuroUtils.dll"}, {APPCOM_DATAFACTORY, L"Tessik.dll"},
};

const tagAPPCOM_ID s_loadOrder[] = {APPCOM_DATAFACTORY, APPCOM_UTILS, APPCOM_WS,
                                    APPCOM_PLUGIN,      APPCOM_VIEW,  APPCOM_XMPP};

// The ring from its head: UI, XMPP, plug-in manager, web service, UI.
const tagAPPCOM_ID s_ringOrder[] = {APPCOM_VIEW, APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS};

// Keeps an accepted event counted while its dispatch runs, however it ends.
class CInFlightEvent {
public:
  explicit CInFlightEvent(std::atomic<LONG>& count) : m_count(count) { m_count.fetch_add(1); }
  ~CInFlightEvent() { m_count.fetch_sub(1); }
  CInFlightEvent(const CInFlightEvent&) = delete;
  CInFlightEvent& operator=(const CInFlightEvent&) = delete;

private:
  std::atomic<LONG>& m_count;
};

// Lets messages sent to this thread through while it waits, so a layer
// thread inside a SendMessage to the UI thread is not held until the bound.
void PumpSentMessages(DWORD milliseconds)
{
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_SENDMESSAGE);
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

} // namespace

CController::CController()
{
  LoadBrand();
  BuildComponentTable();
}

CController::CController(const CString& appFolder) : m_config(appFolder)
{
  LoadBrand();
  BuildComponentTable();
}

CController::~CController()
{
  for (CApplicationComponent*& component : m_components) {
    delete component;
    component = nullptr;
  }
  DestroyBrand();
  if (m_instanceMutex != nullptr)
    CloseHandle(m_instanceMutex);
  if (m_probeMutex != nullptr)
    CloseHandle(m_probeMutex);
}

bool CController::AnswersInterface(REFIID iid) const
{
  // The layer id is answered with the controller's own pointer, although
  // nothing calls the controller as a layer.
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer) ||
         TavuroIsEqualIID(iid, IID_IControllerLayer2);
}

HRESULT CController::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return S_OK;
}

CApplicationComponent* CController::GetComponent(tagAPPCOM_ID key) const
{
  if (static_cast<unsigned>(key) >= APPCOM_UNSET)
    return nullptr;
  return m_components[key];
}

// Construction.

void CController::LoadBrand()
{
  CString appFolder;
  m_config.GetFolderPath(FOLDER_APP, appFolder);
  m_brand = new CTavuroBrand();
  if (!m_brand->Load(appFolder)) {
    AfxMessageBox(s_brandFailedText, MB_OK);
    delete m_brand;
    m_brand = nullptr;
  }
  m_config.SetBrand(m_brand);
}

void CController::BuildComponentTable()
{
  CString appFolder;
  m_config.GetFolderPath(FOLDER_APP, appFolder);
  for (const COMPONENT_FILE& entry : s_componentFiles)
    m_components[entry.key] = new CApplicationComponent(appFolder + entry.file);
  const size_t ringSize = sizeof(s_ringOrder) / sizeof(s_ringOrder[0]);
  for (size_t i = 0; i < ringSize; ++i)
    m_components[s_ringOrder[i]]->SetNext(m_components[s_ringOrder[(i + 1) % ringSize]]);
  m_ringHead = m_components[APPCOM_VIEW];
}

void CController::DestroyBrand()
{
  if (m_brand == nullptr)
    return;
  // Nobody may borrow the brand through the configuration once it is gone.
  m_config.SetBrand(nullptr);
  delete m_brand;
  m_brand = nullptr;
}

// Start.

HRESULT CController::StartApplication()
{
  m_running = true;
  if (LoadComponents() != S_OK)
    return E_FAIL;
  if (TakeUtilityServices() != S_OK)
    return E_FAIL;
  if (!m_config.BuildFolders())
    return E_FAIL;
  ReadCoreVersion();
  if (!PassesSingleInstanceCheck())
    return E_FAIL;
  if (!CreateFolders())
    return E_FAIL;
  if (!m_config.LoadConnectionSettings()) {
    AfxMessageBox(s_connectionSettingsText, MB_OK);
    return E_FAIL;
  }
  m_config.LoadSystemMessages();
  WritePidFile();
  return S_OK;
}

HRESULT CController::LoadComponents()
{
  for (tagAPPCOM_ID key : s_loadOrder) {
    CApplicationComponent* component = m_components[key];
    if (component->Load() != S_OK)
      return E_FAIL;
    component->SetState(ACS_LOADED);
    if (key != APPCOM_UTILS && key != APPCOM_DATAFACTORY)
      continue;
    IApplicationCom* object = component->GetInterface();
    m_config.RegisterService(key == APPCOM_UTILS ? 1 : 0, object);
    if (object != nullptr)
      object->Release();
  }
  return S_OK;
}

HRESULT CController::TakeUtilityServices()
{
  IApplicationCom* utilities = nullptr;
  if (!m_config.GetService(1, &utilities) || utilities == nullptr)
    return E_FAIL;
  IUtilsServiceFactory* factory = nullptr;
  if (utilities->QueryInterface(IID_IUtilsServiceFactory, reinterpret_cast<void**>(&factory)) != S_OK ||
      factory == nullptr) {
    AfxMessageBox(s_startFailedText, MB_OK);
    return E_FAIL;
  }
  ISystemService* system = nullptr;
  factory->GetService(IID_ISystemService, reinterpret_cast<void**>(&system));
  if (system == nullptr) {
    factory->Release();
    return E_FAIL;
  }
  m_config.SetSystemService(system);
  IRegistryService* registry = nullptr;
  HRESULT hr = factory->GetServiceByName(L"registryservice", reinterpret_cast<void**>(&registry));
  factory->Release();
  if (FAILED(hr) || registry == nullptr) {
    AfxMessageBox(s_noRegistryServiceText, MB_OK);
    return E_FAIL;
  }
  m_config.SetRegistryService(registry);
  return S_OK;
}

void CController::ReadCoreVersion()
{
  if (!m_config.GetCoreVersion().IsEmpty() || m_config.GetSystemService() == nullptr)
    return;
  // The controller library lies in the application folder, where a search
  // by its bare name looks first.
  CString path;
  m_config.GetFolderPath(FOLDER_APP, path);
  path += s_coreVersionFile;
  wchar_t version[16] = {0};
  if (m_config.GetSystemService()->GetFileVersion(path, version) == S_OK)
    m_config.SetCoreVersion(CString(version));
}

bool CController::PassesSingleInstanceCheck()
{
  // While the probe mutex exists the check is skipped.
  SetLastError(ERROR_SUCCESS);
  HANDLE probe = CreateMutexW(nullptr, FALSE, s_probeMutexName);
  if (probe != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    if (m_probeMutex != nullptr)
      CloseHandle(m_probeMutex);
    m_probeMutex = probe;
    return true;
  }
  if (probe != nullptr)
    CloseHandle(probe);

  ITavuroBrand2* brand = m_config.GetBrand();
  if (brand == nullptr)
    return false;
  SetLastError(ERROR_SUCCESS);
  HANDLE instance = CreateMutexW(nullptr, FALSE, brand->GetName());
  bool existed = instance != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  if (m_instanceMutex != nullptr)
    CloseHandle(m_instanceMutex);
  m_instanceMutex = instance;
  if (!existed)
    return true;
  UnloadRing();
  BringFirstCopyToFront();
  return false;
}

void CController::BringFirstCopyToFront()
{
  HWND window = FindWindowW(nullptr, s_mainWindowTitle);
  if (window == nullptr)
    return;
  SetForegroundWindow(window);
  ShowWindow(window, SW_SHOW);
  if (IsIconic(window))
    ShowWindow(window, SW_RESTORE);
}

bool CController::CreateFolders()
{
  ISystemService* system = m_config.GetSystemService();
  if (system == nullptr)
    return false;
  for (UINT id = 0; id < CONFIG_FOLDER_COUNT; ++id) {
    CString path;
    m_config.GetFolderPath(id, path);
    if (!system->CreateDir(path, nullptr))
      return false;
  }
  return true;
}

void CController::WritePidFile()
{
  CString path;
  m_config.GetFolderPath(FOLDER_APP, path);
  path += s_pidFileName;
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  CStringA digits;
  digits.Format("%u", static_cast<unsigned>(GetCurrentProcessId()));
  DWORD written = 0;
  WriteFile(file, digits.GetString(), static_cast<DWORD>(digits.GetLength()), &written, nullptr);
  CloseHandle(file);
}

// Run.

HRESULT CController::RunApplication()
{
  for (CApplicationComponent* member = m_ringHead->GetNext(); member != m_ringHead; member = member->GetNext())
    StartLayer(member);

  IApplicationLayer* view = LayerOf(m_ringHead);
  if (view == nullptr)
    return S_OK;
  view->SetGlobalConfig(&m_config);
  view->SetEventListener(this);
  view->Initialize(&m_config);
  // The message loop of the process; it returns when the user exits.
  HRESULT result = view->Run();
  view->Release();
  return result;
}

void CController::StartLayer(CApplicationComponent* component)
{
  IApplicationLayer* layer = LayerOf(component);
  if (layer == nullptr)
    return;
  layer->SetGlobalConfig(&m_config);
  layer->SetEventListener(this);
  layer->Initialize(&m_config);
  component->SetState(ACS_INITIALIZED);
  layer->Run();
  component->SetState(ACS_RUNNING);
  layer->Release();
}

// Stop.

HRESULT CController::StopApplication()
{
  m_running = false;
  // The layers that run threads of their own stop first; events they had
  // fired before the stop may still be travelling the ring on those
  // threads, and no library is unloaded while one is.
  for (CApplicationComponent* member = m_ringHead->GetNext(); member != m_ringHead; member = member->GetNext())
    StopLayer(member);
  // An event that does not drain in time leaves the libraries loaded and
  // the brand alive, since it may still be using them.
  if (WaitForEventsToDrain()) {
    CApplicationComponent* member = m_ringHead;
    do {
      if (member->GetState() == ACS_LOADED)
        member->Unload();
      member = member->GetNext();
    } while (member != m_ringHead);
    DestroyBrand();
  }
  m_config.SaveAtStop();
  return S_OK;
}

void CController::StopLayer(CApplicationComponent* component)
{
  if (component->GetState() != ACS_RUNNING)
    return;
  IApplicationLayer* layer = LayerOf(component);
  if (layer == nullptr)
    return;
  layer->Stop();
  component->SetState(ACS_STOPPING);
  layer->Uninitialize();
  component->SetState(ACS_STOPPED);
  layer->Release();
}

bool CController::WaitForEventsToDrain()
{
  DWORD start = GetTickCount();
  while (m_eventsInFlight.load() > 0) {
    if (GetTickCount() - start >= m_drainTimeout)
      return false;
    PumpSentMessages(1);
  }
  return true;
}

void CController::UnloadRing()
{
  CApplicationComponent* member = m_ringHead;
  do {
    member->Unload();
    member = member->GetNext();
  } while (member != m_ringHead);
}

// Dispatch.

HRESULT CController::OnEvent(IApplicationEvent* evt)
{
  // Counted before the running flag is read: a stop that has cleared the
  // flag either sees this event in flight or this event sees the flag.
  CInFlightEvent inFlight(m_eventsInFlight);
  if (!m_running.load() || evt == nullptr)
    return E_FAIL;
  PreHandleEvent(evt);
  Dispatch(evt);
  return S_OK;
}

void CController::PreHandleEvent(IApplicationEvent* evt)
{
  switch (evt->GetEventId()) {
  case EVT_STOP:
    // The stop itself still travels the ring; later events are refused.
    m_running = false;
    break;
  case EVT_SET_CONNECTION_PROPERTIES: {
    IDataContainer* data = evt->GetData();
    IXMPPConnProperties* properties = nullptr;
    if (data != nullptr &&
        data->GetDataInterface(CDT_XMPP_CONN_PROPERTIES, reinterpret_cast<void**>(&properties)) &&
        properties != nullptr) {
      m_config.SetConnectionProperties(properties);
      properties->Release();
    }
    break;
  }
  case EVT_CHECK_FOR_UPDATES:
    RequestUpdateCheck(evt);
    break;
  case EVT_WEB_RESPONSE:
    HandleUpdateReply(evt);
    break;
  default:
    break;
  }
}

void CController::Dispatch(IApplicationEvent* evt)
{
  CApplicationComponent* origin = GetComponent(evt->GetSource());
  // Keys without a ring member reach only the pre-look.
  if (origin == nullptr || origin->GetNext() == nullptr)
    return;
  for (CApplicationComponent* member = origin->GetNext(); member != origin; member = member->GetNext()) {
    IApplicationLayer* layer = LayerOf(member);
    if (layer == nullptr)
      continue;
    HRESULT result = layer->HandleEvent(evt);
    layer->Release();
    if (result == 1)
      break;
  }
}

IApplicationLayer* CController::LayerOf(CApplicationComponent* component)
{
  IApplicationCom* object = component->GetInterface();
  if (object == nullptr)
    return nullptr;
  IApplicationLayer* layer = nullptr;
  if (object->QueryInterface(IID_IApplicationLayer, reinterpret_cast<void**>(&layer)) != S_OK)
    layer = nullptr;
  object->Release();
  return layer;
}

// Update check.

namespace {

// A new record of the type made through the configuration's data factory,
// as its interface of that type, or null.
template <typename T>
T* NewRecordPart(CGlobalConfig& config, tagCONTAINER_DATATYPE code)
{
  IDataFactory2* factory = config.GetDataFactory();
  if (factory == nullptr)
    return nullptr;
  IDataContainer* record = nullptr;
  factory->CreateInstance(code, &record);
  factory->Release();
  T* part = nullptr;
  if (record != nullptr) {
    record->GetDataInterface(code, reinterpret_cast<void**>(&part));
    record->Release();
  }
  return part;
}

} // namespace

void CController::RequestUpdateCheck(IApplicationEvent* evt)
{
  // Data present: the user asked for the check.
  m_updateAsked = evt->GetData() != nullptr;
  IApplicationLayer* webService = LayerOf(m_components[APPCOM_WS]);
  if (webService == nullptr)
    return;
  IWebRequest* request = NewRecordPart<IWebRequest>(m_config, CDT_WEB_REQUEST);
  if (request == nullptr) {
    webService->Release();
    return;
  }
  ITavuroBrand2* brand = m_config.GetBrand();
  request->SetName(s_updateCallName);
  request->SetParameterValue(3);
  request->SetParam(L"{core_version}", CUpdateReply::StripVersion(m_config.GetCoreVersion()));
  request->SetParam(L"{brand}", brand != nullptr ? brand->GetName() : CString());
  request->SetParam(L"{brand_version}", CUpdateReply::StripVersion(brand != nullptr ? brand->GetVersion() : CString()));
  // Only the web-service layer sees the request; it queues the call.
  IApplicationEvent* requestEvent = NewEvent(EVT_WEB_REQUEST, request);
  if (requestEvent != nullptr) {
    webService->HandleEvent(requestEvent);
    requestEvent->Release();
  }
  request->Release();
  webService->Release();
}

void CController::HandleUpdateReply(IApplicationEvent* evt)
{
  IDataContainer* data = evt->GetData();
  IWebRequest* request = nullptr;
  if (data == nullptr || !data->GetDataInterface(CDT_WEB_REQUEST, reinterpret_cast<void**>(&request)) ||
      request == nullptr)
    return;
  if (request->GetName().CompareNoCase(s_updateCallName) != 0) {
    request->Release();
    return;
  }
  int status = request->GetStatusCode();
  if (status == 204 && m_updateAsked.load())
    TellNoUpdateAvailable();
  IDataContainer* result = request->GetData();
  IMessage* message = nullptr;
  // Only a 200 reply names versions; its own values decide the launch, not
  // what earlier replies left in the map.
  if (status == 200 && result != nullptr &&
      result->GetDataInterface(CDT_MESSAGE, reinterpret_cast<void**>(&message)) && message != nullptr) {
    CString text = message->getMessage();
    message->Release();
    {
      CSingleLock lock(&m_updateLock, TRUE);
      m_updateReply.Parse(text);
    }
    CUpdateReply reply;
    reply.Parse(text);
    ITavuroBrand2* brand = m_config.GetBrand();
    CString brandVersion = CUpdateReply::StripVersion(brand != nullptr ? brand->GetVersion() : CString());
    if (reply.IsLaunchable(CUpdateReply::StripVersion(m_config.GetCoreVersion()), brandVersion))
      LaunchUpdater(reply);
  }
  request->Release();
}

void CController::TellNoUpdateAvailable()
{
  IApplicationLayer* view = LayerOf(m_components[APPCOM_VIEW]);
  if (view == nullptr)
    return;
  IApplicationEvent* evt = NewEvent(EVT_NO_UPDATE_AVAILABLE, nullptr);
  if (evt != nullptr) {
    view->HandleEvent(evt);
    evt->Release();
  }
  view->Release();
}

bool CController::LaunchUpdater(const CUpdateReply& reply)
{
  CString folder;
  m_config.GetFolderPath(FOLDER_APP, folder);
  folder += s_updaterFolderName;
  // The file is looked for by name without regard to case, in this folder
  // only.
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(folder + L"\\*", &found);
  if (search == INVALID_HANDLE_VALUE)
    return false;
  CString name;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        CString(found.cFileName).CompareNoCase(s_updaterFileName) == 0)
      name = found.cFileName;
  } while (name.IsEmpty() && FindNextFileW(search, &found));
  FindClose(search);
  if (name.IsEmpty())
    return false;

  ITavuroBrand2* brand = m_config.GetBrand();
  CString path = folder + L"\\" + name;
  CString brandName = brand != nullptr ? brand->GetName() : CString();
  CString commandLine = CUpdateReply::Quote(path) + L" " + reply.BuildArguments(brandName);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process = {};
  // Started by its full path, never through the search path, in its own
  // folder as working folder; this process's current folder stays.
  BOOL started = CreateProcessW(path, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, folder,
                                &startup, &process);
  commandLine.ReleaseBuffer();
  if (!started)
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

IApplicationEvent* CController::NewEvent(DWORD eventId, IDataContainer* data)
{
  IApplicationEvent* evt = NewRecordPart<IApplicationEvent>(m_config, CDT_APPLICATION_EVENT);
  if (evt != nullptr)
    evt->SetParameters(eventId, APPCOM_VIEW, data);
  return evt;
}
