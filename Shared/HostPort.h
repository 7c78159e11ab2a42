// Host and port of an address text from outside ("host", "host:port",
// "[v6]" or "[v6]:port"): where the host ends and the port text begins.
// How the port text reads as a number is the caller's rule (Shared/
// TextNumbers.h: PortNumber for a strict port, LeadingInteger for settings
// of other programs).
#pragma once
#include "Platform/Afx/CString.h"

// Splits text (blanks around it dropped) into its host and the text after
// the colon that ends the host; hasPort tells whether there was that colon.
// A bracketed IPv6 host keeps its brackets. False when a bracket is not
// closed or is followed by anything but ":port"; host and port are then
// empty.
inline bool SplitHostPort(const CString& text, CString& host, CString& port, bool& hasPort)
{
  CString rest = text;
  rest.Trim();
  host.Empty();
  port.Empty();
  hasPort = false;
  int colon = -1;
  if (rest.Left(1) == L"[") {
    int close = rest.Find(L']');
    if (close < 0 || (close + 1 < rest.GetLength() && rest[close + 1] != L':'))
      return false;
    colon = close + 1 < rest.GetLength() ? close + 1 : -1;
  } else {
    colon = rest.Find(L':');
  }
  if (colon < 0) {
    host = rest;
    return true;
  }
  host = rest.Left(colon);
  port = rest.Mid(colon + 1);
  hasPort = true;
  return true;
}
