// What every control that hosts an HTML view offers its owner and its event
// sinks: the page's elements by id, the owner's event sink, the readiness of
// the page and the hooks run when a page has completed.
#pragma once
#include <windows.h>
#include "Platform/Afx/CString.h"
#include "Platform/HtmlView/HtmlView.h"

class IBrowserEventSink;

// A component-style interface: no data and no virtual destructor.
class IBrowserControl {
public:
  // The first element of the current page with that id; the caller releases
  // it. FALSE without a page or without such an element.
  virtual BOOL FindElement(CString strID, IHtmlElement** ppElement) = 0;
  virtual IBrowserEventSink* GetEventSink() = 0;
  // Set once a page has completed: the page's elements can be used.
  virtual BOOL IsBrowserReady() = 0;
  virtual void SetBrowserReady(BOOL bReady) = 0;
  // Makes the control's Copy / Select All menu the page's context menu (or
  // takes it away).
  virtual BOOL RegisterCustomUI(BOOL bEnable) = 0;
  // Listens to clicks on the page's element "eventarea" (or stops).
  virtual BOOL RegisterHTMLEventHandler(BOOL bAdvise) { return FALSE; }
  // Called after every completed page.
  virtual void BrowserReady() = 0;
};
