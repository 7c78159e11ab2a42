// The buddy-list record: contacts stored as the list's own copies under
// their full ids, found by key, blii or e-mail, and handed out as copies.
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/IBuddyList.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class BuddyList : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_list.Reset(Make<IBuddyList>(CDT_BUDDY_LIST));
    ASSERT_TRUE(m_list);
  }
  void TearDown() override
  {
    m_list.Reset();
    CRecordTest::TearDown();
  }

  // A new contact with the given id (through setTavuroID), domain and
  // details; the caller owns it.
  IBuddyProfile* Contact(const wchar_t* id, int domain = 0, const wchar_t* email = L"", const wchar_t* group = L"",
                         int blii = 0) const
  {
    IBuddyProfile* contact = Make<IBuddyProfile>(CDT_BUDDY_PROFILE);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contact, CDT_USER_PROFILE));
    user->setTavuroID(id);
    user->setEmail(email);
    contact->setDomain(domain);
    contact->SetGroupName(group);
    contact->setBLII(blii);
    return contact;
  }
  // Adds a contact and gives back the test's reference.
  int Add(IBuddyProfile* contact)
  {
    TReleaseRef<IBuddyProfile> held(contact);
    return m_list->addBuddyRecord(contact);
  }

  TReleaseRef<IBuddyList> m_list;
};

TEST_F(BuddyList, ContactsAreKeyedByTheirFullIdExactly)
{
  EXPECT_EQ(Add(Contact(L"ann")), 1);
  EXPECT_EQ(Add(Contact(L"ann")), 1);
  EXPECT_EQ(m_list->size(), 1) << "the same id replaces the stored contact";

  // The stored id of a profile is lower case, but keys are compared
  // exactly: an id that differs only in case is another key.
  TReleaseRef<IBuddyProfile> upper(Make<IBuddyProfile>(CDT_BUDDY_PROFILE));
  ASSERT_TRUE(upper);
  EXPECT_EQ(m_list->updateBuddyRecord(L"ANN", upper.Get()), 0);
  EXPECT_EQ(m_list->getBuddyProfileRecord(L"ANN"), nullptr);

  // A Yahoo contact is filed under its full id.
  EXPECT_EQ(Add(Contact(L"abc", 2)), 1);
  EXPECT_EQ(m_list->size(), 2);
  EXPECT_EQ(m_list->removeBuddyRecord(L"abc"), 0);
  CString full = CString(L"abc") + TRANSPORT_SUFFIX_YAHOO;
  ASSERT_NE(m_list->getBuddyProfileRecord(full), nullptr);
  EXPECT_EQ(m_list->removeBuddyRecord(full), 1);
  EXPECT_EQ(m_list->size(), 1);
  EXPECT_EQ(m_list->addBuddyRecord(nullptr), 0);
}

TEST_F(BuddyList, StoredContactsAreCopiesOfWhatWasAdded)
{
  const LONG before = Live(CDT_BUDDY_PROFILE);
  IBuddyProfile* mine = Contact(L"ann");
  EXPECT_EQ(m_list->addBuddyRecord(mine), 1);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), before + 2) << "the list keeps a copy; the caller keeps its contact";
  IBuddyProfile* stored = m_list->getBuddyProfileRecord(L"ann");
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, mine);
  mine->setScreenName(L"changed later");
  EXPECT_TRUE(stored->getScreenName().IsEmpty());
  mine->Release();

  // A lent contact is the stored one; a contact from getList is the caller's.
  stored->setScreenName(L"lent");
  CBuddyPtrList copies;
  EXPECT_EQ(m_list->getList(copies), 1);
  ASSERT_EQ(copies.GetCount(), 1);
  EXPECT_NE(copies.GetHead(), stored);
  EXPECT_EQ(copies.GetHead()->getScreenName(), CString(L"lent"));
  copies.GetHead()->setScreenName(L"mine only");
  EXPECT_EQ(m_list->getBuddyProfileRecord(L"ann")->getScreenName(), CString(L"lent"));
  m_list->clearCopyOfList(copies);
  EXPECT_TRUE(copies.IsEmpty());
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), before + 1);
}

TEST_F(BuddyList, LookupByKeyFallsBackToTheEmailOfAnAddress)
{
  Add(Contact(L"ann", 0, L"ann@example.org", L"", 5));
  Add(Contact(L"bob", 0, L"@example.org", L"", 6));
  struct Case {
    const wchar_t* key;
    const wchar_t* found;  // id of the contact found, or null
    const char* what;
  };
  const Case cases[] = {
    {L"ann", L"ann", "by key"},
    {L"ann@example.org", L"ann", "an address that is no key finds the contact's e-mail"},
    {L"@example.org", nullptr, "a text that begins with @ never takes the e-mail path"},
    {L"ANN@EXAMPLE.ORG", nullptr, "e-mails are compared exactly"},
    {L"nobody", nullptr, "no such key and no address"},
  };
  for (const Case& c : cases) {
    IBuddyProfile* contact = m_list->getBuddyProfileRecord(c.key);
    if (c.found == nullptr) {
      EXPECT_EQ(contact, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(contact, nullptr) << c.what;
    EXPECT_EQ(contact->getTavuroID(), CString(c.found)) << c.what;
  }
  ASSERT_NE(m_list->getBuddyProfileRecord(6), nullptr);
  EXPECT_EQ(m_list->getBuddyProfileRecord(6)->getTavuroID(), CString(L"bob"));
  EXPECT_EQ(m_list->getBuddyProfileRecord(9), nullptr);
  EXPECT_EQ(m_list->removeBuddyRecord(9), 0);
  EXPECT_EQ(m_list->removeBuddyRecord(5), 1);
  EXPECT_EQ(m_list->getBuddyProfileRecord(L"ann"), nullptr);
}

TEST_F(BuddyList, UpdateReplacesOnlyAStoredContact)
{
  Add(Contact(L"ann"));
  TReleaseRef<IBuddyProfile> other(Contact(L"someone else"));
  other->setScreenName(L"new");
  EXPECT_EQ(m_list->updateBuddyRecord(L"missing", other.Get()), 0);
  EXPECT_EQ(m_list->size(), 1);
  EXPECT_EQ(m_list->updateBuddyRecord(L"ann", other.Get()), 1);
  EXPECT_EQ(m_list->size(), 1);
  IBuddyProfile* stored = m_list->getBuddyProfileRecord(L"ann");
  ASSERT_NE(stored, nullptr) << "the key stays, whatever the new contact's id";
  EXPECT_NE(stored, other.Get());
  EXPECT_EQ(stored->getScreenName(), CString(L"new"));
  EXPECT_EQ(m_list->updateBuddyRecord(L"ann", nullptr), 0);
  EXPECT_EQ(m_list->updateBuddyRecord(stored, other.Get()), 0) << "the two-contact form changes nothing";
  EXPECT_EQ(m_list->sort(1, true), 0);
  CBuddyPtrList found;
  EXPECT_EQ(m_list->search(L"ann", L"", 0, static_cast<tagGENDER>(0), found), 0);
  EXPECT_TRUE(found.IsEmpty());
}

TEST_F(BuddyList, GroupListHoldsCopiesOfTheGroupsContacts)
{
  Add(Contact(L"ann", 0, L"", L"Friends"));
  Add(Contact(L"bob", 0, L"", L"Work"));
  Add(Contact(L"cat", 0, L"", L"Friends"));
  Add(Contact(L"dan", 0, L"", L"friends"));
  CBuddyPtrList friends;
  EXPECT_EQ(m_list->GetList(L"Friends", friends), 2) << "group names are compared exactly";
  CBuddyPtrList none;
  EXPECT_EQ(m_list->GetList(L"Nobody", none), 0);
  m_list->clearCopyOfList(friends);
  EXPECT_EQ(m_list->size(), 4);
}

TEST_F(BuddyList, CloneHoldsItsOwnCopiesUnderTheSameKeys)
{
  Add(Contact(L"ann"));
  Add(Contact(L"bob", 3));
  Add(Contact(L"cat", 6));
  const LONG buddies = Live(CDT_BUDDY_PROFILE);
  TReleaseRef<IBuddyList> clone(CloneOf(m_list.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->size(), 3);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies + 3);
  for (CString key : {CString(L"ann"), CString(L"bob") + TRANSPORT_SUFFIX_MSN, CString(L"cat") + TRANSPORT_SUFFIX_ICQ}) {
    ASSERT_NE(clone->getBuddyProfileRecord(key), nullptr) << ToUtf8String(key);
    EXPECT_NE(clone->getBuddyProfileRecord(key), m_list->getBuddyProfileRecord(key));
  }
  clone.Reset();
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies);
  EXPECT_EQ(m_list->getBuddyProfileRecord(L"ann")->getTavuroID(), CString(L"ann"));
  m_list->clearList();
  EXPECT_EQ(m_list->size(), 0);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies - 3);
}

} // namespace
