#include "Tessik/CInboxMessage.h"

CInboxMessage::CInboxMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM,
                             bool unicode)
{
  setSender(sender);
  setRecipient(recipient);
  setMessage(message);
  setTimeStamp(time);
  setUnicode(unicode);
}

CInboxMessage::CInboxMessage(CString sender, CString recipient, CString message, CString time, tagSEND_MEDIUM medium,
                             bool unicode)
  : CInboxMessage(sender, recipient, message, ConvertStringToTime(time), medium, unicode)
{
}

CInboxMessage& CInboxMessage::operator=(const CInboxMessage& other)
{
  if (this != &other)
    CopyBasicsFrom(other);
  return *this;
}
