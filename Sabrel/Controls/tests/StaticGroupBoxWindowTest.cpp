// Skinned statics and group boxes on the controls dialog: where the text
// goes by style and skin anchor, fonts, colours and backgrounds from the
// skin, and the group box's lines, caption gap and caption in each state.
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// The smallest rectangle (screen coordinates) holding every pixel of rect
// near colour; empty when there is none.
CRect Extent(const CScreenshot& shot, const RECT& rect, COLORREF colour, int tolerance = 40)
{
  CRect found(0, 0, 0, 0);
  bool any = false;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (NearColour(shot.At(x, y), colour, tolerance)) {
        if (!any)
          found = CRect(x, y, x + 1, y + 1);
        found.left = x < found.left ? x : found.left;
        found.right = x + 1 > found.right ? x + 1 : found.right;
        found.top = y < found.top ? y : found.top;
        found.bottom = y + 1 > found.bottom ? y + 1 : found.bottom;
        any = true;
      }
  return found;
}

CRect ScreenRect(HWND hWnd)
{
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

class StaticDialog : public ControlsDialog {
protected:
  void SetUp() override
  {
    ControlsDialog::SetUp();
    for (int id : {IDC_STATIC_TEXT, IDC_STATIC_ANCHORED, IDC_STATIC_ICON}) {
      m_statics.emplace_back(new CSkinnableStatic());
      ASSERT_TRUE(m_statics.back()->SubclassWindow(m_pDialog->Item(id)));
      m_staticById[id] = m_statics.back().get();
    }
    for (int id : {IDC_GROUPBOX, IDC_DIVIDER}) {
      m_boxes.emplace_back(new CSkinnableGroupBox());
      ASSERT_TRUE(m_boxes.back()->SubclassWindow(m_pDialog->Item(id)));
      m_boxById[id] = m_boxes.back().get();
    }
    m_pDialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  CSkinnableStatic& Static(int id) { return *m_staticById.at(id); }
  CSkinnableGroupBox& Box(int id = IDC_GROUPBOX) { return *m_boxById.at(id); }
  // The caption's width in the skin's label font.
  int CaptionWidth(const wchar_t* text)
  {
    CFont* pFont = CTestSkins::Get().Current()->GetFont(DEFAULT_LABEL_FONT, nullptr);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, pFont->GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, text, ::lstrlenW(text), &size);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return size.cx;
  }

  std::vector<std::unique_ptr<CSkinnableStatic>> m_statics;
  std::map<int, CSkinnableStatic*> m_staticById;
  std::vector<std::unique_ptr<CSkinnableGroupBox>> m_boxes;
  std::map<int, CSkinnableGroupBox*> m_boxById;
};

} // namespace

TEST_F(StaticDialog, TextGoesWhereTheStyleOrTheSkinsAnchorPutsIt)
{
  // 1002_TEXT_ANCHOR is VCENTER,HCENTER: one centred line. 1002's
  // background colour is kept but not drawn.
  EXPECT_EQ(Static(IDC_STATIC_ANCHORED).GetTextAnchor(), 48);
  EXPECT_EQ(Static(IDC_STATIC_ANCHORED).GetBackgroundColor(), pieces::kStatic1002Background);
  EXPECT_EQ(Static(IDC_STATIC_TEXT).GetTextAnchor(), -1);
  EXPECT_EQ(CSkinnableStatic::TextFormat(SS_LEFT, 48) & (DT_SINGLELINE | DT_CENTER | DT_VCENTER),
            static_cast<UINT>(DT_SINGLELINE | DT_CENTER | DT_VCENTER));
  EXPECT_EQ(CSkinnableStatic::TextFormat(SS_RIGHT, -1), static_cast<UINT>(DT_WORDBREAK | DT_VCENTER | DT_RIGHT));
  EXPECT_TRUE(CSkinnableStatic::TextFormat(SS_LEFT | SS_NOPREFIX, -1) & DT_NOPREFIX);

  CScreenshot shot("statics");
  const CRect anchored = ScreenRect(m_pDialog->Item(IDC_STATIC_ANCHORED));
  const CRect text = Extent(shot, anchored, pieces::kStaticText);
  ASSERT_FALSE(text.IsRectEmpty());
  EXPECT_NEAR(text.CenterPoint().x, anchored.CenterPoint().x, 3);
  EXPECT_NEAR(text.CenterPoint().y, anchored.CenterPoint().y, 3);
  EXPECT_EQ(CountNear(shot, anchored, pieces::kStatic1002Background), 0);

  const CRect plain = ScreenRect(m_pDialog->Item(IDC_STATIC_TEXT));
  const CRect left = Extent(shot, plain, pieces::kStaticText);
  ASSERT_FALSE(left.IsRectEmpty());
  EXPECT_LE(left.left - plain.left, 2);
  EXPECT_LE(left.top - plain.top, 4);
  // Over the parent's background, not a brush of its own.
  EXPECT_TRUE(ProbesMatch(shot, {{"background", plain.right - 3, plain.bottom - 3, kDialogBackground}}));
}

TEST_F(StaticDialog, FontColourAndBackgroundComeFromTheSkin)
{
  HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(m_pDialog->Item(IDC_STATIC_TEXT), WM_GETFONT, 0, 0));
  EXPECT_EQ(hFont, CTestSkins::Get().Current()->GetFont(STATIC_NORMAL_FONT, nullptr)->GetSafeHandle());
  EXPECT_EQ(Static(IDC_STATIC_TEXT).GetTextColor(), pieces::kStaticText);

  // A colour of the caller holds until the next skin update.
  Static(IDC_STATIC_TEXT).SetCustomTextColor(RGB(0xF0, 0x20, 0x20));
  Static(IDC_STATIC_TEXT).RedrawWindow();
  {
    CScreenshot shot;
    EXPECT_GT(CountNear(shot, ScreenRect(m_pDialog->Item(IDC_STATIC_TEXT)), RGB(0xF0, 0x20, 0x20)), 3);
  }

  // Static 1040 has a background image of its own in this skin.
  ASSERT_TRUE(CTestSkins::Get().Select(kControlKeys));
  EXPECT_EQ(Static(IDC_STATIC_TEXT).GetTextColor(), pieces::kStaticText);
  {
    CScreenshot shot("static-background");
    const CRect rc = ScreenRect(m_pDialog->Item(IDC_STATIC_TEXT));
    EXPECT_TRUE(ProbesMatch(shot, {{"background image, first cap", rc.left + 1, rc.bottom - 3,
                                    pieces::kSearchBarFirstCap},
                                   {"background image, middle", rc.CenterPoint().x, rc.bottom - 3,
                                    pieces::kSearchBarMiddle}}));
  }

  // Without a static or label font in the skin: the stock GUI font.
  ASSERT_TRUE(CTestSkins::Get().Select(kBare));
  hFont = reinterpret_cast<HFONT>(::SendMessageW(m_pDialog->Item(IDC_STATIC_TEXT), WM_GETFONT, 0, 0));
  EXPECT_EQ(hFont, static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_EQ(Static(IDC_STATIC_TEXT).GetBackground(), nullptr);
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(StaticDialog, NewTextShowsAtOnceAndAnAddressNeedsATextAndAnAddress)
{
  CSkinnableStatic& label = Static(IDC_STATIC_TEXT);
  label.SetWindowTextW(L"");
  {
    CScreenshot shot;
    EXPECT_EQ(CountNear(shot, ScreenRect(label.m_hWnd), pieces::kStaticText), 0);
  }
  ::SetWindowTextW(label.m_hWnd, L"Shown");
  {
    CScreenshot shot;
    EXPECT_GT(CountNear(shot, ScreenRect(label.m_hWnd), pieces::kStaticText, 40), 3);
  }
  EXPECT_EQ(label.SetURL(L"", L"http://example.com"), 0);
  EXPECT_EQ(label.SetURL(L"Site", L""), 0);
  EXPECT_EQ(Narrow(label.GetURL()), "");
  EXPECT_EQ(label.SetURL(L"Site", L"http://example.com"), 1);
  EXPECT_EQ(Narrow(label.GetURL()), "http://example.com");
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(Narrow(text), "Site");
}

TEST_F(StaticDialog, PicturesAndFramesKeepThePlatformsPainting)
{
  EXPECT_FALSE(Static(IDC_STATIC_ICON).IsTextStatic());
  CScreenshot shot;
  const CRect rc = ScreenRect(m_pDialog->Item(IDC_STATIC_ICON));
  // SS_BLACKRECT is filled by the platform; the skinned painting would
  // leave the parent's background and draw no text.
  EXPECT_FALSE(NearColour(shot.At(rc.CenterPoint()), kDialogBackground));
  EXPECT_EQ(CountNear(shot, rc, pieces::kStaticText, 40), 0);
}

TEST_F(StaticDialog, AGroupBoxDrawsItsFrameAroundAGapForItsCaption)
{
  CSkinnableGroupBox& box = Box();
  EXPECT_EQ(Narrow(box.GetText()), "Group");
  EXPECT_EQ(box.GetTextAlign(), BS_LEFT);
  EXPECT_EQ(box.GetLineStyle(), CSkinnableGroupBox::LINE_DOUBLE);
  const CRect rc = ScreenRect(box.m_hWnd);
  const int cx = CaptionWidth(L" Group ");
  CFont* pFont = CTestSkins::Get().Current()->GetFont(DEFAULT_LABEL_FONT, nullptr);
  LOGFONTW lf = {};
  pFont->GetLogFont(&lf);
  CScreenshot shot("groupbox");
  // The top line runs through the middle of the caption's height.
  const int y = rc.top + box.GetFrame().top + [&] {
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, pFont->GetSafeHandle());
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, L" Group ", 7, &size);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return static_cast<int>(size.cy / 2);
  }();
  EXPECT_TRUE(ProbesMatch(shot, {{"top line before the gap", rc.left + 4, y, pieces::kEnabledBorder},
                                 {"top line after the gap", rc.left + 8 + cx + 4, y, pieces::kEnabledBorder},
                                 {"left line", rc.left, rc.top + 50, pieces::kEnabledBorder},
                                 {"bottom line", rc.left + 100, rc.bottom - 1, pieces::kEnabledBorder},
                                 {"right line", rc.right - 1, rc.top + 50, pieces::kEnabledBorder},
                                 {"inside: the parent's background", rc.left + 50, rc.top + 50, kDialogBackground}}));
  const RECT gap = {rc.left + 9, y, rc.left + 8 + cx - 1, y + 1};
  EXPECT_EQ(CountNear(shot, gap, pieces::kEnabledBorder, 4), 0);
  const RECT caption = {rc.left + 8, rc.top, rc.left + 8 + cx, y + 8};
  EXPECT_GT(CountNear(shot, caption, pieces::kStaticText, 40), 3);
}

TEST_F(StaticDialog, ACaptionWithAnOffsetIsNotFilledWithRed)
{
  CSkinnableGroupBox& box = Box();
  box.SetTextOffset(8, 6);
  box.RedrawWindow();
  CScreenshot shot("groupbox-offset");
  EXPECT_EQ(CountNear(shot, ScreenRect(box.m_hWnd), RGB(255, 0, 0), 30), 0);
}

TEST_F(StaticDialog, ADisabledGroupBoxUsesTheDisabledColoursAndEmbossedText)
{
  CSkinnableGroupBox& box = Box();
  box.EnableWindow(FALSE);
  box.RedrawWindow();
  CScreenshot shot("groupbox-disabled");
  const CRect rc = ScreenRect(box.m_hWnd);
  EXPECT_TRUE(ProbesMatch(shot, {{"left line", rc.left, rc.top + 50, pieces::kDisabledBorder},
                                 {"bottom line", rc.left + 100, rc.bottom - 1, pieces::kDisabledBorder}}));
  const RECT caption = {rc.left + 8, rc.top, rc.left + 8 + CaptionWidth(L" Group "), rc.top + 16};
  EXPECT_EQ(CountNear(shot, caption, pieces::kStaticText, 30), 0);
  EXPECT_GT(CountNear(shot, caption, ::GetSysColor(COLOR_3DHILIGHT), 10), 3);
}

TEST_F(StaticDialog, AGroupBoxWithoutTextIsAClosedFrameAndADivider)
{
  CScreenshot shot("divider");
  const CRect rc = ScreenRect(m_pDialog->Item(IDC_DIVIDER));
  const RECT top = {rc.left, rc.top, rc.right, rc.top + 1};
  EXPECT_EQ(CountNear(shot, top, pieces::kEnabledBorder), rc.Width());
}

TEST_F(StaticDialog, StylesAndColoursOfTheGroupBox)
{
  CSkinnableGroupBox& box = Box();
  box.SetLineStyle(5);
  EXPECT_EQ(box.GetLineStyle(), CSkinnableGroupBox::LINE_ETCHED);
  box.SetLineStyle(CSkinnableGroupBox::LINE_FLAT);
  EXPECT_EQ(box.GetLineStyle(), CSkinnableGroupBox::LINE_FLAT);
  box.SetTextAlign(0);
  EXPECT_EQ(box.GetTextAlign(), BS_LEFT);
  box.SetTextAlign(BS_CENTER);
  EXPECT_EQ(box.GetTextAlign(), BS_CENTER);
  box.SetBoxColors(RGB(1, 2, 3), 0, false);
  COLORREF border = 0;
  COLORREF shadow = 0;
  box.GetBoxColors(border, shadow);
  EXPECT_EQ(border, RGB(1, 2, 3));
  COLORREF disabledBorder = 0;
  COLORREF disabledShadow = 0;
  box.GetDisabledBoxColors(disabledBorder, disabledShadow);
  EXPECT_EQ(shadow, disabledShadow);

  // Etched: the shadow line inside the border line.
  box.SetLineStyle(CSkinnableGroupBox::LINE_ETCHED);
  box.RedrawWindow();
  {
    CScreenshot shot("groupbox-etched");
    const CRect rc = ScreenRect(box.m_hWnd);
    EXPECT_TRUE(ProbesMatch(shot, {{"border line", rc.left, rc.top + 50, pieces::kEnabledBorder},
                                   {"shadow line", rc.left + 1, rc.top + 50, pieces::kEnabledShadow}}));
  }

  // A skin without the enabled shadow colour: the system's pair.
  ASSERT_TRUE(CTestSkins::Get().Select(kBare));
  box.RedrawWindow();
  {
    CScreenshot shot;
    const CRect rc = ScreenRect(box.m_hWnd);
    EXPECT_TRUE(ProbesMatch(shot, {{"border line", rc.left, rc.top + 50, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
                                   {"shadow line", rc.left + 1, rc.top + 50, ::GetSysColor(COLOR_BTNSHADOW)}}));
  }
  ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
}

TEST_F(StaticDialog, TheFrameFollowsAResizedGroupBox)
{
  m_pDialog->Place(IDC_GROUPBOX, 10, 240, 200, 60);
  Box().RedrawWindow();
  CScreenshot shot("groupbox-resized");
  const CRect rc = ScreenRect(Box().m_hWnd);
  ASSERT_EQ(rc.Height(), 60);
  EXPECT_TRUE(ProbesMatch(shot, {{"bottom line", rc.left + 100, rc.bottom - 1, pieces::kEnabledBorder},
                                 {"right line", rc.right - 1, rc.top + 40, pieces::kEnabledBorder}}));
}

TEST_F(StaticDialog, AToolWindowGroupBoxHasAGapButNoCaption)
{
  HWND hTool = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"Button", L"Tool", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 450, 300,
                                 120, 40, m_pDialog->m_hWnd, reinterpret_cast<HMENU>(INT_PTR(1071)),
                                 ::GetModuleHandleW(nullptr), nullptr);
  CSkinnableGroupBox box;
  ASSERT_TRUE(box.SubclassWindow(hTool));
  EXPECT_TRUE(box.IsCaptionHidden());
  box.RedrawWindow();
  CScreenshot shot;
  const CRect rc = ScreenRect(hTool);
  EXPECT_EQ(CountNear(shot, rc, pieces::kStaticText, 30), 0);
  const int cx = CaptionWidth(L" Tool ");
  EXPECT_TRUE(ProbesMatch(shot, {{"line after the gap", rc.left + 8 + cx + 3, rc.top + box.GetFrame().top + 7,
                                  pieces::kEnabledBorder}},
                          40) ||
              CountNear(shot, RECT{rc.left + 8 + cx + 1, rc.top, rc.right - 2, rc.top + 16}, pieces::kEnabledBorder) > 0);
  box.UnsubclassWindow();
  ::DestroyWindow(hTool);
}
