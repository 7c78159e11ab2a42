// A stand-in for one of the four layer components of the event ring (UI,
// XMPP, plug-in manager, web service), built once per module name for the
// tests of the controller and of the other layers: it answers the layer's
// interface ids, records every call in the shared journal, answers
// HandleEvent as the test asks, and fires events from the calling thread or
// from threads of its own. The UI stand-in's Run keeps the UI thread until
// the test ends it and then returns E_FAIL, as the UI does.
#pragma once
#include <atomic>
#include <deque>
#include <utility>
#include "testing/standins/StandInControl.h"
#include "testing/standins/StandInJournal.h"
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"

class CStandInLayer : public TApplicationCom<CStandInLayer, IViewLayer2>, public IStandInControl {
public:
  CStandInLayer(tagAPPCOM_ID key, CStandInJournal& journal);
  ~CStandInLayer() override;

  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  // The module's most recent object while it lives, else null.
  static CStandInLayer* Current() { return s_current; }

  // IApplicationLayer.
  HRESULT Initialize(IGlobalConfig2* config) override;
  HRESULT Uninitialize() override;
  HRESULT Run() override;
  HRESULT Stop() override;
  HRESULT FireEvent(IApplicationEvent* evt) override;
  HRESULT HandleEvent(IApplicationEvent* evt) override;
  HRESULT SetEventListener(IEventListener* listener) override;
  IEventListener* GetEventListener() override { return m_listener; }
  HRESULT SetGlobalConfig(IGlobalConfig2* config) override;
  IGlobalConfig2* GetGlobalConfig() override { return m_config; }
  // IViewLayer2 (answered only by the UI stand-in).
  int GetFlags() override { return m_flags; }
  HRESULT SetFlags(int flags) override;

  // IStandInControl.
  tagAPPCOM_ID GetKey() override { return m_key; }
  void SetHandleResult(DWORD eventId, HRESULT result) override;
  void SetHold(DWORD eventId, HANDLE entered, HANDLE release) override;
  HRESULT Fire(DWORD eventId, tagAPPCOM_ID source, IDataContainer* data) override;
  BOOL StartFiring(int threads, int count, DWORD eventId, tagAPPCOM_ID source,
                   tagCONTAINER_DATATYPE dataType) override;
  BOOL WaitFiring(DWORD timeout, STANDIN_FIRE_RESULT* out) override;
  void SetRunScript(STANDIN_RUN_SCRIPT script, void* context) override;
  void EndRun() override;
  void KeepData(DWORD eventId) override;
  IDataContainer* TakeData(DWORD eventId, DWORD timeout) override;

private:
  struct FIRING_THREAD {
    CStandInLayer* layer;
    HANDLE handle;
    LONG accepted;
    LONG refused;
  };
  static constexpr int s_maxResults = 16;
  static constexpr int s_maxThreads = 16;

  static DWORD WINAPI FiringEntry(LPVOID parameter);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  DWORD FiringBody(FIRING_THREAD* thread);
  HRESULT FireNew(DWORD eventId, tagAPPCOM_ID source, tagCONTAINER_DATATYPE dataType);
  HRESULT ResultFor(DWORD eventId) const;
  void HoldIfAsked(DWORD eventId);
  void KeepIfAsked(IApplicationEvent* evt);
  // Takes the oldest kept entry of eventId out; false when there is none.
  bool TakeKept(DWORD eventId, IDataContainer** out);
  void RunUserInterface();
  HWND CreateMainWindow();
  void WaitForEnd();
  void Record(tagSTANDIN_CALL call, DWORD eventId = 0, LONG source = 0, LONG result = 0, ULONGLONG detail = 0);

  static CStandInLayer* s_current;

  tagAPPCOM_ID m_key;
  CStandInJournal& m_journal;
  IGlobalConfig2* m_config = nullptr;
  IEventListener* m_listener = nullptr;
  int m_flags = -1;
  DWORD m_resultIds[s_maxResults] = {};
  HRESULT m_results[s_maxResults] = {};
  int m_resultCount = 0;
  DWORD m_holdId = 0;
  HANDLE m_holdEntered = nullptr;
  HANDLE m_holdRelease = nullptr;
  FIRING_THREAD m_threads[s_maxThreads] = {};
  int m_threadCount = 0;
  int m_fireCount = 0;
  DWORD m_fireId = 0;
  tagAPPCOM_ID m_fireSource = APPCOM_UNSET;
  tagCONTAINER_DATATYPE m_fireDataType = static_cast<tagCONTAINER_DATATYPE>(0);
  HANDLE m_fireGate = nullptr;
  LONGLONG m_fireStart = 0;
  STANDIN_RUN_SCRIPT m_script = nullptr;
  void* m_scriptContext = nullptr;
  HANDLE m_endRun = nullptr;
  static constexpr size_t s_maxKept = 512;
  DWORD m_keptIds[s_maxResults] = {};
  int m_keptIdCount = 0;
  std::deque<std::pair<DWORD, IDataContainer*>> m_kept;
  CRITICAL_SECTION m_keptLock;
  HANDLE m_keptArrived = nullptr;  // set at every kept entry
};
