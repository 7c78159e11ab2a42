// The system message record (its ids, the six SetParameters forms, the user
// response a copy keeps) and the transport record.
#include <algorithm>
#include <set>
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/ISystemMessage.h"
#include "Shared/ITransport.h"
#include "Tessik/tests/ConcurrentRuns.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class SystemMessage : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_message.Reset(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
    ASSERT_TRUE(m_message);
  }
  void TearDown() override
  {
    m_message.Reset();
    CRecordTest::TearDown();
  }

  TReleaseRef<ISystemMessage> m_message;
};

TEST_F(SystemMessage, NewMessageIsUnsetApartFromItsId)
{
  EXPECT_EQ(m_message->getType(), -1);
  EXPECT_EQ(m_message->IsModal(), 0);
  EXPECT_EQ(m_message->IsFinal(), 0);
  EXPECT_EQ(m_message->getMsgType(), static_cast<SYSTEM_MSG_TYPE>(0));
  EXPECT_TRUE(m_message->getEventId().IsEmpty());
  EXPECT_TRUE(m_message->getMsgContent().IsEmpty());
  EXPECT_EQ(m_message->GetUserResponse(), nullptr);
  TReleaseRef<ISystemMessage> next(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  EXPECT_EQ(next->getMsgID(), m_message->getMsgID() + 1);
}

TEST_F(SystemMessage, EachSetParametersFormSetsItsLeadingArguments)
{
  const SYSTEM_MSG_TYPE kind = static_cast<SYSTEM_MSG_TYPE>(2);
  m_message->SetParameters(L"all", 10, kind, 1, L"PC-ERROR", L"second", 1, 1);
  EXPECT_EQ(m_message->getMsgContent(), CString(L"all"));
  EXPECT_EQ(m_message->getMsgID(), 10);
  EXPECT_EQ(m_message->getMsgType(), kind);
  EXPECT_EQ(m_message->getType(), 1);
  EXPECT_EQ(m_message->getEventId(), CString(L"PC-ERROR"));
  EXPECT_EQ(m_message->IsModal(), 1);
  EXPECT_EQ(m_message->IsFinal(), 1);

  m_message->SetParameters(L"seven", 11, kind, 2, L"PC-7", L"t", 0);
  EXPECT_EQ(m_message->IsModal(), 0);
  EXPECT_EQ(m_message->IsFinal(), 1) << "seven arguments leave final";

  m_message->SetParameters(L"six", 12, kind, 3, L"PC-6", L"t");
  m_message->SetParameters(L"five", 13, kind, 4, L"PC-5");
  EXPECT_EQ(m_message->getType(), 4);
  EXPECT_EQ(m_message->IsModal(), 0);
  EXPECT_EQ(m_message->IsFinal(), 1) << "five arguments leave modal and final";

  m_message->SetParameters(L"three", 77, static_cast<SYSTEM_MSG_TYPE>(5));
  EXPECT_EQ(m_message->getMsgID(), 77) << "an id given replaces the drawn one";
  EXPECT_EQ(m_message->getEventId(), CString(L"PC-5"));
  EXPECT_EQ(m_message->getType(), 4);

  m_message->SetParameters(L"PC-ONLY");
  EXPECT_EQ(m_message->getEventId(), CString(L"PC-ONLY"));
  EXPECT_EQ(m_message->getMsgContent(), CString(L"three"));
  EXPECT_EQ(m_message->getMsgID(), 77);
}

TEST_F(SystemMessage, CloneTakesTheValuesAndIdButNotTheUserResponse)
{
  unsigned int answer = 0;
  m_message->SetParameters(L"text", 5, static_cast<SYSTEM_MSG_TYPE>(1), 2, L"PC-KEY", L"second", 1, 0);
  m_message->SetUserResponse(&answer);
  EXPECT_EQ(m_message->GetUserResponse(), &answer);
  TReleaseRef<ISystemMessage> next(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  TReleaseRef<ISystemMessage> clone(CloneOf(m_message.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->getMsgID(), 5);
  EXPECT_EQ(clone->getMsgContent(), CString(L"text"));
  EXPECT_EQ(clone->getEventId(), CString(L"PC-KEY"));
  EXPECT_EQ(clone->getType(), 2);
  EXPECT_EQ(clone->IsModal(), 1);
  EXPECT_EQ(clone->GetUserResponse(), nullptr);
  TReleaseRef<ISystemMessage> after(Make<ISystemMessage>(CDT_SYSTEM_MESSAGE));
  EXPECT_EQ(after->getMsgID(), next->getMsgID() + 2) << "the clone drew an id of its own";
  EXPECT_EQ(answer, 0u) << "the record never writes the response";
}

TEST_F(SystemMessage, ThreadsDrawDistinctIds)
{
  constexpr int kPerThread = 500;
  std::vector<int> ids[2];
  RunConcurrently(2, [this, &ids](int thread) {
    for (int i = 0; i < kPerThread; ++i) {
      ISystemMessage* message = Make<ISystemMessage>(CDT_SYSTEM_MESSAGE);
      ids[thread].push_back(message->getMsgID());
      message->Release();
    }
  });
  std::set<int> drawn(ids[0].begin(), ids[0].end());
  drawn.insert(ids[1].begin(), ids[1].end());
  EXPECT_EQ(drawn.size(), static_cast<size_t>(2 * kPerThread));
  EXPECT_EQ(*drawn.begin(), m_message->getMsgID() + 1);
  EXPECT_EQ(*drawn.rbegin(), m_message->getMsgID() + 2 * kPerThread);
}

TEST_F(SystemMessage, TransportHoldsNineValuesAndCopiesThem)
{
  TReleaseRef<ITransport> transport(Make<ITransport>(CDT_TRANSPORT));
  ASSERT_TRUE(transport);
  const int defaults[] = {transport->GetValue1(), transport->GetValue2(), transport->GetValue3(),
                          transport->GetValue4(), transport->GetValue5(), transport->GetValue6()};
  EXPECT_EQ(std::vector<int>(std::begin(defaults), std::end(defaults)), (std::vector<int>{0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(transport->GetText1().IsEmpty() && transport->GetText2().IsEmpty() && transport->GetText3().IsEmpty());

  transport->SetValue1(11);
  transport->SetValue2(12);
  transport->SetValue3(13);
  transport->SetValue4(14);
  transport->SetValue5(15);
  transport->SetValue6(16);
  transport->SetText1(L"a");
  transport->SetText2(L"b");
  transport->SetText3(L"c");
  TReleaseRef<ITransport> clone(CloneOf(transport.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetValue1() + clone->GetValue2() + clone->GetValue3() + clone->GetValue4() + clone->GetValue5(), 65);
  EXPECT_EQ(clone->GetValue6(), 16);
  EXPECT_EQ(clone->GetText1() + clone->GetText2() + clone->GetText3(), CString(L"abc"));
  void* part = nullptr;
  EXPECT_EQ(clone->GetDataInterface(CDT_SYSTEM_MESSAGE, &part), 0);
}

} // namespace
