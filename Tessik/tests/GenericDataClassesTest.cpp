// Constructors, copy construction and assignment of the data source.
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "TavuroGTest.h"
#include "Tessik/CCredit.h"
#include "Tessik/CTvDataSource.h"

namespace {

CString ProviderOf(IDataSource& source)
{
  ICredit* credit = nullptr;
  if (source.GetData() == nullptr ||
      !source.GetData()->GetDataInterface(CDT_CREDIT, reinterpret_cast<void**>(&credit)))
    return L"<none>";
  CString provider = credit->getProvider();
  credit->Release();
  return provider;
}

TEST(GenericDataClasses, DataSourceConstructorKeepsAClone)
{
  CCredit credit(L"given", 0, 0);
  CTvDataSource source(CDT_CREDIT, &credit);
  EXPECT_EQ(source.GetDataType(), CDT_CREDIT);
  EXPECT_NE(source.GetData(), static_cast<IDataContainer*>(&credit));
  EXPECT_EQ(ProviderOf(source), CString(L"given"));
  CTvDataSource empty(CDT_USER_PROFILE, nullptr);
  EXPECT_EQ(empty.GetData(), nullptr);

  // The two-argument SetData sets the type, then keeps a clone.
  empty.SetData(CDT_CREDIT, &credit);
  EXPECT_EQ(empty.GetDataType(), CDT_CREDIT);
  EXPECT_EQ(ProviderOf(empty), CString(L"given"));
}

TEST(GenericDataClasses, DataSourceAssignmentTakesTheRecordOnlyWhenTheSourceHasOne)
{
  LONG credits = CLiveRecordCount::Get(CDT_CREDIT);
  {
    CCredit mine(L"mine", 0, 0);
    CCredit theirs(L"theirs", 0, 0);
    struct Case {
      bool targetKeeps;
      bool sourceKeeps;
      const wchar_t* after;
    };
    const Case cases[] = {
      {true, true, L"theirs"},
      {true, false, L"mine"},
      {false, true, L"theirs"},
      {false, false, L"<none>"},
    };
    for (const Case& c : cases) {
      CTvDataSource target(CDT_BUDDY_PROFILE, c.targetKeeps ? &mine : nullptr);
      CTvDataSource source(CDT_CREDIT, c.sourceKeeps ? &theirs : nullptr);
      target = source;
      EXPECT_EQ(target.GetDataType(), CDT_CREDIT);
      EXPECT_EQ(ProviderOf(target), CString(c.after));
      if (c.sourceKeeps) {
        EXPECT_NE(target.GetData(), source.GetData()) << "a clone of its own";
      }
      CTvDataSource built(source);
      EXPECT_EQ(ProviderOf(built), CString(c.sourceKeeps ? L"theirs" : L"<none>"));
    }
  }
  EXPECT_EQ(CLiveRecordCount::Get(CDT_CREDIT), credits);
}

} // namespace
