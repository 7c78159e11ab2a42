// The message-list record (type code 19): the list's own copies of messages,
// newest addition first, as an archive reply carries them.
#pragma once
#include "Shared/IMessage.h"
#include "Tessik/TRecordBase.h"

class CNMessageList final : public TRecordBase<CNMessageList, IMessageList, CDT_MESSAGE_LIST> {
public:
  CNMessageList();
  CNMessageList(const CNMessageList& other);
  CNMessageList& operator=(const CNMessageList&) = delete;
  ~CNMessageList();

  void AddMessage(IMessage* message) override;
  void clear() override;
  int size() override { return static_cast<int>(m_messages.GetCount()); }
  POSITION GetHeadPosition() override { return m_messages.GetHeadPosition(); }
  IMessage* GetNext(POSITION& pos) override;

private:

  CList<IMessage*, IMessage*> m_messages;  // one reference each
};
