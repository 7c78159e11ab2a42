#include "Tessik/CUserProfile.h"
#include <new>
#include <vector>
#include "Shared/GatewaySuffixes.h"
#include "Tessik/RecordMaps.h"
#include "Tessik/RecordParts.h"
#include "Tessik/RecordValues.h"

namespace {

// The map holds at most this many custom statuses after an AddStatus.
constexpr INT_PTR kMaxCustomStatuses = 4;
// Ids from this one on are never evicted.
constexpr unsigned kPermanentStatusId = 999999;

bool IsOneOrTrue(const CString& value)
{
  return value == L"1" || value.CompareNoCase(L"true") == 0;
}

eSAVED_STATUS* StatusAt(const CMapWordToPtr& map, POSITION& pos, WORD& key)
{
  void* entry = nullptr;
  map.GetNextAssoc(pos, key, entry);
  return static_cast<eSAVED_STATUS*>(entry);
}

} // namespace

const CUserProfile::RequestKey CUserProfile::s_requestKeys[] = {
  {L"first_name", &CUserProfile::ApplyFirstName},
  {L"last_name", &CUserProfile::ApplyLastName},
  {L"email", &CUserProfile::ApplyEmail},
  {L"theme", &CUserProfile::ApplyTheme},
  {L"birthday", &CUserProfile::ApplyBirthday},
  {L"email_updates", &CUserProfile::ApplyEmailUpdates},
  {L"is_listed", &CUserProfile::ApplyListed},
  {L"is_archive_on", &CUserProfile::ApplyArchive},
  {L"email_fwd", &CUserProfile::ApplyEmailForwarding},
  {L"idle", &CUserProfile::ApplyIdle},
  {L"mobile_fwd", &CUserProfile::ApplyMobileForwarding},
  {L"sound", &CUserProfile::ApplySound},
  {L"popup", &CUserProfile::ApplyPopup},
  {L"is_verified", &CUserProfile::ApplyVerified},
  {L"GLOBAL_ID", &CUserProfile::ApplyGlobalId},
};

CUserProfile::CUserProfile() : m_live(CDT_USER_PROFILE) {}

CUserProfile::CUserProfile(tagCONTAINER_DATATYPE liveCode) : m_live(liveCode) {}

CUserProfile::CUserProfile(const CUserProfile& other) : m_live(CDT_USER_PROFILE)
{
  CopyFrom(other);
}

CUserProfile& CUserProfile::operator=(const CUserProfile& other)
{
  if (this != &other)
    CopyFrom(other);
  return *this;
}

CUserProfile::~CUserProfile()
{
  ReleaseStatuses();
}

IDataContainer* CUserProfile::Clone()
{
  CUserProfile* copy = new (std::nothrow) CUserProfile(*this);
  return static_cast<IUserProfile*>(copy);
}

void* CUserProfile::UserProfilePart(tagCONTAINER_DATATYPE code)
{
  switch (code) {
  case CDT_USER_PROFILE:
    return static_cast<IUserProfile*>(this);
  case CDT_USER_PROFILE_01:
    return static_cast<IUserProfile_01*>(this);
  case CDT_USER_PROFILE_02:
    return static_cast<IUserProfile_02*>(this);
  default:
    return nullptr;
  }
}

int CUserProfile::GetDataInterface(tagCONTAINER_DATATYPE code, void** out)
{
  return AnswerRecordPart(static_cast<IUserProfile*>(this), UserProfilePart(code), out);
}

CString CUserProfile::TransformTavuroId(CString id)
{
  // Lowered once: every contact of a roster passes here.
  static const std::vector<CString> s_lowerSuffixes = [] {
    std::vector<CString> lower;
    for (const WCHAR* suffix : g_transportSuffixes) {
      lower.emplace_back(suffix);
      lower.back().MakeLower();
    }
    return lower;
  }();
  id.MakeLower();
  // The suffixes are tried in their fixed order: the first one found wins,
  // even when another one stands further left.
  for (const CString& suffix : s_lowerSuffixes) {
    int at = id.Find(suffix);
    if (at >= 0)
      return id.Left(at);
  }
  return id;
}

void CUserProfile::setTavuroID(CString id)
{
  CString stored = TransformTavuroId(id);
  CString head = stored.Left(2);
  m_bUnifiedAccount = head != L"00" && head != L"01";
  m_strTavuroId = stored;
}

void CUserProfile::setName(CString first, CString last)
{
  m_strFirstName = first;
  m_strLastName = last;
}

void CUserProfile::setAddressInfo(CString street, CString city, CString state, CString country)
{
  m_strStreet = street;
  m_strCity = city;
  m_strState = state;
  m_strCountry = country;
}

void CUserProfile::setContactInfo(CString telephone, CString fax)
{
  m_strTelephone = telephone;
  m_strFax = fax;
}

void CUserProfile::ReplaceList(CStringArray& target, const CStringArray* source)
{
  if (source == nullptr || source == &target)
    return;
  target.RemoveAll();
  target.Append(*source);
}

// ---- profile request map -------------------------------------------------

void CUserProfile::SetProfileRqst(CMapStringToString& values, int apply)
{
  if (values.IsEmpty())
    return;
  if (&values != &m_profileRequest) {
    m_profileRequest.RemoveAll();
    CopyMap(values, m_profileRequest);
  }
  if (apply == 0)
    return;
  CString key;
  CString value;
  for (POSITION pos = m_profileRequest.GetStartPosition(); pos != nullptr;) {
    m_profileRequest.GetNextAssoc(pos, key, value);
    CString applied = value;
    ApplyRequest(key, applied);
    // Replacing the value of a present key leaves the walk undisturbed.
    if (applied != value)
      m_profileRequest.SetAt(key, applied);
  }
}

void CUserProfile::GetProfileRqst(CMapStringToString& out)
{
  if (&out != &m_profileRequest)
    CopyMap(m_profileRequest, out);
}

void CUserProfile::ApplyRequest(const CString& key, CString& value)
{
  for (const RequestKey& known : s_requestKeys) {
    if (key.CompareNoCase(known.key) == 0)
      (this->*known.apply)(value);
  }
}

void CUserProfile::SetSettingBit(DWORD bit, bool on)
{
  if (on)
    m_dwSettings |= bit;
  else
    m_dwSettings &= ~bit;
}

void CUserProfile::ApplyBirthday(CString& value)
{
  if (value.IsEmpty())
    return;
  // year-month-day; a missing field reads as 0 and so fails the check.
  int fields[3] = {0, 0, 0};
  int start = 0;
  for (int i = 0; i < 3 && start <= value.GetLength(); ++i) {
    int dash = value.Find(L'-', start);
    int end = dash >= 0 ? dash : value.GetLength();
    fields[i] = AfxParseInt(value.Mid(start, end - start));
    if (dash < 0)
      break;
    start = dash + 1;
  }
  // Not a valid date: the birth date stays as it was rather than becoming an
  // arbitrary time.
  if (fields[0] < 1900)
    return;
  CTime birthdate;
  if (LocalTimeFromFields(fields[0], fields[1], fields[2], 0, 0, 0, birthdate))
    m_birthdate = birthdate;
}

void CUserProfile::ApplyEmailUpdates(CString& value)
{
  m_bEmailUpdates = IsOneOrTrue(value);
}

void CUserProfile::ApplyListed(CString& value)
{
  setSearchable(IsOneOrTrue(value) ? 1 : 0);
}

void CUserProfile::ApplyIdle(CString& value)
{
  if (value == L"0") {
    SetSettingBit(PROFILE_SETTING_IDLE, false);
    value = L"0";
    return;
  }
  SetSettingBit(PROFILE_SETTING_IDLE, true);
  m_nIdleTime = AfxParseInt(value);
  value = L"1";
}

// ---- custom statuses -----------------------------------------------------

void CUserProfile::AddStatus(eSAVED_STATUS* entry)
{
  if (entry == nullptr)
    return;
  if (m_customStatus.GetCount() >= kMaxCustomStatuses)
    EvictOldestStatus();
  StoreStatus(LOWORD(entry->id), entry);
}

void CUserProfile::EvictOldestStatus()
{
  bool found = false;
  WORD oldestKey = 0;
  unsigned oldestId = 0;
  WORD key = 0;
  for (POSITION pos = m_customStatus.GetStartPosition(); pos != nullptr;) {
    eSAVED_STATUS* entry = StatusAt(m_customStatus, pos, key);
    unsigned id = static_cast<unsigned>(entry->id);
    if (id < kPermanentStatusId && (!found || id < oldestId)) {
      found = true;
      oldestId = id;
      oldestKey = key;
    }
  }
  if (!found)
    return;
  void* entry = nullptr;
  if (!m_customStatus.Lookup(oldestKey, entry) || entry == nullptr)
    return;
  m_customStatus.RemoveKey(oldestKey);
  static_cast<eSAVED_STATUS*>(entry)->Release();
}

// Stores one reference (the caller's) under key, releasing the entry that
// stood there.
void CUserProfile::StoreStatus(WORD key, eSAVED_STATUS* entry)
{
  void* previous = nullptr;
  if (m_customStatus.Lookup(key, previous) && previous != nullptr)
    static_cast<eSAVED_STATUS*>(previous)->Release();
  m_customStatus.SetAt(key, entry);
}

void CUserProfile::ShareStatusesOf(const CUserProfile& source)
{
  WORD key = 0;
  for (POSITION pos = source.m_customStatus.GetStartPosition(); pos != nullptr;) {
    eSAVED_STATUS* entry = StatusAt(source.m_customStatus, pos, key);
    entry->AddRef();
    StoreStatus(key, entry);
  }
}

void CUserProfile::ReleaseStatuses()
{
  WORD key = 0;
  for (POSITION pos = m_customStatus.GetStartPosition(); pos != nullptr;)
    StatusAt(m_customStatus, pos, key)->Release();
  m_customStatus.RemoveAll();
}

// ---- copying -------------------------------------------------------------

void CUserProfile::CopyContactFields(const CUserProfile& source)
{
  m_strTavuroId = source.m_strTavuroId;
  m_strPassword = source.m_strPassword;
  m_strLastName = source.m_strLastName;
  m_strFirstName = source.m_strFirstName;
  m_strEmail = source.m_strEmail;
  m_strStreet = source.m_strStreet;
  m_strCity = source.m_strCity;
  m_strState = source.m_strState;
  m_strCountry = source.m_strCountry;
  m_strTelephone = source.m_strTelephone;
  m_strFax = source.m_strFax;
  m_strProfile = source.m_strProfile;
  m_strProvider = source.m_strProvider;
  m_nAge = source.m_nAge;
  m_gender = source.m_gender;
  m_bMessageStore = source.m_bMessageStore;
  m_bSMSForwarding = source.m_bSMSForwarding;
  m_bSearchable = source.m_bSearchable;
  m_mood = source.m_mood;
  m_status = source.m_status;
  m_bUnifiedAccount = source.m_bUnifiedAccount;
  m_strProfileImage = source.m_strProfileImage;
  m_strStatusMessage = source.m_strStatusMessage;
  m_bEmailForwarding = source.m_bEmailForwarding;
  m_strAvatarFileKey = source.m_strAvatarFileKey;
  m_strBigImage = source.m_strBigImage;
  m_strSmallImage = source.m_strSmallImage;
  m_strAvatarUrl = source.m_strAvatarUrl;
}

void CUserProfile::CopyFrom(const CUserProfile& source)
{
  CopyContactFields(source);
  m_strOldPassword = source.m_strOldPassword;
  m_strGlobalId = source.m_strGlobalId;
  m_birthdate = source.m_birthdate;
  m_strWalletUserKey = source.m_strWalletUserKey;
  m_bEmailUpdates = source.m_bEmailUpdates;
  m_nIdleTime = source.m_nIdleTime;
  m_strTheme = source.m_strTheme;
  m_nEmailVerified = source.m_nEmailVerified;
  m_dwSettings = source.m_dwSettings;
  m_lastStatus = source.m_lastStatus;
  m_jsonUserSettings = source.m_jsonUserSettings;
  m_strWalletId = source.m_strWalletId;
  m_strWalletPassword = source.m_strWalletPassword;
  m_walletBalance = source.m_walletBalance;
  m_strWalletCurrency = source.m_strWalletCurrency;
  // The arrays receive the source's elements after their own.
  m_addressList.Append(source.m_addressList);
  m_telephoneList.Append(source.m_telephoneList);
  m_emailList.Append(source.m_emailList);
  m_profileRequest.RemoveAll();
  CopyMap(source.m_profileRequest, m_profileRequest);
  ShareStatusesOf(source);
}
