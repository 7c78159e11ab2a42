// The view context: languages, setting items, the dispatch's records, ad
// slots and the links between the UI's working objects.
#include "UI/Shell/CViewContext.h"
#include "Logging/Log.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IBuddyList.h"
#include "Shared/ISystemService.h"
#include "Shared/IUserProfile.h"
#include "Shared/IUtilsServiceFactory.h"
#include "Shared/ReleaseRef.h"
#include "Shared/TextNumbers.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/DeleteMapValues.h"
#include "UI/Shell/NewRecordPart.h"
#include "UI/Shell/ViewIds.h"

BOOL CViewContext::s_uiLogStarted = FALSE;

CViewContext::CViewContext()
{
  s_uiLogStarted = FALSE;
}

CViewContext::~CViewContext()
{
  m_languages.RemoveAll();
  if (s_uiLogStarted) {
    LogClose();
    s_uiLogStarted = FALSE;
  }
  m_settingItems.RemoveAll();
  ReleaseHeld(m_alertRecord);
  ReleaseHeld(m_ownProfile);
  ReleaseHeld(m_buddyList);
  ReleaseHeld(m_systemService);
  FreeAdSlots();
}

template <class T>
void CViewContext::ReleaseHeld(T*& held)
{
  if (held != nullptr)
    held->Release();
  held = nullptr;
}

void CViewContext::Initialize(IGlobalConfig2* config)
{
  ScanLanguages(config);
  CONFIG_VALUE language;
  CONFIG_VALUE banner;
  if (config != nullptr) {
    config->GetSetting(SETTING_LANGUAGE, &language);
    config->GetSetting(SETTING_BANNER_URL, &banner);
    config->GetAdIds(m_adIds);
  }
  m_currentLanguage = language.text;
  m_bannerAddress = banner.text;
  if (CXMLData* pack = GetCurrentLanguage())
    m_settingItems.MergeItems(pack->GetSettings(), config);

  if (config != nullptr) {
    TReleaseRef<IUtilsServiceFactory> utilities(config->GetUtilsServiceFactory());
    void* service = nullptr;
    if (utilities && utilities->GetService(IID_ISystemService, &service) == S_OK && service != nullptr) {
      ReleaseHeld(m_systemService);
      m_systemService = static_cast<ISystemService*>(service);
      m_systemService->InitCrypto(CString(), CString());
    }
  }
  ReleaseHeld(m_alertRecord);
  m_alertRecord = NewRecordPart<IMessage>(config, CDT_MESSAGE);
}

int CViewContext::ScanLanguages(IGlobalConfig2* config)
{
  CString folder;
  if (config != nullptr)
    config->GetFolderPath(FOLDER_LANGUAGE, folder);
  m_languageCount = folder.IsEmpty() ? 0 : m_languages.ScanLanguages(folder);
  return m_languageCount;
}

void CViewContext::SetCurrentLanguage(const CString& name)
{
  CXMLData* before = GetCurrentLanguage();
  m_currentLanguage = name;
  CXMLData* after = GetCurrentLanguage();
  if (before != after && after != nullptr)
    m_settingItems.ReplaceItems(after->GetSettings(), GetConfig());
}

CXMLData* CViewContext::GetCurrentLanguage() const
{
  return m_languages.FindOrFallback(m_currentLanguage);
}

void CViewContext::SetOwnProfile(IDataContainer* data)
{
  IUserProfile* profile = RecordPart<IUserProfile>(data, CDT_USER_PROFILE);
  if (profile == nullptr)
    return;
  ReleaseHeld(m_ownProfile);
  m_ownProfile = profile;
}

void CViewContext::SetBuddyList(IDataContainer* data)
{
  IBuddyList* list = RecordPart<IBuddyList>(data, CDT_BUDDY_LIST);
  if (list == nullptr)
    return;
  ReleaseHeld(m_buddyList);
  m_buddyList = list;
}

void CViewContext::StoreAlertSettings(IDataContainer* data)
{
  TReleaseRef<IMessage> reply(RecordPart<IMessage>(data, CDT_MESSAGE));
  if (!reply || m_alertRecord == nullptr)
    return;
  m_alertRecord->SetStatus(reply->getStatus());
  m_alertRecord->setMessage(reply->getMessage());
  m_alertRecord->setSendMedium(reply->getSendMedium());
}

void CViewContext::StoreAlertList(IDataContainer* data)
{
  if (m_alertRecord == nullptr)
    return;
  m_alertRecord->ClearReceipients();
  TReleaseRef<IMessage> reply(RecordPart<IMessage>(data, CDT_MESSAGE));
  if (!reply)
    return;
  CRecipientList* recipients = reply->getRecipientList(SEND_MEDIUM_MOBILE);
  if (recipients == nullptr)
    return;
  for (POSITION pos = recipients->GetHeadPosition(); pos != nullptr;)
    m_alertRecord->addRecipient(recipients->GetNext(pos), SEND_MEDIUM_MOBILE);
}

IGlobalConfig2* CViewContext::GetConfig() const
{
  return m_viewLayer != nullptr ? m_viewLayer->GetGlobalConfig() : nullptr;
}

int CViewContext::GetSessionState() const
{
  return m_viewLayer != nullptr ? m_viewLayer->GetFlags() : VIEW_STATE_NOT_SIGNED_IN;
}

void CViewContext::BuildAdSlots()
{
  FreeAdSlots();
  for (const auto* pair = m_adIds.PGetFirstAssoc(); pair != nullptr; pair = m_adIds.PGetNextAssoc(pair)) {
    CAdSlot* slot = new CAdSlot;
    const int dash = pair->key.Find(L'-');
    CString control = dash >= 0 ? pair->key.Left(dash) : pair->key;
    control.TrimLeft();
    slot->m_controlId = LeadingInteger(control);
    slot->m_address = m_bannerAddress + pair->value;
    slot->m_signedIn = pair->value.CompareNoCase(L"001") != 0;
    m_adSlots.SetAt(pair->key, slot);
  }
}

BOOL CViewContext::FindAdSlot(int controlId, CString& adAddress) const
{
  const bool signedIn = GetSessionState() == VIEW_STATE_SIGNED_IN;
  for (const auto* pair = m_adSlots.PGetFirstAssoc(); pair != nullptr; pair = m_adSlots.PGetNextAssoc(pair)) {
    const CAdSlot* slot = static_cast<const CAdSlot*>(pair->value);
    if (slot != nullptr && slot->m_controlId == controlId && slot->m_signedIn == signedIn) {
      adAddress = slot->m_address;
      return TRUE;
    }
  }
  return FALSE;
}

void CViewContext::FreeAdSlots()
{
  DeleteMapValues<CAdSlot>(m_adSlots);
}

BOOL CViewContext::StartUiLog(IGlobalConfig2* config)
{
  if (s_uiLogStarted)
    return TRUE;
  CString folder;
  if (config == nullptr || !config->GetFolderPath(FOLDER_LOGS, folder))
    return FALSE;
  s_uiLogStarted = LogInit(1, L"TavuroUI", folder + L"\\TavuroUI.log", nullptr) != 0 ? TRUE : FALSE;
  return s_uiLogStarted;
}
