// The UI's component object: the view layer at the head of the event ring.
// The controller drives it (SetGlobalConfig, SetEventListener, Initialize,
// Run) on the launcher's thread; Run builds the UI's working objects and
// runs the hidden event dialog modally, which is the process's message loop
// until Stop ends it. The layer also carries the session state that the
// windows read (0 not signed in yet, 1 signed out, 2 connecting, 3 signed
// in).
//
// Threads: HandleEvent is the only entry from other threads. It touches
// nothing but the event and the event dialog's window handle, and crosses
// to the UI thread with a blocking send, so every event is dispatched on
// the UI thread, one at a time, while its firing thread waits. Everything
// else runs on the UI thread.
#pragma once
#include <atomic>
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"
#include "UI/TavuroUIModuleLink.h"

class CViewContext;
class CViewDlgEvent;
class CViewDlgMgr;
class IMenuStatusMgr;

// Makes the menu and status manager; null while there is none.
typedef IMenuStatusMgr* (*PFN_NEW_MENU_MANAGER)();

class CTavuroViewLayer : public TApplicationCom<CTavuroViewLayer, IViewLayer2> {
public:
  CTavuroViewLayer();
  ~CTavuroViewLayer() override;

  bool AnswersInterface(REFIID iid) const;
  HRESULT GetVersion(DWORD* out) override;

  HRESULT Initialize(IGlobalConfig2* config) override;
  HRESULT Uninitialize() override;
  // The message loop; returns E_FAIL after the loop (0 when there is none).
  HRESULT Run() override;
  // EVT_STOP, then the loop ends.
  HRESULT Stop() override;
  HRESULT FireEvent(IApplicationEvent* evt) override;
  HRESULT HandleEvent(IApplicationEvent* evt) override;
  HRESULT SetEventListener(IEventListener* listener) override;
  IEventListener* GetEventListener() override { return m_listener; }
  HRESULT SetGlobalConfig(IGlobalConfig2* config) override;
  IGlobalConfig2* GetGlobalConfig() override { return m_config; }
  int GetFlags() override { return m_sessionState; }
  // Stores the session state and returns it.
  HRESULT SetFlags(int flags) override;

  IGlobalConfig2* GetInitConfig() const { return m_initConfig; }
  CViewContext* GetViewContext() const { return m_viewContext; }
  CViewDlgEvent* GetEventDialog() const { return m_eventDialog; }
  CViewDlgMgr* GetDialogManager() const { return m_dialogManager; }
  IMenuStatusMgr* GetMenuManager() const { return m_menuManager; }
  // The window HandleEvent sends to; set while the event dialog's window
  // exists.
  void SetEventWindow(HWND window) { m_eventWindow.store(window); }
  // The factory Run makes the menu manager with; returns the one before.
  static PFN_NEW_MENU_MANAGER SetMenuManagerFactory(PFN_NEW_MENU_MANAGER factory);

private:
  void SaveExitSettings();

  IEventListener* m_listener = nullptr;
  IGlobalConfig2* m_config = nullptr;
  CViewContext* m_viewContext = nullptr;
  CViewDlgEvent* m_eventDialog = nullptr;
  IMenuStatusMgr* m_menuManager = nullptr;
  CViewDlgMgr* m_dialogManager = nullptr;
  IGlobalConfig2* m_initConfig = nullptr;
  int m_sessionState = 0;
  std::atomic<HWND> m_eventWindow{nullptr};
};
