// The browser events of one HTML view, for the control that hosts it: a
// completed page makes the control ready, installs its context menu and its
// click listener and runs its BrowserReady hook; the page's context-menu
// requests and link clicks are answered here. Exists while the control's
// owner has an event sink registered. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/SabrelModuleLink.h"

class CWebBrowserControl;

class CHTMLEventSink final : public IHtmlViewEvents {
public:
  explicit CHTMLEventSink(CWebBrowserControl* pControl);
  ~CHTMLEventSink();
  CHTMLEventSink(const CHTMLEventSink&) = delete;
  CHTMLEventSink& operator=(const CHTMLEventSink&) = delete;

  // Connects to the view (an earlier connection is dropped first).
  BOOL Advise(IHtmlView* pView);
  void UnAdvise();
  BOOL IsConnected() const { return m_pView != nullptr; }

  // IHtmlViewEvents
  void OnDocumentComplete(LPCWSTR lpszURL) override;
  BOOL OnLinkClick(LPCWSTR lpszHref, LPCWSTR lpszTarget) override;
  void OnContextMenu(POINT ptScreen) override;

private:
  CWebBrowserControl* m_pControl;
  IHtmlView* m_pView;
};
