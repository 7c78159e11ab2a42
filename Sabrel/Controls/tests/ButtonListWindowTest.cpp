// The button list on an owner window in the piece-by-piece fixture skin:
// groups filled, sorted and sorted again, the view styles, every scroll-bar
// code and the wheel, keys and mouse (hover, selection, double and right
// clicks) and what reaches the owner, buttons that get their windows only
// when shown, a skin change, and the shipped skins on screen.
#include <memory>
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/tests/ListTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// The fixture's buddy-row colours (buddy-row.png) by state.
constexpr COLORREF kRow[4] = {RGB(0x88, 0xB0, 0x38), RGB(0xD8, 0xB0, 0x10), RGB(0x10, 0x88, 0xF8),
                              RGB(0x60, 0x88, 0xD8)};
constexpr COLORREF kStatusImages[2] = {RGB(0x30, 0x50, 0xE0), RGB(0xE0, 0x50, 0x30)};
constexpr int kRowHeight = 24;  // LISTBTNCTRL_NORMAL_RECT of the fixture
constexpr int kGap = 1;
constexpr UINT kListId = 500;

// A list that records its hooks.
class CHookedList : public CSkinnableBtnListCtrl {
public:
  struct HOOK {
    std::string what;
    UINT id;
  };
  std::vector<HOOK> hooks;
  int windowsMade = 0;
  std::vector<UINT> Hooks(const std::string& what) const
  {
    std::vector<UINT> out;
    for (const HOOK& h : hooks)
      if (h.what == what)
        out.push_back(h.id);
    return out;
  }
  void OnRClick(UINT nID) override { hooks.push_back({"rclick", nID}); }
  void OnLDblClick(UINT nID) override { hooks.push_back({"dblclick", nID}); }
  void OnBuddyTip(UINT nID) override { hooks.push_back({"tip", nID}); }
  void OnToolTipHide() override { hooks.push_back({"hidetip", 0}); }

  int windowsDestroyed = 0;

protected:
  void OnItemButtonCreated(CBtnListData*) override { ++windowsMade; }
  void OnItemButtonDestroyed(CBtnListData*) override { ++windowsDestroyed; }
};

class ButtonList : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_pOwner = std::make_unique<CTestOwner>();
    m_pOwner->itemCopies = true;
    m_pOwner->logged = {WM_BTNLIST_ITEMCLICKED, WM_BTNLIST_ITEMACTIVATE};
    ParkMouse();
  }
  void TearDown() override
  {
    m_pList.reset();
    m_pOwner.reset();
  }

  // A list of the type on the owner; the fixture's rows are 24 pixels with
  // a gap of 1, so a list 510 pixels high fits 20 rows.
  CHookedList& MakeList(tagBUTTON_LISTCTRL_TYPE type, int height = 510, bool images = true)
  {
    m_pList = std::make_unique<CHookedList>();
    m_pList->Initialize(type);
    m_pList->Create(0, CRect(10, 10, 270, 10 + height), m_pOwner.get(), kListId);
    if (images) {
      for (COLORREF c : kStatusImages) {
        HBITMAP h = SolidBitmap(16, 16, c);
        m_pList->AddImage(&h, ICONLOC_ITEM);
      }
    }
    return *m_pList;
  }
  // Items "Item 000" to "Item <n-1>" (keys k000...; four digits from
  // 1,000 items on) in the default group.
  void Fill(int n)
  {
    const wchar_t* labelFormat = n > 1000 ? L"Item %04d" : L"Item %03d";
    const wchar_t* keyFormat = n > 1000 ? L"k%04d" : L"k%03d";
    for (int i = 0; i < n; ++i) {
      CString label;
      label.Format(labelFormat, i);
      CString key;
      key.Format(keyFormat, i);
      m_pList->AddItem(label, key, L"", 0, 0);
    }
    Paint();
  }
  void Paint()
  {
    m_pList->UpdateWindow();
    PumpFor(60);
  }
  // The texts of the rows shown, top to bottom.
  std::vector<std::string> Rows()
  {
    m_pList->UpdateLayout();
    std::vector<std::string> out;
    for (int r = 0; r < m_pList->GetRowsDrawn(); ++r)
      out.push_back(Narrow(m_pList->GetItemText(r)));
    return out;
  }
  UINT IdOf(const wchar_t* key)
  {
    CBtnListData out;
    CSkinnableButton* b = m_pList->GetButton(0, key, out);
    return b != nullptr ? b->GetCustomControlID() : 0;
  }
  CSkinnableButton* ButtonOf(const wchar_t* key)
  {
    CBtnListData out;
    return m_pList->GetButton(0, key, out);
  }
  // A point of a row's button, on the screen.
  POINT RowPoint(int row, int x = 120, int y = 12)
  {
    CSkinnableButton* b = m_pList->GetButton(static_cast<UINT>(row));
    return b != nullptr ? ClientToScreenPoint(b->m_hWnd, x, y) : POINT{0, 0};
  }
  COLORREF RowColour(int row)
  {
    CScreenshot shot;
    return shot.At(RowPoint(row, 200, 4));
  }
  void Scroll(UINT code, int pos = 0)
  {
    m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos),
                         reinterpret_cast<LPARAM>(m_pList->GetScrollBar().m_hWnd));
    PumpFor(30);
  }
  int ThumbPos()
  {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    m_pList->GetScrollBar().GetScrollInfo(&si, SIF_ALL);
    return si.nPos;
  }
  void SetFilter(const wchar_t* key, BOOL filter)
  {
    CBtnListData data;
    CBtnListData current;
    m_pList->GetButton(0, key, current);
    data.CopyItemFields(current);
    data.m_bFilter = filter;
    m_pList->UpdateButtonData(key, &data, true);
  }
  void ClickRow(int row)
  {
    Click(RowPoint(row));
    AfterClick();
  }

  std::unique_ptr<CTestOwner> m_pOwner;
  std::unique_ptr<CHookedList> m_pList;
};

std::vector<std::string> Texts(std::initializer_list<const char*> texts)
{
  return std::vector<std::string>(texts.begin(), texts.end());
}

} // namespace

TEST_F(ButtonList, GroupsAreFilledSortedByLabelAndSortedAgainWhenALabelChanges)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  list.RemoveViewStyle(BLVS_FLAT);  // grouped view
  const struct {
    const wchar_t* label;
    const wchar_t* key;
    const wchar_t* group;
  } items[] = {{L"carol", L"c", L"Work"}, {L"Alice", L"a", L"Work"}, {L"bob", L"b", L"Work"},
               {L"Zed", L"z", L"Family"}, {L"anna", L"n", L"Family"}};
  for (const auto& item : items)
    ASSERT_EQ(list.AddItem(item.label, item.key, item.group, 1, 0), 1);
  Paint();
  // Groups in the order they were made, the header first, items by label
  // whatever their case.
  EXPECT_EQ(Rows(), Texts({"Work", "Alice", "bob", "carol", "Family", "anna", "Zed"}));
  // Each row in its place: one gap above and between rows.
  for (int r = 0; r < 7; ++r) {
    const RECT rc = RectInParent(list.GetButton(static_cast<UINT>(r))->m_hWnd);
    EXPECT_EQ(rc.top, kGap + r * (kGap + kRowHeight)) << r;
    EXPECT_EQ(rc.bottom - rc.top, kRowHeight) << r;
    EXPECT_EQ(rc.left, 1) << r;
  }

  list.SetLabel(L"z", L"Aaron");
  Paint();
  EXPECT_EQ(Rows(), Texts({"Work", "Alice", "bob", "carol", "Family", "Aaron", "anna"}));
  // A change of case alone is shown, and does not move the item.
  list.SetLabel(L"n", L"ANNA");
  Paint();
  EXPECT_EQ(Rows(), Texts({"Work", "Alice", "bob", "carol", "Family", "Aaron", "ANNA"}));

  // The flat view sorts across the groups and shows no headers.
  list.RemoveViewStyle(BLVS_GROUPS);
  Paint();
  EXPECT_EQ(Rows(), Texts({"Aaron", "Alice", "ANNA", "bob", "carol"}));
}

TEST_F(ButtonList, APlainListKeepsTheOrderItemsCameInAndShowsNoHeaders)
{
  CHookedList& list = MakeList(BLCT_PLAIN, 510, false);
  for (const wchar_t* label : {L"General", L"Alerts", L"Messaging"})
    list.AddItem(label, L"", L"", 0, 0);
  list.AddItem(L"Archive", L"", L"Other", 0, 0);
  Paint();
  EXPECT_EQ(Rows(), Texts({"General", "Alerts", "Messaging", "Archive"}));
  EXPECT_FALSE(list.GetScrollBar().m_hWnd != nullptr);
}

TEST_F(ButtonList, TheFirstItemMakesTheDefaultGroupAndItsHeaderTakesTheFirstId)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  ASSERT_EQ(list.AddItem(L"Ann", L"", L"", 0, 0), 1);
  CBtnListData out;
  ASSERT_NE(list.GetButton(0, L"ID1", out), nullptr);  // the key is made before the header exists
  EXPECT_EQ(Narrow(out.m_strLabel), "Ann");
  EXPECT_FALSE(out.m_bGroup);
  ASSERT_NE(list.GetButton(0, L" 000000000011111AAAAA-GROUP-Tavuro", out), nullptr);
  EXPECT_TRUE(out.m_bGroup);
  EXPECT_EQ(Narrow(out.m_strLabel), "Tavuro");
  EXPECT_EQ(IdOf(L" 000000000011111AAAAA-GROUP-Tavuro"), 101u);
  EXPECT_EQ(IdOf(L"id1"), 102u);  // keys are found whatever their case
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetNextID(), 103u);
}

TEST_F(ButtonList, DuplicateKeysAreRefusedOnlyByABuddyList)
{
  const struct {
    const char* what;
    tagBUTTON_LISTCTRL_TYPE type;
    int second;  // AddItem's result for the same key again
    int count;
  } cases[] = {
      {"buddy list", BLCT_BUDDYLIST, 0, 2},
      {"check list", BLCT_CHECKLIST, 1, 3},
      {"plain list", BLCT_PLAIN, 1, 3},
  };
  for (const auto& c : cases) {
    CHookedList& list = MakeList(c.type);
    ASSERT_EQ(list.AddItem(L"Ann", L"ann@x", L"", 0, 0), 1) << c.what;
    EXPECT_EQ(list.AddItem(L"Ann again", L"ANN@X", L"", 0, 0), c.second) << c.what;
    EXPECT_EQ(list.GetItemCount(), c.count) << c.what;
  }
}

TEST_F(ButtonList, AnImageTheListDoesNotHaveIsRefused)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  EXPECT_EQ(list.AddItem(L"Ann", L"a", L"", 2, 0), 0);  // two images: 0 and 1
  EXPECT_EQ(list.GetItemCount(), 0);  // not even the group was made
  ASSERT_EQ(list.AddItem(L"Ann", L"a", L"", 1, 0), 1);
  const HBITMAP before = ButtonOf(L"a")->GetImage();
  list.SetImage(L"a", 7);
  EXPECT_EQ(ButtonOf(L"a")->GetImage(), before);
  list.SetImage(L"a", 0);
  EXPECT_NE(ButtonOf(L"a")->GetImage(), before);
}

TEST_F(ButtonList, ViewStylesChooseWhatIsShown)
{
  // G1: A online, b offline; G2: C online but not a filter result, d
  // offline and not a filter result.
  const struct {
    const char* what;
    bool grouped;  // start from the grouped view instead of the flat one
    DWORD add;     // then SetViewStyles with these bits
    std::vector<std::string> rows;
    int countVisible;
  } cases[] = {
      {"grouped: headers and online items", true, 0, Texts({"G1", "A", "G2", "C"}), 4},
      {"grouped with offline items", true, BLVS_SHOWOFFLINE, Texts({"G1", "A", "b", "G2", "C", "d"}), 6},
      {"flat: online items in one order", false, 0, Texts({"A", "C"}), 2},
      {"flat with offline items", false, BLVS_SHOWOFFLINE, Texts({"A", "b", "C", "d"}), 4},
      // Filter results: the count still takes the headers.
      {"filter results", false, BLVS_GROUPS, Texts({"A"}), 3},
      {"filter results with offline items", false, BLVS_GROUPS | BLVS_SHOWOFFLINE, Texts({"A", "b"}), 4},
  };
  for (const auto& c : cases) {
    CHookedList& list = MakeList(BLCT_BUDDYLIST);
    list.AddItem(L"A", L"a", L"G1", 0, 0);
    list.AddItem(L"b", L"b", L"G1", 0, 0);
    list.AddItem(L"C", L"c", L"G2", 0, 0);
    list.AddItem(L"d", L"d", L"G2", 0, 0);
    list.SetOnlineStatus(L"b", 0);
    list.SetOnlineStatus(L"d", 0);
    SetFilter(L"c", FALSE);
    SetFilter(L"d", FALSE);
    if (c.grouped)
      list.RemoveViewStyle(BLVS_FLAT);
    if (c.add != 0)
      list.SetViewStyles(c.add);
    Paint();
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_EQ(list.GetItemCountVisible(), c.countVisible) << c.what;
  }
}

TEST_F(ButtonList, RemovingViewStylesSwitchesBetweenFlatAndGroupedAndDeletingMakesABuddyListFlat)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  list.AddItem(L"A", L"a", L"G1", 0, 0);
  list.AddItem(L"B", L"b", L"G1", 0, 0);
  EXPECT_EQ(list.GetViewStyles(), static_cast<DWORD>(BLVS_FLAT));
  list.RemoveViewStyle(BLVS_FLAT);
  EXPECT_EQ(list.GetViewStyles(), static_cast<DWORD>(BLVS_GROUPS));
  Paint();
  EXPECT_EQ(Rows(), Texts({"G1", "A", "B"}));
  list.RemoveViewStyle(BLVS_GROUPS);
  EXPECT_EQ(list.GetViewStyles(), static_cast<DWORD>(BLVS_FLAT));
  list.RemoveViewStyle(3);  // not a value it takes
  EXPECT_EQ(list.GetViewStyles(), static_cast<DWORD>(BLVS_FLAT));

  list.RemoveViewStyle(BLVS_FLAT);
  ASSERT_EQ(list.DeleteItem(L"A"), 1);
  EXPECT_EQ(list.DeleteItem(L"A"), 0);
  EXPECT_EQ(list.DeleteItem(L""), 0);
  EXPECT_NE(list.GetViewStyles() & BLVS_FLAT, 0u);
  Paint();
  EXPECT_EQ(Rows(), Texts({"B"}));
}

TEST_F(ButtonList, EveryScrollCodeMovesViewAndThumbTogetherAndTheBottomShowsAFullLastPage)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(60);
  ASSERT_EQ(list.GetRowsPerPage(), 20);
  ASSERT_TRUE(list.GetScrollBar().IsWindowVisible());
  const struct {
    const char* what;
    int from;
    UINT code;
    int pos;
    int first;  // the first item shown afterwards, which is the thumb's position
  } cases[] = {
      {"line down", 0, SB_LINEDOWN, 0, 1},
      {"line down at the end", 40, SB_LINEDOWN, 0, 40},
      {"line up", 3, SB_LINEUP, 0, 2},
      {"line up at the top", 0, SB_LINEUP, 0, 0},
      {"page down: a page", 0, SB_PAGEDOWN, 0, 20},
      {"page down near the end stops at the last page", 30, SB_PAGEDOWN, 0, 40},
      {"page up: a page", 30, SB_PAGEUP, 0, 10},
      {"page up near the top stops at the top", 5, SB_PAGEUP, 0, 0},
      {"top", 33, SB_TOP, 0, 0},
      {"bottom: the last page, full", 0, SB_BOTTOM, 0, 40},
      {"thumb track", 0, SB_THUMBTRACK, 17, 17},
      {"thumb track past the end", 0, SB_THUMBTRACK, 55, 40},
      {"thumb position", 12, SB_THUMBPOSITION, 25, 25},
      {"end of scroll leaves the view", 12, SB_ENDSCROLL, 0, 12},
  };
  for (const auto& c : cases) {
    Scroll(SB_THUMBPOSITION, c.from);
    ASSERT_EQ(list.GetFirstVisible(), c.from) << c.what;
    Scroll(c.code, c.pos);
    EXPECT_EQ(list.GetFirstVisible(), c.first) << c.what;
    EXPECT_EQ(ThumbPos(), c.first) << c.what;
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 20u) << c.what;  // every position shows a full page
    CString first;
    first.Format(L"Item %03d", c.first);
    EXPECT_EQ(rows.front(), Narrow(first)) << c.what;
  }
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Rows().back(), "Item 059");
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  list.GetScrollBar().GetScrollInfo(&si, SIF_ALL);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 59);
  EXPECT_EQ(si.nPage, 20u);
}

TEST_F(ButtonList, TheScrollBarAndTheWheelScrollByRealInput)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(60);
  HWND hBar = list.GetScrollBar().m_hWnd;
  RECT bar;
  ::GetWindowRect(hBar, &bar);
  const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
  const int midX = (bar.left + bar.right) / 2;

  Click(POINT{midX, bar.bottom - arrow / 2});  // the down arrow
  PumpFor(100);
  EXPECT_EQ(list.GetFirstVisible(), 1);
  Click(POINT{midX, bar.top + arrow / 2});  // the up arrow
  PumpFor(100);
  EXPECT_EQ(list.GetFirstVisible(), 0);
  Click(POINT{midX, bar.bottom - arrow - 4});  // the track below the thumb
  PumpFor(100);
  EXPECT_EQ(list.GetFirstVisible(), 20);
  EXPECT_EQ(ThumbPos(), 20);
  AfterClick();

  SCROLLBARINFO info = {};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetScrollBarInfo(hBar, OBJID_CLIENT, &info));
  const int thumbY = bar.top + (info.xyThumbTop + info.xyThumbBottom) / 2;
  // Past the end, but near enough to the bar that the thumb follows.
  Drag(POINT{midX, thumbY}, POINT{midX, bar.bottom + 10}, 10);
  PumpFor(100);
  EXPECT_EQ(list.GetFirstVisible(), 40);
  EXPECT_EQ(Rows().back(), "Item 059");

  const POINT over = RowPoint(5);
  MouseWheel(over, WHEEL_DELTA);  // away from the user: up a line
  EXPECT_EQ(list.GetFirstVisible(), 39);
  MouseWheel(over, -WHEEL_DELTA);
  MouseWheel(over, -WHEEL_DELTA);
  EXPECT_EQ(list.GetFirstVisible(), 40);
  EXPECT_EQ(Rows().front(), "Item 040");
}

TEST_F(ButtonList, ScrolledRowsArePaintedWhereTheyNowStand)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(60);
  ClickRow(3);  // Item 003, pressed look
  ParkMouse();
  const struct {
    const char* what;
    UINT code;
  } steps[] = {{"a line", SB_LINEDOWN}, {"another line", SB_LINEDOWN}, {"a page", SB_PAGEDOWN},
               {"back a page", SB_PAGEUP}, {"back a line", SB_LINEUP}};
  for (const auto& s : steps) {
    Scroll(s.code);
    PumpFor(100);
    const int selectedRow = 3 - list.GetFirstVisible();
    CScreenshot shot;
    for (int r = 0; r < list.GetRowsDrawn(); ++r) {
      CSkinnableButton* b = list.GetButton(static_cast<UINT>(r));
      const POINT at = ClientToScreenPoint(b->m_hWnd, 200, 4);
      // The row's own place on the screen shows its own look.
      const RECT rc = RectInParent(b->m_hWnd);
      EXPECT_EQ(rc.top, kGap + r * (kGap + kRowHeight)) << s.what << ", row " << r;
      EXPECT_TRUE(NearColour(shot.At(at), r == selectedRow ? kRow[BSTATE_PRESS] : kRow[BSTATE_NORMAL]))
          << s.what << ", row " << r << ": " << Hex(shot.At(at));
    }
  }
}

TEST_F(ButtonList, ScrollingBackWhenEverythingFitsAgain)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(25);
  EXPECT_TRUE(list.GetScrollBar().IsWindowVisible());
  Scroll(SB_BOTTOM);
  EXPECT_EQ(list.GetFirstVisible(), 5);
  EXPECT_EQ(Rows().back(), "Item 024");
  for (const wchar_t* key : {L"k020", L"k021", L"k022", L"k023", L"k024", L"k019"})
    list.DeleteItem(key);
  Paint();
  // Everything fits: the list shows from the top, without the bar, and
  // the filler carries the rows' background down to the last row that fits.
  EXPECT_EQ(list.GetFirstVisible(), 0);
  EXPECT_FALSE(list.GetScrollBar().IsWindowVisible());
  EXPECT_EQ(Rows().size(), 19u);
  HWND hFiller = ::GetDlgItem(list.m_hWnd, static_cast<int>(CSkinnableBtnListCtrl::kFillerID));
  ASSERT_NE(hFiller, nullptr);
  EXPECT_TRUE(::IsWindowVisible(hFiller));
  const RECT filler = RectInParent(hFiller);
  EXPECT_EQ(filler.top, kGap + 19 * (kGap + kRowHeight));
  EXPECT_EQ(filler.bottom - filler.top, kRowHeight);  // the one further row that fits
  Fill(25);
  EXPECT_FALSE(::IsWindowVisible(hFiller));
}

TEST_F(ButtonList, ACheckListsItemsAreCheckBoxesAClickChecksAndSelects)
{
  CHookedList& list = MakeList(BLCT_CHECKLIST, 510, false);
  list.SetViewStyles(BLVS_FLAT | BLVS_GROUPS);  // as the blocked-contacts dialog has it
  for (const wchar_t* name : {L"Anton", L"Nora"})
    list.AddItem(name, name, L"", 0, 0);
  Paint();
  EXPECT_EQ(Rows(), Texts({"Anton", "Nora"}));
  CSkinnableButton* pNora = ButtonOf(L"Nora");
  ASSERT_TRUE(pNora->IsCheckBoxStyle());
  EXPECT_EQ(pNora->GetCheck(), 0);
  Click(RowPoint(1, 60));
  AfterClick();
  EXPECT_EQ(pNora->GetCheck(), 1);
  EXPECT_EQ(list.GetSelectedBtn(), IdOf(L"Nora"));
  ASSERT_FALSE(m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED).empty());
  EXPECT_EQ(m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED).back().key, "Nora");
  Click(RowPoint(1, 60));
  AfterClick();
  EXPECT_EQ(pNora->GetCheck(), 0);
  EXPECT_EQ(ButtonOf(L"Anton")->GetCheck(), 0);
}

TEST_F(ButtonList, ClicksSelectAndTellTheOwnerDoubleAndRightClicksReachTheHooks)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(10);
  ParkMouse();
  EXPECT_TRUE(NearColour(RowColour(2), kRow[BSTATE_NORMAL]));

  MoveMouse(RowPoint(2));
  ASSERT_TRUE(WaitForState(*list.GetButton(2), BSTATE_HOVER));
  EXPECT_TRUE(NearColour(RowColour(2), kRow[BSTATE_HOVER]));
  const UINT id2 = IdOf(L"k002");
  EXPECT_EQ(list.Hooks("tip"), std::vector<UINT>{id2});

  ClickRow(2);
  auto clicked = m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].wParam, id2 - 100);
  EXPECT_EQ(clicked[0].label, "Item 002");
  EXPECT_EQ(clicked[0].key, "k002");
  EXPECT_EQ(clicked[0].row, 2);
  EXPECT_FALSE(clicked[0].group);
  EXPECT_EQ(list.GetSelectedBtn(), id2);
  ParkMouse();
  EXPECT_TRUE(NearColour(RowColour(2), kRow[BSTATE_PRESS]));  // selected: pressed in every state

  ClickRow(5);
  ParkMouse();
  EXPECT_TRUE(NearColour(RowColour(2), kRow[BSTATE_NORMAL]));  // the previous one is itself again
  EXPECT_TRUE(NearColour(RowColour(5), kRow[BSTATE_PRESS]));

  DoubleClick(RowPoint(7));
  PumpFor(100);
  const UINT id7 = IdOf(L"k007");
  EXPECT_EQ(list.Hooks("dblclick"), std::vector<UINT>{id7});
  clicked = m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED);
  ASSERT_GE(clicked.size(), 3u);
  EXPECT_EQ(clicked.back().wParam, id7 - 100);
  AfterClick();

  Click(RowPoint(4), MOUSE_RIGHT);
  PumpFor(100);
  EXPECT_EQ(list.Hooks("rclick"), std::vector<UINT>{IdOf(L"k004")});

  // A selection by the program: the same notification; an unknown id
  // clears it without one.
  const size_t before = m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED).size();
  EXPECT_EQ(list.SetSelectedBtn(static_cast<int>(IdOf(L"k001") - 100)), IdOf(L"k001"));
  EXPECT_EQ(m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED).size(), before + 1);
  EXPECT_EQ(list.SetSelectedBtn(-1), static_cast<UINT>(-1));
  EXPECT_EQ(m_pOwner->Notes(WM_BTNLIST_ITEMCLICKED).size(), before + 1);
  list.SendMessage(WM_BTNLIST_HIDETIP);
  EXPECT_EQ(list.Hooks("hidetip").size(), 1u);
}

TEST_F(ButtonList, KeysMoveTheSelectionScrollAtTheEdgesAndEnterActivates)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(30);
  ClickRow(18);
  ParkMouse();
  auto selectedKey = [&] {
    CBtnListData out;
    list.GetButton(list.GetSelectedBtn(), L"", out);
    return Narrow(out.m_strKey);
  };
  ASSERT_EQ(selectedKey(), "k018");
  PressKey(VK_DOWN);
  EXPECT_EQ(selectedKey(), "k019");
  EXPECT_EQ(list.GetFirstVisible(), 0);
  PressKey(VK_DOWN);  // past the last row: the list moves up a line
  EXPECT_EQ(selectedKey(), "k020");
  EXPECT_EQ(list.GetFirstVisible(), 1);
  EXPECT_EQ(Rows().back(), "Item 020");
  for (int i = 0; i < 19; ++i)
    PressKey(VK_UP);
  EXPECT_EQ(selectedKey(), "k001");
  PressKey(VK_UP);  // at the top row: the list moves down a line
  EXPECT_EQ(selectedKey(), "k000");
  EXPECT_EQ(list.GetFirstVisible(), 0);
  PressKey(VK_UP);
  EXPECT_EQ(selectedKey(), "k000");

  m_pOwner->notes.clear();
  PressKey(VK_RETURN);
  ASSERT_EQ(m_pOwner->notes.size(), 2u);
  EXPECT_EQ(m_pOwner->notes[0].message, static_cast<UINT>(WM_BTNLIST_ITEMACTIVATE));
  EXPECT_EQ(m_pOwner->notes[0].wParam, IdOf(L"k000"));  // the id itself
  EXPECT_EQ(m_pOwner->notes[1].message, static_cast<UINT>(WM_BTNLIST_ITEMCLICKED));
  EXPECT_EQ(m_pOwner->notes[1].wParam, IdOf(L"k000") - 100);
  EXPECT_EQ(list.Hooks("tip").back(), IdOf(L"k000"));
}

TEST_F(ButtonList, ABuddyListKeepsWindowsOnlyNearTheView)
{
  CHookedList& list = MakeList(BLCT_BUDDYLIST);
  Fill(2000);
  auto windows = [&] {
    int n = 0;
    for (HWND h = ::GetWindow(list.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
      ++n;
    return n - 1;  // the scroll bar
  };
  // The rows shown, and while the list is idle the page below them.
  PumpFor(600);
  EXPECT_EQ(windows(), list.windowsMade - list.windowsDestroyed);
  EXPECT_GE(list.windowsMade, 40);
  EXPECT_LE(list.windowsMade, 60);
  EXPECT_NE(ButtonOf(L"k0030")->m_hWnd, nullptr);  // the next page
  EXPECT_EQ(ButtonOf(L"k1000")->m_hWnd, nullptr);
  // Objects exist for every item: their state is set before they are shown.
  list.SetStatusText(L"k1000", L"away");

  // Through the whole list: the windows far from the view go again.
  for (int first = 0; first < 1980; first += 90) {
    Scroll(SB_THUMBPOSITION, first);
    PumpFor(40);
  }
  Scroll(SB_BOTTOM);
  EXPECT_EQ(Rows().back(), "Item 1999");  // four digits: label order is number order
  PumpFor(1500);
  EXPECT_GT(list.windowsDestroyed, 0);
  EXPECT_LE(windows(), 160);
  EXPECT_EQ(windows(), list.windowsMade - list.windowsDestroyed);
  Scroll(SB_THUMBPOSITION, 995);
  CSkinnableButton* pButton = ButtonOf(L"k1000");
  ASSERT_NE(pButton->m_hWnd, nullptr);
  EXPECT_TRUE(pButton->IsWindowVisible());
  EXPECT_EQ(Rows()[5], "Item 1000");

  // A check list's buttons are read by their dialogs: they exist at once.
  CHookedList& checks = MakeList(BLCT_CHECKLIST);
  checks.AddItem(L"one", L"1", L"", 0, 0);
  EXPECT_NE(ButtonOf(L"1")->m_hWnd, nullptr);
  EXPECT_EQ(checks.windowsMade, 2);  // the item and its group's header
}

TEST_F(ButtonList, ACheckListToolTipIsTheKeyOrForShortKeysTheLabel)
{
  CHookedList& list = MakeList(BLCT_CHECKLIST);
  list.AddItem(L"Ann Smith", L"ab", L"", 0, 0);
  list.AddItem(L"Bob Jones", L"bob@example.com", L"", 0, 0);
  const struct {
    const wchar_t* key;
    const char* tip;
  } cases[] = {{L"ab", "Ann Smith"}, {L"bob@example.com", "bob@example.com"}};
  for (const auto& c : cases) {
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = nullptr;
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(ButtonOf(c.key)->m_hWnd);
    info.hdr.code = TTN_NEEDTEXTW;
    info.uFlags = TTF_IDISHWND;
    EXPECT_EQ(list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    EXPECT_EQ(Narrow(info.szText), c.tip);
  }
}

TEST_F(ButtonList, ASkinChangeReachesEveryItemAndADestroyedListLeavesTheManager)
{
  MakeList(BLCT_BUDDYLIST);
  Fill(40);
  ParkMouse();
  ASSERT_TRUE(NearColour(RowColour(1), kRow[BSTATE_NORMAL]));
  ASSERT_TRUE(CTestSkins::Get().Select(kDefaultSkin));
  CSkinData* pSkin = CTestSkins::Get().Current();
  HBITMAP* pRowImage = pSkin->GetImage(LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE, nullptr);
  CRect* pNormal = pSkin->GetRect(LISTBTNCTRL_NORMAL_RECT, nullptr);
  ASSERT_TRUE(pRowImage != nullptr && pNormal != nullptr);
  // The row's middle column, which the three-slice stretches, over the
  // white the buttons of a list start from.
  const COLORREF expected = BitmapPixelOverWhite(*pRowImage, pNormal->left + pNormal->Width() / 2, pNormal->top + 4);
  Paint();
  EXPECT_TRUE(NearColour(RowColour(1), expected)) << Hex(RowColour(1)) << " for " << Hex(expected);
  // Items shown for the first time after the change look the same.
  Scroll(SB_BOTTOM);
  PumpFor(100);
  EXPECT_TRUE(NearColour(RowColour(1), expected)) << Hex(RowColour(1));
  EXPECT_EQ(ButtonOf(L"k039")->GetBackgroundImage(), *pRowImage);

  // A list gone from the screen is never handed a skin again.
  m_pList.reset();
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  ASSERT_TRUE(CTestSkins::Get().Select(kGraphiteSkin));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(ButtonList, BothShippedSkinsOnScreen)
{
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    CHookedList& list = MakeList(BLCT_BUDDYLIST, 300, false);
    CSkinData* pSkin = CTestSkins::Get().Current();
    for (LPCWSTR key : {STATE_AVAILABLE_IMAGE, STATE_AWAY_IMAGE, STATE_OFFLINE_IMAGE}) {
      HBITMAP* pImage = pSkin->GetImage(key, nullptr);
      ASSERT_NE(pImage, nullptr);
      HBITMAP copy = CSkinData::CopySkinBitmap(*pImage);  // the list owns what it is given
      list.AddImage(&copy, ICONLOC_ITEM);
    }
    list.RemoveViewStyle(BLVS_FLAT);
    const struct {
      const wchar_t* label;
      const wchar_t* group;
      UINT image;
      const wchar_t* status;
    } items[] = {{L"Nora Lindqvist", L"Friends", 0, L"Available"}, {L"Anton Weber", L"Friends", 1, L"Away"},
                 {L"mike@example.com", L"Friends", 0, L"In a meeting until 3"},
                 {L"Chen Yu", L"Colleagues", 2, L"Offline"}, {L"Dora Bianchi", L"Colleagues", 0, L"Available"}};
    for (const auto& item : items) {
      list.AddItem(item.label, item.label, item.group, item.image, 0);
      list.SetStatusText(item.label, item.status);
    }
    Paint();
    list.SetSelectedBtn(IdOf(L"Anton Weber"));
    MoveMouse(RowPoint(5));
    PumpFor(200);
    const std::string name = skin == kDefaultSkin ? "button-list-default" : "button-list-graphite";
    CScreenshot shot(name, 300);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    ParkMouse();
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}
