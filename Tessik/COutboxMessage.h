// A sent message as the data library builds it: an inbox-style message that
// also carries its outbox delivery status, which it reports as its status.
#pragma once
#include "Tessik/CInboxMessage.h"

class COutboxMessage : public CInboxMessage {
public:
  COutboxMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM medium,
                 CTime statusTime, int status, bool unicode);
  COutboxMessage(CString sender, CString recipient, CString message, CString time, tagSEND_MEDIUM medium,
                 CString statusTime, int status, bool unicode);
  COutboxMessage(const COutboxMessage& other);
  // What an inbox message copies, and the outbox status and its time.
  COutboxMessage& operator=(const COutboxMessage& other);

  // The outbox status and time; SetStatus and SetStatusTime still write the
  // message's own fields.
  int getStatus() override { return m_nOutboxStatus; }
  CTime getStatusTime() override { return m_outboxStatusTime; }

protected:
  ~COutboxMessage() override = default;

private:
  int m_nOutboxStatus = 0;
  CTime m_outboxStatusTime;
};
