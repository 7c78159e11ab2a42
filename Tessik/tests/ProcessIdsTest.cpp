// The process-wide id sequences of web requests and system messages, seen
// from a process that has made no record before: both start at 1, and a
// clone keeps its source's id while still drawing one.
#include "Shared/ISystemMessage.h"
#include "Shared/IWebRequest.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class ProcessIds : public CRecordTest {};

TEST_F(ProcessIds, FirstRecordsOfTheProcessAreNumberedFromOne)
{
  TReleaseRef<IWebRequest> first(Make<IWebRequest>(CDT_WEB_REQUEST));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetRequestId(), 1);
  TReleaseRef<IWebRequest> clone(CloneOf(first.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetRequestId(), 1) << "a clone answers to its request's id";
  TReleaseRef<IWebRequest> next(Make<IWebRequest>(CDT_WEB_REQUEST));
  EXPECT_EQ(next->GetRequestId(), 3) << "the clone drew id 2";

  TReleaseRef<ISystemMessage> message1(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  TReleaseRef<ISystemMessage> message2(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  ASSERT_TRUE(message1 && message2);
  EXPECT_EQ(message1->getMsgID(), 1);
  EXPECT_EQ(message2->getMsgID(), 2);
  TReleaseRef<ISystemMessage> copy(CloneOf(message1.Get()));
  EXPECT_EQ(copy->getMsgID(), 1);
  TReleaseRef<ISystemMessage> message4(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  EXPECT_EQ(message4->getMsgID(), 4) << "the clone drew id 3";
}

} // namespace
