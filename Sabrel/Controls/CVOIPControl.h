// The voice-call strip: a child of a skinned toolbar that shows the call
// buttons of one of four call states, a status text and a running call
// clock. It places no calls itself: each button press goes to its command
// handler (the toolbar), which hands it to the toolbar's handlers. The owner
// drives the state with SetToolbarState (through the toolbar's
// SetControlState).
//
// The strip's buttons take their images from the strip (the creator's
// records and the skin's VOIPCONTROL_ images) and its fonts, never the
// skin's push-button images. UI thread only.
#pragma once
#include <windows.h>
#include <map>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinBackBuffer.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/IToolbarControl.h"
#include "Sabrel/Controls/IVOIPControlCommandHandler.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// A strip button; its child control id is 0xFF00 plus the value.
enum tagVOIPTOOLBARBUTTON {
  VOIPBTN_CALL = 0,
  VOIPBTN_CALLACTIVE = 1,
  VOIPBTN_VOLUME = 3,  // 2 has no button
  VOIPBTN_ACCEPT = 4,
  VOIPBTN_REJECT = 5,
  VOIPBTN_CANCEL = 6,
  VOIPBTN_MUTE = 7,
  VOIPBTN_END = 8,
};

enum tagVOIPTOOLBARSTATE {
  VOIPSTATE_IDLE = 0,
  VOIPSTATE_OUTGOING = 1,
  VOIPSTATE_INCOMING = 2,
  VOIPSTATE_INCALL = 3,
};

// The images of one strip button: an icon and a background, each with a
// source rectangle per state (normal, hover, press, disabled). Copies take
// everything but the fonts, which belong to each record.
struct tagBUTTON_RESOURCE {
  DWORD dwReserved[4] = {0, 0, 0, 0};  // the creator's; not read
  HBITMAP hIcon = nullptr;
  RECT rcIcon[4] = {};
  HBITMAP hBackground = nullptr;
  RECT rcBackground[4] = {};
  CFont fonts[4];  // the creator's; not read

  tagBUTTON_RESOURCE() = default;
  tagBUTTON_RESOURCE(const tagBUTTON_RESOURCE& other) { CopyImages(other); }
  tagBUTTON_RESOURCE& operator=(const tagBUTTON_RESOURCE& other)
  {
    if (this != &other)
      CopyImages(other);
    return *this;
  }

private:
  void CopyImages(const tagBUTTON_RESOURCE& other);
};

// What the creator of a strip hands it; copied whole into the strip. The
// bitmaps are borrowed.
struct tagVOIPCONTROL_RESOURCE {
  tagBUTTON_RESOURCE buttons[32];  // by tagVOIPTOOLBARBUTTON; the first 9 are used
  HBITMAP hBackground = nullptr;
  DWORD dwReserved = 0;  // the creator's; not read
  int nIdleWidth = 0;
  int nIdleHeight = 0;
  int nActiveWidth = 0;  // at least CVOIPControl::MINIMUM_ACTIVE_WIDTH
  int nActiveHeight = 0;
  tagVOIPTOOLBARSTATE eInitialState = VOIPSTATE_IDLE;
  IVOIPControlCommandHandler* pCommandHandler = nullptr;
};

class CVOIPControl : public CWnd, public ISkinnableObject, public IReflectableObject, public IToolbarControl {
  DECLARE_DYNAMIC(CVOIPControl)
public:
  static constexpr UINT BUTTON_ID_BASE = 0xFF00;
  static constexpr UINT STATUS_LABEL_ID = 0xFFFF0101;
  static constexpr UINT CLOCK_LABEL_ID = 0xFFFF0102;
  static constexpr UINT CLOCK_TIMER_ID = 0xFFFF0200;
  // Room for an icon button, two text buttons, the status and an icon
  // button side by side.
  static constexpr int MINIMUM_ACTIVE_WIDTH = 25 + 2 * 37 + 50 + 25;

  CVOIPControl();
  virtual ~CVOIPControl();
  CVOIPControl(const CVOIPControl&) = delete;
  CVOIPControl& operator=(const CVOIPControl&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"VOIPCONTROL"; }
  // The skin's VOIPCONTROL_ images replace the records' bitmaps (an absent
  // key leaves none); the rectangles stay the creator's.
  void UpdateData(CSkinData* pSkin) override;
  // The strip background (borrowed).
  void SetBackground(HBITMAP hBackground) override { m_hBackground = hBackground; }
  HBITMAP GetBackground() override { return m_hBackground; }

  // ---- IReflectableObject ----------------------------------------------------
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // ---- IToolbarControl -------------------------------------------------------
  // The strip's current size.
  CSize GetPreferredSize() override;
  // The Call button's normal background rectangle, whatever the state.
  CRect GetImageRect(BUTTONSTATE state) override;
  // The Call button's icon.
  HBITMAP GetImage() override;

  // Creates the strip and its buttons and labels in the resource's initial
  // state; 0 (and nothing created) when the resource's active width is
  // below MINIMUM_ACTIVE_WIDTH.
  BOOL CreateToolbar(CWnd* pParent, CRect rect, DWORD dwStyle, UINT nID, tagVOIPCONTROL_RESOURCE& resource);
  // Shows the buttons and labels of the state, starts or stops the call
  // clock and resizes the strip (idle size for state 0, else the active
  // size); 0.
  int SetToolbarState(tagVOIPTOOLBARSTATE state, CString text);
  tagVOIPTOOLBARSTATE GetToolbarState() const { return m_eState; }
  // Replaces a button's record with a copy of the given one's images.
  void SetImageResource(tagVOIPTOOLBARBUTTON button, tagBUTTON_RESOURCE& resource);
  tagBUTTON_RESOURCE* GetImageResource(tagVOIPTOOLBARBUTTON button);
  // Gives the button its record's icon and background with their
  // rectangles.
  void LoadButtonResource(tagVOIPTOOLBARBUTTON button);

  // A strip button and the two labels, for the owner's layout and for
  // tests; null for value 2 or before creation.
  CSkinnableButton* GetButton(tagVOIPTOOLBARBUTTON button);
  CSkinnableStatic* GetStatusLabel() { return &m_status; }
  CSkinnableStatic* GetClockLabel() { return &m_clock; }

  // The call clock's text for an elapsed time: total hours, minutes and
  // seconds, two digits each at least ("25:01:01" after a day and a bit).
  static CString FormatCallClock(LONGLONG seconds);

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  static bool IsButton(int value) { return value >= 0 && value <= VOIPBTN_END && value != 2; }
  static ULONGLONG NowSeconds();
  void CreateButton(tagVOIPTOOLBARBUTTON button, tagBUTTON_TYPE type, LPCWSTR caption, CRect rect);
  void ShowButtons(const bool shown[9]);
  void PlaceLabel(CSkinnableStatic& label, int top, int width);
  void ShowClock(LONGLONG seconds);
  void FitClock();
  int LabelBottom(CSkinnableStatic& label);
  static CSize TextSize(CWnd& label, const CString& text);

  std::map<int, tagBUTTON_RESOURCE> m_mapResources;
  CSkinnableButton* m_pButtons[9];
  CSkinnableStatic m_status;
  CSkinnableStatic m_clock;
  CSize m_sizeIdle;
  CSize m_sizeActive;
  IVOIPControlCommandHandler* m_pCommandHandler;
  HBITMAP m_hBackground;
  CSkinBackBuffer m_backBuffer;
  tagVOIPTOOLBARSTATE m_eState;
  ULONGLONG m_nCallStart;  // seconds of a steady clock
  UINT_PTR m_nClockTimer;
  CFont m_fontButtons;
  CFont m_fontStatus;
  CFont m_fontClock;
  BOOL m_bRegistered;
};
