// The buddy card: shown beside the cursor with its name, status, id and
// send-message button in the skin's places and look, kept on the screen at
// its edges, clicked without taking the activation, its send button
// reaching the card, and its tools added, updated and deleted; screenshots
// in both shipped skins.
#include <memory>
#include "Sabrel/Controls/CSkinnableToolTipCtrl.h"
#include "Sabrel/Controls/tests/ContainerTestHelpers.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// The fixture skin's card picture (nine pieces of 4 x 4 around a centre).
constexpr COLORREF kCardTopLeft = RGB(0x88, 0x10, 0xB0);
constexpr COLORREF kCardCentre = RGB(0xB0, 0x10, 0x10);
constexpr COLORREF kCardBottomRight = RGB(0xB0, 0xF8, 0x88);
constexpr COLORREF kStatusImage = RGB(0x30, 0xA0, 0x50);
const CSize kCard(200, 90);  // TOOLTIP_WINDOW_RECT of the fixture

class CTestCard : public CSkinnableToolTipCtrl {
public:
  void OnBnClickedSendMsg() override { ++sendClicks; }
  int sendClicks = 0;
};

tagTOOLTIPDATA CardData(const wchar_t* name, HBITMAP hImage)
{
  tagTOOLTIPDATA data;
  data.strName = name;
  data.strStatus = L"Away, see www.example.com";
  data.strID = L"alice";
  data.hImage = hImage;
  return data;
}

class BuddyCard : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_panel = std::make_unique<CHostPanel>(RECT{0, 0, 700, 500});
    m_rowA.CreateEx(0, AfxRegisterWndClass(0), L"row a", WS_CHILD | WS_VISIBLE, 20, 100, 200, 24, m_panel->m_hWnd,
                    nullptr);
    m_rowB.CreateEx(0, AfxRegisterWndClass(0), L"row b", WS_CHILD | WS_VISIBLE, 20, 130, 200, 24, m_panel->m_hWnd,
                    nullptr);
    m_hImage = CellStrip({kStatusImage}, 16, 16);
    m_card = std::make_unique<CTestCard>();
    ASSERT_TRUE(m_card->Create(m_panel.get()));
    ASSERT_TRUE(m_card->AddTool(&m_rowA, CardData(L"Alice", m_hImage), nullptr, 7));
    ParkMouse();
  }
  void TearDown() override
  {
    m_card.reset();
    m_rowA.DestroyWindow();
    m_rowB.DestroyWindow();
    m_panel.reset();
    ::DeleteObject(m_hImage);
  }
  CRect CardRect() const { return ScreenRect(m_card->m_hWnd); }
  CRect ChildRect(CWnd* pChild) const
  {
    CRect rc = ScreenRect(pChild->m_hWnd);
    m_card->ScreenToClient(&rc);
    return rc;
  }

  std::unique_ptr<CHostPanel> m_panel;
  CWnd m_rowA;
  CWnd m_rowB;
  HBITMAP m_hImage = nullptr;
  std::unique_ptr<CTestCard> m_card;
};

} // namespace

TEST_F(BuddyCard, ItShowsBesideTheCursorWithItsPartsInTheSkinsPlaces)
{
  MoveMouse(POINT{200, 150});
  m_card->ShowTip(&m_rowA, 7);
  PumpFor(100);
  ASSERT_TRUE(m_card->IsVisible());
  EXPECT_EQ(CardRect(), CRect(CPoint(200, 170), kCard)) << "20 pixels below the cursor, the skin's size";
  EXPECT_EQ(m_card->GetCurrentTool(), m_card->GetToolInfoPtr(&m_rowA, 7));
  EXPECT_EQ(ChildRect(m_card->GetNameButton()), CRect(5, 5, 195, 25));
  EXPECT_EQ(ChildRect(m_card->GetStatusButton()), CRect(5, 30, 195, 46));
  EXPECT_EQ(ChildRect(m_card->GetIDLabel()), CRect(5, 48, 100, 62));
  EXPECT_EQ(ChildRect(m_card->GetSendButton()), CRect(110, 62, 190, 85));
  EXPECT_EQ(WindowText(m_card->GetNameButton()->m_hWnd), "Alice");
  EXPECT_EQ(Narrow(m_card->GetNameButton()->GetTooltip()), "Alice");
  EXPECT_EQ(WindowText(m_card->GetStatusButton()->m_hWnd), "Away, see www.example.com");
  EXPECT_EQ(WindowText(m_card->GetIDLabel()->m_hWnd), "alice");
  EXPECT_TRUE(::IsWindowVisible(m_card->GetIDLabel()->m_hWnd)) << "the card shows the id it carries";
  EXPECT_TRUE(m_card->GetStatusButton()->IsLinkEnabled());

  CScreenshot shot("card-pieces");
  const CRect card = CardRect();
  const CRect name = ScreenRect(m_card->GetNameButton()->m_hWnd);
  EXPECT_TRUE(ProbesMatch(shot, {{"the card's top-left piece", card.left + 1, card.top + 1, kCardTopLeft},
                                 {"its bottom-right piece", card.right - 2, card.bottom - 2, kCardBottomRight},
                                 {"its centre, between the parts", card.left + 100, card.top + 27, kCardCentre},
                                 {"the buddy's status image on the name button", name.left + 9, name.top + 10,
                                  kStatusImage}}));
  EXPECT_FALSE(m_card->GetStatusButton()->GetLinkRects().IsEmpty()) << "the address in the status is a link";

  m_card->Pop();
  EXPECT_FALSE(m_card->IsVisible());
  EXPECT_TRUE(m_card->IsPopped());
}

TEST_F(BuddyCard, NearTheScreensEdgesItStaysOnTheScreenAndGoesAboveTheTool)
{
  const int cx = ::GetSystemMetrics(SM_CXSCREEN);
  const int cy = ::GetSystemMetrics(SM_CYSCREEN);
  MoveMouse(POINT{cx - 20, cy - 30});
  m_card->ShowTip(&m_rowA, 7);
  const CRect card = CardRect();
  EXPECT_EQ(card.right, cx) << "moved left by the excess";
  EXPECT_EQ(card.bottom, ScreenRect(m_rowA.m_hWnd).top) << "above the tool window";
  EXPECT_EQ(card.Size(), kCard);
}

TEST_F(BuddyCard, ClickingTheCardKeepsTheActivationAndTheSendButtonReachesTheCard)
{
  ::SetForegroundWindow(TestHost());
  PumpFor(100);
  const HWND hActive = ::GetForegroundWindow();
  MoveMouse(POINT{200, 150});
  m_card->ShowTip(&m_rowA, 7);
  PumpFor(100);
  const CRect card = CardRect();
  Click(POINT{card.left + 150, card.top + 27});  // the card's own surface
  AfterClick();
  EXPECT_EQ(::GetForegroundWindow(), hActive)
      << "the card never takes the activation; now active: " << WindowClassName(::GetForegroundWindow()) << " "
      << WindowText(::GetForegroundWindow()) << (::GetForegroundWindow() == m_card->m_hWnd ? " (the card)" : "");
  const CRect send = ScreenRect(m_card->GetSendButton()->m_hWnd);
  Click(send.CenterPoint());
  AfterClick();
  EXPECT_EQ(m_card->sendClicks, 1);
  EXPECT_EQ(::GetForegroundWindow(), hActive) << "not even through its button, which takes no focus: "
                                              << WindowClassName(::GetForegroundWindow());
  EXPECT_NE(::GetFocus(), m_card->GetSendButton()->m_hWnd);
  EXPECT_TRUE(m_card->IsVisible());
}

TEST_F(BuddyCard, ToolsAreUpdatedAndDeletedByIdAndTheShownOneHidesTheCard)
{
  ASSERT_TRUE(m_card->AddTool(&m_rowB, CardData(L"Bob", m_hImage), nullptr, 7));
  EXPECT_FALSE(m_card->AddTool(nullptr, CardData(L"Nobody", nullptr), nullptr, 8));
  EXPECT_EQ(m_card->GetToolCount(), 2);
  m_card->ShowTip(&m_rowB, 7);
  EXPECT_EQ(WindowText(m_card->GetNameButton()->m_hWnd), "Alice") << "the first tool with the id, whatever the window";

  // Updating the shown tool hides the card.
  m_card->UpdateTool(&m_rowA, CardData(L"Alice B.", m_hImage), 7);
  EXPECT_FALSE(m_card->IsVisible());
  EXPECT_EQ(m_card->GetCurrentTool(), nullptr);
  EXPECT_EQ(Narrow(m_card->GetToolInfoPtr(&m_rowA, 7)->strName), "Alice B.");
  m_card->ShowTip(&m_rowA, 7);
  EXPECT_EQ(WindowText(m_card->GetNameButton()->m_hWnd), "Alice B.");

  OXTOOLINFO info = {};
  EXPECT_TRUE(m_card->HitTest(CWnd::FromHandle(m_rowB.m_hWnd), POINT{1, 1}, &info));
  EXPECT_EQ(info.hwnd, m_rowB.m_hWnd);
  EXPECT_FALSE(m_card->HitTest(m_panel.get(), POINT{1, 1}, &info)) << "no tool of the panel or its ancestors";

  m_card->ShowTip(&m_rowA, 99);
  EXPECT_TRUE(m_card->IsVisible()) << "an unknown id is ignored";
  m_card->DelTool(nullptr, 7);
  EXPECT_EQ(m_card->GetToolCount(), 0) << "both tools with the id go";
  EXPECT_FALSE(m_card->IsVisible());
  EXPECT_EQ(m_card->GetCurrentTool(), nullptr);
}

TEST_F(BuddyCard, ShippedSkinsDrawTheCard)
{
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    m_card->SetBtnText(L"Send message");
    MoveMouse(POINT{200, 150});
    m_card->ShowTip(&m_rowA, 7);
    const std::string name = skin == kDefaultSkin ? "card-default" : "card-graphite";
    CScreenshot shot(name);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    CRect* pRect = CTestSkins::Get().Current()->GetRect(TOOLTIP_WINDOW_RECT, nullptr);
    ASSERT_NE(pRect, nullptr);
    EXPECT_EQ(CardRect().Size(), pRect->Size()) << name;
    EXPECT_EQ(WindowText(m_card->GetSendButton()->m_hWnd), "Send message");
    const CRect image = ScreenRect(m_card->GetNameButton()->m_hWnd);
    EXPECT_TRUE(NearColour(shot.At(image.left + 9, image.top + image.Height() / 2), kStatusImage)) << name;
    m_card->Pop();
  }
}
