// The user profile record (type code 1): the own account after sign-in and,
// as the base of every buddy profile, a contact's details.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IUserProfile.h"
#include "Tessik/CLiveRecordCount.h"

class CUserProfile : public IUserProfile, public IUserProfile_01, public IUserProfile_02 {
public:
  CUserProfile();
  CUserProfile(const CUserProfile& other);
  CUserProfile& operator=(const CUserProfile& other);
  virtual ~CUserProfile();

  // IDataContainer, shared by the three parts.
  tagCONTAINER_DATATYPE GetType() override { return CDT_USER_PROFILE; }
  IDataContainer* Clone() override;
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override;
  TAVURO_RECORD_REFCOUNT()

  // IUserProfile
  void setTavuroID(CString id) override;
  void setPassword(CString password) override { m_strPassword = password; }
  void setOldPassword(CString password) override { m_strOldPassword = password; }
  void setName(CString first, CString last) override;
  void setEmail(CString email) override { m_strEmail = email; }
  void setAddressInfo(CString street, CString city, CString state, CString country) override;
  void setContactInfo(CString telephone, CString fax) override;
  void setProfile(CString) override {}
  void setProvider(CString provider) override { m_strProvider = provider; }
  void setAge(int age) override { m_nAge = age; }
  void setGender(tagGENDER gender) override { m_gender = gender; }
  void enableMessageStore(bool enable) override { m_bMessageStore = enable; }
  void enableSMSForwarding(bool enable) override { m_bSMSForwarding = enable; }
  void enableEmailForwarding(bool enable) override { m_bEmailForwarding = enable; }
  void setSearchable(int searchable) override { m_bSearchable = searchable != 0; }
  void setTheme(CString theme) override { m_strTheme = theme; }
  void setIdleTime(int minutes) override { m_nIdleTime = minutes; }
  CString getTavuroID() override { return m_strTavuroId; }
  CString getPassword() override { return m_strPassword; }
  CString getOldPassword() override { return m_strOldPassword; }
  CString getLastName() override { return m_strLastName; }
  CString getFirstName() override { return m_strFirstName; }
  CString getEmail() override { return m_strEmail; }
  CString getStreetAddress() override { return m_strStreet; }
  CString getCityAddress() override { return m_strCity; }
  CString getStateAddress() override { return m_strState; }
  CString getCountryAddress() override { return m_strCountry; }
  CString getFax() override { return m_strFax; }
  CString getTelephone() override { return m_strTelephone; }
  CString getProfile() override { return m_strProfile; }
  CString getProvider() override { return m_strProvider; }
  CString getTheme() override { return m_strTheme; }
  int getIdleTime() override { return m_nIdleTime; }
  tagMOOD getMood() override { return m_mood; }
  tagGENDER getGender() override { return m_gender; }
  tagSTATUS getStatus() override { return m_status; }
  int getAge() override { return m_nAge; }
  bool isMessageStoreEnabled() override { return m_bMessageStore; }
  bool isSMSForwardingEnabled() override { return m_bSMSForwarding; }
  bool isSeachable() override { return m_bSearchable; }
  bool isEmailForwarding() override { return m_bEmailForwarding; }
  void setMood(tagMOOD mood) override { m_mood = mood; }
  void setStatus(tagSTATUS status) override { m_status = status; }
  bool isUnifiedAccount() override { return m_bUnifiedAccount; }
  void setProfileImage(CString image) override { m_strProfileImage = image; }
  void setStatusMessage(CString message) override { m_strStatusMessage = message; }
  void setAvatarFileKey(CString key) override { m_strAvatarFileKey = key; }
  CString getProfileImage() override { return m_strProfileImage; }
  CString getStatusMessage() override { return m_strStatusMessage; }
  CString getAvatarFileKey() override { return m_strAvatarFileKey; }
  void SetBigImage(CString image) override { m_strBigImage = image; }
  void SetSmallImage(CString image) override { m_strSmallImage = image; }
  CString GetBigImage() override { return m_strBigImage; }
  CString GetSmallImage() override { return m_strSmallImage; }
  void SetWalletId(CString id) override { m_strWalletId = id; }
  void SetWalletPassword(CString password) override { m_strWalletPassword = password; }
  void SetWalletBalance(double balance) override { m_walletBalance = balance; }
  void SetWalletCurrency(CString currency) override { m_strWalletCurrency = currency; }
  CString GetWalletId() override { return m_strWalletId; }
  CString GetWalletPassword() override { return m_strWalletPassword; }
  double GetWalletBalance() override { return m_walletBalance; }
  CString GetWalletCurrency() override { return m_strWalletCurrency; }

  // IUserProfile_01
  void setAvatarUrl(CString url) override { m_strAvatarUrl = url; }
  CString getAvatarUrl() override { return m_strAvatarUrl; }
  CTime getBirthdate() override { return m_birthdate; }
  void setBirthdate(CTime birthdate) override { m_birthdate = birthdate; }
  CStringArray* getAddressList() override { return &m_addressList; }
  void setAddressList(CStringArray* list) override { ReplaceList(m_addressList, list); }
  CStringArray* getTelephoneList() override { return &m_telephoneList; }
  void setTelephoneList(CStringArray* list) override { ReplaceList(m_telephoneList, list); }
  CStringArray* getEmailList() override { return &m_emailList; }
  void setEmailList(CStringArray* list) override { ReplaceList(m_emailList, list); }
  void setEmailVerified(int verified) override { m_nEmailVerified = verified; }
  int isEmailVerified() override { return m_nEmailVerified; }
  DWORD getSettings() override { return m_dwSettings; }
  void setSettings(DWORD settings) override { m_dwSettings = settings; }
  void SetProfileRqst(CMapStringToString& values, int apply) override;
  void GetProfileRqst(CMapStringToString& out) override;
  CString GetGlobalID() override { return m_strGlobalId; }
  void setEmailUpdates(bool updates) override { m_bEmailUpdates = updates; }
  bool isEmailUpdates() override { return m_bEmailUpdates; }
  int isSearchable() override { return m_bSearchable ? 1 : 0; }
  void AddStatus(eSAVED_STATUS* entry) override;
  CMapWordToPtr* GetCustomStatus() override { return &m_customStatus; }
  void SetLastStatus(tagSTATUS status) override { m_lastStatus = status; }
  tagSTATUS GetLastStatus() override { return m_lastStatus; }
  void setJsonUserSettings(DWORD_PTR settings) override { m_jsonUserSettings = settings; }
  DWORD_PTR getJsonUserSettings() override { return m_jsonUserSettings; }

  // IUserProfile_02
  void setWalletUserKey(CString key) override { m_strWalletUserKey = key; }
  CString getWalletUserKey() override { return m_strWalletUserKey; }

  // The profile text, as getProfile gives it.
  CString toString() { return m_strProfile; }

protected:
  // For derived records, which count as records of their own code.
  explicit CUserProfile(tagCONTAINER_DATATYPE liveCode);
  // The user-profile part for code 1, 26 or 31, else null; no reference.
  void* UserProfilePart(tagCONTAINER_DATATYPE code);
  // The fields a contact copy takes from another contact's profile.
  void CopyContactFields(const CUserProfile& source);

  CRecordRefCount m_refs;

private:
  typedef void (CUserProfile::*RequestHandler)(CString& value);
  struct RequestKey {
    const WCHAR* key;
    RequestHandler apply;
  };
  static const RequestKey s_requestKeys[];

  static CString TransformTavuroId(CString id);
  static void ReplaceList(CStringArray& target, const CStringArray* source);
  void CopyFrom(const CUserProfile& source);
  void ShareStatusesOf(const CUserProfile& source);
  void StoreStatus(WORD key, eSAVED_STATUS* entry);
  void EvictOldestStatus();
  void ReleaseStatuses();

  void ApplyRequest(const CString& key, CString& value);
  void SetSettingBit(DWORD bit, bool on);
  void ApplyFirstName(CString& value) { m_strFirstName = value; }
  void ApplyLastName(CString& value) { m_strLastName = value; }
  void ApplyEmail(CString& value) { m_strEmail = value; }
  void ApplyTheme(CString& value) { m_strTheme = value; }
  void ApplyBirthday(CString& value);
  void ApplyEmailUpdates(CString& value);
  void ApplyListed(CString& value);
  void ApplyArchive(CString& value) { SetSettingBit(PROFILE_SETTING_ARCHIVE, value == L"1"); }
  void ApplyEmailForwarding(CString& value) { SetSettingBit(PROFILE_SETTING_EMAIL_FORWARDING, value == L"1"); }
  void ApplyIdle(CString& value);
  void ApplyMobileForwarding(CString& value) { SetSettingBit(PROFILE_SETTING_MOBILE_FORWARDING, value == L"1"); }
  void ApplySound(CString& value) { SetSettingBit(PROFILE_SETTING_SOUND, value == L"1"); }
  void ApplyPopup(CString& value) { SetSettingBit(PROFILE_SETTING_POPUP, value == L"1"); }
  void ApplyVerified(CString& value) { m_nEmailVerified = value.CompareNoCase(L"true") == 0 ? 1 : 0; }
  void ApplyGlobalId(CString& value) { m_strGlobalId = value; }

  CLiveRecordCount m_live;
  CString m_strTavuroId;
  CString m_strPassword;
  CString m_strOldPassword;
  CString m_strLastName;
  CString m_strFirstName;
  CString m_strEmail;
  CString m_strStreet;
  CString m_strCity;
  CString m_strState;
  CString m_strCountry;
  CString m_strTelephone;
  CString m_strFax;
  CString m_strProfile;
  CString m_strProvider;
  CString m_strProfileImage;
  CString m_strStatusMessage;
  CString m_strAvatarFileKey;
  CString m_strBigImage;
  CString m_strSmallImage;
  CString m_strGlobalId;
  CTime m_birthdate;
  CString m_strAvatarUrl;
  CString m_strWalletUserKey;
  CStringArray m_addressList;
  CStringArray m_telephoneList;
  CStringArray m_emailList;
  int m_nAge = 0;
  tagGENDER m_gender = static_cast<tagGENDER>(2);
  tagMOOD m_mood = static_cast<tagMOOD>(0);
  tagSTATUS m_status = static_cast<tagSTATUS>(-1);
  bool m_bMessageStore = false;
  bool m_bSMSForwarding = false;
  bool m_bSearchable = false;
  bool m_bEmailUpdates = false;
  bool m_bEmailForwarding = false;
  bool m_bUnifiedAccount = false;
  int m_nIdleTime = 0;
  CString m_strTheme;
  int m_nEmailVerified = 0;
  DWORD m_dwSettings = 0;
  CMapStringToString m_profileRequest;
  CMapWordToPtr m_customStatus;  // key -> eSAVED_STATUS*, one reference each
  tagSTATUS m_lastStatus = STATUS_AVAILABLE;
  DWORD_PTR m_jsonUserSettings = 0;
  CString m_strWalletId;
  CString m_strWalletPassword;
  double m_walletBalance = 0.0;
  CString m_strWalletCurrency;
};
