// The component host: loads the six component libraries, builds the global
// configuration, refuses a second running copy, joins the four layer
// components into the event ring (UI, XMPP, plug-in manager, web service),
// starts and stops them, and delivers every event a layer fires to the other
// ring members in ring order.
#pragma once
#include <atomic>
#include "Controller/CApplicationComponent.h"
#include "Controller/CGlobalConfig.h"
#include "Controller/CUpdateReply.h"
#include "Platform/Afx/AfxSync.h"
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"

class CTavuroBrand;

class CController : public TApplicationCom<CController, IControllerLayer2>, public IEventListener {
public:
  // The application folder is the folder of the process's executable.
  CController();
  // A host that is not the launcher's process names the application folder.
  explicit CController(const CString& appFolder);
  ~CController() override;

  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  // IControllerLayer2, on the launcher's thread in this order.
  HRESULT StartApplication() override;
  HRESULT RunApplication() override;
  HRESULT StopApplication() override;

  // IEventListener, on whatever thread fires the event: E_FAIL while not
  // running (and for no event), else 0 once the event has been offered.
  HRESULT OnEvent(IApplicationEvent* evt) override;

  CGlobalConfig& GetConfig() { return m_config; }
  CApplicationComponent* GetComponent(tagAPPCOM_ID key) const;
  CApplicationComponent* GetRingHead() const { return m_ringHead; }
  bool IsRunning() const { return m_running.load(); }
  // Events accepted by OnEvent whose dispatch has not returned yet.
  LONG GetEventsInFlight() const { return m_eventsInFlight.load(); }
  // How long StopApplication waits for events in flight before it unloads
  // anything; a library is left loaded when they do not drain in time.
  void SetDrainTimeout(DWORD milliseconds) { m_drainTimeout = milliseconds; }

  static const wchar_t* const s_brandFailedText;
  static const wchar_t* const s_startFailedText;
  static const wchar_t* const s_noRegistryServiceText;
  static const wchar_t* const s_connectionSettingsText;
  static const wchar_t* const s_probeMutexName;
  static const wchar_t* const s_mainWindowTitle;
  static const wchar_t* const s_coreVersionFile;
  static const wchar_t* const s_pidFileName;
  static const wchar_t* const s_updateCallName;
  static const wchar_t* const s_updaterFolderName;
  static const wchar_t* const s_updaterFileName;
  static constexpr DWORD s_defaultDrainTimeout = 5000;

private:
  void LoadBrand();
  void BuildComponentTable();
  HRESULT LoadComponents();
  HRESULT TakeUtilityServices();
  void ReadCoreVersion();
  bool PassesSingleInstanceCheck();
  void BringFirstCopyToFront();
  bool CreateFolders();
  void WritePidFile();

  void StartLayer(CApplicationComponent* component);
  void StopLayer(CApplicationComponent* component);
  bool WaitForEventsToDrain();
  void UnloadRing();

  void PreHandleEvent(IApplicationEvent* evt);
  // The update check: the request goes straight to the web-service layer,
  // and its reply, seen in the pre-look, may start the updater.
  void RequestUpdateCheck(IApplicationEvent* evt);
  void HandleUpdateReply(IApplicationEvent* evt);
  void TellNoUpdateAvailable();
  // Starts the updater of the application folder's updater folder once with
  // the reply's values; false when there is no updater or it did not start.
  bool LaunchUpdater(const CUpdateReply& reply);
  // A new event record made through the data factory, or null.
  IApplicationEvent* NewEvent(DWORD eventId, IDataContainer* data);
  void Dispatch(IApplicationEvent* evt);
  // The member's layer interface with a reference for the caller, or null.
  static IApplicationLayer* LayerOf(CApplicationComponent* component);
  void DestroyBrand();

  CGlobalConfig m_config;
  std::atomic<bool> m_running{false};
  std::atomic<LONG> m_eventsInFlight{0};
  DWORD m_drainTimeout = s_defaultDrainTimeout;
  // Indexed by tagAPPCOM_ID; keys without a library stay null. The table and
  // the ring are not changed after construction, so dispatch only reads them.
  CApplicationComponent* m_components[APPCOM_UNSET] = {};
  CApplicationComponent* m_ringHead = nullptr;
  CTavuroBrand* m_brand = nullptr;
  HANDLE m_probeMutex = nullptr;
  HANDLE m_instanceMutex = nullptr;
  // Set on the thread that asks for a check, read on the reply's call thread.
  std::atomic<bool> m_updateAsked{false};
  // Every key and value of the update replies so far; replies may come on
  // several call threads at once.
  CUpdateReply m_updateReply;
  CCriticalSection m_updateLock;
};
