// The message records: a chat or text message (type code 8, with the parts
// IMessage_01 27 and IMessage_02 32), its attachment (15) and a list of
// messages (19).
#pragma once
#include "Shared/IBuddyProfile.h"

// How a message travels. 0 is a chat message over XMPP and, for
// addRecipient, also "no medium chosen yet"; 2 is the mobile medium, whose
// chat messages go to the contact's "Phone" resource. The chat window names
// the contact's desktop client 1; the records give 1 no meaning of its own.
enum tagSEND_MEDIUM : int {
  SEND_MEDIUM_CHAT = 0,
  SEND_MEDIUM_PC = 1,
  SEND_MEDIUM_MOBILE = 2,
};

// Stored and returned by the records without interpretation.
enum tagCHARGING_OPTION : int {};
enum tagATTACHMENT_TYPE : int {};

// The ids a message holds for one medium.
typedef CList<CString, const CString&> CRecipientList;

struct IMessageAttachment : public IDataContainer {
  virtual tagATTACHMENT_TYPE getAttachmentType() = 0;
  virtual CString getAttachment() = 0;
  virtual void SetAttachmentType(tagATTACHMENT_TYPE type) = 0;
  virtual void SetAttachment(CString content) = 0;
};

// Where the message operations share a name, the virtual slot of the one
// taking a time text (or a medium, for the recipient list) carries a suffix;
// a non-virtual overload of the shared name forwards to it.
struct IMessage : public IDataContainer {
  // Files the id under the message's medium, which the first call with a
  // nonzero medium chooses.
  virtual void addRecipient(CString id, tagSEND_MEDIUM medium) = 0;
  virtual void setAttachment(CString content, tagATTACHMENT_TYPE type) = 0;
  virtual void setChargingOption(tagCHARGING_OPTION option) = 0;
  virtual void removeAttachment() = 0;
  virtual void setUnicode(bool unicode) = 0;
  virtual void setRecipient(CString recipient) = 0;
  virtual void setMessage(CString message) = 0;
  virtual void setSender(CString sender) = 0;
  virtual void setTimeStampText(CString time) = 0;
  virtual void setTimeStamp(CTime time) = 0;
  virtual void setSendMedium(tagSEND_MEDIUM medium) = 0;
  // Sender, recipient, message, medium and time; the recipient lists stay.
  virtual void SetParameters(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium, CTime time) = 0;
  virtual void SetParametersText(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium,
                                 CString time) = 0;
  virtual CString getSender() = 0;
  virtual CString getMessage() = 0;
  // The message's own list for the medium, lent, or null.
  virtual CRecipientList* getRecipientList(tagSEND_MEDIUM medium) = 0;
  virtual CString getRecipient() = 0;
  virtual int getRecipientCount(tagSEND_MEDIUM medium) = 0;
  virtual bool isUnicode() = 0;
  virtual CTime getTimeStamp() = 0;
  // YYMMDDhhmmss as local time; 0 for any text that is not such a time.
  virtual CTime convertStringToTime(CString text) = 0;
  // The owned attachment, lent, or null.
  virtual IMessageAttachment* getAttachmentInterface() = 0;
  virtual tagSEND_MEDIUM getSendMedium() = 0;
  virtual tagCHARGING_OPTION getChargingOption() = 0;
  virtual void SetStatusTime(CTime time) = 0;
  virtual void SetStatusTimeText(CString time) = 0;
  virtual void SetStatus(int status) = 0;
  virtual int getStatus() = 0;
  virtual CTime getStatusTime() = 0;
  // A new message (count 1) made as by Clone.
  virtual IMessage* Copy() = 0;
  virtual void ClearReceipients() = 0;

  void setTimeStamp(const CString& time) { setTimeStampText(time); }
  void SetParameters(CString sender, CString recipient, CString message, tagSEND_MEDIUM medium, const CString& time)
  {
    SetParametersText(sender, recipient, message, medium, time);
  }
  CRecipientList* getRecipient(tagSEND_MEDIUM medium) { return getRecipientList(medium); }
  void SetStatusTime(const CString& time) { SetStatusTimeText(time); }
};

struct IMessage_01 : public IDataContainer {
  // Keeps a Copy of the contact (which must not be null) and sets the medium.
  virtual void SetBuddyProfile(IBuddyProfile* contact, tagSEND_MEDIUM medium) = 0;
  // The kept copy, lent, or null.
  virtual IBuddyProfile* GetBuddyProfile() = 0;
};

struct IMessage_02 : public IDataContainer {
  virtual void setWalletUserKey(CString key) = 0;
  virtual CString getWalletUserKey() = 0;
};

struct IMessageList : public IDataContainer {
  // Inserts a Copy at the head of the list.
  virtual void AddMessage(IMessage* message) = 0;
  virtual void clear() = 0;
  virtual int size() = 0;
  virtual POSITION GetHeadPosition() = 0;
  // The message at pos, lent; pos moves on and is null after the last.
  virtual IMessage* GetNext(POSITION& pos) = 0;
};
