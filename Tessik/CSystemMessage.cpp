#include "Tessik/CSystemMessage.h"
#include <new>
#include "Tessik/CIdSequence.h"

namespace {

CIdSequence s_messageIds;

} // namespace

CSystemMessage::CSystemMessage() : m_nMsgId(s_messageIds.Next()) {}

CSystemMessage::CSystemMessage(CString content, SYSTEM_MSG_TYPE msgType, int)
  : m_strContent(content), m_msgType(msgType), m_nMsgId(s_messageIds.Next())
{
}

CSystemMessage::CSystemMessage(const CSystemMessage& other)
  : TRecordBase(other), m_nMsgId(s_messageIds.Next())
{
  CopyValuesFrom(other);
  m_pUserResponse = other.m_pUserResponse;
}

CSystemMessage& CSystemMessage::operator=(const CSystemMessage& other)
{
  CopyValuesFrom(other);
  return *this;
}

// A new message, so it has its own (null) user response.
IDataContainer* CSystemMessage::Clone()
{
  CSystemMessage* copy = new (std::nothrow) CSystemMessage();
  if (copy != nullptr)
    *copy = *this;
  return copy;
}


void CSystemMessage::SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                                   CString text2, int modal, int final)
{
  SetParameters7(content, id, msgType, type, eventId, text2, modal);
  m_nFinal = final;
}

void CSystemMessage::SetParameters7(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                                    CString text2, int modal)
{
  SetParameters6(content, id, msgType, type, eventId, text2);
  m_nModal = modal;
}

void CSystemMessage::SetParameters6(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                                    CString text2)
{
  SetParameters5(content, id, msgType, type, eventId);
  m_strText2 = text2;
}

void CSystemMessage::SetParameters5(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId)
{
  SetParameters3(content, id, msgType);
  m_nType = type;
  m_strEventId = eventId;
}

void CSystemMessage::SetParameters3(CString content, int id, SYSTEM_MSG_TYPE msgType)
{
  m_strContent = content;
  m_nMsgId = id;
  m_msgType = msgType;
}

void CSystemMessage::CopyValuesFrom(const CSystemMessage& source)
{
  m_strContent = source.m_strContent;
  m_msgType = source.m_msgType;
  m_nMsgId = source.m_nMsgId;
  m_nType = source.m_nType;
  m_strEventId = source.m_strEventId;
  m_strText2 = source.m_strText2;
  m_nModal = source.m_nModal;
  m_nFinal = source.m_nFinal;
}
