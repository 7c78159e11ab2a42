// The user profile record: how it stores account ids, applies a profile
// request, keeps custom statuses and copies itself.
#include <functional>
#include <vector>
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Shared/GatewaySuffixes.h"
#include "Shared/IUserProfile.h"
#include "Tessik/tests/RecordTest.h"
#include "Tessik/tests/StatusKeys.h"

namespace {

CString Yahoo() { return TRANSPORT_SUFFIX_YAHOO; }
CString Msn() { return TRANSPORT_SUFFIX_MSN; }
CString Google() { return TRANSPORT_SUFFIX_GOOGLE; }
CString Icq() { return TRANSPORT_SUFFIX_ICQ; }

CString Upper(CString text)
{
  text.MakeUpper();
  return text;
}

CString Lower(CString text)
{
  text.MakeLower();
  return text;
}

class UserProfile : public CRecordTest {
protected:
  void SetUp() override
  {
    CRecordTest::SetUp();
    m_profile.Reset(Make<IUserProfile>(CDT_USER_PROFILE));
    ASSERT_TRUE(m_profile);
    m_profile01.Reset(RecordPart<IUserProfile_01>(m_profile.Get(), CDT_USER_PROFILE_01));
    ASSERT_TRUE(m_profile01);
  }
  void TearDown() override
  {
    m_profile01.Reset();
    m_profile.Reset();
    CRecordTest::TearDown();
  }

  // Applies one request pair to the profile and returns the value the
  // request map then holds for the key.
  CString Apply(const CString& key, const CString& value)
  {
    CMapStringToString request;
    request.SetAt(key, value);
    m_profile01->SetProfileRqst(request, 1);
    CMapStringToString kept;
    m_profile01->GetProfileRqst(kept);
    CString stored;
    kept.Lookup(key, stored);
    return stored;
  }

  TReleaseRef<IUserProfile> m_profile;
  TReleaseRef<IUserProfile_01> m_profile01;
};

TEST_F(UserProfile, NewProfileHoldsTheConstructionValues)
{
  EXPECT_TRUE(m_profile->getTavuroID().IsEmpty());
  EXPECT_EQ(m_profile->getStatus(), static_cast<tagSTATUS>(-1));
  EXPECT_EQ(m_profile->getGender(), static_cast<tagGENDER>(2));
  EXPECT_EQ(m_profile->getMood(), static_cast<tagMOOD>(0));
  EXPECT_FALSE(m_profile->isUnifiedAccount());
  EXPECT_FALSE(m_profile->isSeachable());
  EXPECT_EQ(m_profile01->isSearchable(), 0);
  EXPECT_EQ(m_profile01->getBirthdate().GetTime(), 0);
  EXPECT_EQ(m_profile01->getSettings(), 0u);
  EXPECT_EQ(m_profile01->isEmailVerified(), 0);
  EXPECT_EQ(m_profile01->getJsonUserSettings(), 0u);
  EXPECT_EQ(m_profile01->GetCustomStatus()->GetCount(), 0);
  CMapStringToString request;
  m_profile01->GetProfileRqst(request);
  EXPECT_TRUE(request.IsEmpty());
}

TEST_F(UserProfile, AccountIdIsLowerCasedAndCutBeforeTheFirstTransportSuffixInItsOrder)
{
  struct Case {
    CString id;
    CString stored;
    bool unified;
    const char* what;
  };
  const Case cases[] = {
    {L"AbC", L"abc", true, "lower case"},
    {L"bob" + Yahoo(), L"bob", true, "the Yahoo suffix"},
    {L"Bob" + Upper(Yahoo()), L"bob", true, "the suffix in another case"},
    {L"ann" + Icq() + L"/Home", L"ann", true, "text after the suffix goes too"},
    {L"x" + Msn() + L"y" + Yahoo(), Lower(L"x" + Msn() + L"y"), true, "Yahoo is looked for before MSN"},
    {L"x" + Icq() + L"y" + Google(), Lower(L"x" + Icq() + L"y"), true, "Google before ICQ, not the leftmost"},
    {CString(L"carl") + GATEWAY_SUFFIX_YAHOO, Lower(CString(L"carl") + GATEWAY_SUFFIX_YAHOO), true,
     "the plain gateway form is no transport suffix"},
    {L"0012345", L"0012345", false, "00 is no unified account"},
    {L"01ABC", L"01abc", false, "01 is no unified account"},
    {L"02abc", L"02abc", true, "02 is"},
    {L"abc", L"abc", true, "a letter is"},
    {L"0", L"0", true, "a one-character id compares what it has"},
    {L"", L"", true, "an empty id"},
    {L"01" + Yahoo(), L"01", false, "the rule applies to the stored id"},
  };
  for (const Case& c : cases) {
    m_profile->setTavuroID(c.id);
    EXPECT_EQ(m_profile->getTavuroID(), c.stored) << c.what;
    EXPECT_EQ(m_profile->isUnifiedAccount(), c.unified) << c.what;
  }
}

TEST_F(UserProfile, SetProfileStoresNothing)
{
  m_profile->setProfile(L"about me");
  EXPECT_TRUE(m_profile->getProfile().IsEmpty());
}

TEST_F(UserProfile, RequestKeysSetTheirFields)
{
  struct Case {
    const wchar_t* key;
    const wchar_t* value;
    std::function<bool(IUserProfile*, IUserProfile_01*)> holds;
    const wchar_t* kept;  // the map's value afterwards
    const char* what;
  };
  const Case cases[] = {
    {L"first_name", L"Ann", [](IUserProfile* p, IUserProfile_01*) { return p->getFirstName() == L"Ann"; }, L"Ann",
     "first name"},
    {L"LAST_NAME", L"Lee", [](IUserProfile* p, IUserProfile_01*) { return p->getLastName() == L"Lee"; }, L"Lee",
     "keys match without regard to case"},
    {L"email", L"a@b.example", [](IUserProfile* p, IUserProfile_01*) { return p->getEmail() == L"a@b.example"; },
     L"a@b.example", "e-mail"},
    {L"theme", L"dark", [](IUserProfile* p, IUserProfile_01*) { return p->getTheme() == L"dark"; }, L"dark", "theme"},
    {L"GLOBAL_ID", L"G-7", [](IUserProfile*, IUserProfile_01* p) { return p->GetGlobalID() == L"G-7"; }, L"G-7",
     "global id"},
    {L"email_updates", L"TRUE", [](IUserProfile*, IUserProfile_01* p) { return p->isEmailUpdates(); }, L"TRUE",
     "e-mail updates take true in any case"},
    {L"email_updates", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->isEmailUpdates(); }, L"1",
     "e-mail updates take 1"},
    {L"email_updates", L"yes", [](IUserProfile*, IUserProfile_01* p) { return !p->isEmailUpdates(); }, L"yes",
     "anything else is false"},
    {L"is_listed", L"true", [](IUserProfile* p, IUserProfile_01* q) { return p->isSeachable() && q->isSearchable() == 1; },
     L"true", "listed"},
    {L"is_listed", L"0", [](IUserProfile* p, IUserProfile_01*) { return !p->isSeachable(); }, L"0", "not listed"},
    {L"is_verified", L"True", [](IUserProfile*, IUserProfile_01* p) { return p->isEmailVerified() == 1; }, L"True",
     "verified takes true only"},
    {L"is_verified", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->isEmailVerified() == 0; }, L"1",
     "verified refuses 1"},
    {L"is_archive_on", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0x01; }, L"1",
     "archive bit"},
    {L"email_fwd", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0x04; }, L"1",
     "e-mail forwarding bit"},
    {L"mobile_fwd", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0x10; }, L"1",
     "mobile forwarding bit"},
    {L"popup", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0x20; }, L"1", "pop-up bit"},
    {L"sound", L"1", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0x40; }, L"1", "sound bit"},
    {L"idle", L"15", [](IUserProfile* p, IUserProfile_01* q) { return q->getSettings() == 0x08 && p->getIdleTime() == 15; },
     L"1", "idle minutes set the bit and the map says 1"},
    {L"idle", L"abc", [](IUserProfile* p, IUserProfile_01* q) { return q->getSettings() == 0x08 && p->getIdleTime() == 0; },
     L"1", "idle without a number"},
    {L"unknown_key", L"v", [](IUserProfile*, IUserProfile_01* p) { return p->getSettings() == 0; }, L"v",
     "an unknown key stays in the map and changes nothing"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IUserProfile> profile(Make<IUserProfile>(CDT_USER_PROFILE));
    TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(profile.Get(), CDT_USER_PROFILE_01));
    ASSERT_TRUE(part);
    CMapStringToString request;
    request.SetAt(c.key, c.value);
    part->SetProfileRqst(request, 1);
    EXPECT_TRUE(c.holds(profile.Get(), part.Get())) << c.what;
    CMapStringToString kept;
    part->GetProfileRqst(kept);
    CString value;
    EXPECT_TRUE(kept.Lookup(c.key, value)) << c.what;
    EXPECT_EQ(value, CString(c.kept)) << c.what;
  }
}

TEST_F(UserProfile, BitKeysClearTheirBitForAnyValueButOne)
{
  struct Case {
    const wchar_t* key;
    const wchar_t* value;
    DWORD cleared;
  };
  const Case cases[] = {
    {L"is_archive_on", L"true", 0x01}, {L"email_fwd", L"0", 0x04}, {L"mobile_fwd", L"", 0x10},
    {L"popup", L"yes", 0x20},          {L"sound", L"TRUE", 0x40},  {L"idle", L"0", 0x08},
  };
  for (const Case& c : cases) {
    m_profile01->setSettings(0x7F);
    CString kept = Apply(c.key, c.value);
    EXPECT_EQ(m_profile01->getSettings(), 0x7Fu & ~c.cleared) << ToUtf8String(c.key);
    if (CString(c.key) == L"idle") {
      EXPECT_EQ(kept, CString(L"0"));
    }
  }
}

TEST_F(UserProfile, BirthdayBecomesLocalMidnightAndAnInvalidDateChangesNothing)
{
  Apply(L"birthday", L"1985-07-04");
  CTime birthday = m_profile01->getBirthdate();
  EXPECT_EQ(birthday, CTime(1985, 7, 4, 0, 0, 0));
  EXPECT_EQ(birthday.GetHour(), 0);
  EXPECT_EQ(birthday.GetDay(), 4);

  Apply(L"birthday", L"1965-02-28");
  EXPECT_EQ(m_profile01->getBirthdate(), CTime(1965, 2, 28, 0, 0, 0)) << "dates before 1970 are dates too";

  const CTime before = m_profile01->getBirthdate();
  for (const wchar_t* invalid : {L"", L"1899-12-31", L"1990-13-01", L"1990-00-10", L"1990-04-31", L"2001-02-29",
                                 L"1990-05-32", L"1990-05", L"garbage"}) {
    Apply(L"birthday", invalid);
    EXPECT_EQ(m_profile01->getBirthdate(), before) << ToUtf8String(invalid);
  }
}

TEST_F(UserProfile, RequestMapIsKeptUnlessEmptyAndAppliedOnlyWhenAsked)
{
  CMapStringToString first;
  first.SetAt(L"first_name", L"Ann");
  first.SetAt(L"custom", L"x");
  m_profile01->SetProfileRqst(first, 0);
  EXPECT_TRUE(m_profile->getFirstName().IsEmpty()) << "apply 0 changes no field";

  CMapStringToString empty;
  m_profile01->SetProfileRqst(empty, 1);
  CMapStringToString out;
  out.SetAt(L"other", L"kept");
  m_profile01->GetProfileRqst(out);
  EXPECT_EQ(out.GetCount(), 3) << "the caller's own entries stay";
  CString value;
  EXPECT_TRUE(out.Lookup(L"first_name", value) && value == L"Ann");
  EXPECT_TRUE(out.Lookup(L"custom", value) && value == L"x");
  EXPECT_TRUE(out.Lookup(L"other", value) && value == L"kept");

  CMapStringToString second;
  second.SetAt(L"theme", L"blue");
  m_profile01->SetProfileRqst(second, 1);
  CMapStringToString now;
  m_profile01->GetProfileRqst(now);
  EXPECT_EQ(now.GetCount(), 1) << "a new map replaces the old one";
  EXPECT_EQ(m_profile->getTheme(), CString(L"blue"));
}

std::vector<int> StatusKeys(IUserProfile_01* profile)
{
  return SortedStatusKeys(profile->GetCustomStatus());
}

eSAVED_STATUS* Status(int id, const wchar_t* text = L"busy here")
{
  return new eSAVED_STATUS(STATUS_BUSY, text, id, false);
}

TEST_F(UserProfile, AddStatusKeepsFourEvictingTheSmallestOrdinaryId)
{
  struct Case {
    std::vector<int> ids;
    std::vector<int> keys;
    const char* what;
  };
  const Case cases[] = {
    {{1, 2, 3, 4, 5}, {2, 3, 4, 5}, "the fifth status evicts id 1"},
    {{5, 4, 3, 2, 1}, {1, 3, 4, 5}, "the smallest id goes, not the oldest entry"},
    {{1, 2, 3, 2}, {1, 2, 3}, "an id already present is replaced and none evicted"},
    {{1, 2, 3, 4, 2}, {2, 3, 4}, "with four entries the eviction runs before the replacement"},
    {{1000000, 1000001, 1000002, 1000003, 7}, {7, 16960, 16961, 16962, 16963}, "ids from 999999 on are never evicted"},
    {{-1, -2, -3, 10, 11}, {11, 65533, 65534, 65535}, "ids compare as unsigned numbers"},
    {{65537}, {1}, "the key is the id's low 16 bits"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IUserProfile> fresh(Make<IUserProfile>(CDT_USER_PROFILE));
    TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(fresh.Get(), CDT_USER_PROFILE_01));
    ASSERT_TRUE(part);
    for (int id : c.ids)
      part->AddStatus(Status(id));
    EXPECT_EQ(StatusKeys(part.Get()), c.keys) << c.what;
  }
}

TEST_F(UserProfile, CustomStatusesAreSharedWithClonesAndFreedByTheirLastHolder)
{
  // The test keeps a reference of its own on the first entry, so that it can
  // see how many holders remain.
  eSAVED_STATUS* shared = Status(1, L"in a meeting");
  shared->AddRef();
  m_profile01->AddStatus(shared);
  for (int id : {2, 3, 4})
    m_profile01->AddStatus(Status(id));

  // A clone comes as its main part; the others are asked for.
  TReleaseRef<IUserProfile> cloneRecord(CloneOf(m_profile.Get()));
  TReleaseRef<IUserProfile_01> clone(RecordPart<IUserProfile_01>(cloneRecord.Get(), CDT_USER_PROFILE_01));
  ASSERT_TRUE(clone);
  cloneRecord.Reset();
  void* entry = nullptr;
  ASSERT_TRUE(clone->GetCustomStatus()->Lookup(1, entry));
  EXPECT_EQ(entry, shared) << "the clone shares the entry";

  // The original evicts id 1 and replaces id 2; the clone still holds both.
  m_profile01->AddStatus(Status(5));
  m_profile01->AddStatus(Status(2, L"replaced"));
  EXPECT_EQ(StatusKeys(m_profile01.Get()), (std::vector<int>{2, 3, 4, 5}));
  ASSERT_TRUE(clone->GetCustomStatus()->Lookup(1, entry));
  EXPECT_EQ(static_cast<eSAVED_STATUS*>(entry)->message, CString(L"in a meeting"));
  ASSERT_TRUE(clone->GetCustomStatus()->Lookup(2, entry));
  EXPECT_EQ(static_cast<eSAVED_STATUS*>(entry)->message, CString(L"busy here"));

  // Clone and test hold the shared entry; the clone's destruction leaves the
  // test's reference alone.
  EXPECT_EQ(shared->AddRef(), 3);
  EXPECT_EQ(shared->Release(), 2);
  clone.Reset();
  EXPECT_EQ(shared->AddRef(), 2);
  EXPECT_EQ(shared->Release(), 1);
  EXPECT_EQ(shared->Release(), 0);
}

TEST_F(UserProfile, CloneCopiesEveryFieldAndKeepsItsOwnStrings)
{
  m_profile->setTavuroID(L"0211222333");
  m_profile->setPassword(L"pw");
  m_profile->setOldPassword(L"old");
  m_profile->setName(L"Ann", L"Lee");
  m_profile->setEmail(L"ann@example.org");
  m_profile->setAddressInfo(L"1 Main St", L"Town", L"State", L"Land");
  m_profile->setContactInfo(L"555", L"556");
  m_profile->setProvider(L"prov");
  m_profile->setAge(33);
  m_profile->setGender(static_cast<tagGENDER>(1));
  m_profile->setMood(static_cast<tagMOOD>(4));
  m_profile->setStatus(STATUS_AWAY);
  m_profile->enableMessageStore(true);
  m_profile->enableSMSForwarding(true);
  m_profile->enableEmailForwarding(true);
  m_profile->setSearchable(7);
  m_profile->setTheme(L"dark");
  m_profile->setIdleTime(12);
  m_profile->setProfileImage(L"p.png");
  m_profile->setStatusMessage(L"hi");
  m_profile->setAvatarFileKey(L"key");
  m_profile->SetBigImage(L"big.png");
  m_profile->SetSmallImage(L"small.png");
  m_profile->SetWalletId(L"wallet");
  m_profile->SetWalletPassword(L"wpw");
  m_profile->SetWalletBalance(12.5);
  m_profile->SetWalletCurrency(L"EUR");
  m_profile01->setAvatarUrl(L"http://127.0.0.1/a.png");
  m_profile01->setBirthdate(CTime(1980, 1, 2, 0, 0, 0));
  CStringArray phones;
  phones.Add(L"1");
  phones.Add(L"2");
  m_profile01->setTelephoneList(&phones);
  phones.Add(L"3");
  EXPECT_EQ(m_profile01->getTelephoneList()->GetSize(), 2) << "the setter copied the elements";
  m_profile01->setEmailVerified(1);
  m_profile01->setSettings(0x41);
  m_profile01->setEmailUpdates(true);
  m_profile01->SetLastStatus(STATUS_BUSY);
  m_profile01->setJsonUserSettings(0x1234);
  Apply(L"GLOBAL_ID", L"G1");
  TReleaseRef<IUserProfile_02> part02(RecordPart<IUserProfile_02>(m_profile.Get(), CDT_USER_PROFILE_02));
  ASSERT_TRUE(part02);
  part02->setWalletUserKey(L"wuk");

  TReleaseRef<IUserProfile> clone(CloneOf(m_profile.Get()));
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.Get(), m_profile.Get());
  m_profile->setName(L"changed", L"changed");
  TReleaseRef<IUserProfile_01> clone01(RecordPart<IUserProfile_01>(clone.Get(), CDT_USER_PROFILE_01));
  TReleaseRef<IUserProfile_02> clone02(RecordPart<IUserProfile_02>(clone.Get(), CDT_USER_PROFILE_02));
  ASSERT_TRUE(clone01 && clone02);
  EXPECT_EQ(clone->getTavuroID(), CString(L"0211222333"));
  EXPECT_TRUE(clone->isUnifiedAccount());
  EXPECT_EQ(clone->getPassword(), CString(L"pw"));
  EXPECT_EQ(clone->getOldPassword(), CString(L"old"));
  EXPECT_EQ(clone->getFirstName(), CString(L"Ann"));
  EXPECT_EQ(clone->getLastName(), CString(L"Lee"));
  EXPECT_EQ(clone->getEmail(), CString(L"ann@example.org"));
  EXPECT_EQ(clone->getStreetAddress() + clone->getCityAddress() + clone->getStateAddress() + clone->getCountryAddress(),
            CString(L"1 Main StTownStateLand"));
  EXPECT_EQ(clone->getTelephone() + clone->getFax(), CString(L"555556"));
  EXPECT_EQ(clone->getProvider(), CString(L"prov"));
  EXPECT_EQ(clone->getAge(), 33);
  EXPECT_EQ(clone->getGender(), static_cast<tagGENDER>(1));
  EXPECT_EQ(clone->getMood(), static_cast<tagMOOD>(4));
  EXPECT_EQ(clone->getStatus(), STATUS_AWAY);
  EXPECT_TRUE(clone->isMessageStoreEnabled() && clone->isSMSForwardingEnabled() && clone->isEmailForwarding());
  EXPECT_TRUE(clone->isSeachable());
  EXPECT_EQ(clone->getTheme(), CString(L"dark"));
  EXPECT_EQ(clone->getIdleTime(), 12);
  EXPECT_EQ(clone->getProfileImage() + clone->getStatusMessage() + clone->getAvatarFileKey(), CString(L"p.pnghikey"));
  EXPECT_EQ(clone->GetBigImage() + clone->GetSmallImage(), CString(L"big.pngsmall.png"));
  EXPECT_EQ(clone->GetWalletId() + clone->GetWalletPassword() + clone->GetWalletCurrency(), CString(L"walletwpwEUR"));
  EXPECT_EQ(clone->GetWalletBalance(), 12.5);
  EXPECT_EQ(clone01->getAvatarUrl(), CString(L"http://127.0.0.1/a.png"));
  EXPECT_EQ(clone01->getBirthdate(), CTime(1980, 1, 2, 0, 0, 0));
  ASSERT_EQ(clone01->getTelephoneList()->GetSize(), 2);
  EXPECT_EQ(clone01->getTelephoneList()->GetAt(1), CString(L"2"));
  EXPECT_NE(clone01->getTelephoneList(), m_profile01->getTelephoneList());
  EXPECT_EQ(clone01->isEmailVerified(), 1);
  EXPECT_EQ(clone01->getSettings(), 0x41u);
  EXPECT_TRUE(clone01->isEmailUpdates());
  EXPECT_EQ(clone01->GetLastStatus(), STATUS_BUSY);
  EXPECT_EQ(clone01->getJsonUserSettings(), 0x1234u);
  EXPECT_EQ(clone01->GetGlobalID(), CString(L"G1"));
  EXPECT_EQ(clone02->getWalletUserKey(), CString(L"wuk"));
  CMapStringToString request;
  clone01->GetProfileRqst(request);
  CString value;
  EXPECT_TRUE(request.GetCount() == 1 && request.Lookup(L"GLOBAL_ID", value) && value == L"G1");
}

TEST_F(UserProfile, ThreePartsAnswerForOneRecord)
{
  struct Case {
    tagCONTAINER_DATATYPE code;
    bool answered;
  };
  const Case cases[] = {{CDT_USER_PROFILE, true},    {CDT_USER_PROFILE_01, true}, {CDT_USER_PROFILE_02, true},
                        {CDT_BUDDY_PROFILE, false},  {CDT_BUDDY_PROFILE_01, false}, {CDT_MESSAGE, false}};
  for (const Case& c : cases) {
    void* part = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(m_profile->GetDataInterface(c.code, &part), c.answered ? 1 : 0) << c.code;
    if (!c.answered) {
      EXPECT_EQ(part, reinterpret_cast<void*>(0x1)) << "left unwritten";
      continue;
    }
    IDataContainer* asPart = static_cast<IDataContainer*>(part);
    EXPECT_EQ(asPart->GetType(), CDT_USER_PROFILE);
    EXPECT_EQ(asPart->Release(), 1);
  }
  EXPECT_EQ(m_profile->GetDataInterface(CDT_USER_PROFILE_01, nullptr), 0);

  // The last reference given back through any part destroys the record.
  IUserProfile_02* last = RecordPart<IUserProfile_02>(m_profile01.Get(), CDT_USER_PROFILE_02);
  ASSERT_NE(last, nullptr);
  const LONG profiles = Live(CDT_USER_PROFILE);
  m_profile01.Reset();
  m_profile.Reset();
  EXPECT_EQ(Live(CDT_USER_PROFILE), profiles);
  EXPECT_EQ(last->Release(), 1);
  EXPECT_EQ(Live(CDT_USER_PROFILE), profiles - 1);
}

} // namespace
