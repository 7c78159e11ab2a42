// The message maps of the dynamic UI builder tests' host windows.
#include "DynamicUI/tests/DynamicUITestHelpers.h"

namespace dynui_test {

BEGIN_MESSAGE_MAP(CTestHost, CSkinnableDialog)
  ON_COMMAND_RANGE(1, 0xFFFE, &CTestHost::OnOwnCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestChat, CSkinnableDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

} // namespace dynui_test
