// The buddy card: a small topmost popup that shows, for one registered tool
// (a buddy row of the buddy list), a name button with the buddy's 16 x 16
// status image, the status as a link button, the id label and a
// send-message button on a skinned background. It is no system tool tip:
// it keeps its own tools, and its owner shows and hides it (ShowTip, Pop).
// Clicking it, or a button on it, never activates it. Derived cards place it elsewhere
// (CalculateInfoBoxRect) and act on the send-message button
// (OnBnClickedSendMsg). UI thread only.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinBackBuffer.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// What a card shows for a tool, handed by value to AddTool and UpdateTool.
struct tagTOOLTIPDATA {
  CString strName;
  CString strStatus;
  CString strID;
  HBITMAP hImage = nullptr;  // 16 x 16, borrowed
};

// One tool of the card; owned by the card.
class COXToolTipInfo : public CObject {
public:
  HWND hWnd = nullptr;       // the window that owns the area
  UINT nID = 0;
  RECT rcArea = {0, 0, 0, 0};  // in the tool window's client coordinates
  int nTextID = 0;           // 0 stored text, -1 asked from the owner
  CString strName;
  CString strStatus;
  CString strID;
  HBITMAP hImage = nullptr;
  CString strText;           // the plain tool text
  int nMaxWidth = 0;
  COLORREF crText = 0;
  COLORREF crBack = 0;
  DWORD dwReserved = 0;
};

// The common controls' TOOLINFO with the tool's maximum width and colours.
struct OXTOOLINFO : public TOOLINFOW {
  int nWidth;
  COLORREF clrTextColor;
  COLORREF clrBackColor;
};

class CSkinnableToolTipCtrl : public CToolTipCtrl, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnableToolTipCtrl)
public:
  enum {
    IDC_CARD_NAME = 301,
    IDC_CARD_STATUS = 302,
    IDC_CARD_ID = 303,
    IDC_CARD_SENDMSG = 304,
  };
  // The high byte marks a colour not set.
  static constexpr COLORREF COLOR_NOT_SET = 0xFF000000;

  CSkinnableToolTipCtrl();
  virtual ~CSkinnableToolTipCtrl();
  CSkinnableToolTipCtrl(const CSkinnableToolTipCtrl&) = delete;
  CSkinnableToolTipCtrl& operator=(const CSkinnableToolTipCtrl&) = delete;

  // ---- What derived cards change ---------------------------------------------
  // Where the card goes (screen coordinates): at pt, moved fully onto the
  // screen horizontally and above the tool window when it would pass the
  // bottom of the screen.
  virtual CRect CalculateInfoBoxRect(CPoint& pt, COXToolTipInfo* pTool, CRect& cardRect);
  // The card's size: TOOLTIP_WINDOW_RECT, or 320 x 150 without one.
  virtual CRect GetBoundsRect(CString text, int nReserved);
  // The send-message button was clicked; nothing here.
  virtual void OnBnClickedSendMsg();

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return CString(); }
  // Remembers the skin; its values are read when the card paints.
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP hBackground) override { m_hBackground = hBackground; }
  HBITMAP GetBackground() override { return m_hBackground; }

  // ---- IReflectableObject ----------------------------------------------------
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // The card window, owned by pParentWnd, with its four children; 1, or 0
  // when the window could not be made. The style is not used.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0) override;

  // ---- Tools -----------------------------------------------------------------
  // lpArea null: the tool window's whole client area. 0 for a null tool.
  BOOL AddTool(CWnd* pWnd, tagTOOLTIPDATA data, const RECT* lpArea, UINT nID);
  // Every tool of that window and id gets the new data; the card is hidden
  // when it shows one of them.
  void UpdateTool(CWnd* pWnd, tagTOOLTIPDATA data, UINT nID);
  // Deletes every tool with that id, whatever its window.
  void DelTool(CWnd* pWnd, UINT nID);
  void Clear();
  // Shows the card of the first tool with that id beside the cursor.
  void ShowTip(CWnd* pWnd, UINT nID);
  void Pop();
  void SetBtnText(CString text);
  COXToolTipInfo* GetToolInfoPtr(CWnd* pWnd, UINT nID);
  BOOL GetToolInfo(OXTOOLINFO& info, CWnd* pWnd, UINT nID);
  void SetToolInfo(OXTOOLINFO* pInfo);
  // The tool's plain text (asked of the owner for text id -1), split at the
  // first carriage return into a short and an extended part; FALSE for an
  // unknown tool.
  BOOL GetText(CString& text, CWnd* pWnd, UINT nID);
  // The last tool whose window is pWnd or one of its ancestors.
  BOOL HitTest(CWnd* pWnd, POINT pt, OXTOOLINFO* pInfo);

  int SetMaxTipWidth(int nWidth);
  int GetMaxTipWidth() const { return m_nMaxTipWidth; }
  void SetTipBkColor(COLORREF color);
  COLORREF GetTipBkColor() const { return m_crBack; }
  void SetTipTextColor(COLORREF color);
  COLORREF GetTipTextColor() const { return m_crText; }
  void GetMargin(LPRECT lpRect) const;
  void SetMargin(LPRECT lpRect);
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  void Activate(BOOL bActivate) { m_bActive = bActivate; }
  void SetDelayTime(UINT nDelay) { m_nDelayTime = nDelay; }
  BOOL IsVisible() const;
  // Keeps the LOGFONT and makes the card's font from it.
  void SetLogFont(const LOGFONTW* pLogFont, BOOL bRedraw);

  COXToolTipInfo* GetCurrentTool() const { return m_pCurrentTool; }
  BOOL IsPopped() const { return m_bPopped; }
  CWnd* GetOwnerWnd() const { return m_pOwner; }
  CSkinnableButton* GetNameButton() { return &m_btnName; }
  CSkinnableButton* GetStatusButton() { return &m_btnStatus; }
  CSkinnableStatic* GetIDLabel() { return &m_lblID; }
  CSkinnableButton* GetSendButton() { return &m_btnSendMsg; }

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  static LOGFONTW SystemToolTipFont();
  // Steps 1 to 4 of showing a card, at pt.
  void ShowCard(CPoint pt);
  void HideCard();
  void DeleteTool(size_t index);
  void ApplySkinToChildren();

  CWnd* m_pOwner;
  CRect m_rcMargin;  // left, top, right, bottom
  int m_nMaxTipWidth;
  CPoint m_ptOffset;
  LOGFONTW m_logFont;
  CFont m_font;
  BOOL m_bFollowSystemFont;
  COXToolTipInfo* m_pCurrentTool;
  BOOL m_bActive;
  BOOL m_bPopped;
  COLORREF m_crBack;
  COLORREF m_crText;
  HWND m_hPrevFocus;
  CSkinData* m_pSkinData;
  HBITMAP m_hBackground;
  std::vector<COXToolTipInfo*> m_tools;
  CSkinnableButton m_btnName;
  CSkinnableButton m_btnStatus;
  CSkinnableStatic m_lblID;
  CSkinnableButton m_btnSendMsg;
  CString m_strSendMsg;
  CSkinBackBuffer m_backBuffer;
  UINT m_nDelayTime;
  BOOL m_bExtended;      // the extended part of the text is shown
  BOOL m_bHasExtended;   // the last GetText split an extended part off
  BOOL m_bRegistered;
};
