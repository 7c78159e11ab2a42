// The click listener on a page's element "eventarea": a click that bubbles
// there takes the event text that the clicked item's handler put into the
// hidden element "eventdata", hands it to the owner's event sink as a page
// event and empties "eventdata" for the next click. The control that made it
// deletes it. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/SabrelModuleLink.h"

class IBrowserControl;

class CCHTMLElementEventSink final : public IHtmlClickSink {
public:
  explicit CCHTMLElementEventSink(IBrowserControl* pControl);
  ~CCHTMLElementEventSink();
  CCHTMLElementEventSink(const CCHTMLElementEventSink&) = delete;
  CCHTMLElementEventSink& operator=(const CCHTMLElementEventSink&) = delete;

  // Listens on the element (and no longer on the one before).
  BOOL Connect(IHtmlElement* pElement);
  void Disconnect();

  // IHtmlClickSink
  void OnElementClick(IHtmlElement* pElement) override;

private:
  IBrowserControl* m_pControl;
  IHtmlElement* m_pElement;
};
