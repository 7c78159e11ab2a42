// Helpers the layer's tests share: which class of the class library's
// exceptions a piece of code throws.
#pragma once
#include <string>
#include "Platform/Afx/AfxExceptions.h"

namespace afx_test {

// The runtime class name of the CException a call throws ("" when it throws
// none). The exception is deleted as a catcher must.
template <class Fn>
std::string ThrownClass(Fn&& fn)
{
  try {
    fn();
  } catch (CException* e) {
    std::string name = e->GetRuntimeClass()->m_lpszClassName;
    e->Delete();
    return name;
  }
  return "";
}

} // namespace afx_test
