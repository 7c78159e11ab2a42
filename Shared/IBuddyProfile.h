// The buddy profile record (type code 2) with its part IBuddyProfile_01 (28):
// one contact of the buddy list on top of a whole user profile, whose codes
// 1, 26 and 31 it answers as well.
#pragma once
#include "Shared/IUserProfile.h"
#include "Shared/GatewaySuffixes.h"

// Stored and returned by the record without interpretation.
enum tagLOGON_STATUS : int {};

// The networks of a contact's domain field; 0 is the service's own users.
constexpr int BUDDY_DOMAIN_TAVURO = 0;
constexpr int BUDDY_DOMAIN_YAHOO = 2;
constexpr int BUDDY_DOMAIN_MSN = 3;
constexpr int BUDDY_DOMAIN_GOOGLE = 4;
constexpr int BUDDY_DOMAIN_AOL = 5;
constexpr int BUDDY_DOMAIN_ICQ = 6;

// One presence of a contact's resource.
struct _PRESENCE {
  tagSTATUS status = STATUS_AVAILABLE;
  CString resource;
  int priority = 0;
  CString message;
};

struct IBuddyProfile : public IDataContainer {
  virtual void setScreenName(CString name) = 0;
  virtual void setFavoriteBuddy(bool favorite) = 0;
  virtual void setAcceptStatus(int status) = 0;
  virtual void setBLII(int blii) = 0;
  virtual void setQuickCode(CString code) = 0;
  virtual void setLogonStatus(tagLOGON_STATUS status) = 0;
  virtual void setAccepted(bool accepted) = 0;
  virtual void setAddBuddyRequester(CString requester) = 0;
  virtual void setDomain(int domain) = 0;
  virtual void SetGroupName(CString group) = 0;
  virtual CString getScreenName() = 0;  // empty unless the domain is 0 to 7
  virtual CString getQuickCode() = 0;
  virtual CString GetGroupName() = 0;
  virtual bool isFavoriteBuddy() = 0;
  virtual int getAcceptStatus() = 0;
  virtual int getBlii() = 0;  // -1 for the gateway domains 2 to 6
  virtual int getDomain() = 0;
  virtual tagLOGON_STATUS getLogonStatus() = 0;
  // A new contact (count 1) made as by Clone.
  virtual IBuddyProfile* Copy() = 0;
  // The full id: for the gateway domains the id before "@" and the domain's
  // transport suffix.
  virtual CString getTavuroID() = 0;
  virtual CString getLastName() = 0;
  virtual CString getFirstName() = 0;
  virtual CString getEmail() = 0;
  virtual CString getStreetAddress() = 0;
  virtual CString getCityAddress() = 0;
  virtual CString getStateAddress() = 0;
  virtual CString getCountryAddress() = 0;
  virtual CString getFax() = 0;
  virtual CString getTelephone() = 0;
  virtual CString getProfile() = 0;
  virtual CString getProvider() = 0;
  virtual bool isMessageStoreEnabled() = 0;
  virtual bool isSMSForwardingEnabled() = 0;
  virtual bool isSeachable() = 0;
  virtual tagMOOD getMood() = 0;
  virtual tagGENDER getGender() = 0;
  virtual tagSTATUS getStatus() = 0;
  virtual int getAge() = 0;
  virtual bool isEmailForwarding() = 0;
  virtual bool isUnifiedAccount() = 0;  // false unless the domain is 0
  virtual CString getProfileImage() = 0;
  virtual CString getStatusMessage() = 0;
  virtual CString getAvatarFileKey() = 0;
  virtual CString GetBigImage() = 0;
  virtual CString GetSmallImage() = 0;
  virtual bool IsAccepted() = 0;
  virtual void SetPSMSRate(double rate) = 0;
  virtual void SetPSMSCurrency(CString currency) = 0;
  virtual double GetPSMSRate() = 0;
  virtual CString GetPSMSCurrency() = 0;
};

struct IBuddyProfile_01 : public IDataContainer {
  virtual void SetToogleFlags(DWORD flags) = 0;
  virtual DWORD GetToogleFlags() = 0;
  // The id as the contact's network knows it.
  virtual CString GetRealTavuroId() = 0;
  // 1 when bit n - 1 of the toggle flags is set (n from 1 to 32), else 0.
  virtual unsigned char GetToogleStatus(int n) = 0;
  virtual CString getAddBuddyRequester() = 0;
  virtual CStringArray* getGroupList() = 0;
  virtual void setGroupList(CStringArray* groups) = 0;
  virtual CTime getBirthdate() = 0;
  virtual CStringArray* getAddressList() = 0;
  virtual CStringArray* getTelephoneList() = 0;
  virtual CStringArray* getEmailList() = 0;
  virtual CStringArray* GetResourceList() = 0;
  // Adds every element; the list is not emptied first.
  virtual void SetResourceList(CStringArray* resources) = 0;
  // Resources are compared without regard to case.
  virtual void AddResource(CString resource) = 0;
  virtual void RemoveResource(CString resource) = 0;
  // Taken unless its priority is below the stored one.
  virtual void SetPresence(_PRESENCE presence) = 0;
};
