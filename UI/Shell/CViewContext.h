// The one object through which the UI's windows reach what they share: the
// language packs and the current language, the current language's setting
// items, the records the event dispatch keeps between events (the own
// profile, the buddy-list record, the alert record), the dialog manager, the
// menu manager, the UI layer, the ad slots and the system service. The UI
// layer makes it in Run before any dialog exists and deletes it in
// Uninitialize. UI thread only; it keeps its own reference to every record.
#pragma once
#include "Platform/Afx/Afx.h"
#include "UI/Shell/CLanguagePackStore.h"
#include "UI/Shell/CSettingItemMap.h"

struct IBuddyList;
struct IDataContainer;
struct IGlobalConfig2;
struct IMessage;
struct ISystemService;
struct IUserProfile;
class CTavuroViewLayer;
class CViewDlgMgr;
class IMenuStatusMgr;

// One ad slot: which control shows it, the ad's address, and whether it is
// the signed-in ad of that control.
struct CAdSlot {
  int m_controlId = 0;
  CString m_address;
  bool m_signedIn = false;
};

class CViewContext {
public:
  CViewContext();
  ~CViewContext();
  CViewContext(const CViewContext&) = delete;
  CViewContext& operator=(const CViewContext&) = delete;

  // Loads the languages, picks the configured one, reads the banner address
  // and ad ids, merges the setting items, starts the system service's
  // crypto and makes the alert record.
  void Initialize(IGlobalConfig2* config);
  // Loads every pack of the language folder; how many loaded.
  int ScanLanguages(IGlobalConfig2* config);
  // Makes the named language current; when that changes the pack, the
  // setting items become the new pack's, keeping each id's checked state.
  void SetCurrentLanguage(const CString& name);
  CString GetCurrentLanguageName() const { return m_currentLanguage; }
  // The pack of the current language; when no pack carries that name, the
  // English pack, else the first one. Null only when no pack loaded.
  CXMLData* GetCurrentLanguage() const;
  const CLanguagePackStore& GetLanguages() const { return m_languages; }
  int GetLanguageCount() const { return m_languageCount; }

  CSettingItemMap* GetSettingItems() { return &m_settingItems; }

  // Record holders of the event dispatch: each takes the data's part and
  // gives back the one held before.
  void SetOwnProfile(IDataContainer* data);
  void SetBuddyList(IDataContainer* data);
  // The alert record takes the reply's status, text and send medium.
  void StoreAlertSettings(IDataContainer* data);
  // The alert record's recipients become the reply's recipients of kind 2.
  void StoreAlertList(IDataContainer* data);
  // Lent; null while none is held.
  IUserProfile* GetOwnProfile() const { return m_ownProfile; }
  IBuddyList* GetBuddyList() const { return m_buddyList; }
  IMessage* GetAlertRecord() const { return m_alertRecord; }

  // Links set by the UI layer's Run.
  void SetViewLayer(CTavuroViewLayer* layer) { m_viewLayer = layer; }
  CTavuroViewLayer* GetViewLayer() const { return m_viewLayer; }
  void SetDialogManager(CViewDlgMgr* manager) { m_dialogManager = manager; }
  CViewDlgMgr* GetDialogManager() const { return m_dialogManager; }
  void SetMenuManager(IMenuStatusMgr* manager) { m_menuManager = manager; }
  IMenuStatusMgr* GetMenuManager() const { return m_menuManager; }
  // The layer's configuration, or null before the layer is linked.
  IGlobalConfig2* GetConfig() const;
  // The layer's session state (0 when there is no layer).
  int GetSessionState() const;
  ISystemService* GetSystemService() const { return m_systemService; }

  // One ad slot per ad-id entry (key: a control id, or a control id, "-"
  // and a suffix).
  void BuildAdSlots();
  // The address of the first slot of the control whose signed-in flag
  // matches the session state; FALSE when there is none.
  BOOL FindAdSlot(int controlId, CString& adAddress) const;
  CString GetBannerAddress() const { return m_bannerAddress; }

  // The UI's own log (TavuroUI.log in the logs folder); closed when the
  // context goes. TRUE when it runs.
  static BOOL StartUiLog(IGlobalConfig2* config);
  static BOOL IsUiLogStarted() { return s_uiLogStarted; }

private:
  void FreeAdSlots();
  template <class T>
  static void ReleaseHeld(T*& held);

  IMessage* m_alertRecord = nullptr;
  CTavuroViewLayer* m_viewLayer = nullptr;
  CViewDlgMgr* m_dialogManager = nullptr;
  IBuddyList* m_buddyList = nullptr;
  IUserProfile* m_ownProfile = nullptr;
  ISystemService* m_systemService = nullptr;
  CSettingItemMap m_settingItems;
  CLanguagePackStore m_languages;
  CMapStringToPtr m_adSlots;  // CAdSlot*
  IMenuStatusMgr* m_menuManager = nullptr;
  int m_languageCount = 0;
  CString m_currentLanguage;
  CString m_bannerAddress;
  CMapStringToString m_adIds;

  static BOOL s_uiLogStarted;
};
