// CToolTipCtrl: the class library's tool-tip control. Tools are windows
// (TTF_IDISHWND, the tool's handle as its id) or rectangles of a window
// with an id; a tool's text may be LPSTR_TEXTCALLBACK, asked for with
// TTN_NEEDTEXTW when the tip shows. RelayEvent passes the owner's mouse
// messages on, so the control sees where the mouse is.
#pragma once
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CWnd.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
public:
  CToolTipCtrl() = default;

  // A top-level tip window owned by pParentWnd (TTS_ALWAYSTIP and the like
  // in dwStyle).
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle = 0, DWORD dwStyleEx = 0);
  using CWnd::CreateEx;

  // A tool for pWnd: with nIDTool 0 the window itself (TTF_IDISHWND |
  // TTF_SUBCLASS), otherwise the rectangle lpRectTool of pWnd (its client
  // area when null) under that id. lpszText may be LPSTR_TEXTCALLBACK.
  BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  BOOL GetToolInfo(TOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  void SetToolInfo(LPTOOLINFOW lpToolInfo);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  int GetToolCount() const;

  void RelayEvent(LPMSG lpMsg);
  void Activate(BOOL bActivate);
  void Pop();
  void Popup();
  void Update();
  int SetMaxTipWidth(int iWidth);
  void SetDelayTime(UINT nDelay);
  void SetDelayTime(DWORD dwDuration, int iTime);
  int GetDelayTime(DWORD dwDuration) const;
  void SetTipBkColor(COLORREF clr);
  void SetTipTextColor(COLORREF clr);
  void SetMargin(LPRECT lprc);
  void TrackActivate(BOOL bActivate, LPTOOLINFOW lpToolInfo);
  void TrackPosition(int xPos, int yPos);

private:
  // The TOOLINFO that names a tool of pWnd, as AddTool made it.
  static void FillInToolInfo(TOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
