// The one context object of the XMPP layer, shared by the layer, the
// session and its roster manager: the configuration, the layer (the one way
// out for events), the buddy list, the blocked list, the own profile and the
// connection settings, with the context lock that guards them, and the
// library's file log.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/AppEventIds.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "Shared/IXMPPConnProperties.h"
#include "Shared/ReleaseRef.h"

class CTavuroXMPPLayer;

class CXMPPLayerContext {
public:
  CXMPPLayerContext(IGlobalConfig2* config, CTavuroXMPPLayer* layer);
  ~CXMPPLayerContext();
  CXMPPLayerContext(const CXMPPLayerContext&) = delete;
  CXMPPLayerContext& operator=(const CXMPPLayerContext&) = delete;

  // The file log "TavuroXMPP.log" in the logs folder; only "on" is reached.
  void SetLogging(bool on);
  bool IsLogging() const { return m_bLogging; }
  // The text as the argument of "%s", never as the format.
  void LogText(const CString& text);

  IGlobalConfig2* GetConfig() const { return m_pConfig; }
  // A new record of the data factory (count 1), or null.
  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code) const;
  // The one sender of the library's events; data may be null.
  void FireXMPPEvent(DWORD eventId, IDataContainer* data);

  // Each setter releases the record it held and keeps the new one's part
  // with a reference; null clears the field.
  void SetOwnProfile(IDataContainer* record);
  void SetBuddyList(IDataContainer* record);
  void SetBlockedList(IDataContainer* record);
  void SetConnectionProperties(IXMPPConnProperties* properties);

  // The kept records with a reference for the caller, or null.
  IUserProfile* GetOwnProfile();
  IBuddyList* GetBuddyList();
  IBuddyList* GetBlockedList();
  IXMPPConnProperties* GetConnectionProperties();
  // The connection settings' XMPP domain, or empty.
  CString GetDomain();
  // The connection settings' web flag.
  bool IsWeb();

  // Guards the kept records and the contacts in the lists while they change
  // in place; never held while an event is fired or the library is called.
  CCriticalSection& Lock() { return m_lock; }

private:
  template <class T>
  void Replace(T*& field, T* part);
  template <class T>
  T* Get(T* field);

  bool m_bLogging = false;
  IGlobalConfig2* m_pConfig;
  CTavuroXMPPLayer* m_pLayer;
  IBuddyList* m_pBuddyList = nullptr;
  IBuddyList* m_pBlockedList = nullptr;
  IUserProfile* m_pOwnProfile = nullptr;
  IXMPPConnProperties* m_pConnProperties = nullptr;
  CCriticalSection m_lock;
};
