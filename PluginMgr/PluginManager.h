// PluginManager: the plug-in manager, the component of the event ring under
// APPCOM_PLUGIN. It turns the session's events and the UI's plug-in commands
// into items of its inbound queue, whose thread loads and calls the plug-ins;
// it gives every plug-in session data, a record factory and a listener; and
// its outbound worker turns what plug-ins report into application events.
//
// Threads: HandleEvent runs on whichever thread fires the event and only
// keeps the session's records and queues work; it never waits for a
// plug-in, except that the end of a session (EVT_LOGGED_OUT, Uninitialize)
// waits until both queue threads have finished and ended; at EVT_LOGGED_OUT
// it first tells the UI (EVT_PLUGINS_UNLOADING), which drops the plug-ins'
// items and dialogs before any plug-in goes. Plug-ins are
// called on the inbound thread only (loading, session readiness, actions,
// broadcasts, consumer dispatch, UI filters, web replies, unloading); the
// outbound worker delivers their events to the ring. The session's records
// are guarded by the data lock, the consumer registry by its own lock, and
// the start and end of a session by the session lock. The own profile that
// plug-ins see is a copy without the account's passwords; profiles replaced
// during a session stay alive until it ends, since plug-ins borrow them.
#pragma once
#include "Platform/Afx/Afx.h"
#include "PluginMgr/IPluginManager.h"
#include "Shared/ComBase.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IPlugin.h"

class InboundQueueManager;
class OutboundQueueManager;
class PluginEventItem;
class PluginMap;

class PluginManager : public TApplicationCom<PluginManager, IPluginManager>,
                      public IPluginInitiatedEventListener,
                      public ISessionDataProvider,
                      public IPluginDataFactory {
public:
  PluginManager();

  bool AnswersInterface(REFIID iid) const;

  // IApplicationCom: writes no version word.
  HRESULT GetVersion(DWORD*) override { return S_OK; }
  // IApplicationLayer.
  HRESULT Initialize(IGlobalConfig2* config) override;
  HRESULT Uninitialize() override;
  HRESULT Run() override { return S_OK; }
  HRESULT Stop() override { return S_OK; }
  HRESULT FireEvent(IApplicationEvent* evt) override;
  // 1 consumed, 2 queued for plug-ins, 3 or 0 not for plug-ins.
  HRESULT HandleEvent(IApplicationEvent* evt) override;
  HRESULT SetEventListener(IEventListener* listener) override;
  IEventListener* GetEventListener() override { return m_pListener; }
  HRESULT SetGlobalConfig(IGlobalConfig2* config) override;
  IGlobalConfig2* GetGlobalConfig() override { return m_pConfig; }

  // IPluginManager.
  CString GetText() override { return CString(); }
  int GetState() override { return m_nState; }
  int RegisterConsumer(CString eventGuid, UINT pluginId, BOOL add) override;
  CPluginIdSet* GetConsumers(CString eventGuid) override;

  // IPluginInitiatedEventListener.
  HRESULT OnUIElementEvent(IDataContainer* element) override;
  HRESULT PostPluginEvent(IPluginEventData* event) override;

  // ISessionDataProvider.
  int Reserved0(void*, void*) override { return 0; }
  int GetBuddyProfile(CString id, IBuddyProfile** out) override;
  int Reserved2() override { return 0; }
  int GetSessionState() override;
  IUserProfile* GetUserProfile() override;
  int Reserved5(CString) override { return 1; }
  int Reserved6(CString) override { return 1; }
  int Reserved7(CString) override { return 1; }
  int Reserved8(CString) override { return 1; }
  IPluginDataFactory* GetPluginDataFactory() override { return this; }
  IXMPPConnProperties* GetConnectionProperties() override;
  CString GetPluginDataFolder(IPluginInfo* info) override;
  int GetBuddyList(IBuddyList** out) override;

  // IPluginDataFactory.
  int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) override;
  int ReleaseInstance(IDataContainer** record) override;

  // For the queues.
  PluginMap* GetPluginMap() const { return m_pPluginMap; }
  InboundQueueManager* GetInboundQueue() const { return m_pInbound; }
  // A plug-in library to free once the events put before are delivered.
  void ReleasePluginLibrary(HMODULE library);
  // The outbound translation of one item, on the outbound worker.
  void TranslatePluginEvent(PluginEventItem& item);
  // On the inbound thread.
  void ApplyUiFilters(IBuddyProfile* buddy);
  void DispatchToConsumers(IPluginUIElementAction* action);
  void PostPluginList();
  void PostAllUiElements();
  void PostWindowElements();
  void PostPluginUiElements(bool add, CPluginUIElementList& elements);
  void PostPluginUiElementsOf(IPluginInfo* info);
  // Queues copies of elements made before: PE_UI_ELEMENTS_ADD with add,
  // else PE_UI_ELEMENTS_REMOVE. Takes copies over.
  void PostElementCopies(bool add, CPluginRecordList* copies);
  // A new list of Copy()s of the records of list.
  template <class List>
  static CPluginRecordList* CopyRecords(List& list);

private:
  ~PluginManager() override;
  friend class TApplicationCom<PluginManager, IPluginManager>;

  HRESULT PEventToCoreEvent(IApplicationEvent* evt);
  HRESULT UIEventToCoreEvent(IApplicationEvent* evt);
  HRESULT ElementActionToCoreEvent(IApplicationEvent* evt);
  HRESULT WebReplyToCoreEvent(IApplicationEvent* evt);
  void SetSessionState(int state);
  void QueueInbound(int code, IDataContainer* record);
  void StartSession();
  // false when the data holds no such part.
  bool KeepOwnProfile(IDataContainer* data);
  bool KeepBuddyList(IDataContainer* data);
  void AddBuddy(IBuddyProfile* buddy);
  void RemoveBuddy(IBuddyProfile* buddy);
  void ReleaseSessionRecords();
  void ReleaseRetiredProfiles();
  // Tells the ring (the UI) that the plug-ins are about to go, while a
  // session has them loaded.
  void AnnounceUnload();
  void DestroyParts();
  void PutOutbound(PluginEventItem* item);
  void RegisterConsumerFrom(IDataContainer* record);
  // The consumers of a GUID, copied under the registry's lock.
  void ConsumersOf(const CString& eventGuid, CUIntArray& ids);

  int m_nState;
  int m_nSessionState;
  IUserProfile* m_pOwnProfile;
  IBuddyList* m_pBuddyList;
  CMapStringToPtr m_consumers;  // event GUID -> CPluginIdSet*
  BOOL m_bSessionActive;
  IEventListener* m_pListener;
  IGlobalConfig2* m_pConfig;
  OutboundQueueManager* m_pOutbound;
  InboundQueueManager* m_pInbound;
  PluginMap* m_pPluginMap;
  CList<IUserProfile*, IUserProfile*> m_retiredProfiles;
  CCriticalSection m_sessionLock;   // session start and end
  CCriticalSection m_dataLock;      // own profile, buddy list, session state
  CCriticalSection m_consumerLock;  // the consumer registry
};

template <class List>
CPluginRecordList* PluginManager::CopyRecords(List& list)
{
  CPluginRecordList* copies = new CPluginRecordList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    auto* record = list.GetNext(pos);
    IDataContainer* copy = record != nullptr ? record->Copy() : nullptr;
    if (copy != nullptr)
      copies->AddTail(copy);
  }
  return copies;
}
