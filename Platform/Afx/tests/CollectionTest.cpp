// Lists, arrays and maps of the class library: iteration, removal while
// iterating, positions, growth, bad indexes and the typed collections.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxTestHelpers.h"

using afx_test::ThrownClass;

namespace {

std::vector<int> Forward(const CList<int, int>& list)
{
  std::vector<int> out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    out.push_back(list.GetNext(pos));
  return out;
}

std::vector<int> Backward(const CList<int, int>& list)
{
  std::vector<int> out;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
    out.push_back(list.GetPrev(pos));
  return out;
}

std::vector<int> Elements(const CArray<int, int>& array)
{
  return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

TEST(CListIteration, VisitsEveryElementOnceInBothDirections)
{
  // More elements than one block of nodes, so iteration crosses blocks.
  for (INT_PTR blockSize : {1, 3, 10}) {
    CList<int, int> list(blockSize);
    std::vector<int> expected;
    for (int i = 0; i < 25; ++i) {
      list.AddTail(i);
      expected.push_back(i);
    }
    EXPECT_EQ(Forward(list), expected) << "block size " << blockSize;
    std::vector<int> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(Backward(list), reversed) << "block size " << blockSize;
    EXPECT_EQ(list.GetCount(), 25);
  }
}

TEST(CListIteration, RemovalByPositionWhileWalking)
{
  struct Case {
    const char* what;
    bool (*drop)(int);
    std::vector<int> kept;
  };
  const Case cases[] = {
    {"every even element", [](int v) { return v % 2 == 0; }, {1, 3, 5, 7}},
    {"the head only", [](int v) { return v == 0; }, {1, 2, 3, 4, 5, 6, 7}},
    {"the tail only", [](int v) { return v == 7; }, {0, 1, 2, 3, 4, 5, 6}},
    {"everything", [](int) { return true; }, {}},
    {"nothing", [](int) { return false; }, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    CList<int, int> list(3);
    for (int i = 0; i < 8; ++i)
      list.AddTail(i);
    std::vector<int> visited;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
      POSITION current = pos;
      int value = list.GetNext(pos);
      visited.push_back(value);
      if (c.drop(value))
        list.RemoveAt(current);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << c.what;
    EXPECT_EQ(Forward(list), c.kept) << c.what;
    EXPECT_EQ(Backward(list), std::vector<int>(c.kept.rbegin(), c.kept.rend())) << c.what;
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(c.kept.size())) << c.what;
    // A list emptied by removal is usable again.
    list.AddHead(42);
    EXPECT_EQ(list.GetHead(), 42) << c.what;
  }
}

TEST(CListEdit, InsertsFindsAndRemovesAtEnds)
{
  CList<int, int> list;
  POSITION p2 = list.AddTail(2);
  list.AddHead(1);
  list.InsertAfter(p2, 4);
  POSITION p3 = list.InsertBefore(list.Find(4), 3);
  list.InsertBefore(list.GetHeadPosition(), 0);
  list.InsertAfter(list.GetTailPosition(), 5);
  list.InsertAfter(nullptr, 6);
  list.InsertBefore(nullptr, -1);
  EXPECT_EQ(Forward(list), (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(list.GetAt(p3), 3);
  list.SetAt(p3, 33);
  EXPECT_EQ(list.GetAt(list.FindIndex(4)), 33);
  EXPECT_EQ(list.FindIndex(8), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  list.AddTail(33);
  POSITION first = list.Find(33);
  POSITION second = list.Find(33, first);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.GetAt(second), 33);
  EXPECT_EQ(list.Find(33, second), nullptr);
  EXPECT_EQ(list.Find(99), nullptr);

  EXPECT_EQ(list.RemoveHead(), -1);
  EXPECT_EQ(list.RemoveTail(), 33);
  EXPECT_EQ(list.GetHead(), 0);
  EXPECT_EQ(list.GetTail(), 6);

  // A list appended to itself doubles, once.
  CList<int, int> twice;
  twice.AddTail(1);
  twice.AddTail(2);
  twice.AddTail(&twice);
  twice.AddHead(&twice);
  EXPECT_EQ(Forward(twice), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));

  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CListEdit, EmptyListAndNullPositionsThrowInvalidArgument)
{
  CList<CString, const CString&> list;
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
    {"GetHead", [&] { list.GetHead(); }},
    {"GetTail", [&] { list.GetTail(); }},
    {"RemoveHead", [&] { list.RemoveHead(); }},
    {"RemoveTail", [&] { list.RemoveTail(); }},
    {"GetAt(null)", [&] { list.GetAt(nullptr); }},
    {"RemoveAt(null)", [&] { list.RemoveAt(nullptr); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThrownClass(c.call), "CInvalidArgException") << c.what;
}

TEST(CStringListValue, CopiesAreIndependent)
{
  CStringList tokens;
  tokens.AddTail(L"a");
  tokens.AddTail(CString(L"b"));
  CStringList copy(tokens);
  copy.AddTail(L"c");
  tokens.GetHead() = L"changed";
  CStringList assigned;
  assigned.AddTail(L"old");
  assigned = copy;
  copy.RemoveAll();

  ASSERT_EQ(assigned.GetCount(), 3);
  POSITION pos = assigned.GetHeadPosition();
  EXPECT_EQ(assigned.GetNext(pos), CString(L"a"));
  EXPECT_EQ(assigned.GetNext(pos), CString(L"b"));
  EXPECT_EQ(assigned.GetNext(pos), CString(L"c"));
  EXPECT_EQ(tokens.GetCount(), 2);
  EXPECT_EQ(tokens.GetHead(), CString(L"changed"));
  EXPECT_NE(assigned.Find(L"b"), nullptr);
  EXPECT_EQ(assigned.Find(L"B"), nullptr);
}

TEST(CArrayGrowth, SizesInsertsAndRemoves)
{
  struct Case {
    const char* what;
    std::function<void(CArray<int, int>&)> edit;
    std::vector<int> expected;
  };
  const Case cases[] = {
    {"SetSize grows with zeros", [](CArray<int, int>& a) { a.SetSize(5); }, {0, 1, 2, 0, 0}},
    {"SetSize shrinks", [](CArray<int, int>& a) { a.SetSize(1); }, {0}},
    {"SetSize 0 empties", [](CArray<int, int>& a) { a.SetSize(0); }, {}},
    {"InsertAt the front", [](CArray<int, int>& a) { a.InsertAt(0, 9); }, {9, 0, 1, 2}},
    {"InsertAt the middle, twice", [](CArray<int, int>& a) { a.InsertAt(1, 7, 2); }, {0, 7, 7, 1, 2}},
    {"InsertAt past the end", [](CArray<int, int>& a) { a.InsertAt(5, 8); }, {0, 1, 2, 0, 0, 8}},
    {"RemoveAt the middle", [](CArray<int, int>& a) { a.RemoveAt(1); }, {0, 2}},
    {"RemoveAt everything", [](CArray<int, int>& a) { a.RemoveAt(0, 3); }, {}},
    {"RemoveAt nothing at the end", [](CArray<int, int>& a) { a.RemoveAt(3, 0); }, {0, 1, 2}},
    {"SetAtGrow past the end", [](CArray<int, int>& a) { a.SetAtGrow(4, 4); }, {0, 1, 2, 0, 4}},
    {"SetAt inside", [](CArray<int, int>& a) { a.SetAt(2, 5); }, {0, 1, 5}},
    {"ElementAt writes", [](CArray<int, int>& a) { a.ElementAt(0) = 6; }, {6, 1, 2}},
    {"operator[] writes", [](CArray<int, int>& a) { a[1] = 3; }, {0, 3, 2}},
    {"Append", [](CArray<int, int>& a) {
       CArray<int, int> b;
       b.Add(3);
       b.Add(4);
       EXPECT_EQ(a.Append(b), 3);
     }, {0, 1, 2, 3, 4}},
    {"Copy", [](CArray<int, int>& a) {
       CArray<int, int> b;
       b.Add(5);
       a.Copy(b);
     }, {5}},
    {"InsertAt an array", [](CArray<int, int>& a) {
       CArray<int, int> b;
       b.Add(5);
       b.Add(6);
       a.InsertAt(1, &b);
     }, {0, 5, 6, 1, 2}},
    {"FreeExtra keeps the elements", [](CArray<int, int>& a) { a.FreeExtra(); }, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    CArray<int, int> array;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(array.Add(i), i);
    c.edit(array);
    EXPECT_EQ(Elements(array), c.expected) << c.what;
    EXPECT_EQ(array.GetUpperBound(), static_cast<INT_PTR>(c.expected.size()) - 1) << c.what;
  }
}

TEST(CArrayGrowth, AddingAnOwnElementSurvivesReallocation)
{
  // The argument refers into the storage that growing replaces.
  CArray<CString, const CString&> array;
  array.SetSize(1, 1);
  array[0] = L"first";
  for (int i = 0; i < 40; ++i)
    array.Add(array[0]);
  array.InsertAt(0, array[array.GetUpperBound()]);
  array.SetAtGrow(array.GetSize() + 3, array[1]);
  for (INT_PTR i = 0; i < array.GetSize(); ++i) {
    if (i >= 42 && i < array.GetUpperBound()) {
      EXPECT_TRUE(array[i].IsEmpty()) << i;
    } else {
      EXPECT_EQ(array[i], CString(L"first")) << i;
    }
  }
}

TEST(CArrayGrowth, GrowByLeavesElementsInPlaceAndFreeExtraShrinks)
{
  CArray<int, int> array;
  array.SetSize(0, 8);
  array.Add(1);
  const int* data = array.GetData();
  for (int i = 2; i <= 8; ++i)
    array.Add(i);
  EXPECT_EQ(array.GetData(), data) << "eight elements fit the first allocation";
  array.Add(9);
  EXPECT_EQ(Elements(array), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  array.RemoveAll();
  EXPECT_EQ(array.GetData(), nullptr);
}

TEST(CArrayIndex, OutOfRangeThrowsInvalidArgument)
{
  CStringArray strings;
  strings.Add(L"zero");
  strings.Add(CString(L"one"));
  const CStringArray& constStrings = strings;
  CByteArray bytes;
  bytes.Add(1);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
    {"GetAt(-1)", [&] { constStrings.GetAt(-1); }},
    {"GetAt(size)", [&] { constStrings.GetAt(2); }},
    {"GetAt far beyond", [&] { strings.GetAt(1000); }},
    {"operator[] beyond", [&] { strings[2] = L"x"; }},
    {"const operator[] beyond", [&] { (void)constStrings[5]; }},
    {"SetAt beyond", [&] { strings.SetAt(2, L"x"); }},
    {"ElementAt(-1)", [&] { strings.ElementAt(-1); }},
    {"RemoveAt beyond", [&] { strings.RemoveAt(1, 2); }},
    {"SetSize negative", [&] { strings.SetSize(-1); }},
    {"InsertAt negative", [&] { strings.InsertAt(-1, L"x"); }},
    {"byte array GetAt", [&] { bytes.GetAt(1); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThrownClass(c.call), "CInvalidArgException") << c.what;
  EXPECT_EQ(strings.GetAt(1), CString(L"one"));
  EXPECT_EQ(strings.GetSize(), 2) << "a refused call changes nothing";
}

TEST(CMapIteration, VisitsEveryEntryOnceAndAllowsRemovingTheVisitedOne)
{
  // Many more keys than the 17 buckets of the default table.
  CMapStringToPtr map;
  std::set<std::string> all;
  for (int i = 0; i < 300; ++i) {
    CString key;
    key.Format(L"key-%d", i);
    map.SetAt(key, reinterpret_cast<void*>(static_cast<INT_PTR>(i)));
    all.insert(ToUtf8String(key));
  }
  EXPECT_EQ(map.GetCount(), 300);
  EXPECT_EQ(map.GetHashTableSize(), 17u);

  std::multiset<std::string> visited;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    visited.insert(ToUtf8String(key));
    if (reinterpret_cast<INT_PTR>(value) % 3 != 0) {
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_EQ(visited, std::multiset<std::string>(all.begin(), all.end()));
  EXPECT_EQ(map.GetCount(), 100);

  std::set<INT_PTR> left;
  for (pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(left.insert(reinterpret_cast<INT_PTR>(value)).second) << "visited twice";
    EXPECT_EQ(reinterpret_cast<INT_PTR>(value) % 3, 0);
  }
  EXPECT_EQ(left.size(), 100u);

  // Removing every entry while walking leaves an empty, reusable map.
  for (pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    map.RemoveKey(key);
  }
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map[L"again"] = &map;
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(CMapLookup, TypedMapsStoreFindAndRemove)
{
  CMapStringToString strings;
  strings.SetAt(L"Name", L"value");
  strings[L"name"] = L"lower";
  strings[CString(L"Name")] += L"+";
  CString text;
  EXPECT_TRUE(strings.Lookup(L"Name", text));
  EXPECT_EQ(text, CString(L"value+"));
  EXPECT_TRUE(strings.Lookup(CString(L"name"), text));
  EXPECT_EQ(text, CString(L"lower"));
  EXPECT_FALSE(strings.Lookup(L"NAME", text)) << "keys are case-sensitive";
  EXPECT_EQ(text, CString(L"lower")) << "a failed lookup leaves the value alone";
  LPCWSTR storedKey = nullptr;
  EXPECT_TRUE(strings.LookupKey(L"name", storedKey));
  EXPECT_EQ(CString(storedKey), CString(L"name"));
  EXPECT_TRUE(strings[L"new"].IsEmpty());
  EXPECT_EQ(strings.GetCount(), 3);
  EXPECT_TRUE(strings.RemoveKey(L"new"));
  EXPECT_FALSE(strings.RemoveKey(L"new"));
  EXPECT_EQ(strings.GetCount(), 2);

  CMapWordToPtr words;
  int target = 0;
  for (WORD w : {WORD(0), WORD(1), WORD(17), WORD(34), WORD(0xFFFF)})
    words.SetAt(w, &target);
  void* p = nullptr;
  EXPECT_TRUE(words.Lookup(34, p));
  EXPECT_EQ(p, &target);
  EXPECT_FALSE(words.Lookup(51, p));
  EXPECT_EQ(words[2], nullptr) << "a new entry holds a null pointer";
  EXPECT_EQ(words.GetCount(), 6);

  CMapPtrToPtr pointers;
  int cells[64];
  for (int& c : cells)
    pointers[&c] = &c + 1;
  for (int& c : cells) {
    ASSERT_TRUE(pointers.Lookup(&c, p));
    EXPECT_EQ(p, &c + 1);
  }

  CMapWordToOb objects;
  CStringArray owned;
  objects.SetAt(7, &owned);
  CObject* object = nullptr;
  EXPECT_TRUE(objects.Lookup(7, object));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CStringArray)));
}

TEST(CMapLookup, TemplateMapsWithIntegerAndStringKeys)
{
  CMap<int, int, CString, const CString&> byNumber;
  for (int i = -50; i < 50; ++i) {
    CString v;
    v.Format(L"%d", i);
    byNumber.SetAt(i * 1000, v);
  }
  CString found;
  EXPECT_TRUE(byNumber.Lookup(-7000, found));
  EXPECT_EQ(found, CString(L"-7"));
  EXPECT_FALSE(byNumber.Lookup(7, found));

  CMap<CString, const CString&, int, int> byName;
  byName[CString(L"a")] = 1;
  byName[CString(L"b")] = 2;
  int n = 0;
  EXPECT_TRUE(byName.Lookup(CString(L"b"), n));
  EXPECT_EQ(n, 2);
  const CMap<CString, const CString&, int, int>::CPair* pair = byName.PLookup(CString(L"a"));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->value, 1);

  int pairs = 0;
  for (auto* p = byName.PGetFirstAssoc(); p != nullptr; p = byName.PGetNextAssoc(p))
    ++pairs;
  EXPECT_EQ(pairs, 2);
}

TEST(CMapLookup, InitHashTableKeepsStoredEntries)
{
  CMap<UINT, UINT, UINT, UINT> map;
  map.InitHashTable(3);
  for (UINT i = 0; i < 50; ++i)
    map[i] = i * i;
  map.InitHashTable(101);
  EXPECT_EQ(map.GetHashTableSize(), 101u);
  EXPECT_EQ(map.GetCount(), 50);
  for (UINT i = 0; i < 50; ++i) {
    UINT v = 0;
    ASSERT_TRUE(map.Lookup(i, v)) << i;
    EXPECT_EQ(v, i * i);
  }
  std::map<UINT, int> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    UINT k, v;
    map.GetNextAssoc(pos, k, v);
    ++seen[k];
  }
  EXPECT_EQ(seen.size(), 50u);
  for (auto& s : seen)
    EXPECT_EQ(s.second, 1);
}

} // namespace
