// The skinned combo box on an owner window in the piece-by-piece fixture
// skin: its frame and arrow, items with images from files, items whose data
// belongs to their owner, the descending sort of record items,
// auto-complete typed with real keys, and the history file (multibyte text
// and files past 1,024 bytes), with the shipped skins on screen.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/tests/ListTestHelpers.h"
#include "TavuroGTest.h"
#include "ThreadCodePage.h"

using namespace controls_test;

namespace {

constexpr COLORREF kArrow[4] = {RGB(0x88, 0xD8, 0x10), RGB(0xD8, 0xB0, 0xF8), RGB(0x10, 0xB0, 0xD8),
                                RGB(0x60, 0xB0, 0xB0)};
constexpr COLORREF kComboBack = RGB(0xF8, 0xB0, 0xD8);
constexpr COLORREF kIconColour = RGB(0x20, 0xA0, 0x40);
constexpr COLORREF kBitmapColour = RGB(0xC0, 0x30, 0x90);
constexpr UINT kComboId = 700;

void PutLE(std::string& out, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit bitmap file of one colour.
std::string BmpFile(int w, int h, COLORREF c)
{
  const int stride = (w * 3 + 3) & ~3;
  std::string out = "BM";
  PutLE(out, static_cast<uint32_t>(54 + stride * h), 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<uint32_t>(w), 4);
  PutLE(out, static_cast<uint32_t>(h), 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  for (int i = 0; i < 6; ++i)
    PutLE(out, 0, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<char>(GetBValue(c)));
      out.push_back(static_cast<char>(GetGValue(c)));
      out.push_back(static_cast<char>(GetRValue(c)));
    }
    out.append(static_cast<size_t>(stride - w * 3), '\0');
  }
  return out;
}

// A 32-bit icon file of one colour.
std::string IcoFile(int size, COLORREF c)
{
  std::string image;
  PutLE(image, 40, 4);
  PutLE(image, static_cast<uint32_t>(size), 4);
  PutLE(image, static_cast<uint32_t>(size * 2), 4);
  PutLE(image, 1, 2);
  PutLE(image, 32, 2);
  const int maskStride = ((size + 31) / 32) * 4;
  PutLE(image, 0, 4);
  PutLE(image, static_cast<uint32_t>(size * size * 4 + maskStride * size), 4);
  for (int i = 0; i < 4; ++i)
    PutLE(image, 0, 4);
  for (int i = 0; i < size * size; ++i) {
    image.push_back(static_cast<char>(GetBValue(c)));
    image.push_back(static_cast<char>(GetGValue(c)));
    image.push_back(static_cast<char>(GetRValue(c)));
    image.push_back(static_cast<char>(0xFF));
  }
  image.append(static_cast<size_t>(maskStride * size), '\0');
  std::string out;
  PutLE(out, 0, 2);
  PutLE(out, 1, 2);
  PutLE(out, 1, 2);
  out.push_back(static_cast<char>(size));
  out.push_back(static_cast<char>(size));
  out.push_back(0);
  out.push_back(0);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  PutLE(out, static_cast<uint32_t>(image.size()), 4);
  PutLE(out, 22, 4);
  return out + image;
}

std::string ReadBytes(const std::string& unixPath)
{
  std::ifstream in(unixPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ComboBox : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_pOwner = std::make_unique<CTestOwner>();
    ParkMouse();
  }
  void TearDown() override
  {
    m_pCombo.reset();
    m_pOwner.reset();
  }

  // The image size is set before the window exists: the selection field
  // is measured when it is made.
  CSkinnableComboBox& MakeCombo(tagCOMBOBOX_FUNCTION function, DWORD style = CBS_DROPDOWNLIST,
                                CRect rc = CRect(20, 20, 260, 320), CSize image = CSize(32, 32))
  {
    m_pCombo = std::make_unique<CSkinnableComboBox>(function);
    m_pCombo->SetImageSize(image);
    m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | style, rc, m_pOwner.get(), kComboId);
    return *m_pCombo;
  }
  std::vector<std::string> Items()
  {
    std::vector<std::string> out;
    for (int i = 0; i < m_pCombo->GetCount(); ++i)
      out.push_back(Narrow(m_pCombo->GetItemText(i)));
    return out;
  }
  std::string Path(const std::string& name) const { return m_folder.Unix() + "/" + name; }
  CString DosName(const std::string& name) const { return CString(W(DosPath(Path(name)))); }
  HWND ListWindow()
  {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ::GetComboBoxInfo(m_pCombo->m_hWnd, &info);
    return info.hwndList;
  }
  // A click on the combo box's arrow, which opens or closes its list.
  void ClickArrow()
  {
    CRect rc;
    m_pCombo->GetClientRect(&rc);
    Click(ClientToScreenPoint(m_pCombo->m_hWnd, rc.right - 8, rc.bottom / 2));
    PumpFor(150);
  }

  CTempFolder m_folder;
  std::unique_ptr<CTestOwner> m_pOwner;
  std::unique_ptr<CSkinnableComboBox> m_pCombo;
};

std::vector<std::string> Texts(std::initializer_list<const char*> texts)
{
  return std::vector<std::string>(texts.begin(), texts.end());
}

} // namespace

TEST_F(ComboBox, TheFrameAndTheArrowComeFromTheSkin)
{
  CSkinnableComboBox& combo = MakeCombo(CBFN_PLAIN);
  combo.AddString(L"one");
  combo.SetCurSel(0);
  PumpFor(100);
  // The fixture sets the highlight only without a control id: it is off.
  EXPECT_FALSE(combo.IsAutoHighlight());
  EXPECT_EQ(combo.GetArrowBitmap(), *CTestSkins::Get().Current()->GetImage(COMBOBOX_ARROW_IMAGE, nullptr));
  EXPECT_EQ(combo.GetButtonImageRect(BSTATE_PRESS), CRect(0, 36, 17, 54));  // cells of 17 x 18

  CRect rc;
  combo.GetClientRect(&rc);
  const int arrowX = rc.right - ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXHSCROLL) + 4;
  auto probe = [&](COLORREF frame, COLORREF arrow) {
    CScreenshot shot;
    const POINT corner = ClientToScreenPoint(combo.m_hWnd, 0, 0);
    const POINT band = ClientToScreenPoint(combo.m_hWnd, 2, rc.bottom / 2);
    const POINT cell = ClientToScreenPoint(combo.m_hWnd, arrowX, rc.bottom / 2);
    return ProbesMatch(shot, {{"frame", corner.x, corner.y, frame},
                              {"frame band", band.x, band.y, kComboBack},
                              {"arrow", cell.x, cell.y, arrow}});
  };
  EXPECT_TRUE(probe(pieces::kEnabledBorder, kArrow[BSTATE_NORMAL]));
  MoveMouse(ClientToScreenPoint(combo.m_hWnd, 20, rc.bottom / 2));
  PumpFor(100);
  EXPECT_TRUE(combo.IsHovered());
  EXPECT_TRUE(probe(pieces::kEnabledBorder, kArrow[BSTATE_NORMAL]));  // no highlight: the same frame
  MouseButton(MOUSE_LEFT, true);
  PumpFor(100);
  EXPECT_EQ(combo.GetArrowState(), BSTATE_PRESS);
  MouseButton(MOUSE_LEFT, false);
  PumpFor(100);
  PressKey(VK_ESCAPE);
  ParkMouse();
  PumpFor(1100);  // the hover poll
  EXPECT_FALSE(combo.IsHovered());
  combo.EnableWindow(FALSE);
  PumpFor(100);
  EXPECT_TRUE(probe(pieces::kDisabledBorder, kArrow[BSTATE_NORMAL]));
}

TEST_F(ComboBox, AnImageListDrawsEachItemsImageBesideItsText)
{
  WriteTextFile(Path("green.ico"), IcoFile(16, kIconColour));
  WriteTextFile(Path("violet.bmp"), BmpFile(16, 16, kBitmapColour));
  WriteTextFile(Path("picture.png"), BmpFile(16, 16, kBitmapColour));
  CSkinnableComboBox& combo = MakeCombo(CBFN_IMAGELIST, CBS_DROPDOWNLIST, CRect(20, 20, 260, 320), CSize(16, 16));
  EXPECT_EQ(combo.SetImageSize(CSize(0, 16)), 0);
  EXPECT_EQ(combo.GetImageSize(), CSize(16, 16));
  EXPECT_EQ(combo.AddImage(L"Icon item", DosName("green.ico")), 0);
  EXPECT_EQ(combo.AddImage(L"Bitmap item", DosName("violet.bmp")), 1);
  EXPECT_EQ(combo.AddImage(L"Other kind", DosName("picture.png")), -1);
  EXPECT_EQ(combo.AddImage(L"Missing", DosName("none.bmp")), -1);
  EXPECT_EQ(combo.GetCount(), 2);
  ASSERT_NE(combo.GetItemRecord(1), nullptr);
  EXPECT_EQ(Narrow(combo.GetItemRecord(1)->imagePath), Narrow(DosName("violet.bmp")));
  EXPECT_EQ(combo.GetItemHeight(0), 20);  // the image and 4

  ClickArrow();
  ASSERT_TRUE(combo.GetDroppedState());
  HWND hList = ListWindow();
  RECT item0;
  RECT item1;
  ::SendMessageW(hList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item0));
  ::SendMessageW(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item1));
  const POINT icon = ClientToScreenPoint(hList, item0.left + 1 + 8, item0.top + 1 + 8);
  const POINT bitmap = ClientToScreenPoint(hList, item1.left + 8, item1.top + 8);
  CScreenshot shot("combo-image-list", 150);
  EXPECT_TRUE(ProbesMatch(shot, {{"icon of item 0", icon.x, icon.y, kIconColour},
                                 {"bitmap of item 1", bitmap.x, bitmap.y, kBitmapColour}}));
  // The text after the image, in the window-text colour.
  const POINT textFrom = ClientToScreenPoint(hList, item1.left + 16, item1.top);
  const RECT text = {textFrom.x, textFrom.y, textFrom.x + 80, textFrom.y + (item1.bottom - item1.top)};
  EXPECT_GT(CountNear(shot, text, ::GetSysColor(COLOR_WINDOWTEXT), 60), 5);
  PressKey(VK_ESCAPE);
}

TEST_F(ComboBox, DataAnOwnerKeepsInItsItemsIsNeverTakenForARecord)
{
  // A dialog keeps pointers of its own in the items (here a text, the
  // worst case: it looks like anything).
  static const wchar_t kOwnersData[] = L"the owner's own data, not a record";
  const struct {
    const char* what;
    tagCOMBOBOX_FUNCTION function;
  } cases[] = {{"plain strings", CBFN_PLAIN}, {"records", CBFN_TEXTLIST}};
  for (const auto& c : cases) {
    CSkinnableComboBox& combo = MakeCombo(c.function);
    combo.AddString(L"first");
    const int foreign = combo.CComboBox::AddString(L"second");
    combo.SetItemDataPtr(foreign, const_cast<wchar_t*>(kOwnersData));
    EXPECT_EQ(combo.GetItemRecord(foreign), nullptr) << c.what;
    EXPECT_EQ(combo.GetItemRecord(0) != nullptr, c.function == CBFN_TEXTLIST) << c.what;
    combo.SetCurSel(foreign);
    ClickArrow();  // every item is drawn, the foreign one included
    ASSERT_TRUE(combo.GetDroppedState()) << c.what;
    PressKey(VK_ESCAPE);
    PumpFor(100);
    EXPECT_EQ(combo.GetItemDataPtr(foreign), static_cast<const void*>(kOwnersData)) << c.what;
  }
  // A plain item of an owner-drawn combo box shows its text.
  CSkinnableComboBox& combo = MakeCombo(CBFN_PLAIN);
  combo.AddString(L"MMMMMMMM");
  combo.SetItemDataPtr(0, const_cast<wchar_t*>(kOwnersData));
  combo.SetCurSel(0);
  PumpFor(100);
  CScreenshot shot;
  const POINT from = ClientToScreenPoint(combo.m_hWnd, 4, 3);
  const RECT field = {from.x, from.y, from.x + 60, from.y + 12};
  EXPECT_GT(CountNear(shot, field, ::GetSysColor(COLOR_HIGHLIGHTTEXT), 60) +
                CountNear(shot, field, ::GetSysColor(COLOR_WINDOWTEXT), 60),
            5);
}

TEST_F(ComboBox, ADialogsPlainComboBoxWrappedKeepsItsItemsAndTheirData)
{
  // As a dialog template makes it: not owner-drawn, strings and the
  // dialog's own data in the items.
  static const wchar_t kFirst[] = L"data of the first";
  static const wchar_t kSecond[] = L"data of the second";
  HWND hCombo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20, 20,
                                  240, 200, m_pOwner->m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(702)),
                                  nullptr, nullptr);
  ASSERT_NE(hCombo, nullptr);
  ::SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"MMMM first"));
  ::SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"MMMM second"));
  ::SendMessageW(hCombo, CB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(kFirst));
  ::SendMessageW(hCombo, CB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(kSecond));
  m_pCombo = std::make_unique<CSkinnableComboBox>(CBFN_PLAIN);
  ASSERT_TRUE(m_pCombo->SubclassWindow(hCombo));
  m_pCombo->SetCurSel(0);
  PumpFor(100);
  EXPECT_EQ(Items(), Texts({"MMMM first", "MMMM second"}));

  ClickArrow();
  ASSERT_TRUE(m_pCombo->GetDroppedState());
  RECT second;
  ::SendMessageW(ListWindow(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  Click(ClientToScreenPoint(ListWindow(), 20, (second.top + second.bottom) / 2));
  PumpFor(150);
  EXPECT_FALSE(m_pCombo->GetDroppedState());
  EXPECT_EQ(m_pCombo->GetCurSel(), 1);
  EXPECT_EQ(m_pCombo->GetItemDataPtr(0), static_cast<const void*>(kFirst));
  EXPECT_EQ(m_pCombo->GetItemDataPtr(1), static_cast<const void*>(kSecond));
  CScreenshot shot("combo-wrapped", 150);
  const POINT from = ClientToScreenPoint(hCombo, 4, 4);
  const RECT field = {from.x, from.y, from.x + 60, from.y + 12};
  EXPECT_GT(CountNear(shot, field, ::GetSysColor(COLOR_HIGHLIGHTTEXT), 60) +
                CountNear(shot, field, ::GetSysColor(COLOR_WINDOWTEXT), 60),
            5)
      << "the selection field shows the item's text";
}

TEST_F(ComboBox, ASortedListOfRecordsRunsFromTheHighestTextDown)
{
  // The item being added has no index yet (-1) while it is compared.
  CSkinnableComboBox& combo = MakeCombo(CBFN_TEXTLIST, CBS_DROPDOWNLIST | CBS_SORT);
  for (const wchar_t* text : {L"b", L"c", L"a", L"B"})
    combo.AddString(text);
  EXPECT_EQ(Items(), Texts({"c", "b", "a", "B"}));  // by character code
}

TEST_F(ComboBox, TypingOpensTheListOnTheMatchingItemAndEnterTakesIt)
{
  CSkinnableComboBox& combo = MakeCombo(CBFN_AUTOCOMPLETE, CBS_DROPDOWN);
  for (const wchar_t* text : {L"alice@example.com", L"bob@example.com", L"carol@example.com"})
    combo.AddString(text);
  EXPECT_EQ(Narrow(combo.GetPreEnterText()), "");  // no Enter yet, no selection, no text
  combo.SetCurSel(1);
  EXPECT_EQ(Narrow(combo.GetPreEnterText()), "bob@example.com");  // the selected item's, and it stays
  combo.SetCurSel(-1);
  EXPECT_EQ(Narrow(combo.GetPreEnterText()), "bob@example.com");
  combo.SetWindowText(L"");

  Click(ClientToScreenPoint(combo.m_hWnd, 10, 10));
  AfterClick();
  TypeText("car");
  PumpFor(100);
  EXPECT_TRUE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);  // the list shows the item the text begins
  PressKey(VK_RETURN);
  PumpFor(150);
  EXPECT_FALSE(combo.GetDroppedState());
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(Narrow(text), "carol@example.com");
  EXPECT_EQ(Narrow(combo.GetPreEnterText()), "car");  // what was typed when Enter came

  // Backspace and Delete leave the list closed.
  PressKey(VK_BACK);
  PressKey(VK_DELETE);
  PumpFor(100);
  EXPECT_FALSE(combo.GetDroppedState());
  PressKey('X');
  PumpFor(100);
  EXPECT_TRUE(combo.GetDroppedState());
  PressKey(VK_ESCAPE);
}

TEST_F(ComboBox, TheHistoryFileHoldsOneItemALineInTheThreadsCodePage)
{
  // Two bytes a character in code page 932; the long case puts one across
  // the 1,024th byte.
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D";
  const std::string first(1022, 'a');  // with its line feed the file's bytes 0 to 1022
  const struct {
    const char* what;
    std::vector<std::string> items;
    bool japaneseCodePage;
  } cases[] = {
      {"two items", {"a", "b"}, false},
      {"text in a multibyte code page", {japanese, "tanaka@example.jp", japanese + " 2"}, true},
      {"a character across the 1,024th byte", {first, japanese, std::string(600, 'b') + japanese}, true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CThreadCodePage> codePage;
    if (c.japaneseCodePage)
      codePage = std::make_unique<CThreadCodePage>(CThreadCodePage::Japanese());
    CSkinnableComboBox& combo = MakeCombo(CBFN_AUTOCOMPLETE, CBS_DROPDOWN);
    for (const std::string& item : c.items)
      combo.AddString(Text(item));
    combo.SaveData(DosName("history.txt"));
    const std::string bytes = ReadBytes(Path("history.txt"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(c.items.size())) << c.what;
    CSkinnableComboBox& loaded = MakeCombo(CBFN_AUTOCOMPLETE, CBS_DROPDOWN);
    loaded.LoadData(DosName("history.txt"));
    EXPECT_EQ(Items(), c.items) << c.what;
    if (std::string(c.what) == "a character across the 1,024th byte") {
      ASSERT_GT(bytes.size(), 1024u);
      EXPECT_EQ(static_cast<unsigned char>(bytes[1023]) >= 0x81, true);  // a lead byte at 1,023
    }
  }
  {
    CSkinnableComboBox& combo = MakeCombo(CBFN_PLAIN);
    combo.AddString(L"a");
    combo.AddString(L"b");
    combo.SaveData(DosName("two.txt"));
    EXPECT_EQ(ReadBytes(Path("two.txt")), "a\nb\n");
  }
  // Empty lines and text after the last line feed are no items; items the
  // list has stay; a file that is not there changes nothing.
  WriteTextFile(Path("gaps.txt"), "x\n\ny");
  CSkinnableComboBox& combo = MakeCombo(CBFN_PLAIN);
  combo.AddString(L"kept");
  combo.LoadData(DosName("gaps.txt"));
  combo.LoadData(DosName("missing.txt"));
  EXPECT_EQ(Items(), Texts({"kept", "x"}));
  combo.SaveData(DosName("no-such-folder/history.txt"));
}

TEST_F(ComboBox, AComboBoxGoneIsNeverHandedASkinAgain)
{
  MakeCombo(CBFN_AUTOCOMPLETE, CBS_DROPDOWN);
  m_pCombo->DestroyWindow();
  m_pCombo.reset();
  ASSERT_TRUE(CTestSkins::Get().Select(kGraphiteSkin));
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(ComboBox, BothShippedSkinsOnScreen)
{
  WriteTextFile(Path("green.ico"), IcoFile(16, kIconColour));
  WriteTextFile(Path("violet.bmp"), BmpFile(16, 16, kBitmapColour));
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    CSkinnableComboBox& combo = MakeCombo(CBFN_IMAGELIST, CBS_DROPDOWNLIST, CRect(20, 20, 260, 320), CSize(16, 16));
    combo.AddImage(L"Available", DosName("green.ico"));
    combo.AddImage(L"Busy", DosName("violet.bmp"));
    combo.SetCurSel(0);
    auto text = std::make_unique<CSkinnableComboBox>(CBFN_AUTOCOMPLETE);
    text->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(300, 20, 540, 200), m_pOwner.get(), 701);
    text->AddString(L"nora@example.com");
    text->SetCurSel(0);
    ClickArrow();
    CScreenshot shot(skin == kDefaultSkin ? "combo-default" : "combo-graphite", 200);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    PressKey(VK_ESCAPE);
    text->DestroyWindow();
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}
