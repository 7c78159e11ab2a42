// The guard around every call into plug-in code: a C++ exception thrown by a
// plug-in is caught here and logged, the call counts as failed, and the
// client goes on. A fault (an access violation) is not caught: under Wine
// 8 a fault below a C++ frame with exception cleanups (any plug-in callback
// with a local CString) makes the platform's exception dispatch fault in
// turn, so no guard of the platform's kind survives one.
#pragma once
#include <utility>
#include "Logging/Log.h"
#include "Platform/Afx/Afx.h"

// true when fn returned; false when it threw.
template <class Fn>
bool CallPlugin(const CString& plugin, LPCWSTR call, Fn&& fn)
{
  bool returned = AfxCallGuarded("plug-in call", [&] {
    std::forward<Fn>(fn)();
    return true;
  }, false);
  if (!returned)
    LogWrite(LOGLEVEL_SEVERE, L"The plug-in %s threw in %s; the call was skipped", static_cast<LPCWSTR>(plugin), call);
  return returned;
}
