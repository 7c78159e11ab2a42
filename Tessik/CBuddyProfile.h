// The buddy profile record (type code 2): one contact of the buddy list, its
// roster data and presence on top of a whole user profile.
#pragma once
#include "Shared/IBuddyProfile.h"
#include "Tessik/CUserProfile.h"

class CBuddyProfile final : public IBuddyProfile_01, public IBuddyProfile, public CUserProfile {
public:
  CBuddyProfile();
  CBuddyProfile(const CBuddyProfile& other);
  CBuddyProfile& operator=(const CBuddyProfile& other);

  // IDataContainer, shared by every part.
  tagCONTAINER_DATATYPE GetType() override { return CDT_BUDDY_PROFILE; }
  IDataContainer* Clone() override { return Copy(); }
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override;
  TAVURO_RECORD_REFCOUNT()

  // IBuddyProfile
  void setScreenName(CString name) override { m_strScreenName = name; }
  void setFavoriteBuddy(bool favorite) override { m_bFavorite = favorite; }
  void setAcceptStatus(int status) override { m_nAcceptStatus = status; }
  void setBLII(int blii) override { m_nBlii = blii; }
  void setQuickCode(CString code) override { m_strQuickCode = code; }
  void setLogonStatus(tagLOGON_STATUS status) override { m_logonStatus = status; }
  void setAccepted(bool accepted) override { m_bAccepted = accepted; }
  void setAddBuddyRequester(CString requester) override { m_strAddBuddyRequester = requester; }
  void setDomain(int domain) override { m_nDomain = domain; }
  void SetGroupName(CString group) override { m_strGroupName = group; }
  CString getScreenName() override;
  CString getQuickCode() override { return m_strQuickCode; }
  CString GetGroupName() override { return m_strGroupName; }
  bool isFavoriteBuddy() override { return m_bFavorite; }
  int getAcceptStatus() override { return m_nAcceptStatus; }
  int getBlii() override { return IsGatewayDomain() ? -1 : m_nBlii; }
  int getDomain() override { return m_nDomain; }
  tagLOGON_STATUS getLogonStatus() override { return m_logonStatus; }
  IBuddyProfile* Copy() override;
  // Also the user-profile part's getTavuroID and isUnifiedAccount.
  CString getTavuroID() override;
  bool isUnifiedAccount() override;
  CString getLastName() override { return CUserProfile::getLastName(); }
  CString getFirstName() override { return CUserProfile::getFirstName(); }
  CString getEmail() override { return CUserProfile::getEmail(); }
  CString getStreetAddress() override { return CUserProfile::getStreetAddress(); }
  CString getCityAddress() override { return CUserProfile::getCityAddress(); }
  CString getStateAddress() override { return CUserProfile::getStateAddress(); }
  CString getCountryAddress() override { return CUserProfile::getCountryAddress(); }
  CString getFax() override { return CUserProfile::getFax(); }
  CString getTelephone() override { return CUserProfile::getTelephone(); }
  CString getProfile() override { return CUserProfile::getProfile(); }
  CString getProvider() override { return CUserProfile::getProvider(); }
  bool isMessageStoreEnabled() override { return CUserProfile::isMessageStoreEnabled(); }
  bool isSMSForwardingEnabled() override { return CUserProfile::isSMSForwardingEnabled(); }
  bool isSeachable() override { return CUserProfile::isSeachable(); }
  tagMOOD getMood() override { return CUserProfile::getMood(); }
  tagGENDER getGender() override { return CUserProfile::getGender(); }
  tagSTATUS getStatus() override { return CUserProfile::getStatus(); }
  int getAge() override { return CUserProfile::getAge(); }
  bool isEmailForwarding() override { return CUserProfile::isEmailForwarding(); }
  CString getProfileImage() override { return CUserProfile::getProfileImage(); }
  CString getStatusMessage() override { return CUserProfile::getStatusMessage(); }
  CString getAvatarFileKey() override { return CUserProfile::getAvatarFileKey(); }
  CString GetBigImage() override { return CUserProfile::GetBigImage(); }
  CString GetSmallImage() override { return CUserProfile::GetSmallImage(); }
  bool IsAccepted() override { return m_bAccepted; }
  void SetPSMSRate(double rate) override { m_psmsRate = rate; }
  void SetPSMSCurrency(CString currency) override { m_strPSMSCurrency = currency; }
  double GetPSMSRate() override { return m_psmsRate; }
  CString GetPSMSCurrency() override { return m_strPSMSCurrency; }

  // IBuddyProfile_01
  void SetToogleFlags(DWORD flags) override { m_dwToggleFlags = flags; }
  DWORD GetToogleFlags() override { return m_dwToggleFlags; }
  CString GetRealTavuroId() override;
  unsigned char GetToogleStatus(int n) override;
  CString getAddBuddyRequester() override { return m_strAddBuddyRequester; }
  CStringArray* getGroupList() override { return &m_groupList; }
  void setGroupList(CStringArray* groups) override;
  CTime getBirthdate() override { return CUserProfile::getBirthdate(); }
  CStringArray* getAddressList() override { return CUserProfile::getAddressList(); }
  CStringArray* getTelephoneList() override { return CUserProfile::getTelephoneList(); }
  CStringArray* getEmailList() override { return CUserProfile::getEmailList(); }
  CStringArray* GetResourceList() override { return &m_resourceList; }
  void SetResourceList(CStringArray* resources) override;
  void AddResource(CString resource) override;
  void RemoveResource(CString resource) override;
  void SetPresence(_PRESENCE presence) override;

private:
  bool IsGatewayDomain() const { return m_nDomain >= BUDDY_DOMAIN_YAHOO && m_nDomain <= BUDDY_DOMAIN_ICQ; }
  void CopyFrom(const CBuddyProfile& source);
  INT_PTR IndexOfResource(const CString& resource) const;

  CString m_strScreenName;
  CString m_strQuickCode;
  CString m_strAddBuddyRequester;
  CString m_strGroupName;
  bool m_bFavorite = false;
  bool m_bAccepted = false;
  int m_nBlii = 0;
  int m_nAcceptStatus = 0;
  int m_nDomain = BUDDY_DOMAIN_TAVURO;
  DWORD m_dwToggleFlags = 0;
  tagLOGON_STATUS m_logonStatus = static_cast<tagLOGON_STATUS>(0);
  CStringArray m_groupList;
  CStringArray m_resourceList;
  double m_psmsRate = 0.0;
  CString m_strPSMSCurrency;
  tagSTATUS m_presenceStatus = static_cast<tagSTATUS>(-1);
  CString m_strPresenceResource;
  int m_nPresencePriority = -1;
  CString m_strPresenceMessage;
};
