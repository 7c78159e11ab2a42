// Copy construction and assignment of the record classes, and the data
// library's inner collections, which no interface reaches: this program is
// built from the module's sources and uses the classes directly.
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "TavuroGTest.h"
#include "Tessik/CBuddyList.h"
#include "Tessik/CBuddyProfile.h"
#include "Tessik/CInboxMessage.h"
#include "Tessik/COutboxMessage.h"
#include "Tessik/CSearchResultList.h"
#include "Tessik/CSystemMessage.h"
#include "Tessik/CUserList.h"
#include "Tessik/tests/StatusKeys.h"

namespace {

// Checks that a test leaves no record of the classes alive.
class RecordClasses : public ::testing::Test {
protected:
  void SetUp() override { m_liveBefore = CLiveRecordCount::Get(0); }
  void TearDown() override { EXPECT_EQ(CLiveRecordCount::Get(0), m_liveBefore) << "records left alive"; }

  LONG m_liveBefore = 0;
};

TEST_F(RecordClasses, UserProfileAssignmentAppendsListsAndSharesStatuses)
{
  CUserProfile* target = new CUserProfile();
  CUserProfile* source = new CUserProfile();
  CStringArray own;
  own.Add(L"target street");
  target->setAddressList(&own);
  target->AddStatus(new eSAVED_STATUS(STATUS_AWAY, L"target", 9, false));
  CMapStringToString request;
  request.SetAt(L"theme", L"old");
  target->SetProfileRqst(request, 0);

  CStringArray theirs;
  theirs.Add(L"source street");
  source->setAddressList(&theirs);
  eSAVED_STATUS* shared = new eSAVED_STATUS(STATUS_BUSY, L"source", 1, true);
  shared->AddRef();
  source->AddStatus(shared);
  CMapStringToString other;
  other.SetAt(L"first_name", L"Ann");
  source->SetProfileRqst(other, 0);
  source->setTavuroID(L"ann");
  source->setTheme(L"blue");

  *target = *source;
  EXPECT_EQ(target->getTavuroID(), CString(L"ann"));
  EXPECT_EQ(target->getTheme(), CString(L"blue"));
  ASSERT_EQ(target->getAddressList()->GetSize(), 2) << "the source's elements follow the target's own";
  EXPECT_EQ(target->getAddressList()->GetAt(0), CString(L"target street"));
  EXPECT_EQ(target->getAddressList()->GetAt(1), CString(L"source street"));
  EXPECT_EQ(SortedStatusKeys(target->GetCustomStatus()), (std::vector<int>{1, 9})) << "statuses arrive under their keys";
  CMapStringToString kept;
  target->GetProfileRqst(kept);
  CString value;
  EXPECT_EQ(kept.GetCount(), 1) << "the request map is replaced";
  EXPECT_TRUE(kept.Lookup(L"first_name", value));

  *target = *target;
  EXPECT_EQ(target->getAddressList()->GetSize(), 2) << "self-assignment changes nothing";

  // Test, source and target hold the shared entry.
  EXPECT_EQ(shared->AddRef(), 4);
  shared->Release();
  source->Release();
  target->Release();
  EXPECT_EQ(shared->Release(), 0);
}

TEST_F(RecordClasses, BuddyProfileAssignmentKeepsTheTargetsAccountFields)
{
  CBuddyProfile* target = new CBuddyProfile();
  CBuddyProfile* source = new CBuddyProfile();
  target->setTheme(L"dark");
  target->setBirthdate(CTime(1980, 1, 1, 0, 0, 0));
  target->SetWalletId(L"wallet");
  CStringArray own;
  own.Add(L"Own group");
  target->setGroupList(&own);
  source->setTavuroID(L"bob");
  source->setName(L"Bob", L"Ray");
  source->setScreenName(L"bobby");
  source->setDomain(3);
  source->setTheme(L"light");
  CStringArray groups;
  groups.Add(L"Friends");
  source->setGroupList(&groups);

  *target = *source;
  EXPECT_EQ(target->getTavuroID(), CString(L"bob") + TRANSPORT_SUFFIX_MSN);
  EXPECT_EQ(target->getFirstName(), CString(L"Bob"));
  EXPECT_EQ(target->getScreenName(), CString(L"bobby"));
  EXPECT_EQ(target->getTheme(), CString(L"dark")) << "the theme is no contact field";
  EXPECT_EQ(target->getBirthdate(), CTime(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(target->GetWalletId(), CString(L"wallet"));
  ASSERT_EQ(target->getGroupList()->GetSize(), 2);
  EXPECT_EQ(target->getGroupList()->GetAt(1), CString(L"Friends"));

  CBuddyProfile* constructed = new CBuddyProfile(*target);
  EXPECT_TRUE(constructed->getTheme().IsEmpty()) << "a new copy starts from the construction values";
  EXPECT_EQ(constructed->getGroupList()->GetSize(), 2);
  EXPECT_EQ(constructed->Release(), 1);
  source->Release();
  target->Release();
}

TEST_F(RecordClasses, MessageAssignmentReplacesListsAndKeepsTheStatusTime)
{
  CMessage* target = new CMessage(L"t", L"old", L"old text", CTime(10), SEND_MEDIUM_PC, false);
  target->SetStatusTime(CTime(99));
  target->setAttachment(L"old", static_cast<tagATTACHMENT_TYPE>(1));
  CMessage* source = new CMessage(L"s", L"new", L"new text", L"091231235959", SEND_MEDIUM_MOBILE, true);
  source->SetStatus(4);
  source->SetStatusTime(CTime(50));

  EXPECT_EQ(source->getRecipientCount(SEND_MEDIUM_MOBILE), 1) << "the constructor filed the recipient";
  EXPECT_EQ(source->getTimeStamp(), CTime(2009, 12, 31, 23, 59, 59));
  *target = *source;
  EXPECT_EQ(target->getSender() + target->getRecipient() + target->getMessage(), CString(L"snewnew text"));
  EXPECT_EQ(target->getSendMedium(), SEND_MEDIUM_MOBILE);
  EXPECT_EQ(target->getRecipientCount(SEND_MEDIUM_PC), 0) << "the target's own lists are replaced";
  EXPECT_EQ(target->getRecipientCount(SEND_MEDIUM_MOBILE), 1);
  EXPECT_EQ(target->getStatus(), 4);
  EXPECT_EQ(target->getStatusTime(), CTime(99)) << "the status time stays the target's";
  EXPECT_EQ(target->getAttachmentInterface(), nullptr) << "the source has no attachment";
  EXPECT_TRUE(target->isUnicode());
  source->Release();
  target->Release();

  CMessage* plain = new CMessage(L"me", L"hi");
  EXPECT_EQ(plain->getSender() + plain->getMessage(), CString(L"mehi"));
  EXPECT_EQ(plain->getRecipientCount(SEND_MEDIUM_CHAT), 0);
  plain->Release();
}

TEST_F(RecordClasses, InboxAndOutboxMessagesFileNoRecipient)
{
  CInboxMessage* inbox = new CInboxMessage(L"s", L"r", L"m", L"091231235959", SEND_MEDIUM_MOBILE, true);
  EXPECT_EQ(inbox->getSendMedium(), SEND_MEDIUM_CHAT);
  EXPECT_EQ(inbox->getRecipient(), CString(L"r"));
  EXPECT_EQ(inbox->getRecipientCount(SEND_MEDIUM_CHAT), 0);
  EXPECT_EQ(inbox->getTimeStamp(), CTime(2009, 12, 31, 23, 59, 59));
  inbox->setAttachment(L"mms", static_cast<tagATTACHMENT_TYPE>(2));
  inbox->setChargingOption(static_cast<tagCHARGING_OPTION>(5));
  inbox->setSendMedium(SEND_MEDIUM_MOBILE);

  CInboxMessage* assigned = new CInboxMessage();
  *assigned = *inbox;
  EXPECT_EQ(assigned->getSender() + assigned->getRecipient() + assigned->getMessage(), CString(L"srm"));
  EXPECT_EQ(assigned->getSendMedium(), SEND_MEDIUM_MOBILE);
  EXPECT_TRUE(assigned->isUnicode());
  ASSERT_NE(assigned->getAttachmentInterface(), nullptr);
  EXPECT_NE(assigned->getAttachmentInterface(), inbox->getAttachmentInterface());
  EXPECT_EQ(assigned->getChargingOption(), static_cast<tagCHARGING_OPTION>(-1)) << "not an inbox field";
  assigned->Release();
  inbox->Release();

  COutboxMessage* outbox =
    new COutboxMessage(L"s", L"r", L"m", CTime(10), SEND_MEDIUM_MOBILE, CTime(20), 3, false);
  outbox->SetStatus(8);
  outbox->SetStatusTime(CTime(30));
  EXPECT_EQ(outbox->getStatus(), 3) << "an outbox message reports its outbox status";
  EXPECT_EQ(outbox->getStatusTime(), CTime(20));
  COutboxMessage* copy = new COutboxMessage(L"", L"", L"", L"", SEND_MEDIUM_CHAT, L"091231235959", 0, false);
  EXPECT_EQ(copy->getStatusTime(), CTime(2009, 12, 31, 23, 59, 59));
  *copy = *outbox;
  EXPECT_EQ(copy->getStatus(), 3);
  EXPECT_EQ(copy->getStatusTime(), CTime(20));
  EXPECT_EQ(copy->getTimeStamp(), CTime(10));
  copy->Release();
  outbox->Release();
}

TEST_F(RecordClasses, SystemMessageCopyConstructionTakesTheResponseAndAssignmentKeepsItsOwn)
{
  unsigned int theirs = 0;
  unsigned int mine = 0;
  CSystemMessage* source = new CSystemMessage(L"text", static_cast<SYSTEM_MSG_TYPE>(2), 0);
  source->SetParameters(L"text", 40, static_cast<SYSTEM_MSG_TYPE>(2), 1, L"PC-KEY", L"second", 1, 1);
  source->SetUserResponse(&theirs);

  CSystemMessage* constructed = new CSystemMessage(*source);
  EXPECT_EQ(constructed->getMsgID(), 40);
  EXPECT_EQ(constructed->GetUserResponse(), &theirs);
  EXPECT_EQ(constructed->IsFinal(), 1);

  CSystemMessage* assigned = new CSystemMessage();
  assigned->SetUserResponse(&mine);
  *assigned = *source;
  EXPECT_EQ(assigned->getMsgID(), 40);
  EXPECT_EQ(assigned->getEventId(), CString(L"PC-KEY"));
  EXPECT_EQ(assigned->GetUserResponse(), &mine);
  assigned->Release();
  constructed->Release();
  source->Release();
}

TEST_F(RecordClasses, BuddyListAssignmentHoldsCopiesOfTheSourcesContacts)
{
  CBuddyList* target = new CBuddyList();
  CBuddyList* source = new CBuddyList();
  CBuddyProfile* ann = new CBuddyProfile();
  ann->setTavuroID(L"ann");
  source->addBuddyRecord(ann);
  CBuddyProfile* bob = new CBuddyProfile();
  bob->setTavuroID(L"bob");
  target->addBuddyRecord(bob);
  *target = *source;
  EXPECT_EQ(target->size(), 1);
  ASSERT_NE(target->getBuddyProfileRecord(L"ann"), nullptr);
  EXPECT_NE(target->getBuddyProfileRecord(L"ann"), source->getBuddyProfileRecord(L"ann"));
  EXPECT_EQ(target->getBuddyProfileRecord(L"bob"), nullptr);
  bob->Release();
  ann->Release();
  source->Release();
  target->Release();
}

TEST_F(RecordClasses, UserListSharesProfilesAndSearchResultsKeepNothing)
{
  CUserProfile* profile = new CUserProfile();
  CUserList first;
  first.AddTail(profile);
  CUserList second;
  second.AddTail(profile);
  second = first;
  EXPECT_EQ(second.GetCount(), 2) << "assignment appends the other list's pointers";
  EXPECT_EQ(second.GetTail(), profile);
  profile->Release();

  CSearchResultList results;
  CUserProfile added;
  added.setTavuroID(L"kept?");
  results.add(added);
  EXPECT_EQ(results.count(), 0);
  EXPECT_TRUE(results.get(0).getTavuroID().IsEmpty());
}

} // namespace
