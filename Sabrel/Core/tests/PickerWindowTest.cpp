// The icon popup, the avatar picker and the avatar view on their pages:
// grids built from fixture maps, sized to the table they lay out, clicked
// with the real mouse; tags and image paths of every kind go into the page
// escaped for their place, so that a click delivers exactly the tag and no
// value becomes markup.
#include "Sabrel/Core/CSkinnableAvatarPopup.h"
#include "Sabrel/Core/CSkinnableIconPopup.h"
#include "Sabrel/Core/CSkinnablePopupDlg.h"
#include "Sabrel/Core/CWebAvatarCtrl.h"
#include "Sabrel/Core/tests/HtmlViewsTestHelpers.h"
#include "Sabrel/SabrelResource.h"

using namespace htmlviews_test;
using tavuro_test::PumpFor;

namespace {

const CSize kCell(30, 30);
const CSize kAvatarCell(40, 40);

// The middle of the image cell (column, row) of a grid of cells of the size
// given, in the picker's client coordinates: each cell has one pixel of
// padding and one of spacing round it.
POINT CellCentre(const CSize& cell, int column, int row)
{
  return POINT{1 + column * (cell.cx + 3) + (cell.cx + 2) / 2, 1 + row * (cell.cy + 3) + (cell.cy + 2) / 2};
}

// The tags of a map (the grids show them in the order of their own copy).
std::vector<CString> TagsOf(const CMapStringToString& map)
{
  std::vector<CString> tags;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    CString tag, image;
    map.GetNextAssoc(pos, tag, image);
    tags.push_back(tag);
  }
  return tags;
}

// Takes the tag out of the list; false when it is not there.
bool TakeTag(std::vector<CString>& tags, const CString& tag)
{
  for (auto it = tags.begin(); it != tags.end(); ++it) {
    if (SameText(*it, tag)) {
      tags.erase(it);
      return true;
    }
  }
  return false;
}

CString EditText(CEdit& edit)
{
  CString text;
  edit.GetWindowText(text);
  return text;
}

} // namespace

TEST(IconPopup, ChosenIconsTypeTheirTagsIntoTheEditAndHideThePopup)
{
  CHostWindow host;
  ASSERT_TRUE(host.Make(20, 20, 300, 120));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 290, 40), &host, 1414));
  // Tags a skin may well have, which the grid's handlers must carry exactly.
  CMapStringToString icons;
  icons.SetAt(L":'(", HtmlSkinFile("HtmlA", "blue.bmp"));
  icons.SetAt(L"<3", HtmlSkinFile("HtmlA", "red.bmp"));
  icons.SetAt(L"\"q\"\\&amp;", HtmlSkinFile("HtmlA", "green.bmp"));
  CSkinnablePopupDlg popup(2, 2, &icons, 0, kCell, &host);
  ASSERT_NE(nullptr, popup.m_hWnd);
  EXPECT_FALSE(popup.IsWindowVisible()) << "created hidden";
  CSkinnableIconPopup& grid = popup.GetIconGrid();
  ASSERT_TRUE(WaitReady(grid));
  PumpFor(100);

  // Three images and one empty cell, and the grid as large as its table.
  CString table = InnerHTML(grid, L"eventarea");
  EXPECT_EQ(3, table.Replace(L"<img ", L"<img ")) << Printable(table);
  EXPECT_EQ(1, table.Replace(L"&nbsp;", L"&nbsp;"));
  SIZE laidOut = OffsetSize(grid, L"icons_table");
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(laidOut.cx + 1, client.Width());
  EXPECT_EQ(laidOut.cy + 1, client.Height());
  CRect gridRect, popupClient;
  grid.GetWindowRect(&gridRect);
  popup.ScreenToClient(&gridRect);
  popup.GetClientRect(&popupClient);
  EXPECT_EQ(gridRect.bottom, popupClient.bottom) << "the popup holds the grid where it stands";
  EXPECT_EQ(gridRect.right, popupClient.right);

  std::vector<CString> tags = TagsOf(icons);
  const size_t count = tags.size();
  CString text = L"ab";
  int caret = 1;
  for (size_t i = 0; i < count; ++i) {
    edit.SetWindowText(text);
    edit.SetSel(caret, caret);
    popup.TrackPopup(CPoint(100, 400), &edit);
    PumpFor(100);
    ASSERT_TRUE(popup.IsWindowVisible());
    CRect rect;
    popup.GetWindowRect(&rect);
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(400, rect.bottom);
    POINT cell = CellCentre(kCell, static_cast<int>(i % 2), static_cast<int>(i / 2));
    tavuro_test::Click(OnScreen(grid, cell.x, cell.y));
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return !popup.IsWindowVisible(); }, 2000)) << i;
    CString now = EditText(edit);
    ASSERT_EQ(text.Left(caret), now.Left(caret));
    ASSERT_EQ(text.Mid(caret), now.Right(text.GetLength() - caret));
    CString inserted = now.Mid(caret, now.GetLength() - text.GetLength());
    EXPECT_TRUE(TakeTag(tags, inserted)) << "typed exactly a tag of the grid: " << Printable(inserted);
    EXPECT_TRUE(edit.SendMessage(EM_CANUNDO) != 0);
    text = now;
    caret += inserted.GetLength();
  }
  EXPECT_TRUE(tags.empty()) << "every cell gave its own tag";

  // The empty cell gives nothing; a click elsewhere hides the popup.
  popup.TrackPopup(CPoint(100, 400), &edit);
  PumpFor(100);
  CString before = EditText(edit);
  POINT empty = CellCentre(kCell, 1, 1);
  tavuro_test::Click(OnScreen(grid, empty.x, empty.y));
  PumpFor(100);
  EXPECT_TRUE(popup.IsWindowVisible());
  EXPECT_EQ(before, EditText(edit));
  tavuro_test::Click(OnScreen(host, 150, 80));
  EXPECT_TRUE(tavuro_test::PumpUntil([&] { return !popup.IsWindowVisible(); }, 2000));
}

TEST(IconPopup, GridsShowWhatFitsAndNothingWithoutAShape)
{
  CMapStringToString five;
  for (const char* tag : {"a", "b", "c", "d", "e"})
    five.SetAt(CString(tag), HtmlSkinFile("HtmlA", "yellow.bmp"));
  CSkinnableIconPopup grid;
  EXPECT_EQ(0u, grid.Create(2, 0, &five, 0, kCell));
  EXPECT_EQ(0u, grid.Create(0, 2, &five, 0, kCell));
  EXPECT_EQ(0u, grid.Create(2, 2, nullptr, 0, kCell));
  EXPECT_TRUE(grid.CreateIconTable().IsEmpty());
  CMapStringToString none;
  EXPECT_EQ(1u, grid.Create(2, 2, &none, 0, kCell));
  EXPECT_TRUE(grid.CreateIconTable().IsEmpty()) << "no images, no table";
  EXPECT_EQ(1u, grid.Create(2, 2, &five, 0, kCell));
  EXPECT_EQ(4, grid.CreateIconTable().Replace(L"<img ", L"<img ")) << "the fifth is not shown";

  // The popup made with its parent only shows an empty grid.
  CHostWindow host;
  ASSERT_TRUE(host.Make(20, 20, 200, 100));
  CSkinnablePopupDlg popup(&host);
  ASSERT_TRUE(WaitReady(popup.GetIconGrid()));
  EXPECT_TRUE(InnerHTML(popup.GetIconGrid(), L"eventarea").IsEmpty());
  popup.TrackPopup(CPoint(50, 300), nullptr);
  PumpFor(100);
  EXPECT_TRUE(popup.IsWindowVisible());
}

TEST(IconPopup, HoveredCellIsMarked)
{
  CHostWindow host;
  ASSERT_TRUE(host.Make(20, 20, 200, 100));
  CMapStringToString icons;
  icons.SetAt(L"x", HtmlSkinFile("HtmlA", "blue.bmp"));
  CSkinnablePopupDlg popup(1, 2, &icons, 0, kCell, &host);
  CSkinnableIconPopup& grid = popup.GetIconGrid();
  ASSERT_TRUE(WaitReady(grid));
  popup.TrackPopup(CPoint(300, 300), nullptr);
  PumpFor(100);
  POINT cell = CellCentre(kCell, 0, 0);
  tavuro_test::MoveMouse(OnScreen(grid, cell.x, cell.y));
  PumpFor(150);
  POINT corner = OnScreen(grid, cell.x - 11, cell.y - 11);
  {
    tavuro_test::CScreenshot shot("icon-popup-hover");
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"hovered cell", corner.x, corner.y, RGB(0xFF, 0, 0)}}));
  }
  tavuro_test::MoveMouse(OnScreen(host, 10, 10));
  PumpFor(150);
  tavuro_test::CScreenshot shot;
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"cell left", corner.x, corner.y, RGB(0xFF, 0xFF, 0xFF)}}));
}

TEST(AvatarPopup, AvatarsAndTheBrowseEntryDeliverTheirTags)
{
  CSkinScope skins(HtmlSkinsFolder(), L"Html A");
  CMapStringToString* pAvatars = CSkinManager::GetInstance()->GetSkinData()->GetAvatarMap();
  ASSERT_EQ(3, pAvatars->GetCount());
  CHostWindow host;
  ASSERT_TRUE(host.Make(30, 30, 300, 300));
  CSkinnableAvatarPopup picker;
  EXPECT_EQ(0u, picker.Create(2, 0, pAvatars, 0, CSize(40, 40), L"x"));
  ASSERT_EQ(1u, picker.Create(2, 2, pAvatars, 0, kAvatarCell, HtmlSkinFile("HtmlA", "browse.bmp")));
  ASSERT_TRUE(picker.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 250), &host, 19291));
  CEventRecorder recorder;
  picker.RegisterEventHandler(&recorder);
  ASSERT_TRUE(WaitReady(picker));
  PumpFor(100);

  SIZE table = OffsetSize(picker, L"icons_table");
  CRect client;
  picker.GetClientRect(&client);
  EXPECT_EQ(table.cx + 20, client.Width());
  EXPECT_EQ(table.cy + 20, client.Height());
  CRect hostClient;
  host.GetClientRect(&hostClient);
  EXPECT_EQ(client.Width(), hostClient.Width()) << "its window takes its size";

  std::vector<CString> tags = TagsOf(*pAvatars);
  const size_t count = tags.size();
  for (size_t i = 0; i < count; ++i) {
    POINT cell = CellCentre(kAvatarCell, static_cast<int>(i % 2), static_cast<int>(i / 2));
    tavuro_test::Click(OnScreen(picker, cell.x, cell.y));
    ASSERT_TRUE(WaitEvents(recorder, i + 1)) << i;
    EXPECT_EQ(0, recorder.m_events.back().nEventID);
    EXPECT_TRUE(TakeTag(tags, recorder.m_events.back().Get(L"TAG"))) << Printable(recorder.m_events.back().Get(L"TAG"));
  }
  EXPECT_TRUE(tags.empty());
  // "Browse..." sits at the bottom right corner.
  tavuro_test::Click(OnScreen(picker, client.Width() - 20, client.Height() - 8));
  ASSERT_TRUE(WaitEvents(recorder, count + 1));
  EXPECT_EQ(CString(L"browseLink"), recorder.m_events.back().Get(L"TAG"));
  EXPECT_NE(-1, InnerHTML(picker, L"eventarea").Find(L"src=\"file:///" + HtmlSkinFile("HtmlA", "browse.bmp")));
}

TEST(AvatarPopup, ImagePathsAndTagsStayValues)
{
  CMapStringToString avatars;
  avatars.SetAt(L"x' onmouseover='alert(1)", HtmlSkinFile("HtmlA", "avatar-red.bmp"));
  avatars.SetAt(L"</td><script>", HtmlSkinFile("HtmlA", "avatar-green.bmp"));
  avatars.SetAt(L"first", L"\" onerror=\"alert(1)\" x=\"");
  avatars.SetAt(L"second", L"a.png\"><script>alert(1)</script>");
  CSkinnableAvatarPopup picker;
  ASSERT_EQ(1u, picker.Create(1, 4, &avatars, 0, kAvatarCell, L"b.png\" onclick=\"x"));
  CHostWindow host;
  ASSERT_TRUE(host.Make(30, 30, 400, 200));
  ASSERT_TRUE(picker.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 150), &host, 19291));
  CEventRecorder recorder;
  picker.RegisterEventHandler(&recorder);
  ASSERT_TRUE(WaitReady(picker));
  // Each path is one attribute value, however it tries to end it.
  CString area = InnerHTML(picker, L"eventarea");
  EXPECT_NE(-1, area.Find(L"src=\"&quot; onerror=&quot;alert(1)&quot; x=&quot;\"")) << Printable(area);
  EXPECT_NE(-1, area.Find(L"src=\"a.png&quot;><script>alert(1)</script>\""));
  EXPECT_NE(-1, area.Find(L"src=\"file:///b.png&quot; onclick=&quot;x\""));
  EXPECT_EQ(5, area.Replace(L"<img ", L"<img "));
  EXPECT_EQ(5, area.Replace(L" src=", L" src="));
  // The tags arrive as they are (the cells of broken paths show nothing to
  // click).
  std::vector<CString> tags = {L"x' onmouseover='alert(1)", L"</td><script>"};
  for (int i = 0; i < 4; ++i) {
    POINT cell = CellCentre(kAvatarCell, i, 0);
    tavuro_test::Click(OnScreen(picker, cell.x, cell.y));
    PumpFor(150);
  }
  ASSERT_EQ(2u, recorder.m_events.size());
  for (const auto& event : recorder.m_events)
    EXPECT_TRUE(TakeTag(tags, event.Get(L"TAG"))) << Printable(event.Get(L"TAG"));
}

TEST(AvatarView, ShowsThePictureAtItsSizeAndReportsOneClick)
{
  CHostWindow host;
  ASSERT_TRUE(host.Make(30, 30, 100, 80));
  CWebAvatarCtrl avatar;
  ASSERT_TRUE(avatar.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 64, 48), &host, 1500));
  EXPECT_TRUE(avatar.IsKindOf(RUNTIME_CLASS(CWebAvatarCtrl)));
  avatar.SetAvatar(HtmlSkinFile("HtmlA", "avatar-red.bmp"));
  CEventRecorder recorder;
  avatar.RegisterEventHandler(&recorder);
  EXPECT_TRUE(InnerHTML(avatar, L"eventarea").IsEmpty()) << "before the page there is nowhere to put it";
  ASSERT_TRUE(WaitReady(avatar));

  avatar.SetAvatar(HtmlSkinFile("HtmlA", "avatar-red.bmp"));
  PumpFor(100);
  CString area = InnerHTML(avatar, L"eventarea");
  EXPECT_NE(-1, area.Find(L"height=\"48\" width=\"64\"")) << Printable(area);
  {
    tavuro_test::CScreenshot shot;
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    POINT middle = OnScreen(avatar, 32, 24), corner = OnScreen(avatar, 58, 42);
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"picture's middle", middle.x, middle.y, RGB(200, 0, 0)},
                                                {"scaled to the corner", corner.x, corner.y, RGB(200, 0, 0)}}));
  }
  tavuro_test::Click(OnScreen(avatar, 32, 24));
  ASSERT_TRUE(WaitEvents(recorder, 1));
  PumpFor(200);
  ASSERT_EQ(1u, recorder.m_events.size());
  EXPECT_EQ(0, recorder.m_events[0].nEventID);
  EXPECT_EQ(2, recorder.m_events[0].nCount);
  EXPECT_EQ(CString(L"avatar"), recorder.m_events[0].Get(L"TAG"));

  // A path from outside stays a path.
  avatar.SetAvatar(L"x' onerror='alert(1)\" onclick=\"setEvent('EVENTID=9')\"><script>");
  area = InnerHTML(avatar, L"eventarea");
  EXPECT_EQ(1, area.Replace(L"<img ", L"<img "));
  EXPECT_NE(-1, area.Find(L"src=\"x' onerror='alert(1)&quot; onclick=&quot;setEvent('EVENTID=9')&quot;><script>\""))
    << Printable(area);
  tavuro_test::Click(OnScreen(avatar, 32, 24));
  ASSERT_TRUE(WaitEvents(recorder, 2));
  EXPECT_EQ(0, recorder.m_events[1].nEventID);
}
