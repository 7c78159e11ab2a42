// The skinned report list and its header on an owner window in the
// piece-by-piece fixture skin: sorting asked for by real clicks on the
// column headings, minimum column widths held through real drags, the
// header painted over the skin's image with the sort arrow, the header's
// registration with the skin manager, the list box's border, and the
// shipped skins on screen.
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableListBox.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "Sabrel/Controls/tests/ListTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// header.png of the fixture: first cap, middle column, last cap.
constexpr COLORREF kHeaderFirstCap = RGB(0x88, 0x38, 0xB0);
constexpr COLORREF kHeaderMiddle = RGB(0xD8, 0x38, 0x88);
constexpr UINT kListId = 800;

// A list that logs the widths its columns take while they change.
class CWatchedList : public CSkinnableListCtrl {
public:
  std::vector<std::pair<int, int>> widths;  // column, width, from HDN_ITEMCHANGED

protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    const BOOL handled = CSkinnableListCtrl::OnNotify(wParam, lParam, pResult);
    const auto* pHeader = reinterpret_cast<const NMHEADERW*>(lParam);
    if (pHeader->hdr.code == HDN_ITEMCHANGEDW && pHeader->pitem != nullptr && (pHeader->pitem->mask & HDI_WIDTH))
      widths.emplace_back(pHeader->iItem, pHeader->pitem->cxy);
    return handled;
  }
};

class HeaderList : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_pOwner = std::make_unique<CTestOwner>();
    m_pOwner->logged = {WM_LISTCTRL_HEADERSORT};
    m_pList = std::make_unique<CWatchedList>();
    ASSERT_TRUE(m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(20, 20, 720, 320),
                                m_pOwner.get(), kListId));
    const struct {
      const wchar_t* title;
      int width;
    } columns[] = {{L"Date", 120}, {L"Name", 150}, {L"Message", 180}};
    for (int i = 0; i < 3; ++i)
      m_pList->InsertColumn(i, columns[i].title, LVCFMT_LEFT, columns[i].width);
    for (const wchar_t* name : {L"Nora", L"Anton", L"Chen"}) {
      const int row = m_pList->InsertItem(m_pList->GetItemCount(), L"2024-05-01");
      m_pList->SetItemText(row, 1, name);
      m_pList->SetItemText(row, 2, L"Hello");
    }
    PumpFor(150);
    ParkMouse();
  }
  void TearDown() override
  {
    m_pList.reset();
    m_pOwner.reset();
  }

  HWND Header() { return m_pList->GetSkinnedHeader().m_hWnd; }
  RECT HeaderItem(int i)
  {
    RECT rc = {};
    ::SendMessageW(Header(), HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  void ClickHeading(int i, MOUSE_BUTTON button = MOUSE_LEFT)
  {
    const RECT rc = HeaderItem(i);
    Click(ClientToScreenPoint(Header(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2), button);
    AfterClick();
  }
  std::vector<std::pair<WPARAM, LPARAM>> Sorts()
  {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const OWNER_NOTE& n : m_pOwner->Notes(WM_LISTCTRL_HEADERSORT))
      out.emplace_back(n.wParam, n.lParam);
    return out;
  }

  std::unique_ptr<CTestOwner> m_pOwner;
  std::unique_ptr<CWatchedList> m_pList;
};

using Sort = std::pair<WPARAM, LPARAM>;

} // namespace

TEST_F(HeaderList, LeftClicksOnHeadingsAskTheParentToSort)
{
  ASSERT_NE(Header(), nullptr);
  ClickHeading(2);
  ClickHeading(2);
  ClickHeading(0);
  EXPECT_EQ(Sorts(), (std::vector<Sort>{{2, 1}, {2, 0}, {0, 1}}));
  EXPECT_EQ(m_pList->GetSkinnedHeader().GetSortColumn(), 0);
  EXPECT_TRUE(m_pList->GetSkinnedHeader().IsAscending());

  // A right click changes nothing.
  ClickHeading(1, MOUSE_RIGHT);
  EXPECT_EQ(Sorts().size(), 3u);
  EXPECT_EQ(m_pList->GetSortColumn(), 0);

  // Without sorting no message; the direction is followed all the same.
  m_pList->EnableSort(FALSE);
  ClickHeading(0);
  EXPECT_EQ(Sorts().size(), 3u);
  m_pList->EnableSort(TRUE);
  ClickHeading(0);
  EXPECT_EQ(Sorts().back(), (Sort{0, 1}));  // ascending again after the unsent descending
}

TEST_F(HeaderList, AColumnDraggedNarrowerStopsAtItsMinimumWidth)
{
  m_pList->SetMinHdrWidth();
  m_pList->InsertColumn(3, L"Extra", LVCFMT_LEFT, 80);  // after the minimums were taken
  // Drags of the divider after a column, by dx in so many steps; each one
  // waits out the double-click time, or its press would count as a double
  // click on the divider.
  auto dragDivider = [&](int column, int dx, int steps) {
    const RECT rc = HeaderItem(column);
    const int midY = (rc.top + rc.bottom) / 2;
    Drag(ClientToScreenPoint(Header(), rc.right - 1, midY), ClientToScreenPoint(Header(), rc.right - 1 + dx, midY),
         steps);
    PumpFor(100);
    AfterClick();
    return m_pList->GetColumnWidth(column);
  };
  const struct {
    const char* what;
    int column;
    int dx;
    int steps;
    int width;  // afterwards; 0: narrower than it was
  } drags[] = {
      {"narrower a step at a time stops at the minimum", 1, -90, 9, 150},
      {"wider is allowed", 1, 40, 4, 190},
      {"past the minimum in one step stops there", 1, -120, 1, 150},
      {"another column keeps its own minimum", 2, -60, 4, 180},
      {"a column added afterwards has none", 3, -40, 4, 40},
  };
  for (const auto& d : drags) {
    m_pList->widths.clear();
    EXPECT_EQ(dragDivider(d.column, d.dx, d.steps), d.width) << d.what;
    for (const auto& w : m_pList->widths) {
      if (w.first == 1) {
        EXPECT_GE(w.second, 150) << d.what << ": narrower than the minimum on the way";
      }
    }
  }
  // A double click on the divider would fit the column to its text, which
  // is narrower than the minimum.
  const RECT name = HeaderItem(1);
  DoubleClick(ClientToScreenPoint(Header(), name.right - 1, (name.top + name.bottom) / 2));
  PumpFor(100);
  EXPECT_EQ(m_pList->GetColumnWidth(1), 150);
}

TEST_F(HeaderList, TheHeaderPaintsItsItemsOverTheSkinsImageWithTheSortArrow)
{
  ClickHeading(1);
  ParkMouse();
  PumpFor(100);
  const RECT date = HeaderItem(0);
  const RECT name = HeaderItem(1);
  CScreenshot shot("header-list-pieces", 150);
  const POINT firstCap = ClientToScreenPoint(Header(), date.left + 2, date.bottom - 3);
  const POINT middle = ClientToScreenPoint(Header(), (date.left + date.right) / 2 + 30, date.bottom - 3);
  EXPECT_TRUE(ProbesMatch(shot, {{"first cap", firstCap.x, firstCap.y, kHeaderFirstCap},
                                 {"middle", middle.x, middle.y, kHeaderMiddle}}));
  // The arrow of the ascending sort: one pixel above three above five.
  const POINT tip = ClientToScreenPoint(Header(), name.right - 10, 7);
  const COLORREF arrow = ::GetSysColor(COLOR_BTNTEXT);
  EXPECT_TRUE(ProbesMatch(shot, {{"arrow tip", tip.x, tip.y, arrow},
                                 {"arrow middle row", tip.x - 1, tip.y + 1, arrow},
                                 {"arrow base row", tip.x - 2, tip.y + 2, arrow},
                                 {"beside the tip", tip.x - 1, tip.y, kHeaderMiddle}}));
  // The label in black from 10 pixels in.
  const POINT label = ClientToScreenPoint(Header(), date.left + 10, date.top);
  const RECT text = {label.x, label.y, label.x + 40, label.y + (date.bottom - date.top)};
  EXPECT_GT(CountNear(shot, text, RGB(0, 0, 0), 40), 5);
  // A click on another column moves the arrow and turns it down.
  ClickHeading(1);
  ParkMouse();
  PumpFor(100);
  CScreenshot down;
  EXPECT_TRUE(ProbesMatch(down, {{"descending tip", tip.x, tip.y + 2, arrow},
                                 {"descending base row", tip.x - 2, tip.y, arrow}}));
}

TEST_F(HeaderList, AHeaderIsRegisteredOnlyWhileItsWindowExists)
{
  // The list's header took the current skin when it was subclassed.
  EXPECT_TRUE(m_pList->GetSkinnedHeader().IsRegistered());
  EXPECT_EQ(m_pList->GetSkinnedHeader().GetSkinData(), CTestSkins::Get().Current());
  ASSERT_TRUE(CTestSkins::Get().Select(kGraphiteSkin));
  EXPECT_EQ(m_pList->GetSkinnedHeader().GetSkinData(), CTestSkins::Get().Current());
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));

  // A header object that never had a window, and a list gone with its
  // header, leave the manager nothing to call.
  {
    CSkinnableHeaderCtrl unused;
    EXPECT_FALSE(unused.IsRegistered());
  }
  m_pList->DestroyWindow();
  m_pList.reset();
  ASSERT_TRUE(CTestSkins::Get().Select(kGraphiteSkin));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(HeaderList, AListBoxHasTheSkinsBorder)
{
  CSkinnableListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(20, 340, 220, 440), m_pOwner.get(),
                         801));
  box.AddString(L"one");
  box.AddString(L"two");
  box.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  PumpFor(100);
  RECT rc;
  ::GetWindowRect(box.m_hWnd, &rc);
  {
    CScreenshot shot;
    EXPECT_TRUE(ProbesMatch(shot, {{"border", rc.left, (rc.top + rc.bottom) / 2, pieces::kEnabledBorder},
                                   {"white inside it", rc.left + 1, (rc.top + rc.bottom) / 2, RGB(255, 255, 255)}}));
  }
  box.EnableWindow(FALSE);
  box.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  PumpFor(100);
  CScreenshot shot;
  EXPECT_TRUE(ProbesMatch(shot, {{"disabled border", rc.left, (rc.top + rc.bottom) / 2, pieces::kDisabledBorder}}));
  box.DestroyWindow();
}

TEST_F(HeaderList, BothShippedSkinsOnScreen)
{
  CSkinnableListBox box;
  box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 340, 220, 440), m_pOwner.get(), 801);
  for (const wchar_t* text : {L"nora@example.com", L"anton@example.com"})
    box.AddString(text);
  ClickHeading(1);
  ParkMouse();
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    m_pList->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    box.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_pOwner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    CScreenshot shot(skin == kDefaultSkin ? "header-list-default" : "header-list-graphite", 200);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
  box.DestroyWindow();
}
