#include "Tessik/COutboxMessage.h"

COutboxMessage::COutboxMessage(CString sender, CString recipient, CString message, CTime time, tagSEND_MEDIUM medium,
                               CTime statusTime, int status, bool unicode)
  : CInboxMessage(sender, recipient, message, time, medium, unicode), m_nOutboxStatus(status),
    m_outboxStatusTime(statusTime)
{
}

COutboxMessage::COutboxMessage(CString sender, CString recipient, CString message, CString time,
                               tagSEND_MEDIUM medium, CString statusTime, int status, bool unicode)
  : COutboxMessage(sender, recipient, message, ConvertStringToTime(time), medium, ConvertStringToTime(statusTime),
                   status, unicode)
{
}

COutboxMessage::COutboxMessage(const COutboxMessage& other)
  : CInboxMessage(other), m_nOutboxStatus(other.m_nOutboxStatus), m_outboxStatusTime(other.m_outboxStatusTime)
{
}

COutboxMessage& COutboxMessage::operator=(const COutboxMessage& other)
{
  if (this != &other) {
    CInboxMessage::operator=(other);
    m_nOutboxStatus = other.m_nOutboxStatus;
    m_outboxStatusTime = other.m_outboxStatusTime;
  }
  return *this;
}
