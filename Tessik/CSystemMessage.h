// The system message record (type code 7): one message for the user, named by
// its system-message key, with how it is to be shown and where the user's
// answer goes.
#pragma once
#include "Shared/ISystemMessage.h"
#include "Tessik/TRecordBase.h"

class CSystemMessage final : public TRecordBase<CSystemMessage, ISystemMessage, CDT_SYSTEM_MESSAGE> {
public:
  CSystemMessage();
  // The int argument is not used.
  CSystemMessage(CString content, SYSTEM_MSG_TYPE msgType, int);
  // Takes the source's values and its user response, but draws an id first
  // like every new message.
  CSystemMessage(const CSystemMessage& other);
  // Takes the source's values and keeps this message's user response.
  CSystemMessage& operator=(const CSystemMessage& other);
  ~CSystemMessage() = default;

  IDataContainer* Clone() override;

  void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId, CString text2,
                     int modal, int final) override;
  void SetParameters7(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId, CString text2,
                      int modal) override;
  void SetParameters6(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                      CString text2) override;
  void SetParameters5(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId) override;
  void SetParameters3(CString content, int id, SYSTEM_MSG_TYPE msgType) override;
  void SetParameters1(CString eventId) override { m_strEventId = eventId; }
  void SetUserResponse(unsigned int* response) override { m_pUserResponse = response; }
  unsigned int* GetUserResponse() override { return m_pUserResponse; }
  CString getMsgContent() override { return m_strContent; }
  int getMsgID() override { return m_nMsgId; }
  int getType() override { return m_nType; }
  CString getEventId() override { return m_strEventId; }
  SYSTEM_MSG_TYPE getMsgType() override { return m_msgType; }
  int IsFinal() override { return m_nFinal; }
  int IsModal() override { return m_nModal; }

private:
  void CopyValuesFrom(const CSystemMessage& source);

  CString m_strContent;
  SYSTEM_MSG_TYPE m_msgType = static_cast<SYSTEM_MSG_TYPE>(0);
  int m_nMsgId;
  int m_nType = -1;
  CString m_strEventId;
  CString m_strText2;
  unsigned int* m_pUserResponse = nullptr;  // the sender's; never written or freed here
  int m_nModal = 0;
  int m_nFinal = 0;
};
