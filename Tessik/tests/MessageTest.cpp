// The message records: time texts, the send medium and the recipients per
// medium, what a copy carries, and the message list's order.
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/IMessage.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class Message : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_message.Reset(Make<IMessage>(CDT_MESSAGE));
    ASSERT_TRUE(m_message);
  }
  void TearDown() override
  {
    m_message.Reset();
    CRecordTest::TearDown();
  }

  std::vector<CString> Recipients(IMessage* message, tagSEND_MEDIUM medium) const
  {
    std::vector<CString> ids;
    CRecipientList* list = message->getRecipient(medium);
    if (list != nullptr)
      for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
        ids.push_back(list->GetNext(pos));
    return ids;
  }

  TReleaseRef<IMessage> m_message;
};

TEST_F(Message, TimeTextIsReadAsLocalTimeAndAnythingElseIsTimeZero)
{
  struct Case {
    const wchar_t* text;
    CTime expected;
    const char* what;
  };
  const Case cases[] = {
    {L"091231235959", CTime(2009, 12, 31, 23, 59, 59), "the last second of 2009"},
    {L"000101000000", CTime(2000, 1, 1, 0, 0, 0), "leading zeros are a number other than 0"},
    {L"120229120000", CTime(2012, 2, 29, 12, 0, 0), "a leap day"},
    {L"09123123595", CTime(0), "eleven characters"},
    {L"0912312359590", CTime(0), "thirteen characters"},
    {L"", CTime(0), "empty"},
    {L"000000000000", CTime(0), "twelve zeros"},
    {L"091331235959", CTime(0), "month 13"},
    {L"090031235959", CTime(0), "month 0"},
    {L"091232235959", CTime(0), "day 32"},
    {L"091200235959", CTime(0), "day 0"},
    {L"090230120000", CTime(0), "30 February, which the platform would carry into March"},
    {L"110229120000", CTime(0), "29 February of a common year"},
    {L"091231245959", CTime(0), "hour 24"},
    {L"091231236059", CTime(0), "minute 60"},
    {L"091231235960", CTime(0), "second 60"},
    {L"09123123595x", CTime(0), "a field that is not two digits"},
    {L"0912 1235959", CTime(0), "a blank inside"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_message->convertStringToTime(c.text), c.expected) << c.what;
    m_message->setTimeStamp(CString(c.text));
    EXPECT_EQ(m_message->getTimeStamp(), c.expected) << "time stamp: " << c.what;
    m_message->SetStatusTime(CString(c.text));
    EXPECT_EQ(m_message->getStatusTime(), c.expected) << "status time: " << c.what;
  }
  CTime last = m_message->convertStringToTime(L"091231235959");
  EXPECT_EQ(last.GetYear(), 2009);
  EXPECT_EQ(last.GetHour(), 23);
  EXPECT_EQ(last.GetSecond(), 59);
}

TEST_F(Message, SendMediumIsStoredBySetSendMediumAndSetParameters)
{
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_CHAT);
  m_message->setSendMedium(SEND_MEDIUM_MOBILE);
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_MOBILE) << "the chat window's choice is kept";

  m_message->addRecipient(L"kept", SEND_MEDIUM_MOBILE);
  m_message->SetParameters(L"me", L"you", L"hello", SEND_MEDIUM_PC, CTime(1000));
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_PC);
  EXPECT_EQ(m_message->getSender() + m_message->getRecipient() + m_message->getMessage(), CString(L"meyouhello"));
  EXPECT_EQ(m_message->getTimeStamp(), CTime(1000));
  EXPECT_EQ(m_message->getRecipientCount(SEND_MEDIUM_MOBILE), 1) << "SetParameters leaves the recipient lists";

  m_message->SetParameters(L"a", L"b", L"c", SEND_MEDIUM_MOBILE, CString(L"091231235959"));
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_MOBILE);
  EXPECT_EQ(m_message->getTimeStamp(), CTime(2009, 12, 31, 23, 59, 59));
}

TEST_F(Message, RecipientsAreFiledUnderTheFirstNonzeroMedium)
{
  struct Add {
    const wchar_t* id;
    tagSEND_MEDIUM medium;
  };
  struct Case {
    std::vector<Add> adds;
    tagSEND_MEDIUM medium;
    const wchar_t* recipient;
    std::vector<CString> chat;
    std::vector<CString> mobile;
    const char* what;
  };
  const Case cases[] = {
    {{{L"a", SEND_MEDIUM_MOBILE}, {L"b", SEND_MEDIUM_CHAT}, {L"a", SEND_MEDIUM_MOBILE}},
     SEND_MEDIUM_MOBILE, L"a", {}, {L"a", L"b"}, "later media are ignored and equal ids kept once"},
    {{{L"a", SEND_MEDIUM_CHAT}, {L"b", SEND_MEDIUM_MOBILE}},
     SEND_MEDIUM_MOBILE, L"b", {L"a"}, {L"b"}, "medium 0 means none chosen yet"},
    {{{L"x", SEND_MEDIUM_MOBILE}, {L"X", SEND_MEDIUM_PC}},
     SEND_MEDIUM_MOBILE, L"x", {}, {L"x", L"X"}, "ids compare with case"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IMessage> message(Make<IMessage>(CDT_MESSAGE));
    for (const Add& add : c.adds)
      message->addRecipient(add.id, add.medium);
    EXPECT_EQ(message->getSendMedium(), c.medium) << c.what;
    EXPECT_EQ(message->getRecipient(), CString(c.recipient)) << c.what;
    EXPECT_EQ(Recipients(message.Get(), SEND_MEDIUM_CHAT), c.chat) << c.what;
    EXPECT_EQ(Recipients(message.Get(), SEND_MEDIUM_MOBILE), c.mobile) << c.what;
    EXPECT_EQ(message->getRecipientCount(SEND_MEDIUM_MOBILE), static_cast<int>(c.mobile.size())) << c.what;
    EXPECT_EQ(message->getRecipientCount(SEND_MEDIUM_PC), 0) << c.what;
    EXPECT_EQ(message->getRecipient(SEND_MEDIUM_PC), nullptr) << c.what;
    message->ClearReceipients();
    EXPECT_EQ(message->getRecipientCount(c.medium), 0) << c.what;
  }
}

TEST_F(Message, CopyCarriesEverythingButTheStatusTime)
{
  m_message->SetParameters(L"me", L"you", L"hello", SEND_MEDIUM_MOBILE, CTime(5000));
  m_message->addRecipient(L"you", SEND_MEDIUM_MOBILE);
  m_message->addRecipient(L"other", SEND_MEDIUM_MOBILE);
  m_message->setUnicode(true);
  m_message->setChargingOption(static_cast<tagCHARGING_OPTION>(3));
  m_message->SetStatus(7);
  m_message->SetStatusTime(CTime(6000));
  m_message->setAttachment(L"content", static_cast<tagATTACHMENT_TYPE>(2));
  TReleaseRef<IMessage_02> message02(RecordPart<IMessage_02>(m_message.Get(), CDT_MESSAGE_02));
  message02->setWalletUserKey(L"wallet");
  TReleaseRef<IBuddyProfile> contact(Make<IBuddyProfile>(CDT_BUDDY_PROFILE));
  contact->setScreenName(L"buddy");
  TReleaseRef<IMessage_01> message01(RecordPart<IMessage_01>(m_message.Get(), CDT_MESSAGE_01));
  message01->SetBuddyProfile(contact.Get(), SEND_MEDIUM_MOBILE);

  TReleaseRef<IMessage> copies[] = {TReleaseRef<IMessage>(m_message->Copy()),
                                   TReleaseRef<IMessage>(CloneOf(m_message.Get()))};
  for (TReleaseRef<IMessage>& copy : copies) {
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getSender() + copy->getRecipient() + copy->getMessage(), CString(L"meyouhello"));
    EXPECT_EQ(copy->getSendMedium(), SEND_MEDIUM_MOBILE);
    EXPECT_EQ(copy->getTimeStamp(), CTime(5000));
    EXPECT_TRUE(copy->isUnicode());
    EXPECT_EQ(copy->getChargingOption(), static_cast<tagCHARGING_OPTION>(3));
    EXPECT_EQ(copy->getStatus(), 7);
    EXPECT_EQ(copy->getStatusTime().GetTime(), 0) << "the status time is not copied";
    EXPECT_EQ(Recipients(copy.Get(), SEND_MEDIUM_MOBILE), (std::vector<CString>{L"you", L"other"}));
    EXPECT_NE(copy->getRecipient(SEND_MEDIUM_MOBILE), m_message->getRecipient(SEND_MEDIUM_MOBILE));
    TReleaseRef<IMessage_02> copy02(RecordPart<IMessage_02>(copy.Get(), CDT_MESSAGE_02));
    EXPECT_EQ(copy02->getWalletUserKey(), CString(L"wallet"));

    IMessageAttachment* attachment = copy->getAttachmentInterface();
    ASSERT_NE(attachment, nullptr);
    EXPECT_NE(attachment, m_message->getAttachmentInterface());
    EXPECT_EQ(attachment->getAttachment(), CString(L"content"));
    EXPECT_EQ(attachment->getAttachmentType(), static_cast<tagATTACHMENT_TYPE>(2));
    copy->removeAttachment();
    EXPECT_EQ(copy->getAttachmentInterface(), nullptr);
    ASSERT_NE(m_message->getAttachmentInterface(), nullptr) << "the source keeps its attachment";

    TReleaseRef<IMessage_01> copy01(RecordPart<IMessage_01>(copy.Get(), CDT_MESSAGE_01));
    ASSERT_NE(copy01->GetBuddyProfile(), nullptr);
    EXPECT_NE(copy01->GetBuddyProfile(), message01->GetBuddyProfile());
    EXPECT_EQ(copy01->GetBuddyProfile()->getScreenName(), CString(L"buddy"));
  }
}

TEST_F(Message, ContactIsKeptAsACopyAndSetsTheMedium)
{
  TReleaseRef<IMessage_01> part(RecordPart<IMessage_01>(m_message.Get(), CDT_MESSAGE_01));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetBuddyProfile(), nullptr);
  const LONG buddies = Live(CDT_BUDDY_PROFILE);
  {
    TReleaseRef<IBuddyProfile> contact(Make<IBuddyProfile>(CDT_BUDDY_PROFILE));
    part->SetBuddyProfile(contact.Get(), SEND_MEDIUM_MOBILE);
    EXPECT_NE(part->GetBuddyProfile(), contact.Get());
    part->SetBuddyProfile(contact.Get(), SEND_MEDIUM_PC);
  }
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies + 1) << "the replaced copy was released";
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_PC);
  part->SetBuddyProfile(nullptr, SEND_MEDIUM_MOBILE);
  EXPECT_NE(part->GetBuddyProfile(), nullptr) << "a null contact changes nothing";
  EXPECT_EQ(m_message->getSendMedium(), SEND_MEDIUM_PC);
}

TEST_F(Message, PartsOfAMessageAnswerAsOneRecord)
{
  for (tagCONTAINER_DATATYPE code : {CDT_MESSAGE, CDT_MESSAGE_01, CDT_MESSAGE_02}) {
    TReleaseRef<IDataContainer> made(m_tessik.Create(code));
    ASSERT_TRUE(made) << code;
    EXPECT_EQ(made->GetType(), CDT_MESSAGE) << code;
    for (tagCONTAINER_DATATYPE part : {CDT_MESSAGE, CDT_MESSAGE_01, CDT_MESSAGE_02}) {
      TReleaseRef<IDataContainer> asPart(RecordPart<IDataContainer>(made.Get(), part));
      EXPECT_TRUE(asPart) << code << " as " << part;
    }
    void* none = nullptr;
    EXPECT_EQ(made->GetDataInterface(CDT_MESSAGE_ATTACHMENT, &none), 0);
  }
}

TEST_F(Message, AttachmentRecordClonesIntoAnEqualRecord)
{
  TReleaseRef<IMessageAttachment> attachment(Make<IMessageAttachment>(CDT_MESSAGE_ATTACHMENT));
  ASSERT_TRUE(attachment);
  EXPECT_TRUE(attachment->getAttachment().IsEmpty());
  EXPECT_EQ(attachment->getAttachmentType(), static_cast<tagATTACHMENT_TYPE>(0));
  attachment->SetAttachment(L"http://127.0.0.1/mms");
  attachment->SetAttachmentType(static_cast<tagATTACHMENT_TYPE>(4));
  TReleaseRef<IMessageAttachment> clone(CloneOf(attachment.Get()));
  attachment->SetAttachment(L"changed");
  EXPECT_EQ(clone->getAttachment(), CString(L"http://127.0.0.1/mms"));
  EXPECT_EQ(clone->getAttachmentType(), static_cast<tagATTACHMENT_TYPE>(4));
}

std::vector<CString> Texts(IMessageList* list)
{
  std::vector<CString> texts;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
    texts.push_back(list->GetNext(pos)->getMessage());
  return texts;
}

TEST_F(Message, MessageListHoldsCopiesNewestFirst)
{
  TReleaseRef<IMessageList> list(Make<IMessageList>(CDT_MESSAGE_LIST));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetHeadPosition(), nullptr);
  for (const wchar_t* text : {L"m1", L"m2", L"m3"}) {
    TReleaseRef<IMessage> message(Make<IMessage>(CDT_MESSAGE));
    message->setMessage(text);
    list->AddMessage(message.Get());
  }
  list->AddMessage(nullptr);
  EXPECT_EQ(list->size(), 3);
  const std::vector<CString> newestFirst = {L"m3", L"m2", L"m1"};
  EXPECT_EQ(Texts(list.Get()), newestFirst);

  const LONG messages = Live(CDT_MESSAGE);
  TReleaseRef<IMessageList> clone(CloneOf(list.Get()));
  EXPECT_EQ(Texts(clone.Get()), newestFirst);
  EXPECT_EQ(Live(CDT_MESSAGE), messages + 3);
  POSITION end = nullptr;
  EXPECT_EQ(clone->GetNext(end), nullptr) << "past the end there is no message";
  clone->clear();
  EXPECT_EQ(clone->size(), 0);
  EXPECT_EQ(Live(CDT_MESSAGE), messages);
  EXPECT_EQ(Texts(list.Get()), newestFirst);
}

} // namespace
