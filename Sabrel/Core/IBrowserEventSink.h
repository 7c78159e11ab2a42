// A receiver of page events: the owner of an HTML view (a dialog, the main
// window, the icon popup) registers itself with the view's browser host and
// is told of every click that delivers an event text.
#pragma once
#include <windows.h>

class CSkinHTMLEvent;

// A component-style interface: no data and no virtual destructor.
class IBrowserEventSink {
public:
  // One page event. The record belongs to the caller and lives only during
  // the call.
  virtual void ProcessEvent(CSkinHTMLEvent* pEvent) = 0;
};
