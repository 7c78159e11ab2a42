// Saved accounts: the default account, remembered passwords, the sign-in
// status and the custom statuses, through real profile records.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

IUserProfile_01* Part01(IUserProfile* profile)
{
  IUserProfile_01* part = nullptr;
  profile->GetDataInterface(CDT_USER_PROFILE_01, reinterpret_cast<void**>(&part));
  return part;
}

class SavedAccounts : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_host.Start()); }

  IUserProfile* Account(const wchar_t* id, const wchar_t* password, tagSTATUS status = STATUS_AVAILABLE)
  {
    IUserProfile* profile = m_host.NewProfile();
    profile->setTavuroID(id);
    profile->setPassword(password);
    profile->setStatus(status);
    m_profiles.emplace_back(new CRecord<IUserProfile>(profile));
    return profile;
  }

  // The saved accounts as the stop writes them.
  CJsonValue SavedAccountsSection()
  {
    m_host.Stop();
    CJsonValue written = CJsonValue::parse(m_host.ReadSettings());
    EXPECT_TRUE(m_host.Start());
    return written["TavuroErs"];
  }

  std::pair<std::string, std::string> DefaultAccount()
  {
    CRecord<IUserProfile> profile(m_host.NewProfile());
    if (m_host.Config()->LoadDefaultAccount(profile.Get()) != 1)
      return {};
    return {Utf8(profile->getTavuroID()), Utf8(profile->getPassword())};
  }

  CGlobalConfig* Config() { return m_host.Config(); }
  CConfigHost m_host;
  std::vector<std::unique_ptr<CRecord<IUserProfile>>> m_profiles;
};

TEST_F(SavedAccounts, TheDefaultMovesToTheLastAccountSavedAsDefault)
{
  ASSERT_EQ(DefaultAccount().first, "");
  EXPECT_EQ(Config()->SaveAccount(Account(L"Alice", L"pw-a"), 1, 1), 1);
  EXPECT_EQ(DefaultAccount(), std::make_pair(std::string("alice"), std::string("pw-a")));
  EXPECT_EQ(Config()->SaveAccount(Account(L"bob", L"pw-b"), 1, 1), 1);
  EXPECT_EQ(DefaultAccount(), std::make_pair(std::string("bob"), std::string("pw-b")));

  CJsonValue accounts = SavedAccountsSection();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts.begin().key(), "alice") << "accounts keep the order they were added in";
  EXPECT_EQ(accounts["alice"]["_d"], false);
  EXPECT_EQ(accounts["bob"]["_d"], true);
  EXPECT_EQ(DefaultAccount(), std::make_pair(std::string("bob"), std::string("pw-b"))) << "after stop and start";

  // Saving alice again replaces her entry where it stands.
  EXPECT_EQ(Config()->SaveAccount(Account(L"alice", L"pw-a2"), 1, 1), 1);
  accounts = SavedAccountsSection();
  EXPECT_EQ(accounts.begin().key(), "alice");
  EXPECT_EQ(accounts["bob"]["_d"], false);
  EXPECT_EQ(DefaultAccount(), std::make_pair(std::string("alice"), std::string("pw-a2")));
}

TEST_F(SavedAccounts, ThePasswordIsStoredOnlyWhenItIsRemembered)
{
  struct Case {
    int makeDefault;
    bool isDefault;
    bool passwordStored;
  } cases[] = {
    {1, true, true},
    {0, false, false},  // "remember my password" unchecked: a password stored before goes too
    {1, true, true},
    {2, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Config()->SaveAccount(Account(L"carol", L"secret"), c.makeDefault, 1), 1);
    CJsonValue carol = SavedAccountsSection()["carol"];
    EXPECT_EQ(carol["_d"], c.isDefault) << c.makeDefault;
    std::string stored = carol["p"];
    EXPECT_EQ(stored.size(), c.passwordStored ? 172u : 0u) << c.makeDefault;
    EXPECT_EQ(m_host.ReadSettings().find("secret"), std::string::npos) << "never in clear";
    EXPECT_EQ(DefaultAccount().second, c.passwordStored ? "secret" : "") << c.makeDefault;
  }
}

// The texts are encrypted as bytes of the ANSI code page; a password with
// characters outside it must still come back as it was typed.
TEST_F(SavedAccounts, PasswordsOfAnyScriptComeBackAsTheyWere)
{
  const wchar_t* const passwords[] = {
    L"plain-ascii",
    L"p\x00E4ssw\x00F6rd",                      // in the Western code page
    L"\x043F\x0430\x0440\x043E\x043B\x044C",  // Cyrillic
    L"\x5BC6\x7801\xD83D\xDE00",              // CJK and a character beyond the BMP
    L"\x0001U8:bWFyaw==",                       // what such a password is stored as
    L"",
  };
  for (const wchar_t* password : passwords) {
    IUserProfile* frank = Account(L"frank", password);
    EXPECT_EQ(Config()->SaveAccount(frank, 1, 1), 1);
    EXPECT_EQ(DefaultAccount().second, Utf8(password)) << "before the stop: " << Utf8(password);
    SavedAccountsSection();
    EXPECT_EQ(DefaultAccount().second, Utf8(password)) << "after stop and start: " << Utf8(password);
    if (password[0] != 0) {
      EXPECT_EQ(m_host.ReadSettings().find(Utf8(password)), std::string::npos) << "never in clear";
    }
  }
}

TEST_F(SavedAccounts, StatusAndTheFirstThreeCustomStatusesRoundTrip)
{
  IUserProfile* dave = Account(L"dave", L"pw", STATUS_BUSY);
  IUserProfile_01* part = Part01(dave);
  ASSERT_NE(part, nullptr);
  part->SetLastStatus(STATUS_AWAY);
  for (int id = 1; id <= 4; ++id) {
    CString text;
    text.Format(L"status %d", id);
    part->AddStatus(new eSAVED_STATUS(STATUS_AWAY, text, id, id == 2));
  }
  // The three that are kept are the map's first three.
  std::vector<int> expectedIds;
  POSITION pos = part->GetCustomStatus()->GetStartPosition();
  while (pos != nullptr && expectedIds.size() < 3) {
    WORD key = 0;
    void* value = nullptr;
    part->GetCustomStatus()->GetNextAssoc(pos, key, value);
    expectedIds.push_back(static_cast<eSAVED_STATUS*>(value)->id);
  }
  part->Release();

  struct Case {
    int useCurrentStatus;
    int savedStatus;
  } cases[] = {{1, STATUS_BUSY}, {0, STATUS_AWAY}};
  for (const Case& c : cases) {
    EXPECT_EQ(Config()->SaveAccount(dave, 1, c.useCurrentStatus), 1);
    CJsonValue saved = SavedAccountsSection()["dave"];
    std::vector<std::string> order;
    for (auto& member : saved.items())
      order.push_back(member.key());
    EXPECT_EQ(order, (std::vector<std::string>{"_d", "def_stat", "custom_stat", "p"}));
    EXPECT_EQ(saved["def_stat"], c.savedStatus);
    ASSERT_EQ(saved["custom_stat"].size(), 3u);
    EXPECT_EQ(saved["custom_stat"].begin().key(), "stat1");

    CRecord<IUserProfile> loaded(m_host.NewProfile());
    EXPECT_EQ(Config()->LoadAccountStatuses(L"dave", loaded.Get()), 1);
    IUserProfile_01* loadedPart = Part01(loaded.Get());
    EXPECT_EQ(loadedPart->GetLastStatus(), c.savedStatus);
    CMapWordToPtr* statuses = loadedPart->GetCustomStatus();
    ASSERT_EQ(statuses->GetCount(), 3);
    for (int id : expectedIds) {
      void* value = nullptr;
      ASSERT_TRUE(statuses->Lookup(static_cast<WORD>(id), value)) << id;
      eSAVED_STATUS* status = static_cast<eSAVED_STATUS*>(value);
      CString text;
      text.Format(L"status %d", id);
      EXPECT_EQ(Utf8(status->message), Utf8(text));
      EXPECT_EQ(status->state, STATUS_AWAY);
      EXPECT_EQ(status->selected, id == 2);
    }
    loadedPart->Release();
  }
}

TEST_F(SavedAccounts, AccountsWithoutCustomStatusesStoreNoneAndLoadOnlyTheirStatus)
{
  // A new profile's status is none of the presence values.
  IUserProfile* erin = Account(L"erin", L"pw");
  erin->setStatus(static_cast<tagSTATUS>(-1));
  EXPECT_EQ(Config()->SaveAccount(erin, 0, 1), 1);
  CJsonValue saved = SavedAccountsSection()["erin"];
  EXPECT_FALSE(saved.contains("custom_stat"));
  EXPECT_EQ(saved["def_stat"], -1);

  struct Case {
    const wchar_t* id;
    int result;
  } cases[] = {
    {L"erin", 0},   // known, but no custom statuses
    {L"Erin", 0},   // the id matches exactly or not at all
    {L"nobody", 0},
  };
  for (const Case& c : cases) {
    CRecord<IUserProfile> loaded(m_host.NewProfile());
    IUserProfile_01* part = Part01(loaded.Get());
    part->SetLastStatus(STATUS_OFFLINE);
    EXPECT_EQ(Config()->LoadAccountStatuses(c.id, loaded.Get()), c.result);
    EXPECT_EQ(part->GetLastStatus(), CString(c.id) == L"erin" ? STATUS_AVAILABLE : STATUS_OFFLINE)
      << "a negative saved status becomes 0";
    part->Release();
  }
}

} // namespace
