// The system message record (type code 7): one message for the user, named
// by its system-message key, with how it is to be shown.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"

// Stored and returned by the record without interpretation.
enum SYSTEM_MSG_TYPE : int {};

// SetParameters comes in six lengths, each setting a leading run of the full
// argument list and leaving the rest. The full form keeps the name; the
// shorter virtual slots carry the number of arguments they take, and
// non-virtual overloads of the shared name forward to them.
struct ISystemMessage : public IDataContainer {
  virtual void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                             CString text2, int modal, int final) = 0;
  virtual void SetParameters7(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                              CString text2, int modal) = 0;
  virtual void SetParameters6(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId,
                              CString text2) = 0;
  virtual void SetParameters5(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId) = 0;
  virtual void SetParameters3(CString content, int id, SYSTEM_MSG_TYPE msgType) = 0;
  virtual void SetParameters1(CString eventId) = 0;
  // The sender's answer slot; the record never writes through it or frees it.
  virtual void SetUserResponse(unsigned int* response) = 0;
  virtual unsigned int* GetUserResponse() = 0;
  virtual CString getMsgContent() = 0;
  virtual int getMsgID() = 0;
  virtual int getType() = 0;
  virtual CString getEventId() = 0;
  virtual SYSTEM_MSG_TYPE getMsgType() = 0;
  virtual int IsFinal() = 0;
  virtual int IsModal() = 0;

  void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId, CString text2,
                     int modal)
  {
    SetParameters7(content, id, msgType, type, eventId, text2, modal);
  }
  void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId, CString text2)
  {
    SetParameters6(content, id, msgType, type, eventId, text2);
  }
  void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType, int type, CString eventId)
  {
    SetParameters5(content, id, msgType, type, eventId);
  }
  void SetParameters(CString content, int id, SYSTEM_MSG_TYPE msgType) { SetParameters3(content, id, msgType); }
  void SetParameters(CString eventId) { SetParameters1(eventId); }
};
