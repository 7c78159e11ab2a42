#include "XMPP/CXMPPLayerContext.h"
#include "Logging/Log.h"
#include "XMPP/CTavuroXMPPLayer.h"
#include "XMPP/XMPPText.h"

CXMPPLayerContext::CXMPPLayerContext(IGlobalConfig2* config, CTavuroXMPPLayer* layer)
  : m_pConfig(config), m_pLayer(layer)
{
  if (m_pConfig != nullptr)
    m_pConfig->AddRef();
  if (m_pLayer != nullptr)
    m_pLayer->AddRef();
}

CXMPPLayerContext::~CXMPPLayerContext()
{
  Replace(m_pBuddyList, static_cast<IBuddyList*>(nullptr));
  Replace(m_pBlockedList, static_cast<IBuddyList*>(nullptr));
  Replace(m_pOwnProfile, static_cast<IUserProfile*>(nullptr));
  Replace(m_pConnProperties, static_cast<IXMPPConnProperties*>(nullptr));
  if (m_bLogging) {
    tavuro_xmpp::SetDebugTraceEnabled(false);
    LogClose();
  }
  if (m_pLayer != nullptr)
    m_pLayer->Release();
  if (m_pConfig != nullptr)
    m_pConfig->Release();
}

template <class T>
void CXMPPLayerContext::Replace(T*& field, T* part)
{
  T* old = nullptr;
  {
    CSingleLock guard(&m_lock, TRUE);
    old = field;
    field = part;
  }
  if (old != nullptr)
    old->Release();
}

template <class T>
T* CXMPPLayerContext::Get(T* field)
{
  CSingleLock guard(&m_lock, TRUE);
  if (field != nullptr)
    field->AddRef();
  return field;
}

void CXMPPLayerContext::SetLogging(bool on)
{
  if (!on) {
    if (m_bLogging)
      LogClose();
    m_bLogging = false;
    tavuro_xmpp::SetDebugTraceEnabled(false);
    return;
  }
  if (m_bLogging || m_pConfig == nullptr)
    return;
  CString path;
  if (!m_pConfig->GetFolderPath(FOLDER_LOGS, path))
    return;
  path += L"\\TavuroXMPP.log";
  m_bLogging = LogInit(1, L"TavuroXMPP", path, nullptr) != 0;
  tavuro_xmpp::SetDebugTraceEnabled(m_bLogging);
}

void CXMPPLayerContext::LogText(const CString& text)
{
  if (m_bLogging)
    LogPrint(L"%s", text.GetString());
}

IDataContainer* CXMPPLayerContext::NewRecord(tagCONTAINER_DATATYPE code) const
{
  if (m_pConfig == nullptr)
    return nullptr;
  IDataFactory2* factory = m_pConfig->GetDataFactory();
  if (factory == nullptr)
    return nullptr;
  IDataContainer* record = nullptr;
  factory->CreateInstance(code, &record);
  factory->Release();
  return record;
}

void CXMPPLayerContext::FireXMPPEvent(DWORD eventId, IDataContainer* data)
{
  if (m_pLayer != nullptr)
    m_pLayer->FireXMPPEvent(eventId, data);
}

void CXMPPLayerContext::SetOwnProfile(IDataContainer* record)
{
  Replace(m_pOwnProfile, RecordPart<IUserProfile>(record, CDT_USER_PROFILE));
}

void CXMPPLayerContext::SetBuddyList(IDataContainer* record)
{
  Replace(m_pBuddyList, RecordPart<IBuddyList>(record, CDT_BUDDY_LIST));
}

void CXMPPLayerContext::SetBlockedList(IDataContainer* record)
{
  Replace(m_pBlockedList, RecordPart<IBuddyList>(record, CDT_BUDDY_LIST));
}

void CXMPPLayerContext::SetConnectionProperties(IXMPPConnProperties* properties)
{
  if (properties != nullptr)
    properties->AddRef();
  Replace(m_pConnProperties, properties);
}

IUserProfile* CXMPPLayerContext::GetOwnProfile()
{
  return Get(m_pOwnProfile);
}

IBuddyList* CXMPPLayerContext::GetBuddyList()
{
  return Get(m_pBuddyList);
}

IBuddyList* CXMPPLayerContext::GetBlockedList()
{
  return Get(m_pBlockedList);
}

IXMPPConnProperties* CXMPPLayerContext::GetConnectionProperties()
{
  return Get(m_pConnProperties);
}

CString CXMPPLayerContext::GetDomain()
{
  TReleaseRef<IXMPPConnProperties> properties(GetConnectionProperties());
  return properties ? properties->GetDomain() : CString();
}

bool CXMPPLayerContext::IsWeb()
{
  TReleaseRef<IXMPPConnProperties> properties(GetConnectionProperties());
  return properties && properties->IsWeb() != 0;
}
