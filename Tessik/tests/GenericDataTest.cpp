// The data source, the data collection, generic data and the generic event:
// what they keep of the records given to them and how their copies behave.
#include "Shared/IAdsAndCredits.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IGenericData.h"
#include "Shared/IUserProfile.h"
#include "Tessik/tests/RecordTest.h"

namespace {

class GenericData : public CRecordTest {
protected:
  // A record whose content is easy to tell apart: a credit named provider.
  ICredit* MakeMarker(const wchar_t* provider) const
  {
    ICredit* credit = Make<ICredit>(CDT_CREDIT);
    if (credit != nullptr)
      credit->setProvider(provider);
    return credit;
  }
  static CString MarkerOf(IDataContainer* record)
  {
    TReleaseRef<ICredit> credit(RecordPart<ICredit>(record, CDT_CREDIT));
    return credit ? credit->getProvider() : CString(L"<not a credit>");
  }
};

TEST_F(GenericData, DataSourceKeepsAClonePerSetDataAndIgnoresNull)
{
  TReleaseRef<IDataSource> source(Make<IDataSource>(CDT_DATA_SOURCE));
  TReleaseRef<ICredit> first(MakeMarker(L"first"));
  TReleaseRef<ICredit> second(MakeMarker(L"second"));
  ASSERT_TRUE(source && first && second);
  EXPECT_EQ(source->GetData(), nullptr);

  LONG credits = Live(CDT_CREDIT);
  source->SetDataType(CDT_CREDIT);
  source->SetData(first.Get());
  ASSERT_NE(source->GetData(), nullptr);
  EXPECT_NE(source->GetData(), static_cast<IDataContainer*>(first.Get()));
  first->setProvider(L"changed");
  EXPECT_EQ(MarkerOf(source->GetData()), CString(L"first"));
  EXPECT_EQ(Live(CDT_CREDIT), credits + 1);

  source->SetData(nullptr);
  EXPECT_EQ(MarkerOf(source->GetData()), CString(L"first")) << "null changes nothing";
  source->SetData(second.Get());
  EXPECT_EQ(MarkerOf(source->GetData()), CString(L"second"));
  EXPECT_EQ(Live(CDT_CREDIT), credits + 1) << "the clone before is released";
  EXPECT_EQ(source->GetDataType(), CDT_CREDIT);

  TReleaseRef<IDataSource> clone(CloneOf(source.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetDataType(), CDT_CREDIT);
  EXPECT_NE(clone->GetData(), source->GetData());
  source.Reset();
  EXPECT_EQ(MarkerOf(clone->GetData()), CString(L"second"));
}

TEST_F(GenericData, DataSourceHandsOutTheProfilePartsOfItsRecord)
{
  TReleaseRef<IBuddyProfile> contact(Make<IBuddyProfile>(CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(Make<IUserProfile>(CDT_USER_PROFILE));
  TReleaseRef<ICredit> credit(MakeMarker(L"x"));
  ASSERT_TRUE(contact && user && credit);
  struct Case {
    IDataContainer* kept;
    int buddy;
    int userPart;
    const char* what;
  };
  const Case cases[] = {
    {contact.Get(), 1, 1, "a contact answers both"},
    {user.Get(), 0, 1, "a user profile answers only the user part"},
    {credit.Get(), 0, 0, "another record answers neither"},
    {nullptr, 0, 0, "nothing kept"},
  };
  for (const Case& c : cases) {
    TReleaseRef<IDataSource> source(Make<IDataSource>(CDT_DATA_SOURCE));
    ASSERT_TRUE(source);
    source->SetData(c.kept);
    IBuddyProfile* buddy = reinterpret_cast<IBuddyProfile*>(0x1);
    IUserProfile* profile = reinterpret_cast<IUserProfile*>(0x1);
    EXPECT_EQ(source->GetDataInterface(&buddy), c.buddy) << c.what;
    EXPECT_EQ(source->GetDataInterface(&profile), c.userPart) << c.what;
    EXPECT_EQ(buddy != nullptr, c.buddy == 1) << c.what << ": null when not found";
    EXPECT_EQ(profile != nullptr, c.userPart == 1) << c.what << ": null when not found";
    if (buddy != nullptr) {
      EXPECT_EQ(buddy->GetType(), CDT_BUDDY_PROFILE) << c.what;
      buddy->Release();
    }
    if (profile != nullptr) {
      EXPECT_EQ(static_cast<IDataContainer*>(profile)->GetType(), c.kept->GetType()) << c.what;
      profile->Release();
    }
  }
  TReleaseRef<IDataSource> source(Make<IDataSource>(CDT_DATA_SOURCE));
  source->SetData(contact.Get());
  EXPECT_EQ(source->GetDataInterface(static_cast<IUserProfile**>(nullptr)), 0);
}

TEST_F(GenericData, CollectionHoldsClonesInOrder)
{
  TReleaseRef<ITvDataCollection> collection(Make<ITvDataCollection>(CDT_DATA_COLLECTION));
  ASSERT_TRUE(collection);
  EXPECT_EQ(collection->GetHeadPosition(), nullptr);
  collection->SetDataType(CDT_CREDIT);
  const wchar_t* names[] = {L"a", L"b", L"c"};
  LONG credits = Live(CDT_CREDIT);
  for (const wchar_t* name : names) {
    TReleaseRef<ICredit> credit(MakeMarker(name));
    int before = collection->GetCount();
    EXPECT_EQ(collection->Add(credit.Get()), 0);
    EXPECT_EQ(collection->GetCount(), before + 1);
  }
  EXPECT_EQ(Live(CDT_CREDIT), credits + 3) << "the collection's own clones";

  TReleaseRef<ITvDataCollection> clone(CloneOf(collection.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetDataType(), CDT_CREDIT);
  EXPECT_EQ(Live(CDT_CREDIT), credits + 6);
  POSITION pos = clone->GetHeadPosition();
  for (const wchar_t* name : names) {
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(MarkerOf(clone->GetNext(pos)), CString(name));
  }
  EXPECT_EQ(pos, nullptr);

  // RemoveAt of the head releases that record only.
  pos = collection->GetHeadPosition();
  collection->RemoveAt(pos);
  EXPECT_EQ(collection->GetCount(), 2);
  pos = collection->GetHeadPosition();
  EXPECT_EQ(MarkerOf(collection->GetNext(pos)), CString(L"b"));
  EXPECT_EQ(Live(CDT_CREDIT), credits + 5);
  collection->clear();
  EXPECT_EQ(collection->GetCount(), 0);
  EXPECT_EQ(Live(CDT_CREDIT), credits + 3);
}

TEST_F(GenericData, EntriesHoldTextNumberAndRecordSideBySide)
{
  TReleaseRef<IGenericDataContainer> data(Make<IGenericDataContainer>(CDT_GENERIC_DATA));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->SetValue(L"a", 5), 1);
  EXPECT_EQ(data->SetValue(L"n", -1), 1);
  EXPECT_EQ(data->SetValue(L"z", 0), 1);
  EXPECT_EQ(data->SetValue(L"t", CString(L"text")), 1);
  EXPECT_EQ(data->SetValue(L"A", CString(L"upper")), 1);

  struct Case {
    const wchar_t* key;
    int found;  // every getter agrees on presence
    const wchar_t* text;
    int number;
    BOOL truth;
    const char* what;
  };
  const Case cases[] = {
    {L"a", 1, L"", 5, 1, "made by the integer setter: empty text"},
    {L"n", 1, L"", -1, 1, "a negative integer is true"},
    {L"z", 1, L"", 0, 0, "zero is false"},
    {L"t", 1, L"text", 0, 0, "made by the text setter: integer 0"},
    {L"A", 1, L"upper", 0, 0, "keys are case-sensitive"},
    {L"b", 0, L"untouched", 77, 77, "a missing key leaves the out-values"},
  };
  for (const Case& c : cases) {
    CString text(L"untouched");
    int number = 77;
    BOOL truth = 77;
    EXPECT_EQ(data->GetValue(c.key, &text) != 0, c.found != 0) << c.what;
    EXPECT_EQ(data->GetValue(c.key, &number) != 0, c.found != 0) << c.what;
    EXPECT_EQ(data->GetValueBool(c.key, &truth) != 0, c.found != 0) << c.what;
    EXPECT_EQ(text, CString(c.text)) << c.what;
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(truth, c.truth) << c.what;
  }
  EXPECT_EQ(data->GetValue(L"a", static_cast<int*>(nullptr)), 0);
  EXPECT_EQ(data->GetValue(L"a", static_cast<IDataContainer**>(nullptr)), 0);
}

TEST_F(GenericData, RecordEntriesAreClonedInAndOut)
{
  TReleaseRef<IGenericDataContainer> data(Make<IGenericDataContainer>(CDT_GENERIC_DATA));
  TReleaseRef<ICredit> marker(MakeMarker(L"kept"));
  ASSERT_TRUE(data && marker);
  EXPECT_EQ(data->SetValue(L"r", 9), 1);
  EXPECT_EQ(data->SetValue(L"r", static_cast<IDataContainer*>(marker.Get())), 1);
  marker->setProvider(L"changed");

  IDataContainer* out = nullptr;
  ASSERT_EQ(data->GetValue(L"r", &out), 1);
  TReleaseRef<IDataContainer> first(out);
  ASSERT_TRUE(first);
  EXPECT_NE(first.Get(), static_cast<IDataContainer*>(marker.Get()));
  EXPECT_EQ(MarkerOf(first.Get()), CString(L"kept"));
  int number = 0;
  EXPECT_EQ(data->GetValue(L"r", &number), 1);
  EXPECT_EQ(number, 9) << "the record joins the entry's integer";

  // Each read is a new clone owned by the caller.
  ASSERT_EQ(data->GetValue(L"r", &out), 1);
  TReleaseRef<IDataContainer> second(out);
  EXPECT_NE(second.Get(), first.Get());

  // An entry without a record, a missing key and a null record.
  out = reinterpret_cast<IDataContainer*>(0x1);
  EXPECT_EQ(data->SetValue(L"plain", CString(L"x")), 1);
  EXPECT_EQ(data->GetValue(L"plain", &out), 0);
  EXPECT_EQ(data->GetValue(L"missing", &out), 0);
  EXPECT_EQ(out, reinterpret_cast<IDataContainer*>(0x1));
  EXPECT_EQ(data->SetValue(L"null", static_cast<IDataContainer*>(nullptr)), 0);
  EXPECT_EQ(data->GetValue(L"null", &number), 0) << "a refused record makes no entry";

  // Replacing the record releases the clone before.
  LONG credits = Live(CDT_CREDIT);
  TReleaseRef<ICredit> other(MakeMarker(L"other"));
  EXPECT_EQ(data->SetValue(L"r", static_cast<IDataContainer*>(other.Get())), 1);
  EXPECT_EQ(Live(CDT_CREDIT), credits + 1);
}

TEST_F(GenericData, CloneOfGenericDataSharesNothing)
{
  TReleaseRef<IGenericDataContainer> data(Make<IGenericDataContainer>(CDT_GENERIC_DATA));
  TReleaseRef<ICredit> marker(MakeMarker(L"kept"));
  ASSERT_TRUE(data && marker);
  data->SetValue(L"r", static_cast<IDataContainer*>(marker.Get()));
  data->SetValue(L"r", CString(L"text"));
  data->SetValue(L"r", 3);
  data->SetValue(L"s", CString(L"only text"));

  LONG credits = Live(CDT_CREDIT);
  TReleaseRef<IGenericDataContainer> clone(CloneOf(data.Get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(Live(CDT_CREDIT), credits + 1) << "the clone keeps a record of its own";
  data->SetValue(L"r", CString(L"changed"));
  data.Reset();
  EXPECT_EQ(Live(CDT_CREDIT), credits);

  CString text;
  int number = 0;
  IDataContainer* out = nullptr;
  EXPECT_EQ(clone->GetValue(L"r", &text), 1);
  EXPECT_EQ(text, CString(L"text"));
  EXPECT_EQ(clone->GetValue(L"r", &number), 1);
  EXPECT_EQ(number, 3);
  ASSERT_EQ(clone->GetValue(L"r", &out), 1);
  TReleaseRef<IDataContainer> record(out);
  EXPECT_EQ(MarkerOf(record.Get()), CString(L"kept"));
  EXPECT_EQ(clone->GetValue(L"s", &text), 1);
  EXPECT_EQ(text, CString(L"only text"));
}

TEST_F(GenericData, EventParameterNamesFormASet)
{
  TReleaseRef<IGenericEvent> event(Make<IGenericEvent>(CDT_GENERIC_EVENT));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->GetId(), 0);
  EXPECT_EQ(event->SetParam(L"x"), 1);
  EXPECT_EQ(event->SetParam(L"x"), 1);
  EXPECT_EQ(event->SetParam(L"X"), 1);
  EXPECT_EQ(event->SetParam(L"y"), 1);
  EXPECT_NE(event->RemoveParam(L"y"), 0);
  EXPECT_EQ(event->RemoveParam(L"y"), 0);
  EXPECT_EQ(event->RemoveParam(L"absent"), 0);
  event->SetId(12);
  event->SetName(L"call");

  CStringArray names;
  names.Add(L"stale");
  EXPECT_EQ(event->GetParamNames(names), 2);
  ASSERT_EQ(names.GetSize(), 2);
  EXPECT_TRUE((names[0] == L"x" && names[1] == L"X") || (names[0] == L"X" && names[1] == L"x"));

  TReleaseRef<IGenericEvent> clone(CloneOf(event.Get()));
  ASSERT_TRUE(clone);
  event->SetParam(L"later");
  event.Reset();
  EXPECT_EQ(clone->GetId(), 12);
  EXPECT_EQ(clone->GetName(), CString(L"call"));
  EXPECT_EQ(clone->GetParamNames(names), 2);
}

} // namespace
