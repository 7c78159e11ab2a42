// The voice-call strip in a toolbar, made from the resource the plug-in
// toolbar creator fills: the buttons, labels, size and look of each call
// state, the call clock ticking and stopping, real clicks reported through
// the toolbar, a refused resource, a strip without a handler, and the
// clock's text past a day; screenshots in both shipped skins.
#include <memory>
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Sabrel/Controls/CVOIPControl.h"
#include "Sabrel/Controls/tests/ContainerTestHelpers.h"
#include "SeamRecorders.h"
#include "TavuroGTest.h"

using namespace controls_test;

namespace {

// The fixture skin's strip images.
constexpr COLORREF kStripFirstCap = RGB(0x60, 0x38, 0x38);
constexpr COLORREF kStripMiddle = RGB(0xB0, 0x38, 0x10);
constexpr COLORREF kStripLastCap = RGB(0x38, 0x10, 0xD8);
constexpr COLORREF kCallIcon = RGB(0x10, 0x60, 0xD8);
constexpr COLORREF kCallActiveIcon = RGB(0x60, 0x60, 0xB0);
constexpr COLORREF kVolumeBack = RGB(0x88, 0x60, 0x10);
constexpr COLORREF kVolumeIcon = RGB(0xB0, 0x60, 0x88);
constexpr COLORREF kAcceptBack = RGB(0xB0, 0x38, 0x88);
constexpr COLORREF kRejectBack = RGB(0xD8, 0x10, 0xF8);
constexpr COLORREF kCancelBack = RGB(0xF8, 0x10, 0x60);
constexpr COLORREF kMuteBack = RGB(0xF8, 0xF8, 0xD8);
constexpr COLORREF kEndBack = RGB(0x10, 0xF8, 0x38);

void SetRects(RECT (&rects)[4], std::initializer_list<RECT> values)
{
  int i = 0;
  for (const RECT& rc : values)
    rects[i++] = rc;
}

// The resource as the plug-in toolbar creator fills it: no bitmaps (the
// skin gives them), its rectangles, idle 50 x 34, active 250 x 34.
tagVOIPCONTROL_RESOURCE CreatorResource(int activeWidth = 250)
{
  tagVOIPCONTROL_RESOURCE resource;
  const RECT wide = {0, 0, 37, 16};
  const RECT icon = {0, 0, 25, 25};
  SetRects(resource.buttons[VOIPBTN_CALL].rcIcon, {wide, wide, wide, wide});
  for (int i : {1, 2})
    SetRects(resource.buttons[i].rcIcon, {icon, icon, icon, icon});
  SetRects(resource.buttons[VOIPBTN_VOLUME].rcIcon, {icon, icon, icon, icon});
  SetRects(resource.buttons[VOIPBTN_VOLUME].rcBackground,
           {{0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32}, {96, 0, 128, 32}});
  for (int i = VOIPBTN_ACCEPT; i <= VOIPBTN_END; ++i)
    SetRects(resource.buttons[i].rcBackground, {{0, 0, 37, 16}, {37, 0, 74, 16}, {74, 0, 111, 16}, {111, 0, 148, 16}});
  resource.nIdleWidth = 50;
  resource.nIdleHeight = 34;
  resource.nActiveWidth = activeWidth;
  resource.nActiveHeight = 34;
  return resource;
}

constexpr tagVOIPTOOLBARBUTTON kButtons[8] = {VOIPBTN_CALL,   VOIPBTN_CALLACTIVE, VOIPBTN_VOLUME, VOIPBTN_ACCEPT,
                                              VOIPBTN_REJECT, VOIPBTN_CANCEL,     VOIPBTN_MUTE,   VOIPBTN_END};

class VoiceCallStrip : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(CTestSkins::Get().Select(kPieces));
    m_panel = std::make_unique<CHostPanel>(RECT{0, 0, 700, 300});
    MakeBar();
    ParkMouse();
  }
  void TearDown() override
  {
    m_toolbar.reset();
    m_panel.reset();
  }
  // Three buttons, then the strip, which goes to the front.
  void MakeBar()
  {
    m_toolbar = std::make_unique<CSkinnableToolbar>();
    ASSERT_TRUE(m_toolbar->Create(m_panel.get(), CRect(10, 10, 650, 58), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, 910,
                                  TBO_HORIZONTAL, &m_handler));
    for (const wchar_t* name : {L"one", L"two", L"three"})
      m_toolbar->AddButton(name, name, 0, nullptr, name);
    tagVOIPCONTROL_RESOURCE resource = CreatorResource();
    const int id = m_toolbar->AddControl(1, L"Btn0", L"Btn0 Tooltip", 0, &resource, L"voip");
    ASSERT_GT(id, 0);
    m_nStripID = static_cast<UINT>(id);
    EXPECT_EQ(resource.pCommandHandler, static_cast<IVOIPControlCommandHandler*>(m_toolbar.get()));
    m_pStrip = static_cast<CVOIPControl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_toolbar->m_hWnd, id)));
    ASSERT_NE(m_pStrip, nullptr);
  }
  HWND Button(tagVOIPTOOLBARBUTTON button) { return m_pStrip->GetButton(button)->m_hWnd; }
  // A point of a strip button on the screen.
  POINT At(tagVOIPTOOLBARBUTTON button, int x, int y) { return ClientToScreenPoint(Button(button), x, y); }
  CRect InToolbar(HWND hWnd)
  {
    CRect rc = ScreenRect(hWnd);
    m_toolbar->ScreenToClient(&rc);
    return rc;
  }

  std::unique_ptr<CHostPanel> m_panel;
  std::unique_ptr<CSkinnableToolbar> m_toolbar;
  CHandlerRecorder m_handler;
  CVOIPControl* m_pStrip = nullptr;
  UINT m_nStripID = 0;
};

} // namespace

TEST(VoiceCallClock, ShowsTotalHoursMinutesAndSeconds)
{
  const struct {
    LONGLONG seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},        {59, "00:00:59"},        {61, "00:01:01"},
      {3600, "01:00:00"},     {86399, "23:59:59"},     {86400, "24:00:00"},
      {90061, "25:01:01"},    {360000, "100:00:00"},   {-5, "00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(CVOIPControl::FormatCallClock(c.seconds)), c.text) << c.seconds;
}

TEST_F(VoiceCallStrip, EachCallStateShowsItsButtonsLabelsAndSize)
{
  EXPECT_EQ(m_toolbar->GetItem(0)->nControlID, m_nStripID) << "the strip is laid out first";
  struct Case {
    const char* what;
    tagVOIPTOOLBARSTATE state;
    bool shown[8];  // in kButtons order: Call, Call-active, Volume, Accept, Reject, Cancel, Mute, End
    bool status;
    bool clock;
    int width;
  } cases[] = {
      {"outgoing", VOIPSTATE_OUTGOING, {false, true, false, false, false, true, false, false}, true, false, 250},
      {"incoming", VOIPSTATE_INCOMING, {false, true, false, true, true, false, false, false}, true, false, 250},
      {"in call", VOIPSTATE_INCALL, {false, true, true, false, false, false, true, true}, true, true, 250},
      {"idle", VOIPSTATE_IDLE, {true, false, false, false, false, false, false, false}, false, false, 50},
  };
  for (const Case& c : cases) {
    m_toolbar->SetControlState(m_nStripID, c.state, L"Bob");
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(::IsWindowVisible(Button(kButtons[i])) != FALSE, c.shown[i]) << c.what << ": button " << kButtons[i];
    EXPECT_EQ(::IsWindowVisible(m_pStrip->GetStatusLabel()->m_hWnd) != FALSE, c.status) << c.what;
    EXPECT_EQ(::IsWindowVisible(m_pStrip->GetClockLabel()->m_hWnd) != FALSE, c.clock) << c.what;
    const CRect strip = InToolbar(m_pStrip->m_hWnd);
    EXPECT_EQ(strip.Size(), CSize(c.width, 34)) << c.what;
    EXPECT_EQ(strip.left, 4) << c.what;
    const CRect first = InToolbar(::GetDlgItem(m_toolbar->m_hWnd, static_cast<int>(m_toolbar->GetItem(1)->nControlID)));
    EXPECT_EQ(first.left, 4 + c.width + 1) << c.what << ": the bar makes room for the strip's new size";
    if (c.status) {
      EXPECT_EQ(WindowText(m_pStrip->GetStatusLabel()->m_hWnd), "Bob") << c.what;
    }
  }
}

TEST_F(VoiceCallStrip, EachStateIsDrawnInTheSkin)
{
  struct Probe {
    tagVOIPTOOLBARBUTTON button;
    int x;
    int y;
    COLORREF colour;
    const char* what;
  };
  const struct {
    const char* shot;
    tagVOIPTOOLBARSTATE state;
    std::vector<Probe> probes;
  } cases[] = {
      {"voip-pieces-idle", VOIPSTATE_IDLE, {{VOIPBTN_CALL, 12, 12, kCallIcon, "Call's icon"}}},
      {"voip-pieces-outgoing",
       VOIPSTATE_OUTGOING,
       {{VOIPBTN_CALLACTIVE, 12, 12, kCallActiveIcon, "Call-active's icon"},
        {VOIPBTN_CANCEL, 1, 1, kCancelBack, "Cancel"}}},
      {"voip-pieces-incoming",
       VOIPSTATE_INCOMING,
       {{VOIPBTN_ACCEPT, 1, 1, kAcceptBack, "Accept"}, {VOIPBTN_REJECT, 1, 1, kRejectBack, "Reject"}}},
      {"voip-pieces-incall",
       VOIPSTATE_INCALL,
       {{VOIPBTN_MUTE, 1, 1, kMuteBack, "Mute"},
        {VOIPBTN_END, 1, 1, kEndBack, "End"},
        {VOIPBTN_VOLUME, 1, 1, kVolumeBack, "Volume's background"},
        {VOIPBTN_VOLUME, 16, 16, kVolumeIcon, "Volume's icon"}}},
  };
  for (const auto& c : cases) {
    m_toolbar->SetControlState(m_nStripID, c.state, L"Bob");
    CScreenshot shot(c.shot);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    std::vector<PIXEL_PROBE> probes;
    for (const Probe& p : c.probes) {
      const POINT pt = At(p.button, p.x, p.y);
      probes.push_back({p.what, pt.x, pt.y, p.colour});
    }
    const CRect strip = ScreenRect(m_pStrip->m_hWnd);
    probes.push_back({"the strip's first cap", strip.left + 2, strip.top + 1, kStripFirstCap});
    probes.push_back({"the strip's last cap", strip.right - 3, strip.top + 1, kStripLastCap});
    if (strip.Width() > 120)
      probes.push_back({"the strip's middle", strip.left + 100, strip.top + 1, kStripMiddle});
    EXPECT_TRUE(ProbesMatch(shot, probes)) << c.shot;
  }
}

TEST_F(VoiceCallStrip, TheCallClockRunsOnlyInACall)
{
  m_toolbar->SetControlState(m_nStripID, VOIPSTATE_INCALL, L"Bob");
  HWND hClock = m_pStrip->GetClockLabel()->m_hWnd;
  HWND hStatus = m_pStrip->GetStatusLabel()->m_hWnd;
  EXPECT_EQ(WindowText(hClock), "00:00:00");
  // Both labels hold their text whole, one below the other.
  for (HWND hLabel : {hClock, hStatus}) {
    HDC hDC = ::GetDC(hLabel);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageW(hLabel, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32W(hDC, L"00:00:00", 8, &extent);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hLabel, hDC);
    const CRect rc = ScreenRect(hLabel);
    if (hLabel == hClock) {
      EXPECT_GE(rc.Width(), extent.cx) << "every digit of the clock shows";
    }
    EXPECT_GE(rc.Height(), extent.cy) << WindowText(hLabel) << ": no line cut";
  }
  EXPECT_LE(ScreenRect(hStatus).bottom, ScreenRect(hClock).top);
  EXPECT_LE(ScreenRect(hClock).bottom, ScreenRect(m_pStrip->m_hWnd).bottom);
  EXPECT_TRUE(PumpUntil([&] { return WindowText(hClock) == "00:00:01"; }, 2500)) << WindowText(hClock);
  // A new call starts again from zero.
  m_toolbar->SetControlState(m_nStripID, VOIPSTATE_INCALL, L"Bob");
  EXPECT_EQ(WindowText(hClock), "00:00:00");
  m_toolbar->SetControlState(m_nStripID, VOIPSTATE_IDLE, L"");
  PumpFor(1300);
  EXPECT_EQ(WindowText(hClock), "00:00:00") << "the clock stopped";
  EXPECT_FALSE(::IsWindowVisible(hClock));
}

TEST_F(VoiceCallStrip, APressReachesTheToolbarsHandlerWithTheStripAndTheButton)
{
  m_toolbar->SetControlState(m_nStripID, VOIPSTATE_INCOMING, L"Bob");
  Click(At(VOIPBTN_ACCEPT, 18, 8));
  AfterClick();
  m_toolbar->SetControlState(m_nStripID, VOIPSTATE_INCALL, L"Bob");
  Click(At(VOIPBTN_END, 18, 8));
  AfterClick();
  ASSERT_EQ(m_handler.calls.size(), 2u);
  EXPECT_TRUE(m_handler.calls[0].command);
  EXPECT_EQ(m_handler.calls[0].id, m_nStripID);
  EXPECT_EQ(m_handler.calls[0].button, static_cast<UINT>(VOIPBTN_ACCEPT));
  EXPECT_EQ(m_handler.calls[1].button, static_cast<UINT>(VOIPBTN_END));
  EXPECT_TRUE(m_panel->commands.empty()) << "a strip carries no command of its own";
}

TEST_F(VoiceCallStrip, AResourceTooNarrowForTheActiveButtonsIsRefused)
{
  const int before = m_toolbar->GetItemCount();
  tagVOIPCONTROL_RESOURCE narrow = CreatorResource(CVOIPControl::MINIMUM_ACTIVE_WIDTH - 1);
  EXPECT_EQ(m_toolbar->AddControl(1, L"Btn0", L"", 0, &narrow, L"narrow"), -1) << "no item without its window";
  EXPECT_EQ(m_toolbar->GetItemCount(), before);
  CVOIPControl strip;
  EXPECT_FALSE(strip.CreateToolbar(m_panel.get(), CRect(0, 0, 50, 34), WS_VISIBLE, 77, narrow));
  EXPECT_EQ(strip.m_hWnd, nullptr);
  tagVOIPCONTROL_RESOURCE enough = CreatorResource(CVOIPControl::MINIMUM_ACTIVE_WIDTH);
  EXPECT_TRUE(strip.CreateToolbar(m_panel.get(), CRect(0, 100, 50, 134), WS_VISIBLE, 77, enough));
}

TEST_F(VoiceCallStrip, AStripWithoutAHandlerSaysWhichButtonWasPressed)
{
  CMessageBoxRecorder boxes;
  CVOIPControl strip;
  tagVOIPCONTROL_RESOURCE resource = CreatorResource();
  ASSERT_TRUE(strip.CreateToolbar(m_panel.get(), CRect(20, 100, 70, 134), WS_VISIBLE, 78, resource));
  Click(ClientToScreenPoint(strip.GetButton(VOIPBTN_CALL)->m_hWnd, 12, 12));
  AfterClick();
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "Button Clicked=65280");
  EXPECT_EQ(boxes.Calls()[0].caption, "VOIP Button CLicked");
}

TEST_F(VoiceCallStrip, ShippedSkinsDrawTheStripInACall)
{
  for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
    ASSERT_TRUE(CTestSkins::Get().Select(skin));
    for (tagVOIPTOOLBARSTATE state : {VOIPSTATE_INCOMING, VOIPSTATE_INCALL}) {
      m_toolbar->SetControlState(m_nStripID, state, L"Bob Example");
      const std::string name = std::string(skin == kDefaultSkin ? "voip-default" : "voip-graphite") +
                               (state == VOIPSTATE_INCALL ? "-incall" : "-incoming");
      CScreenshot shot(name);
      ASSERT_TRUE(shot.Ok()) << shot.Error();
      // The strip's picture is the skin's: its first pixel row as the skin
      // has it.
      HBITMAP* pStrip = CTestSkins::Get().Current()->GetImage(VOIPCONTROL_BACKGROUND_IMAGE, nullptr);
      ASSERT_NE(pStrip, nullptr) << name;
      EXPECT_EQ(m_pStrip->GetBackground(), *pStrip) << name;
      // A skin change gives the buttons the strip's images again, over the
      // push-button look they take themselves, and the new skin's label
      // colours.
      CSkinnableButton* pEnd = m_pStrip->GetButton(VOIPBTN_END);
      EXPECT_EQ(pEnd->GetBackgroundImage(), *CTestSkins::Get().Current()->GetImage(VOIPCONTROL_END_BG_IMAGE, nullptr))
          << name;
      EXPECT_EQ(pEnd->GetLabelColor(BSTATE_NORMAL), CTestSkins::Get().Current()->GetColor(BUTTON_LABEL_NORMAL_COLOR, nullptr))
          << name;
    }
  }
}
