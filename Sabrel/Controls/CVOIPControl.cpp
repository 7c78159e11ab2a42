// The voice-call strip.
#include "Sabrel/Controls/CVOIPControl.h"
#include <algorithm>
#include "Logging/Log.h"
#include "Platform/Afx/AfxMessageBox.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CVOIPControl, CWnd)

BEGIN_MESSAGE_MAP(CVOIPControl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 4;
const CSize kIconButton(25, 25);
const CSize kTextButton(37, 16);
const CSize kVolumeButton(32, 32);

struct SKIN_IMAGES {
  tagVOIPTOOLBARBUTTON button;
  const wchar_t* icon;        // null: the icon is cleared
  const wchar_t* background;
};

// Which skin image goes where; the text buttons show no icon.
const SKIN_IMAGES kSkinImages[] = {
    {VOIPBTN_CALL, VOIPCONTROL_CALL_ICON_IMAGE, VOIPCONTROL_CALL_BG_IMAGE},
    {VOIPBTN_CALLACTIVE, VOIPCONTROL_CALLACTIVE_ICON_IMAGE, VOIPCONTROL_CALLACTIVE_BG_IMAGE},
    {VOIPBTN_VOLUME, VOIPCONTROL_VOLUME_ICON_IMAGE, VOIPCONTROL_VOLUME_BG_IMAGE},
    {VOIPBTN_ACCEPT, nullptr, VOIPCONTROL_ACCEPT_BG_IMAGE},
    {VOIPBTN_REJECT, nullptr, VOIPCONTROL_REJECT_BG_IMAGE},
    {VOIPBTN_CANCEL, nullptr, VOIPCONTROL_CANCEL_BG_IMAGE},
    {VOIPBTN_MUTE, nullptr, VOIPCONTROL_MUTE_BG_IMAGE},
    {VOIPBTN_END, nullptr, VOIPCONTROL_END_BG_IMAGE},
};

HBITMAP SkinImage(CSkinData* pSkin, const wchar_t* key)
{
  HBITMAP* pImage = pSkin != nullptr && key != nullptr ? pSkin->GetImage(key, nullptr) : nullptr;
  return pImage != nullptr ? *pImage : nullptr;
}

} // namespace

void tagBUTTON_RESOURCE::CopyImages(const tagBUTTON_RESOURCE& other)
{
  for (int i = 0; i < 4; ++i) {
    dwReserved[i] = other.dwReserved[i];
    rcIcon[i] = other.rcIcon[i];
    rcBackground[i] = other.rcBackground[i];
  }
  hIcon = other.hIcon;
  hBackground = other.hBackground;
}

CVOIPControl::CVOIPControl()
    : m_pButtons{}, m_sizeIdle(0, 0), m_sizeActive(0, 0), m_pCommandHandler(nullptr), m_hBackground(nullptr),
      m_eState(VOIPSTATE_IDLE), m_nCallStart(0), m_nClockTimer(0), m_bRegistered(FALSE)
{
}

CVOIPControl::~CVOIPControl()
{
  if (m_hWnd != nullptr)
    DestroyWindow();
  for (CSkinnableButton*& pButton : m_pButtons) {
    delete pButton;
    pButton = nullptr;
  }
}

ULONGLONG CVOIPControl::NowSeconds()
{
  // A steady clock: a change of the wall clock does not move the call's.
  return ::GetTickCount64() / 1000;
}

CString CVOIPControl::FormatCallClock(LONGLONG seconds)
{
  if (seconds < 0)
    seconds = 0;
  const CTimeSpan span(seconds);
  CString text;
  text.Format(L"%02lld:%02d:%02d", static_cast<long long>(span.GetTotalHours()), static_cast<int>(span.GetMinutes()),
              static_cast<int>(span.GetSeconds()));
  return text;
}

// ---- Creation ------------------------------------------------------------------

void CVOIPControl::CreateButton(tagVOIPTOOLBARBUTTON button, tagBUTTON_TYPE type, LPCWSTR caption, CRect rect)
{
  CSkinnableButton* pButton = type == BTYPE_CUSTOMSIZE ? new CSkinnableButton(BTYPE_CUSTOMSIZE, kTextButton)
                                                        : new CSkinnableButton(type, ICONSIZE_25);
  m_pButtons[button] = pButton;
  if (!pButton->Create(caption, WS_CHILD, rect, this, BUTTON_ID_BASE + button))
    return;
  pButton->SetFont(&m_fontButtons, &m_fontButtons, &m_fontButtons, &m_fontButtons);
  LoadButtonResource(button);
}

BOOL CVOIPControl::CreateToolbar(CWnd* pParent, CRect rect, DWORD dwStyle, UINT nID, tagVOIPCONTROL_RESOURCE& resource)
{
  if (resource.nActiveWidth < MINIMUM_ACTIVE_WIDTH)
    return FALSE;
  m_sizeIdle = CSize(resource.nIdleWidth, resource.nIdleHeight);
  m_sizeActive = CSize(resource.nActiveWidth, resource.nActiveHeight);
  m_pCommandHandler = resource.pCommandHandler;
  if (!Create(nullptr, L"VOIPCONTROL", dwStyle | WS_CHILD, rect, pParent, nID))
    return FALSE;
  SetBackground(resource.hBackground);
  for (int i = 0; i <= VOIPBTN_END; ++i)
    SetImageResource(static_cast<tagVOIPTOOLBARBUTTON>(i), resource.buttons[i]);

  m_fontButtons.CreatePointFont(80, L"Arial");
  LOGFONTW lf = {};
  lf.lfHeight = 80;
  lf.lfWeight = FW_NORMAL;
  lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  m_fontStatus.CreatePointFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontClock.CreatePointFontIndirect(&lf);

  // Registered before the buttons and labels exist, the strip is told of a
  // skin after them (the most recent first) and lays its own images and
  // fonts over the skin's push-button and label values they took. The
  // registration gives the records the skin's images, which the buttons
  // take as they are made.
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    m_bRegistered = TRUE;
    pManager->RegisterSkinObject(this);
  }

  const int b = ::GetSystemMetrics(SM_CXBORDER);
  const int h = m_sizeIdle.cy;
  const CRect call(CPoint(b + kMargin, h / 2 - 12), kIconButton);
  CreateButton(VOIPBTN_CALL, BTYPE_ICON, L"Call", call);
  CreateButton(VOIPBTN_CALLACTIVE, BTYPE_ICON, L"Call", call);
  const CRect slotA(CPoint(m_sizeActive.cx - kMargin - b - kTextButton.cx, h / 2 - 8), kTextButton);
  CreateButton(VOIPBTN_CANCEL, BTYPE_CUSTOMSIZE, L"Cancel", slotA);
  CreateButton(VOIPBTN_REJECT, BTYPE_CUSTOMSIZE, L"Reject", slotA);
  CreateButton(VOIPBTN_END, BTYPE_CUSTOMSIZE, L"End", slotA);
  CRect slotB = slotA;
  slotB.OffsetRect(-(b + kTextButton.cx), 0);
  CreateButton(VOIPBTN_ACCEPT, BTYPE_CUSTOMSIZE, L"Accept", slotB);
  CreateButton(VOIPBTN_MUTE, BTYPE_CUSTOMSIZE, L"Mute", slotB);
  CreateButton(VOIPBTN_VOLUME, BTYPE_ICON, L"Volume", CRect(CPoint(slotB.left - 45, h / 2 - 16), kVolumeButton));

  const CRect status(CPoint(call.right + b, call.top), CSize(90, 12));
  m_status.Create(L"", WS_CHILD | WS_VISIBLE, status, this, STATUS_LABEL_ID);
  m_status.SetFont(&m_fontStatus);
  CRect clock = status;
  clock.OffsetRect(0, 12);
  m_clock.Create(L"", WS_CHILD | WS_VISIBLE, clock, this, CLOCK_LABEL_ID);
  m_clock.SetFont(&m_fontClock);

  SetToolbarState(resource.eInitialState, L"");
  return TRUE;
}

void CVOIPControl::OnDestroy()
{
  if (m_nClockTimer != 0) {
    KillTimer(m_nClockTimer);
    m_nClockTimer = 0;
  }
  if (m_bRegistered) {
    m_bRegistered = FALSE;
    if (CSkinManager* pManager = CSkinManager::GetInstance())
      pManager->UnRegisterSkinObject(this);
  }
  m_backBuffer.Reset();
  CWnd::OnDestroy();
}

// ---- Records -------------------------------------------------------------------

void CVOIPControl::SetImageResource(tagVOIPTOOLBARBUTTON button, tagBUTTON_RESOURCE& resource)
{
  m_mapResources[button] = resource;
}

tagBUTTON_RESOURCE* CVOIPControl::GetImageResource(tagVOIPTOOLBARBUTTON button)
{
  auto it = m_mapResources.find(button);
  return it != m_mapResources.end() ? &it->second : nullptr;
}

void CVOIPControl::LoadButtonResource(tagVOIPTOOLBARBUTTON button)
{
  tagBUTTON_RESOURCE* pResource = GetImageResource(button);
  CSkinnableButton* pButton = GetButton(button);
  if (pResource == nullptr || pButton == nullptr || pButton->GetSafeHwnd() == nullptr)
    return;
  const RECT* icon = pResource->rcIcon;
  const RECT* back = pResource->rcBackground;
  pButton->SetImages(&pResource->hIcon, icon[0], icon[1], icon[2], icon[3], TRUE);
  pButton->SetBackgroundImages(&pResource->hBackground, back[0], back[1], back[2], back[3], TRUE);
}

CSkinnableButton* CVOIPControl::GetButton(tagVOIPTOOLBARBUTTON button)
{
  return IsButton(button) ? m_pButtons[button] : nullptr;
}

// ---- State ---------------------------------------------------------------------

void CVOIPControl::PlaceLabel(CSkinnableStatic& label, int top, int width)
{
  if (label.GetSafeHwnd() == nullptr)
    return;
  CRect rc;
  label.GetWindowRect(&rc);
  ScreenToClient(&rc);
  // Never lower than its font, so no text is cut.
  label.SetWindowPos(nullptr, rc.left, top, width, std::max<int>(rc.Height(), TextSize(label, L"Xg").cy),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

CSize CVOIPControl::TextSize(CWnd& label, const CString& text)
{
  CSize size(0, 0);
  HDC hDC = ::GetDC(label.m_hWnd);
  if (hDC == nullptr)
    return size;
  HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(label.SendMessageW(WM_GETFONT, 0, 0)));
  ::GetTextExtentPoint32W(hDC, text, text.GetLength(), &size);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(label.m_hWnd, hDC);
  return size;
}

void CVOIPControl::FitClock()
{
  // At least 40 pixels, and as wide as the clock's text (which grows past
  // 99 hours), so no digit is cut.
  CString text;
  m_clock.GetWindowTextW(text);
  CRect rc;
  m_clock.GetWindowRect(&rc);
  const int width = std::max<int>(40, TextSize(m_clock, text).cx + 2);
  if (width != rc.Width())
    m_clock.SetWindowPos(nullptr, 0, 0, width, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CVOIPControl::LabelBottom(CSkinnableStatic& label)
{
  CRect rc;
  label.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc.bottom;
}

void CVOIPControl::ShowButtons(const bool shown[9])
{
  for (int i = 0; i <= VOIPBTN_END; ++i) {
    if (m_pButtons[i] != nullptr && m_pButtons[i]->GetSafeHwnd() != nullptr)
      m_pButtons[i]->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
  }
}

void CVOIPControl::ShowClock(LONGLONG seconds)
{
  if (m_clock.GetSafeHwnd() == nullptr)
    return;
  m_clock.SetWindowTextW(FormatCallClock(seconds));
  FitClock();
}

int CVOIPControl::SetToolbarState(tagVOIPTOOLBARSTATE state, CString text)
{
  if (m_hWnd == nullptr)
    return 0;
  if (state != VOIPSTATE_INCALL && m_nClockTimer != 0) {
    KillTimer(m_nClockTimer);
    m_nClockTimer = 0;
  }
  const int half = m_sizeActive.cy / 2;
  switch (state) {
  case VOIPSTATE_OUTGOING:
  case VOIPSTATE_INCOMING:
    m_status.SetWindowTextW(text);
    PlaceLabel(m_status, half - 6, 80);
    m_status.ShowWindow(SW_SHOW);
    m_clock.ShowWindow(SW_HIDE);
    break;
  case VOIPSTATE_INCALL:
    m_status.SetWindowTextW(text);
    PlaceLabel(m_status, half - 10, 60);
    m_status.ShowWindow(SW_SHOW);
    PlaceLabel(m_clock, std::max<int>(half, LabelBottom(m_status)), 40);
    ShowClock(0);
    m_clock.ShowWindow(SW_SHOW);
    break;
  default:
    m_status.ShowWindow(SW_HIDE);
    m_clock.ShowWindow(SW_HIDE);
    break;
  }

  // Which buttons each state shows, by tagVOIPTOOLBARBUTTON.
  static const bool kShown[4][9] = {
      //  Call   Active  -      Volume Accept Reject Cancel Mute   End
      {true, false, false, false, false, false, false, false, false},
      {false, true, false, false, false, false, true, false, false},
      {false, true, false, false, true, true, false, false, false},
      {false, true, false, true, false, false, false, true, true},
  };
  if (state >= VOIPSTATE_IDLE && state <= VOIPSTATE_INCALL) {
    m_eState = state;
    ShowButtons(kShown[state]);
  }

  if (state == VOIPSTATE_INCALL) {
    m_nCallStart = NowSeconds();
    if (m_nClockTimer != 0)
      KillTimer(m_nClockTimer);
    m_nClockTimer = SetTimer(CLOCK_TIMER_ID, 1000, nullptr);
  }

  const CSize size = state == VOIPSTATE_IDLE ? m_sizeIdle : m_sizeActive;
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return 0;
}

void CVOIPControl::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != CLOCK_TIMER_ID) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  ShowClock(static_cast<LONGLONG>(NowSeconds() - m_nCallStart));
}

BOOL CVOIPControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED || id < BUTTON_ID_BASE || id > BUTTON_ID_BASE + 9)
    return CWnd::OnCommand(wParam, lParam);
  if (m_pCommandHandler != nullptr) {
    m_pCommandHandler->OnCommand(static_cast<UINT>(GetDlgCtrlID()), id - BUTTON_ID_BASE, 0, nullptr);
  } else {
    CString text;
    text.Format(L"Button Clicked=%d", static_cast<int>(id));
    TavuroMessageBox(m_hWnd, text, L"VOIP Button CLicked", MB_OK);
  }
  return TRUE;
}

// ---- Skin and painting ---------------------------------------------------------

void CVOIPControl::UpdateData(CSkinData* pSkin)
{
  SetBackground(SkinImage(pSkin, VOIPCONTROL_BACKGROUND_IMAGE));
  for (const SKIN_IMAGES& images : kSkinImages) {
    tagBUTTON_RESOURCE& record = m_mapResources[images.button];
    record.hIcon = SkinImage(pSkin, images.icon);
    record.hBackground = SkinImage(pSkin, images.background);
  }
  for (int i = 0; i <= VOIPBTN_END; ++i) {
    const auto button = static_cast<tagVOIPTOOLBARBUTTON>(i);
    tagBUTTON_RESOURCE copy = m_mapResources[button];
    SetImageResource(button, copy);
    LoadButtonResource(button);
    if (m_pButtons[i] != nullptr)
      m_pButtons[i]->SetFont(&m_fontButtons, &m_fontButtons, &m_fontButtons, &m_fontButtons);
  }
  if (m_status.GetSafeHwnd() != nullptr)
    m_status.SetFont(&m_fontStatus);
  if (m_clock.GetSafeHwnd() != nullptr) {
    m_clock.SetFont(&m_fontClock);
    FitClock();
  }
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

CSize CVOIPControl::GetPreferredSize()
{
  if (m_hWnd == nullptr)
    return m_sizeIdle;
  CRect rc;
  GetWindowRect(&rc);
  return rc.Size();
}

CRect CVOIPControl::GetImageRect(BUTTONSTATE)
{
  tagBUTTON_RESOURCE* pCall = GetImageResource(VOIPBTN_CALL);
  return pCall != nullptr ? CRect(pCall->rcBackground[0]) : CRect(0, 0, 0, 0);
}

HBITMAP CVOIPControl::GetImage()
{
  tagBUTTON_RESOURCE* pCall = GetImageResource(VOIPBTN_CALL);
  return pCall != nullptr ? pCall->hIcon : nullptr;
}

HBITMAP CVOIPControl::GetControlBackgroundImage(CWnd* pChild, CDC*)
{
  return m_backBuffer.CutOut(this, pChild);
}

BOOL CVOIPControl::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CVOIPControl::OnPaint()
{
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC* pBuffer = m_backBuffer.Begin(dc.GetSafeHdc(), rc.Width(), rc.Height());
  if (pBuffer == nullptr)
    return;
  DrawParentBackground(GetParent(), this, pBuffer);
  m_backBuffer.DrawImage(m_hBackground, rc, DRAWIMAGE_HORZ_THREESLICE);
  m_backBuffer.End(dc.GetSafeHdc());
}
