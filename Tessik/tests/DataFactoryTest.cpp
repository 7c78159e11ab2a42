// Both data factories by type code.
#include "Tessik/tests/TessikModule.h"

namespace {

struct FactoryCase {
  int code;
  bool created;           // IDataFactory2 makes a record for it
  int mainType;           // GetType of the record made
  const char* what;
};

// Every type code of the range, and codes outside it.
const FactoryCase kFactoryCases[] = {
  {0, false, 0, "below the range"},
  {20, true, 20, "application event"},
  {1, true, 1, "user profile"},
  {2, true, 2, "buddy profile"},
  {28, true, 2, "buddy profile as its part 01"},
  {3, true, 3, "buddy list"},
  {6, true, 6, "connection properties"},
  {7, true, 7, "system message"},
  {8, true, 8, "message"},
  {27, true, 8, "message as its part 01"},
  {32, true, 8, "message as its part 02"},
  {15, true, 15, "message attachment"},
  {19, true, 19, "message list"},
  {22, true, 22, "transport"},
  {23, true, 23, "web request"},
  {33, true, 33, "XMPP connection properties"},
  {34, true, 34, "access tokens"},
  {4, true, 4, "credit"},
  {5, true, 5, "credit list"},
  {9, true, 9, "plug-in description"},
  {10, true, 10, "plug-in UI element"},
  {29, true, 10, "plug-in UI element as its second part"},
  {11, true, 11, "plug-in UI element action"},
  {12, true, 12, "plug-in event data"},
  {13, true, 13, "plug-in window element"},
  {25, true, 25, "plug-in window control"},
  {18, true, 18, "plug-in control command"},
  {14, true, 14, "data source"},
  {16, true, 16, "ad"},
  {17, true, 17, "ad list"},
  {21, true, 21, "data collection"},
  {24, true, 24, "generic event"},
  {30, true, 30, "generic data"},
  {26, false, 0, "user-profile part 01 is never created"},
  {31, false, 0, "user-profile part 02 is never created"},
  {35, false, 0, "above the range"},
  {-1, false, 0, "negative code"},
};

TEST(DataFactory, CreatesRecordsByTypeCode)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Factory(), nullptr);
  for (const FactoryCase& c : kFactoryCases) {
    IDataContainer* record = reinterpret_cast<IDataContainer*>(0x1);
    int result = tessik.Factory()->CreateInstance(static_cast<tagCONTAINER_DATATYPE>(c.code), &record);
    EXPECT_EQ(result, c.created ? 1 : 0) << c.what;
    if (!c.created) {
      EXPECT_EQ(record, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(record->GetType(), c.mainType) << c.what;
    EXPECT_EQ(tessik.Factory()->ReleaseInstance(&record), 1) << c.what;
    EXPECT_NE(record, nullptr) << "ReleaseInstance leaves the caller's pointer";
  }
}

TEST(DataFactory, NullPointersAreRefused)
{
  CTessikModule tessik;
  ASSERT_NE(tessik.Factory(), nullptr);
  EXPECT_EQ(tessik.Factory()->CreateInstance(CDT_APPLICATION_EVENT, nullptr), 0);
  IDataContainer* none = nullptr;
  EXPECT_EQ(tessik.Factory()->ReleaseInstance(&none), 0);
  EXPECT_EQ(tessik.Factory()->ReleaseInstance(nullptr), 0);
}

TEST(DataFactory, ReleaseBeyondTheLastReferenceChangesNothing)
{
  CTessikModule tessik;
  IDataContainer* record = tessik.Create(CDT_APPLICATION_EVENT);
  ASSERT_NE(record, nullptr);
  record->AddRef();
  EXPECT_EQ(record->Release(), 1);
  EXPECT_EQ(record->Release(), 1);  // the last one: destroyed
}

class LegacyFactory : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_NE(m_tessik.Module(), nullptr);
    m_create = GetModuleExport<PFN_CreateDataFactoryInstance>(m_tessik.Module(), "CreateDataFactoryInstance");
    m_free = GetModuleExport<PFN_FreeDataFactoryInstance>(m_tessik.Module(), "FreeDataFactoryInstance");
    ASSERT_NE(m_create, nullptr);
    ASSERT_NE(m_free, nullptr);
  }
  CTessikModule m_tessik;
  PFN_CreateDataFactoryInstance m_create = nullptr;
  PFN_FreeDataFactoryInstance m_free = nullptr;
};

TEST_F(LegacyFactory, ExportsRefuseNullAndFreeClearsThePointer)
{
  EXPECT_EQ(m_create(nullptr), static_cast<HRESULT>(0x80004005));
  EXPECT_EQ(m_free(nullptr), static_cast<HRESULT>(0x80004005));
  IDataFactory* none = nullptr;
  EXPECT_EQ(m_free(&none), static_cast<HRESULT>(0x80004005));

  IDataFactory* factory = nullptr;
  ASSERT_EQ(m_create(&factory), S_OK);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(m_free(&factory), S_OK);
  EXPECT_EQ(factory, nullptr);
}

TEST_F(LegacyFactory, KnowsOnlyItsOwnCodesAndCopiesNothing)
{
  IDataFactory* factory = nullptr;
  ASSERT_EQ(m_create(&factory), S_OK);
  for (int code : {20, 22, 23, 24, 25, 28, 29, 30, 33, 34, 0, 35}) {
    IDataContainer* record = reinterpret_cast<IDataContainer*>(0x1);
    EXPECT_EQ(factory->CreateInstance(static_cast<tagCONTAINER_DATATYPE>(code), &record), 0) << code;
    EXPECT_EQ(record, nullptr) << code;
  }
  EXPECT_EQ(factory->CreateInstance(CDT_USER_PROFILE, nullptr), 0);
  IDataContainer* a = nullptr;
  IDataContainer* b = nullptr;
  EXPECT_EQ(factory->Copy(CDT_USER_PROFILE, &a, &b), 0);
  m_free(&factory);
}

TEST_F(LegacyFactory, ReleaseInstanceGivesBackOneReferenceOfAKnownCode)
{
  IDataFactory* factory = nullptr;
  ASSERT_EQ(m_create(&factory), S_OK);
  EXPECT_EQ(factory->ReleaseInstance(CDT_USER_PROFILE, nullptr), 0);

  // A record another holder still uses survives the legacy release.
  IDataContainer* shared = m_tessik.Create(CDT_APPLICATION_EVENT);
  ASSERT_NE(shared, nullptr);
  shared->AddRef();
  IDataContainer* mine = shared;
  EXPECT_EQ(factory->ReleaseInstance(CDT_SYSTEM_MESSAGE, &mine), 1);
  EXPECT_EQ(mine, nullptr);
  EXPECT_EQ(shared->GetType(), CDT_APPLICATION_EVENT);

  // An unknown code clears the pointer and releases nothing.
  IDataContainer* other = shared;
  EXPECT_EQ(factory->ReleaseInstance(CDT_WEB_REQUEST, &other), 0);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(shared->Release(), 1);
  m_free(&factory);
}

} // namespace
