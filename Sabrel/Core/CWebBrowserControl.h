// The window that hosts an HTML view (Platform/HtmlView) for the skin
// engine and the UI: it loads the engine's HTML pages from the resource
// chain ("res://<module>/<id>") or an address, makes its Copy / Select All
// menu the page's context menu, copies and selects on Ctrl+C and Ctrl+A, and
// turns clicks in its own pages into page events for the owner's
// IBrowserEventSink. The base of the chat transcript, the ads banner, the
// avatar view and the pickers.
//
// The window is the view's own window, taken over by this object: created by
// Create, or subclassed where a dialog template holds the view (templates
// name HtmlView's class, or the WebBrowser control's class id, which the
// class layer turns into it). Its paint goes through a back buffer.
//
// Outside pages (http and https addresses) show without running handlers or
// loading local files, and deliver no page events: the click listener is
// attached to own pages only. Links of a page that name another window, and
// mail links, open through the shell.
//
// UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Core/HTMLCustomUI.h"
#include "Sabrel/Core/IBrowserControl.h"
#include "Sabrel/SabrelModuleLink.h"
#include "Sabrel/SabrelResource.h"

class CCHTMLElementEventSink;
class CHTMLEventSink;
class IBrowserEventSink;

class CWebBrowserControl : public CWnd, public IBrowserControl, public HTMLCustomUI {
  DECLARE_DYNCREATE(CWebBrowserControl)
public:
  CWebBrowserControl();
  virtual ~CWebBrowserControl();
  CWebBrowserControl(const CWebBrowserControl&) = delete;
  CWebBrowserControl& operator=(const CWebBrowserControl&) = delete;

  // ---- Creation ------------------------------------------------------------
  // Creates the view as a child window; the class name is not used.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  // The control-creation form; the persistence arguments are not used.
  BOOL Create(LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
              CFile* pPersist, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr);
  // The class id that dialog templates give the browser control.
  static CLSID GetClsid();
  // The view of the window (null before it exists).
  IHtmlView* GetHtmlView() const;

  // ---- Pages ---------------------------------------------------------------
  // Applies the style text to the page: it replaces every style sheet.
  // FALSE without a page.
  virtual BOOL SetStyleCSS(CString strCSS);
  virtual void UnregisterEventHandler();
  // Makes pSink the receiver of the page events and connects the browser
  // events; refused (logged) while a registration exists.
  virtual void RegisterEventHandler(IBrowserEventSink* pSink);
  // Loads the RT_HTML page of that id from the module of the resource chain
  // that holds it.
  virtual void SetHTML(UINT nResourceID);
  virtual void SetHTML(LPCWSTR lpszURL);

  // ---- IBrowserControl -----------------------------------------------------
  BOOL FindElement(CString strID, IHtmlElement** ppElement) override;
  IBrowserEventSink* GetEventSink() override { return m_pEventSink; }
  BOOL IsBrowserReady() override { return m_bBrowserReady; }
  void SetBrowserReady(BOOL bReady) override { m_bBrowserReady = bReady; }
  BOOL RegisterCustomUI(BOOL bEnable) override;
  BOOL RegisterHTMLEventHandler(BOOL bAdvise) override;
  void BrowserReady() override {}

  // Listens (or stops listening) to clicks on the element; the id argument
  // is not used.
  BOOL ConnectEvents(IHtmlElement* pElement, REFIID riid, BOOL bAdvise);

  // ---- Clipboard and menu --------------------------------------------------
  // TRUE when the command ran; FALSE without a page.
  BOOL CopyToClipboard();
  BOOL SelectAll();
  // Allows SetMenuText.
  void ShowPopupMenu(bool bShow) { m_bMenuText = bShow; }
  // Renames item 0 (Copy) or 1 (Select All) of the context menu, keeping its
  // command; 0.
  int SetMenuText(int nIndex, CString strText);
  BOOL IsCustomUIRegistered() const { return m_bCustomUI; }

  // ---- Browser members -----------------------------------------------------
  // Navigates to an address; the further arguments are not used.
  void Navigate(LPCWSTR lpszURL, VARIANT* pFlags = nullptr, VARIANT* pTargetFrameName = nullptr,
                VARIANT* pPostData = nullptr, VARIANT* pHeaders = nullptr);
  void Refresh();
  void Stop();
  // The page's document: the view itself.
  IHtmlView* get_Document() const { return GetHtmlView(); }
  CString get_LocationURL() const;
  // The platform's READYSTATE numbering.
  LONG get_ReadyState() const;
  BOOL get_Busy() const;
  HWND get_HWND() const { return GetSafeHwnd(); }
  BOOL get_Silent() const { return m_bSilent; }
  void put_Silent(BOOL bSilent) { m_bSilent = bSilent; }

protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Clears the fields of the page state (sinks are disconnected first).
  void ResetVariables();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnBrowserCopy();
  afx_msg void OnBrowserSelectall();
  DECLARE_MESSAGE_MAP()

private:
  friend class CHTMLEventSink;
  // What a completed page does (called by the browser event sink).
  void OnDocumentComplete(LPCWSTR lpszURL);
  void DisconnectSinks();

  CMenu* m_pContextMenu;
  BOOL m_bMenuText;
  BOOL m_bBrowserReady;
  BOOL m_bCustomUI;
  BOOL m_bSilent;
  // Whether the completed page is one of the system's own (not from an
  // outside address).
  BOOL m_bOwnPage;
  IBrowserEventSink* m_pEventSink;
  CCHTMLElementEventSink* m_pElementSink;
  CHTMLEventSink* m_pBrowserEventSink;
};
