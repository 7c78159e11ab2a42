#include "Tessik/CNMessageList.h"
#include "Tessik/RecordLists.h"

CNMessageList::CNMessageList() = default;

CNMessageList::CNMessageList(const CNMessageList& other) : TRecordBase(other)
{
  AppendEach(other.m_messages, m_messages, [](IMessage* message) { return message->Copy(); });
}

CNMessageList::~CNMessageList()
{
  clear();
}


void CNMessageList::AddMessage(IMessage* message)
{
  if (message == nullptr)
    return;
  IMessage* copy = message->Copy();
  if (copy != nullptr)
    m_messages.AddHead(copy);
}

void CNMessageList::clear()
{
  ReleaseEach(m_messages);
}

IMessage* CNMessageList::GetNext(POSITION& pos)
{
  // A walk past the end gives null rather than the class library's
  // invalid-argument exception, which must not leave the module.
  if (pos == nullptr)
    return nullptr;
  return m_messages.GetNext(pos);
}
