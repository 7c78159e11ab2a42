// The inline-handler interpreter of the view's own pages. A handler is one
// call of a page function with literal arguments, an optional ";" after it:
//   setEvent('EVENTID=1\'x','2');   iconMouseEvent('0-1',1)
// Strings are single-quoted with the escapes \\ and \' only; numbers are
// decimal integers. Anything else is not run.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CHtmlDocument;

struct CHtmlCall {
  std::string name;
  std::vector<std::string> args;
};

class CHtmlScript {
public:
  static bool ParseHandler(const std::string& text, CHtmlCall* call);
  // Runs the handler on an own page; S_FALSE when it is not of the form above.
  static HRESULT RunHandler(CHtmlDocument& document, const std::string& text);
};
