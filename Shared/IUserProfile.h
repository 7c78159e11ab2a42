// The user profile record (type code 1) with its parts IUserProfile_01 (26)
// and IUserProfile_02 (31): the own account's profile, and the base part of
// every buddy profile.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

// Presence values shared by every library. A new profile holds -1, which is
// none of them.
enum tagSTATUS : int {
  STATUS_AVAILABLE = 0,
  STATUS_MOBILE = 1,
  STATUS_AWAY = 2,
  STATUS_BUSY = 4,
  STATUS_IDLE = 5,
  STATUS_OFFLINE = 6,
  STATUS_INVISIBLE = 7,
  STATUS_UNSET = 255,
};

// Stored and returned by the records without interpretation.
enum tagGENDER : int {};
enum tagMOOD : int {};

// One saved custom status. A profile and its copies share their entries, so
// each entry carries its own count: the creator makes it with new (count 1)
// and hands that reference to AddStatus; every profile that keeps the entry
// holds one reference, and the last Release frees it. Readers of a profile's
// map only borrow the entries.
struct eSAVED_STATUS {
  tagSTATUS state = STATUS_AVAILABLE;
  CString message;
  int id = 0;  // its low 16 bits are the key in a profile's map
  bool selected = false;

  eSAVED_STATUS() = default;
  eSAVED_STATUS(tagSTATUS st, const CString& text, int statusId, bool isSelected)
    : state(st), message(text), id(statusId), selected(isSelected)
  {
  }
  eSAVED_STATUS(const eSAVED_STATUS&) = delete;
  eSAVED_STATUS& operator=(const eSAVED_STATUS&) = delete;

  // Both return the count after the change; Release frees the entry at 0.
  LONG AddRef() { return InterlockedIncrement(&m_refs); }
  LONG Release()
  {
    LONG count = InterlockedDecrement(&m_refs);
    if (count == 0)
      delete this;
    return count;
  }

private:
  ~eSAVED_STATUS() = default;  // only the last Release frees an entry
  volatile LONG m_refs = 1;
};

struct IUserProfile : public IDataContainer {
  virtual void setTavuroID(CString id) = 0;
  virtual void setPassword(CString password) = 0;
  virtual void setOldPassword(CString password) = 0;
  virtual void setName(CString first, CString last) = 0;
  virtual void setEmail(CString email) = 0;
  virtual void setAddressInfo(CString street, CString city, CString state, CString country) = 0;
  virtual void setContactInfo(CString telephone, CString fax) = 0;
  virtual void setProfile(CString profile) = 0;  // stores nothing
  virtual void setProvider(CString provider) = 0;
  virtual void setAge(int age) = 0;
  virtual void setGender(tagGENDER gender) = 0;
  virtual void enableMessageStore(bool enable) = 0;
  virtual void enableSMSForwarding(bool enable) = 0;
  virtual void enableEmailForwarding(bool enable) = 0;
  virtual void setSearchable(int searchable) = 0;
  virtual void setTheme(CString theme) = 0;
  virtual void setIdleTime(int minutes) = 0;
  virtual CString getTavuroID() = 0;
  virtual CString getPassword() = 0;
  virtual CString getOldPassword() = 0;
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
  virtual CString getTheme() = 0;
  virtual int getIdleTime() = 0;
  virtual tagMOOD getMood() = 0;
  virtual tagGENDER getGender() = 0;
  virtual tagSTATUS getStatus() = 0;
  virtual int getAge() = 0;
  virtual bool isMessageStoreEnabled() = 0;
  virtual bool isSMSForwardingEnabled() = 0;
  virtual bool isSeachable() = 0;
  virtual bool isEmailForwarding() = 0;
  virtual void setMood(tagMOOD mood) = 0;
  virtual void setStatus(tagSTATUS status) = 0;
  virtual bool isUnifiedAccount() = 0;
  virtual void setProfileImage(CString image) = 0;
  virtual void setStatusMessage(CString message) = 0;
  virtual void setAvatarFileKey(CString key) = 0;
  virtual CString getProfileImage() = 0;
  virtual CString getStatusMessage() = 0;
  virtual CString getAvatarFileKey() = 0;
  virtual void SetBigImage(CString image) = 0;
  virtual void SetSmallImage(CString image) = 0;
  virtual CString GetBigImage() = 0;
  virtual CString GetSmallImage() = 0;
  virtual void SetWalletId(CString id) = 0;
  virtual void SetWalletPassword(CString password) = 0;
  virtual void SetWalletBalance(double balance) = 0;
  virtual void SetWalletCurrency(CString currency) = 0;
  virtual CString GetWalletId() = 0;
  virtual CString GetWalletPassword() = 0;
  virtual double GetWalletBalance() = 0;
  virtual CString GetWalletCurrency() = 0;
};

struct IUserProfile_01 : public IDataContainer {
  virtual void setAvatarUrl(CString url) = 0;
  virtual CString getAvatarUrl() = 0;
  virtual CTime getBirthdate() = 0;
  virtual void setBirthdate(CTime birthdate) = 0;
  // The list getters lend the record's own array; the setters copy the
  // elements of the caller's array in place of the current ones.
  virtual CStringArray* getAddressList() = 0;
  virtual void setAddressList(CStringArray* list) = 0;
  virtual CStringArray* getTelephoneList() = 0;
  virtual void setTelephoneList(CStringArray* list) = 0;
  virtual CStringArray* getEmailList() = 0;
  virtual void setEmailList(CStringArray* list) = 0;
  virtual void setEmailVerified(int verified) = 0;
  virtual int isEmailVerified() = 0;
  virtual DWORD getSettings() = 0;
  virtual void setSettings(DWORD settings) = 0;
  // Keeps a copy of non-empty values and, when apply is not 0, applies the
  // known keys to the profile's fields.
  virtual void SetProfileRqst(CMapStringToString& values, int apply) = 0;
  // Writes every kept pair into out; other entries of out stay.
  virtual void GetProfileRqst(CMapStringToString& out) = 0;
  virtual CString GetGlobalID() = 0;
  virtual void setEmailUpdates(bool updates) = 0;
  virtual bool isEmailUpdates() = 0;
  virtual int isSearchable() = 0;
  // Takes over the caller's reference to the entry.
  virtual void AddStatus(eSAVED_STATUS* entry) = 0;
  // The record's own map of status key -> eSAVED_STATUS*, lent.
  virtual CMapWordToPtr* GetCustomStatus() = 0;
  virtual void SetLastStatus(tagSTATUS status) = 0;
  virtual tagSTATUS GetLastStatus() = 0;
  virtual void setJsonUserSettings(DWORD_PTR settings) = 0;
  virtual DWORD_PTR getJsonUserSettings() = 0;
};

struct IUserProfile_02 : public IDataContainer {
  virtual void setWalletUserKey(CString key) = 0;
  virtual CString getWalletUserKey() = 0;
};

// Bits of the settings word and the request keys that set them.
constexpr DWORD PROFILE_SETTING_ARCHIVE = 0x01;
constexpr DWORD PROFILE_SETTING_EMAIL_FORWARDING = 0x04;
constexpr DWORD PROFILE_SETTING_IDLE = 0x08;
constexpr DWORD PROFILE_SETTING_MOBILE_FORWARDING = 0x10;
constexpr DWORD PROFILE_SETTING_POPUP = 0x20;
constexpr DWORD PROFILE_SETTING_SOUND = 0x40;
