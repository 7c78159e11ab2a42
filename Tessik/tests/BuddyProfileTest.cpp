// The buddy profile record: a contact's full and real ids per gateway domain,
// its resources and presence, what a copy keeps, and the user-profile parts
// it answers through the profile it holds.
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/IBuddyProfile.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class BuddyProfile : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_buddy.Reset(Make<IBuddyProfile>(CDT_BUDDY_PROFILE));
    ASSERT_TRUE(m_buddy);
    m_buddy01.Reset(RecordPart<IBuddyProfile_01>(m_buddy.Get(), CDT_BUDDY_PROFILE_01));
    m_user.Reset(RecordPart<IUserProfile>(m_buddy.Get(), CDT_USER_PROFILE));
    m_user01.Reset(RecordPart<IUserProfile_01>(m_buddy.Get(), CDT_USER_PROFILE_01));
    ASSERT_TRUE(m_buddy01 && m_user && m_user01);
  }
  void TearDown() override
  {
    m_user01.Reset();
    m_user.Reset();
    m_buddy01.Reset();
    m_buddy.Reset();
    CRecordTest::TearDown();
  }

  TReleaseRef<IBuddyProfile> m_buddy;
  TReleaseRef<IBuddyProfile_01> m_buddy01;
  TReleaseRef<IUserProfile> m_user;
  TReleaseRef<IUserProfile_01> m_user01;
};

TEST_F(BuddyProfile, FullAndRealIdsFollowTheDomain)
{
  struct Case {
    int domain;
    const wchar_t* stored;
    CString full;
    const wchar_t* real;
  };
  const CString host = L"abc@host.example";
  const Case cases[] = {
    {0, L"abc", L"abc", L"abc"},
    {1, L"abc@host.example", host, L"abc@host.example"},
    {2, L"abc", CString(L"abc") + TRANSPORT_SUFFIX_YAHOO, L"abc"},
    {2, L"abc@host.example", CString(L"abc") + TRANSPORT_SUFFIX_YAHOO, L"abc"},
    {3, L"abc@host.example", CString(L"abc") + TRANSPORT_SUFFIX_MSN, L"abc@host.example"},
    {4, L"abc@host.example", CString(L"abc") + TRANSPORT_SUFFIX_GOOGLE, L"abc"},
    {5, L"abc@host.example", CString(L"abc") + TRANSPORT_SUFFIX_AOL, L"abc"},
    {6, L"12345", CString(L"12345") + TRANSPORT_SUFFIX_ICQ, L"12345"},
    {6, L"abc@host.example", CString(L"abc") + TRANSPORT_SUFFIX_ICQ, L"abc@host.example"},
    {7, L"abc@host.example", host, L"abc@host.example"},
  };
  for (const Case& c : cases) {
    m_user->setTavuroID(c.stored);
    m_buddy->setDomain(c.domain);
    EXPECT_EQ(m_buddy->getTavuroID(), c.full) << "domain " << c.domain;
    EXPECT_EQ(m_user->getTavuroID(), c.full) << "the user-profile part gives the full id too, domain " << c.domain;
    EXPECT_EQ(m_buddy01->GetRealTavuroId(), CString(c.real)) << "domain " << c.domain;
  }

  // A full id given back to setTavuroID is stored as the plain network id.
  m_user->setTavuroID(CString(L"Bob") + TRANSPORT_SUFFIX_YAHOO);
  m_buddy->setDomain(2);
  EXPECT_EQ(m_buddy->getTavuroID(), CString(L"bob") + TRANSPORT_SUFFIX_YAHOO);
}

TEST_F(BuddyProfile, DomainDecidesScreenNameBliiAndUnifiedAccount)
{
  m_buddy->setScreenName(L"Ann");
  m_buddy->setBLII(42);
  m_user->setTavuroID(L"0299");  // unified as a user profile
  struct Case {
    int domain;
    bool screenName;
    int blii;
    bool unified;
  };
  const Case cases[] = {
    {-1, false, 42, false}, {0, true, 42, true}, {1, true, 42, false}, {2, true, -1, false},
    {4, true, -1, false},   {6, true, -1, false}, {7, true, 42, false}, {8, false, 42, false},
  };
  for (const Case& c : cases) {
    m_buddy->setDomain(c.domain);
    EXPECT_EQ(m_buddy->getScreenName(), c.screenName ? CString(L"Ann") : CString()) << "domain " << c.domain;
    EXPECT_EQ(m_buddy->getBlii(), c.blii) << "domain " << c.domain;
    EXPECT_EQ(m_buddy->isUnifiedAccount(), c.unified) << "domain " << c.domain;
    EXPECT_EQ(m_user->isUnifiedAccount(), c.unified) << "through the user-profile part, domain " << c.domain;
  }
  m_buddy->setDomain(0);
  m_user->setTavuroID(L"0012");
  EXPECT_FALSE(m_buddy->isUnifiedAccount()) << "domain 0 follows the profile's own rule";
}

TEST_F(BuddyProfile, ToggleStatusReadsOneBitPerNumber)
{
  m_buddy01->SetToogleFlags(0x80000005);
  struct Case {
    int n;
    unsigned char set;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{31, 0}, Case{32, 1}, Case{0, 0}, Case{33, 0}})
    EXPECT_EQ(m_buddy01->GetToogleStatus(c.n), c.set) << c.n;
  EXPECT_EQ(m_buddy01->GetToogleFlags(), 0x80000005u);
}

TEST_F(BuddyProfile, ResourcesAreASetWithoutRegardToCase)
{
  m_buddy01->AddResource(L"phone");
  m_buddy01->AddResource(L"Phone");
  m_buddy01->AddResource(L"Home");
  CStringArray more;
  more.Add(L"HOME");
  more.Add(L"Work");
  m_buddy01->SetResourceList(&more);
  CStringArray* resources = m_buddy01->GetResourceList();
  ASSERT_EQ(resources->GetSize(), 3) << "SetResourceList adds to the list and skips equal entries";
  EXPECT_EQ(resources->GetAt(0), CString(L"phone"));
  EXPECT_EQ(resources->GetAt(2), CString(L"Work"));
  m_buddy01->RemoveResource(L"PHONE");
  m_buddy01->RemoveResource(L"absent");
  ASSERT_EQ(resources->GetSize(), 2);
  EXPECT_EQ(resources->GetAt(0), CString(L"Home"));
}

TEST_F(BuddyProfile, PresenceOfLowerPriorityIsIgnored)
{
  struct Step {
    int priority;
    tagSTATUS status;
    const wchar_t* message;
    tagSTATUS statusAfter;
    const wchar_t* messageAfter;
  };
  const Step steps[] = {
    {-1, STATUS_AWAY, L"first", STATUS_AWAY, L"first"},
    {10, STATUS_BUSY, L"ten", STATUS_BUSY, L"ten"},
    {5, STATUS_AVAILABLE, L"five", STATUS_BUSY, L"ten"},
    {10, STATUS_IDLE, L"ten again", STATUS_IDLE, L"ten again"},
  };
  for (const Step& s : steps) {
    _PRESENCE presence;
    presence.status = s.status;
    presence.resource = L"Home";
    presence.priority = s.priority;
    presence.message = s.message;
    m_buddy01->SetPresence(presence);
    EXPECT_EQ(m_buddy->getStatus(), s.statusAfter) << s.priority;
    EXPECT_EQ(m_buddy->getStatusMessage(), CString(s.messageAfter)) << s.priority;
  }
}

TEST_F(BuddyProfile, CopyKeepsTheContactAndDropsAccountAndPresenceFields)
{
  m_user->setTavuroID(L"0211");
  m_user->setName(L"Ann", L"Lee");
  m_user->setEmail(L"ann@example.org");
  m_user->setStatus(STATUS_AWAY);
  m_user->setStatusMessage(L"out");
  m_user->setAge(30);
  m_user->SetBigImage(L"big.png");
  m_user->setOldPassword(L"old");
  m_user->setTheme(L"dark");
  m_user->setIdleTime(9);
  m_user->SetWalletId(L"wallet");
  m_user01->setAvatarUrl(L"http://127.0.0.1/a.png");
  m_user01->setBirthdate(CTime(1980, 1, 2, 0, 0, 0));
  m_user01->setSettings(0x41);
  m_user01->SetLastStatus(STATUS_BUSY);
  m_user01->AddStatus(new eSAVED_STATUS(STATUS_BUSY, L"x", 1, true));
  CStringArray phones;
  phones.Add(L"555");
  m_user01->setTelephoneList(&phones);
  m_buddy->setScreenName(L"annie");
  m_buddy->setDomain(0);
  m_buddy->setBLII(7);
  m_buddy->SetGroupName(L"Friends");
  m_buddy->setAcceptStatus(3);
  m_buddy->setAccepted(true);
  m_buddy->setFavoriteBuddy(true);
  m_buddy->setAddBuddyRequester(L"req");
  m_buddy->SetPSMSRate(0.25);
  m_buddy->SetPSMSCurrency(L"USD");
  m_buddy01->SetToogleFlags(0x6);
  CStringArray groups;
  groups.Add(L"Friends");
  groups.Add(L"Work");
  m_buddy01->setGroupList(&groups);
  m_buddy01->AddResource(L"Phone");
  _PRESENCE presence;
  presence.priority = 10;
  presence.status = STATUS_AWAY;
  presence.message = L"out";
  m_buddy01->SetPresence(presence);

  TReleaseRef<IBuddyProfile> copies[] = {TReleaseRef<IBuddyProfile>(m_buddy->Copy()),
                                        TReleaseRef<IBuddyProfile>(CloneOf(m_buddy.Get()))};
  for (TReleaseRef<IBuddyProfile>& copy : copies) {
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), CDT_BUDDY_PROFILE);
    TReleaseRef<IBuddyProfile_01> copy01(RecordPart<IBuddyProfile_01>(copy.Get(), CDT_BUDDY_PROFILE_01));
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(copy.Get(), CDT_USER_PROFILE));
    TReleaseRef<IUserProfile_01> user01(RecordPart<IUserProfile_01>(copy.Get(), CDT_USER_PROFILE_01));
    ASSERT_TRUE(copy01 && user && user01);
    // Kept.
    EXPECT_EQ(copy->getTavuroID(), CString(L"0211"));
    EXPECT_EQ(copy->getFirstName() + copy->getLastName() + copy->getEmail(), CString(L"AnnLeeann@example.org"));
    EXPECT_EQ(copy->getStatus(), STATUS_AWAY);
    EXPECT_EQ(copy->getStatusMessage(), CString(L"out"));
    EXPECT_EQ(copy->getAge(), 30);
    EXPECT_EQ(copy->GetBigImage(), CString(L"big.png"));
    EXPECT_TRUE(copy->isUnifiedAccount());
    EXPECT_EQ(user01->getAvatarUrl(), CString(L"http://127.0.0.1/a.png"));
    EXPECT_EQ(copy->getScreenName(), CString(L"annie"));
    EXPECT_EQ(copy->getBlii(), 7);
    EXPECT_EQ(copy->GetGroupName(), CString(L"Friends"));
    EXPECT_EQ(copy->getAcceptStatus(), 3);
    EXPECT_TRUE(copy->IsAccepted() && copy->isFavoriteBuddy());
    EXPECT_EQ(copy01->getAddBuddyRequester(), CString(L"req"));
    EXPECT_EQ(copy->GetPSMSRate(), 0.25);
    EXPECT_EQ(copy->GetPSMSCurrency(), CString(L"USD"));
    EXPECT_EQ(copy01->GetToogleFlags(), 0x6u);
    ASSERT_EQ(copy01->getGroupList()->GetSize(), 2);
    EXPECT_EQ(copy01->getGroupList()->GetAt(1), CString(L"Work"));
    ASSERT_EQ(copy01->GetResourceList()->GetSize(), 1);
    // Dropped: construction values.
    EXPECT_EQ(copy01->getBirthdate().GetTime(), 0);
    EXPECT_TRUE(user->getOldPassword().IsEmpty());
    EXPECT_TRUE(user->getTheme().IsEmpty());
    EXPECT_EQ(user->getIdleTime(), 0);
    EXPECT_TRUE(user->GetWalletId().IsEmpty());
    EXPECT_EQ(user01->getSettings(), 0u);
    EXPECT_EQ(user01->GetLastStatus(), STATUS_AVAILABLE);
    EXPECT_EQ(user01->GetCustomStatus()->GetCount(), 0);
    EXPECT_EQ(copy01->getTelephoneList()->GetSize(), 0);
    // The presence priority starts again at -1: a presence of priority 0
    // is taken, which the source would refuse.
    _PRESENCE low;
    low.priority = 0;
    low.status = STATUS_BUSY;
    copy01->SetPresence(low);
    EXPECT_EQ(copy->getStatus(), STATUS_BUSY);
  }
  m_buddy01->SetPresence(_PRESENCE{STATUS_BUSY, L"", 0, L""});
  EXPECT_EQ(m_buddy->getStatus(), STATUS_AWAY) << "the source keeps its priority 10";
}

TEST_F(BuddyProfile, AnswersItsOwnAndTheUserProfileCodesAsOneRecord)
{
  struct Case {
    tagCONTAINER_DATATYPE code;
    bool answered;
  };
  const Case cases[] = {{CDT_BUDDY_PROFILE, true}, {CDT_BUDDY_PROFILE_01, true}, {CDT_USER_PROFILE, true},
                        {CDT_USER_PROFILE_01, true}, {CDT_USER_PROFILE_02, true}, {CDT_BUDDY_LIST, false},
                        {CDT_MESSAGE, false}};
  for (const Case& c : cases) {
    void* part = nullptr;
    EXPECT_EQ(m_buddy->GetDataInterface(c.code, &part), c.answered ? 1 : 0) << c.code;
    if (part != nullptr) {
      EXPECT_EQ(static_cast<IDataContainer*>(part)->GetType(), CDT_BUDDY_PROFILE) << c.code;
      static_cast<IDataContainer*>(part)->Release();
    }
  }

  // Code 28 from the factory is the same class; the last release through the
  // user-profile part destroys the contact once.
  const LONG buddies = Live(CDT_BUDDY_PROFILE);
  IBuddyProfile_01* made = Make<IBuddyProfile_01>(CDT_BUDDY_PROFILE_01);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), CDT_BUDDY_PROFILE);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies + 1);
  EXPECT_EQ(Live(CDT_USER_PROFILE), 0) << "a contact counts as a contact only";
  IUserProfile* user = RecordPart<IUserProfile>(made, CDT_USER_PROFILE);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(made->Release(), 1);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies + 1);
  EXPECT_EQ(user->Release(), 1);
  EXPECT_EQ(Live(CDT_BUDDY_PROFILE), buddies);
}

} // namespace
