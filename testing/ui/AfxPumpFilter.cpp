// Linked into test programs that use the class layer: the pump walks the
// layer's PreTranslateMessage chain, as its own message loops do.
#include "Platform/Afx/Afx.h"
#include "WindowTestHelpers.h"

namespace {

const bool s_afxFilterSet = (tavuro_test::SetPumpFilter(AfxInternalPreTranslateMessage), true);

} // namespace
