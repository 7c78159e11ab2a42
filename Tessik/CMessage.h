// The message record (type code 8): one chat or text message with its
// recipients per medium, an optional attachment, a delivery status and a copy
// of the contact it belongs to.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IMessage.h"
#include "Tessik/CLiveRecordCount.h"

class CMessageAttachment;

class CMessage : public IMessage_02, public IMessage_01, public IMessage {
public:
  CMessage();
  CMessage(CString sender, CString message);
  CMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM medium, bool unicode);
  CMessage(CString sender, CString recipient, CString message, CString time, tagSEND_MEDIUM medium, bool unicode);
  CMessage(const CMessage& other);
  CMessage& operator=(const CMessage& other);

  // IDataContainer, shared by the three parts.
  tagCONTAINER_DATATYPE GetType() override { return CDT_MESSAGE; }
  IDataContainer* Clone() override { return Copy(); }
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override;
  TAVURO_RECORD_REFCOUNT()

  // IMessage
  void addRecipient(CString id, tagSEND_MEDIUM medium) override;
  void setAttachment(CString content, tagATTACHMENT_TYPE type) override;
  void setChargingOption(tagCHARGING_OPTION option) override { m_chargingOption = option; }
  void removeAttachment() override;
  void setUnicode(bool unicode) override { m_bUnicode = unicode; }
  void setRecipient(CString recipient) override { m_strRecipient = recipient; }
  void setMessage(CString message) override { m_strMessage = message; }
  void setSender(CString sender) override { m_strSender = sender; }
  void setTimeStampText(CString time) override { m_timeStamp = ConvertStringToTime(time); }
  void setTimeStamp(CTime time) override { m_timeStamp = time; }
  void setSendMedium(tagSEND_MEDIUM medium) override { m_sendMedium = medium; }
  void SetParameters(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium, CTime time) override;
  void SetParametersText(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium,
                         CString time) override;
  CString getSender() override { return m_strSender; }
  CString getMessage() override { return m_strMessage; }
  CRecipientList* getRecipientList(tagSEND_MEDIUM medium) override;
  CString getRecipient() override { return m_strRecipient; }
  int getRecipientCount(tagSEND_MEDIUM medium) override;
  bool isUnicode() override { return m_bUnicode; }
  CTime getTimeStamp() override { return m_timeStamp; }
  CTime convertStringToTime(CString text) override { return ConvertStringToTime(text); }
  IMessageAttachment* getAttachmentInterface() override;
  tagSEND_MEDIUM getSendMedium() override { return m_sendMedium; }
  tagCHARGING_OPTION getChargingOption() override { return m_chargingOption; }
  void SetStatusTime(CTime time) override { m_statusTime = time; }
  void SetStatusTimeText(CString time) override { m_statusTime = ConvertStringToTime(time); }
  void SetStatus(int status) override { m_nStatus = status; }
  int getStatus() override { return m_nStatus; }
  CTime getStatusTime() override { return m_statusTime; }
  IMessage* Copy() override;
  void ClearReceipients() override;

  // IMessage_01
  void SetBuddyProfile(IBuddyProfile* contact, tagSEND_MEDIUM medium) override;
  IBuddyProfile* GetBuddyProfile() override { return m_pBuddyProfile; }

  // IMessage_02
  void setWalletUserKey(CString key) override { m_strWalletUserKey = key; }
  CString getWalletUserKey() override { return m_strWalletUserKey; }

  // The message time format YYMMDDhhmmss read as local time, or the time 0
  // for a text that is not a valid time of that form.
  static CTime ConvertStringToTime(const CString& text);

protected:
  virtual ~CMessage();
  // The fields the inbox and outbox messages copy on assignment.
  void CopyBasicsFrom(const CMessage& source);

private:
  typedef CMap<WORD, WORD, CRecipientList*, CRecipientList*> CRecipientMap;

  void CopyFrom(const CMessage& source);
  void CopyAttachmentOf(const CMessage& source);

  CLiveRecordCount m_live;
  CString m_strSender;
  CString m_strRecipient;
  CString m_strMessage;
  CString m_strWalletUserKey;
  bool m_bUnicode = false;
  CRecipientMap m_recipients;  // medium -> owned list
  CTime m_timeStamp;
  CMessageAttachment* m_pAttachment = nullptr;  // one reference, or null
  tagCHARGING_OPTION m_chargingOption = static_cast<tagCHARGING_OPTION>(-1);
  tagSEND_MEDIUM m_sendMedium = SEND_MEDIUM_CHAT;
  IBuddyProfile* m_pBuddyProfile = nullptr;  // our own copy, or null
  CTime m_statusTime;
  int m_nStatus = 0;
  CRecordRefCount m_refs;
};
