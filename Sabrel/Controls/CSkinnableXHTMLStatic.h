// A static text whose window text is a small subset of HTML: bold, italic,
// underline, strike-out, centred, bigger and smaller, raised and lowered
// text, FONT colours, faces and sizes, CODE, rules, line breaks, character
// entities and links (CXHTMLReader has the format, CXHTMLDrawPass the
// layout). Used by subclassing a static of a dialog; it takes its text
// colour, link colour and background from the skin.
//
// A link opens its address through the shell's open verb, or, as
// "APP:name", sends the message of the owner's command table entry of that
// name. Texts may come from the server or other users, so only web and
// mail addresses are opened (SafeLinkAddress); anything else is refused and
// logged. When the shell cannot open an address, the program the registry
// names for ".htm" files gets it as one quoted argument.
//
// Every paint starts from the plain start font and colour, so a text whose
// tags are not closed draws the same each time. Link rectangles and tool
// tips are rebuilt on every paint. UI thread only.
#pragma once
#include <windows.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CXHTMLDrawPass.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// One entry of an owner's command table: a link "APP:<command>" sends
// message with wParam (lParam 0) to the window.
struct XHTMLSTATIC_APP_COMMAND {
  HWND hWnd;
  UINT uMessage;
  WPARAM wParam;
  LPCWSTR pszCommand;
};

class CSkinnableXHTMLStatic : public CStatic, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableXHTMLStatic)
public:
  CSkinnableXHTMLStatic();
  virtual ~CSkinnableXHTMLStatic();
  CSkinnableXHTMLStatic(const CSkinnableXHTMLStatic&) = delete;
  CSkinnableXHTMLStatic& operator=(const CSkinnableXHTMLStatic&) = delete;

  // Each returns the colour before. The text forms take colour texts
  // (CXNamedColors); the background colour is kept and not drawn.
  virtual COLORREF SetBkColor(LPCWSTR color);
  virtual COLORREF SetBkColor(COLORREF color);
  virtual COLORREF SetTextColor(LPCWSTR color);
  virtual COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetBkColor() const { return m_crBackground; }

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"SkinnableXHTMLStatic"; }
  // The text colour (STATIC_NORMAL_COLOR by control id, then without it,
  // then DEFAULT_LABEL_FONT_COLOR, else black), the link colour and the
  // background image DEFAULT_STATIC_BG_IMAGE; repaints.
  void UpdateData(CSkinData* pSkin) override;
  // The bitmap drawn under the text (borrowed, never freed).
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override { return m_hBackground; }

  // Sets the markup and redraws at once.
  void SetWindowTextW(LPCWSTR lpszString);
  // Copies the table (its texts too); a null table or a count below 1
  // leaves none.
  void SetAppCommands(const XHTMLSTATIC_APP_COMMAND* pTable, int nCount);
  void SetMargins(int nLeft, int nRight);
  // Shrinks the client area on every side before drawing (1 at first).
  void SetBorder(int nInset);
  // The font to start from instead of the window's; null goes back to it.
  void SetLogFont(const LOGFONTW* pLogFont);
  // A tool tip with its address over every link that is not an app command.
  void EnableTooltip(BOOL bEnable);
  BOOL IsTooltipEmabled() const { return m_bToolTip; }
  // Kept for callers: every paint starts from fresh style counters.
  void Reset();
  // Reset, the background colour of the system's windows, black text, no
  // margins, no links and no app commands.
  void ResetAll();

  // Opens an address as a click on its link does: "APP:" (or a double
  // quote and "APP:") runs the app command; anything else opens through the
  // shell when the link policy lets it. TRUE when it was handled.
  BOOL GotoURL(LPCWSTR pszAddress, int nShowCmd);
  // Sends the message of the first table entry of that name (any case; a
  // leading and a trailing double quote are removed) whose window exists.
  BOOL ProcessAppCommand(LPCWSTR pszName);

  // The links of the last paint, client coordinates.
  const std::vector<XHTML_LINK_AREA>& GetLinks() const { return m_links; }

protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnClicked();

  DECLARE_MESSAGE_MAP()

private:
  struct APP_COMMAND {
    HWND hWnd;
    UINT uMessage;
    WPARAM wParam;
    CString strCommand;
  };

  void Draw(CDC* pDC, const CRect& client);
  LOGFONTW StartFont(CDC* pDC);
  void RemoveLinkTools();
  void AddLinkTools();
  // Starts the ".htm" handler with the address; TRUE when it started.
  BOOL OpenWithHtmlHandler(const CString& address, int nShowCmd);
  static HCURSOR LoadHandCursor(BOOL* pbOwned);

  int m_nInset;
  CToolTipCtrl m_toolTip;
  COLORREF m_crText;
  COLORREF m_crBackground;
  COLORREF m_crLink;  // the skin's link colour, or the built-in one
  LOGFONTW m_lf;
  BOOL m_bLogFont;
  BOOL m_bToolTip;
  int m_nTools;
  BOOL m_bOverLink;
  std::vector<XHTML_LINK_AREA> m_links;
  HCURSOR m_hHandCursor;
  BOOL m_bOwnHandCursor;
  HCURSOR m_hSavedCursor;
  int m_nLeftMargin;
  int m_nRightMargin;
  std::vector<APP_COMMAND> m_appCommands;
  HBITMAP m_hBackground;
  BOOL m_bSkinBackground;  // the background is the skin's, and goes with it
};
