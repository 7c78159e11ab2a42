// The control classes against the platform's real controls: buttons,
// edits, combo and list boxes, list views with their headers and image
// lists, scroll bars; owner-drawn controls reached through reflection.
#include <algorithm>
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxWindowFixtureIds.h"

using afx_test::CallLog;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

namespace {

// A top-level window the controls are children of.
class CHostWnd : public CWnd {
public:
  BOOL Make(int cx = 400, int cy = 300)
  {
    return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"controls",
                    WS_POPUP | WS_VISIBLE, 20, 20, cx, cy, nullptr, nullptr);
  }
};

std::string Narrow(const CString& s)
{
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i)
    out += static_cast<char>(s[i]);
  return out;
}

TEST(Controls, ButtonsKeepCheckStateStyleAndHighlight)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  struct Case {
    DWORD style;
    int set;
    int expected;
  } cases[] = {
      {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
      {BS_AUTOCHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
      {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},  // a push button has no check
  };
  for (const Case& c : cases) {
    CButton button;
    ASSERT_TRUE(button.Create(L"b", WS_VISIBLE | c.style, CRect(10, 10, 100, 30), &host, 100));
    button.SetCheck(c.set);
    EXPECT_EQ(c.expected, button.GetCheck()) << c.style;
    EXPECT_EQ(c.style, button.GetButtonStyle() & BS_TYPEMASK);
  }

  CButton push;
  ASSERT_TRUE(push.Create(L"push", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 40, 100, 60), &host, 101));
  push.SetButtonStyle(BS_DEFPUSHBUTTON);
  EXPECT_EQ(static_cast<UINT>(BS_DEFPUSHBUTTON), push.GetButtonStyle() & BS_TYPEMASK);
  push.SetState(TRUE);
  EXPECT_TRUE(push.GetState() & BST_PUSHED);
  push.SetState(FALSE);
  EXPECT_FALSE(push.GetState() & BST_PUSHED);
}

class COwnerButton : public CButton {
public:
  CallLog m_log;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
  {
    m_log.Add("DrawItem(%s,%u)", lpDIS->CtlType == ODT_BUTTON ? "button" : "?", lpDIS->CtlID);
    ::FillRect(lpDIS->hDC, &lpDIS->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
};

class COwnerStatic : public CStatic {
public:
  CallLog m_log;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
  {
    m_log.Add("DrawItem(%s)", lpDIS->CtlType == ODT_STATIC ? "static" : "?");
  }
};

TEST(Controls, OwnerDrawnButtonAndStaticPaintThemselvesThroughTheParent)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  COwnerButton button;
  ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &host, 102));
  COwnerStatic label;
  ASSERT_TRUE(label.Create(L"", WS_VISIBLE | SS_OWNERDRAW, CRect(70, 10, 120, 40), &host, 103));
  button.Invalidate();
  label.Invalidate();
  button.UpdateWindow();
  label.UpdateWindow();
  EXPECT_TRUE(PumpUntil([&] { return !button.m_log.calls.empty() && !label.m_log.calls.empty(); }));
  EXPECT_EQ("DrawItem(button,102)", button.m_log.calls.at(0));
  EXPECT_EQ("DrawItem(static)", label.m_log.calls.at(0));
  // What DrawItem painted is on the screen.
  CClientDC dc(&button);
  EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(5, 5));
}

TEST(Controls, EditSelectionReplacementLimitAndTypedInput)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 300, 30), &host, 110));
  edit.SetWindowText(L"hello world");
  edit.SetSel(0, 5);
  int nStart = -1, nEnd = -1;
  edit.GetSel(nStart, nEnd);
  EXPECT_EQ(0, nStart);
  EXPECT_EQ(5, nEnd);
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, 5)), edit.GetSel());
  edit.ReplaceSel(L"HELLO");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ("HELLO world", Narrow(text));
  edit.SetSel(-1, 0);  // no selection
  edit.GetSel(nStart, nEnd);
  EXPECT_EQ(nStart, nEnd);

  // The limit holds for what the user types.
  edit.SetWindowText(L"");
  edit.SetLimitText(4);
  EXPECT_EQ(4u, edit.GetLimitText());
  host.SetForegroundWindow();
  edit.SetFocus();
  tavuro_test::PressKeys({'A', 'B', 'C', 'D', 'E', 'F'});
  EXPECT_TRUE(PumpUntil([&] { return edit.GetWindowTextLength() >= 4; }, 3000));
  PumpFor(200);
  edit.GetWindowText(text);
  EXPECT_EQ("abcd", Narrow(text));
}

CString ClipboardText(HWND hOwner)
{
  CString text;
  if (!::OpenClipboard(hOwner))
    return text;
  HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
  if (hData != nullptr) {
    text = static_cast<LPCWSTR>(::GlobalLock(hData));
    ::GlobalUnlock(hData);
  }
  ::CloseClipboard();
  return text;
}

TEST(Controls, EditCopiesItsSelectionAndPastesIt)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 300, 30), &host, 112));
  edit.SetWindowText(L"copy this part");
  edit.SetSel(5, 9);
  edit.Copy();
  EXPECT_EQ("this", Narrow(ClipboardText(host.GetSafeHwnd())));
  edit.SetSel(0, -1);
  edit.Paste();
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ("this", Narrow(text));
  EXPECT_TRUE(edit.Undo());
  edit.GetWindowText(text);
  EXPECT_EQ("copy this part", Narrow(text));
}

TEST(Controls, MultiLineEditScrollsAndKeepsItsFormattingRectangle)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(10, 10, 200, 60), &host, 111));
  CString lines;
  for (int i = 0; i < 30; ++i)
    lines += L"line\r\n";
  edit.SetWindowText(lines);
  EXPECT_EQ(0, edit.GetFirstVisibleLine());
  edit.LineScroll(5);
  EXPECT_EQ(5, edit.GetFirstVisibleLine());
  CRect rect(4, 2, 150, 40);
  edit.SetRect(&rect);
  CRect got;
  edit.GetRect(&got);
  // The edit keeps whole lines: only the bottom may come up.
  EXPECT_EQ(rect.left, got.left);
  EXPECT_EQ(rect.top, got.top);
  EXPECT_EQ(rect.right, got.right);
  EXPECT_LE(got.bottom, rect.bottom);
  EXPECT_GT(got.bottom, rect.bottom - 16);
}

TEST(Controls, ComboBoxStringsDataSearchSelectionAndDropDown)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(10, 10, 200, 200), &host, 120));
  const wchar_t* names[] = {L"Alpha", L"beta", L"Alphabet", L"Gamma"};
  int data = 7;
  for (const wchar_t* name : names)
    combo.AddString(name);
  EXPECT_EQ(4, combo.GetCount());
  EXPECT_EQ(4, combo.InsertString(-1, L"Delta"));
  combo.SetItemData(1, 0x1234);
  combo.SetItemDataPtr(2, &data);
  EXPECT_EQ(static_cast<DWORD_PTR>(0x1234), combo.GetItemData(1));
  EXPECT_EQ(&data, combo.GetItemDataPtr(2));

  struct Find {
    const wchar_t* text;
    int startAfter;
    int prefix;  // FindString
    int exact;   // FindStringExact
  } finds[] = {
      {L"alpha", -1, 0, 0},       // case-insensitive
      {L"alpha", 0, 2, 0},        // after the first one; exact wraps round
      {L"BET", -1, 1, CB_ERR},    // a prefix only
      {L"zeta", -1, CB_ERR, CB_ERR},
  };
  for (const Find& f : finds) {
    EXPECT_EQ(f.prefix, combo.FindString(f.startAfter, f.text)) << Narrow(CString(f.text));
    EXPECT_EQ(f.exact, combo.FindStringExact(f.startAfter, f.text)) << Narrow(CString(f.text));
  }
  CString item;
  combo.GetLBText(3, item);
  EXPECT_EQ("Gamma", Narrow(item));
  EXPECT_EQ(5, combo.GetLBTextLen(3));
  combo.GetLBText(99, item);
  EXPECT_TRUE(item.IsEmpty());

  EXPECT_EQ(CB_ERR, combo.GetCurSel());
  EXPECT_EQ(3, combo.SetCurSel(3));
  EXPECT_EQ(3, combo.GetCurSel());
  CString edit;
  combo.GetWindowText(edit);
  EXPECT_EQ("Gamma", Narrow(edit));
  EXPECT_TRUE(combo.SetEditSel(1, 3));
  EXPECT_EQ(static_cast<DWORD>(MAKELONG(1, 3)), combo.GetEditSel());

  EXPECT_FALSE(combo.GetDroppedState());
  combo.ShowDropDown(TRUE);
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.GetDroppedState());

  EXPECT_EQ(4, combo.DeleteString(0));
  combo.ResetContent();
  EXPECT_EQ(0, combo.GetCount());
}

// An owner-drawn, sorted combo box without strings: the control asks its
// object to measure, sort, paint and free the items.
class COwnerCombo : public CComboBox {
public:
  CallLog m_log;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
  {
    m_log.Add("Measure");
    lpMIS->itemHeight = 21;
  }
  int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
  {
    return static_cast<int>(lpCIS->itemData1) - static_cast<int>(lpCIS->itemData2);
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
  {
    if (lpDIS->itemID != static_cast<UINT>(-1))
      m_log.Add("Draw(%d)", static_cast<int>(lpDIS->itemData));
  }
  void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override { m_log.Add("Delete(%d)", static_cast<int>(lpDIS->itemData)); }
};

TEST(Controls, OwnerDrawnComboBoxMeasuresSortsDrawsAndFreesItsItems)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  COwnerCombo combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL,
                           CRect(10, 10, 200, 200), &host, 121));
  EXPECT_EQ("Measure", combo.m_log.calls.at(0));
  EXPECT_EQ(21, combo.GetItemHeight(0));
  // Without CBS_HASSTRINGS the "string" is the item's data.
  for (int value : {30, 10, 20})
    combo.AddString(reinterpret_cast<LPCWSTR>(static_cast<INT_PTR>(value)));
  EXPECT_EQ(static_cast<DWORD_PTR>(10), combo.GetItemData(0));
  EXPECT_EQ(static_cast<DWORD_PTR>(20), combo.GetItemData(1));
  EXPECT_EQ(static_cast<DWORD_PTR>(30), combo.GetItemData(2));

  combo.m_log.Clear();
  combo.SetCurSel(1);
  combo.Invalidate();
  combo.UpdateWindow();
  EXPECT_TRUE(PumpUntil([&] { return combo.m_log.Joined().find("Draw(20)") != std::string::npos; }));

  combo.m_log.Clear();
  combo.ResetContent();
  std::vector<std::string> deleted = combo.m_log.calls;
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ((std::vector<std::string>{"Delete(10)", "Delete(20)", "Delete(30)"}), deleted);
}

TEST(Controls, ListBoxStringsDataAndMultipleSelection)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CListBox list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL, CRect(10, 10, 200, 200), &host, 130));
  for (const wchar_t* name : {L"one", L"two", L"three", L"four"})
    list.AddString(name);
  EXPECT_EQ(1, list.InsertString(1, L"inserted"));
  EXPECT_EQ(5, list.GetCount());
  CString text;
  list.GetText(2, text);
  EXPECT_EQ("two", Narrow(text));
  EXPECT_EQ(3, list.GetTextLen(2));
  EXPECT_EQ(3, list.FindString(-1, L"TH"));
  EXPECT_EQ(LB_ERR, list.FindStringExact(-1, L"th"));
  list.SetItemData(4, 99);
  EXPECT_EQ(static_cast<DWORD_PTR>(99), list.GetItemData(4));

  list.SetSel(0);
  list.SetSel(3);
  EXPECT_EQ(2, list.GetSelCount());
  int sel[4] = {};
  ASSERT_EQ(2, list.GetSelItems(4, sel));
  EXPECT_EQ(0, sel[0]);
  EXPECT_EQ(3, sel[1]);
  EXPECT_GT(list.GetSel(3), 0);
  EXPECT_EQ(0, list.GetSel(1));

  CRect rect;
  ASSERT_NE(LB_ERR, list.GetItemRect(2, &rect));
  BOOL bOutside = TRUE;
  EXPECT_EQ(2u, list.ItemFromPoint(rect.CenterPoint(), bOutside));
  EXPECT_FALSE(bOutside);
  EXPECT_EQ(4, list.DeleteString(0));
}

int CALLBACK CompareByDataDescending(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
  EXPECT_EQ(77, lParamSort);
  return static_cast<int>(lParam2 - lParam1);
}

CBitmap* MakeStripBitmap(CBitmap& bitmap, COLORREF left, COLORREF right)
{
  // Two 16x16 images side by side, each of one colour.
  CClientDC screen(nullptr);
  bitmap.CreateCompatibleBitmap(&screen, 32, 16);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap* pOld = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 16, 16, left);
  dc.FillSolidRect(16, 0, 16, 16, right);
  dc.SelectObject(pOld);
  return &bitmap;
}

TEST(Controls, ReportListHasColumnsItemsSubItemsSelectionAndSorting)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(10, 10, 380, 280), &host, 140));
  EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120));
  EXPECT_EQ(1, list.InsertColumn(1, L"Status", LVCFMT_LEFT, 80, 1));
  EXPECT_EQ(120, list.GetColumnWidth(0));
  EXPECT_TRUE(list.SetColumnWidth(1, 90));
  EXPECT_EQ(90, list.GetColumnWidth(1));
  CHeaderCtrl* pHeader = list.GetHeaderCtrl();
  ASSERT_NE(nullptr, pHeader);
  EXPECT_EQ(2, pHeader->GetItemCount());
  EXPECT_EQ(pHeader, list.GetHeaderCtrl());

  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  EXPECT_EQ(static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), list.GetExtendedStyle());

  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2));
  CBitmap strip;
  images.Add(MakeStripBitmap(strip, RGB(255, 0, 0), RGB(0, 0, 255)), RGB(255, 0, 255));
  EXPECT_EQ(nullptr, list.SetImageList(&images, LVSIL_SMALL));
  EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));  // the owning object, not a temporary

  const struct {
    const wchar_t* name;
    const wchar_t* status;
    int image;
    LPARAM data;
  } rows[] = {{L"ann", L"online", 0, 2}, {L"bob", L"away", 1, 3}, {L"cy", L"offline", 0, 1}};
  for (int i = 0; i < 3; ++i) {
    int nItem = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, i, rows[i].name, 0, 0, rows[i].image, rows[i].data);
    ASSERT_EQ(i, nItem);
    EXPECT_TRUE(list.SetItemText(nItem, 1, rows[i].status));
  }
  EXPECT_EQ(3, list.GetItemCount());
  EXPECT_EQ("away", Narrow(list.GetItemText(1, 1)));
  EXPECT_EQ(static_cast<DWORD_PTR>(3), list.GetItemData(1));
  LVITEMW item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  ASSERT_TRUE(list.GetItem(&item));
  EXPECT_EQ(1, item.iImage);
  // Long texts come back whole.
  CString longText(L'x', 300);
  list.SetItemText(0, 1, longText);
  EXPECT_EQ(300, list.GetItemText(0, 1).GetLength());

  // Selection: states, GetNextItem and the selected positions.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(2u, list.GetSelectedCount());
  EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
  EXPECT_EQ(2, list.GetNextItem(0, LVNI_SELECTED));
  EXPECT_EQ(2, list.GetNextItem(-1, LVNI_FOCUSED));
  std::vector<int> selected;
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
    selected.push_back(list.GetNextSelectedItem(pos));
  EXPECT_EQ((std::vector<int>{0, 2}), selected);
  EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED), list.GetItemState(2, LVIS_SELECTED));

  // Sorting by the items' data, which the compare function gets.
  EXPECT_TRUE(list.SortItems(CompareByDataDescending, 77));
  EXPECT_EQ("bob", Narrow(list.GetItemText(0, 0)));
  EXPECT_EQ("ann", Narrow(list.GetItemText(1, 0)));
  EXPECT_EQ("cy", Narrow(list.GetItemText(2, 0)));

  CRect rect;
  ASSERT_TRUE(list.GetItemRect(1, &rect, LVIR_BOUNDS));
  EXPECT_EQ(1, list.HitTest(rect.CenterPoint()));
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(0, list.GetItemCount());
  list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST(Controls, ListViewWithNoSelectionHasNoSelectedPosition)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_LIST, CRect(10, 10, 200, 200), &host, 141));
  EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
  list.InsertItem(0, L"only");
  EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
}

// A header whose items the object paints.
class COwnerHeader : public CHeaderCtrl {
public:
  CallLog m_log;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
  {
    m_log.Add("DrawItem(%s,%u)", lpDIS->CtlType == ODT_HEADER ? "header" : "?", lpDIS->itemID);
  }
};

TEST(Controls, OwnerDrawnHeaderOfAListPaintsItsItems)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(10, 10, 380, 200), &host, 142));
  list.InsertColumn(0, L"A", LVCFMT_LEFT, 100);
  list.InsertColumn(1, L"B", LVCFMT_LEFT, 100);
  COwnerHeader header;
  ASSERT_TRUE(header.SubclassWindow(list.GetHeaderCtrl()->GetSafeHwnd()));
  EXPECT_EQ(&header, list.GetHeaderCtrl());
  for (int i = 0; i < header.GetItemCount(); ++i) {
    HDITEMW hdi = {};
    hdi.mask = HDI_FORMAT;
    ASSERT_TRUE(header.GetItem(i, &hdi));
    hdi.fmt |= HDF_OWNERDRAW;
    ASSERT_TRUE(header.SetItem(i, &hdi));
  }
  header.Invalidate();
  header.UpdateWindow();
  EXPECT_TRUE(PumpUntil([&] { return header.m_log.calls.size() >= 2; }));
  EXPECT_NE(std::string::npos, header.m_log.Joined().find("DrawItem(header,0)"));
  EXPECT_NE(std::string::npos, header.m_log.Joined().find("DrawItem(header,1)"));
  CRect first;
  ASSERT_TRUE(header.GetItemRect(0, &first));
  EXPECT_EQ(100, first.Width());
  header.UnsubclassWindow();
}

// A list that sorts itself when a column heading is clicked, as the
// reflected LVN_COLUMNCLICK tells it.
class CSortingList : public CListCtrl {
public:
  std::vector<int> m_clicked;

protected:
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
  {
    m_clicked.push_back(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSortingList, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSortingList::OnColumnClick)
END_MESSAGE_MAP()

TEST(Controls, ClickOnAColumnHeadingReachesTheListItself)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  host.SetForegroundWindow();
  CSortingList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(10, 10, 380, 200), &host, 143));
  list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
  list.InsertColumn(1, L"Status", LVCFMT_LEFT, 100);
  PumpFor(100);
  CRect heading;
  ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(1, &heading));
  POINT pt = heading.CenterPoint();
  ::ClientToScreen(list.GetHeaderCtrl()->GetSafeHwnd(), &pt);
  tavuro_test::Click(pt);
  EXPECT_TRUE(PumpUntil([&] { return !list.m_clicked.empty(); }, 3000));
  EXPECT_EQ((std::vector<int>{1}), list.m_clicked);
}

TEST(Controls, ScrollBarRangePageAndLimit)
{
  CHostWnd host;
  ASSERT_TRUE(host.Make());
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, CRect(10, 10, 26, 200), &host, 150));
  struct Case {
    int nMin, nMax;
    UINT nPage;
    int limit;
  } cases[] = {{0, 100, 10, 91}, {0, 100, 0, 100}, {5, 20, 1, 20}, {0, 10, 50, 0}};
  for (const Case& c : cases) {
    SCROLLINFO info = {};
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = c.nMin;
    info.nMax = c.nMax;
    info.nPage = c.nPage;
    bar.SetScrollInfo(&info);
    EXPECT_EQ(c.limit, bar.GetScrollLimit()) << c.nMax << "/" << c.nPage;
  }
  bar.SetScrollRange(0, 50);
  int nMin = -1, nMax = -1;
  bar.GetScrollRange(&nMin, &nMax);
  EXPECT_EQ(0, nMin);
  EXPECT_EQ(50, nMax);
  bar.SetScrollPos(30);
  EXPECT_EQ(30, bar.GetScrollPos());
  SCROLLINFO got = {};
  ASSERT_TRUE(bar.GetScrollInfo(&got, SIF_POS));
  EXPECT_EQ(30, got.nPos);
}

TEST(Controls, ImageListDrawsItsImagesWithTheMaskColourTransparent)
{
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2));
  CBitmap strip;
  EXPECT_EQ(0, images.Add(MakeStripBitmap(strip, RGB(255, 0, 255), RGB(0, 128, 0)), RGB(255, 0, 255)));
  EXPECT_EQ(2, images.GetImageCount());
  EXPECT_EQ(&images, CImageList::FromHandle(images.GetSafeHandle()));

  CClientDC screen(nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 40, 20));
  CBitmap* pOld = dc.SelectObject(&canvas);
  dc.FillSolidRect(0, 0, 40, 20, RGB(10, 20, 30));
  EXPECT_TRUE(images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));   // all mask colour
  EXPECT_TRUE(images.Draw(&dc, 1, CPoint(20, 0), ILD_TRANSPARENT));
  EXPECT_EQ(RGB(10, 20, 30), dc.GetPixel(8, 8));
  EXPECT_EQ(RGB(0, 128, 0), dc.GetPixel(28, 8));
  dc.SelectObject(pOld);

  // A handle without an object gets a temporary one; deleting ends the list.
  CImageList other;
  ASSERT_TRUE(other.Create(8, 8, ILC_COLOR24, 1, 1));
  HIMAGELIST hOther = other.Detach();
  CImageList* pTemp = CImageList::FromHandle(hOther);
  ASSERT_NE(nullptr, pTemp);
  EXPECT_NE(&other, pTemp);
  EXPECT_EQ(nullptr, CImageList::FromHandlePermanent(hOther));
  EXPECT_TRUE(other.Attach(hOther));  // the list goes with this object
  EXPECT_EQ(&other, CImageList::FromHandle(hOther));
  {
    // A wrapper attached for a moment leaves the list its owner's.
    CImageList wrapper;
    EXPECT_TRUE(wrapper.Attach(hOther));
    EXPECT_EQ(hOther, wrapper.GetSafeHandle());
    EXPECT_EQ(hOther, wrapper.Detach());
  }
  EXPECT_EQ(&other, CImageList::FromHandlePermanent(hOther));
  EXPECT_TRUE(images.DeleteImageList());
  EXPECT_EQ(nullptr, images.GetSafeHandle());
  EXPECT_FALSE(images.DeleteImageList());
}

TEST(Controls, ImageListFromABitmapOfTheResourceChainCutsItIntoImages)
{
  // The fixture is four pixels wide: magenta, red, magenta, green.
  CImageList images;
  ASSERT_TRUE(images.Create(IDB_KEYED, 1, 0, RGB(255, 0, 255)));
  EXPECT_EQ(4, images.GetImageCount());
  CClientDC screen(nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 4, 1));
  CBitmap* pOld = dc.SelectObject(&canvas);
  dc.FillSolidRect(0, 0, 4, 1, RGB(1, 2, 3));
  for (int i = 0; i < 4; ++i)
    images.Draw(&dc, i, CPoint(i, 0), ILD_TRANSPARENT);
  const COLORREF expected[4] = {RGB(1, 2, 3), RGB(255, 0, 0), RGB(1, 2, 3), RGB(0, 255, 0)};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(expected[i], dc.GetPixel(i, 0)) << i;
  dc.SelectObject(pOld);
  CImageList missing;
  EXPECT_FALSE(missing.Create(9999, 1, 0, RGB(255, 0, 255)));
}

} // namespace
