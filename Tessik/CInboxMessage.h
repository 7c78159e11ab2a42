// A received message as the data library builds it: a message whose
// constructors set the texts and time but choose no medium and file no
// recipient.
#pragma once
#include "Tessik/CMessage.h"

class CInboxMessage : public CMessage {
public:
  CInboxMessage() = default;
  CInboxMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM medium, bool unicode);
  CInboxMessage(CString sender, CString recipient, CString message, CString time, tagSEND_MEDIUM medium,
                bool unicode);
  CInboxMessage(const CInboxMessage& other) : CMessage(other) {}
  // Sender, recipient, message, medium, time stamp, unicode flag and a copy of
  // the attachment.
  CInboxMessage& operator=(const CInboxMessage& other);

protected:
  ~CInboxMessage() override = default;
};
