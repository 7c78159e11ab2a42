// The notification-area seam without a recorder: the icon reaches the
// platform's tray, which shows it while it is there.
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/AfxNotifyIcon.h"
#include "WindowTestHelpers.h"

namespace {

// Wine's tray without a desktop shell: a window of the explorer process,
// shown while it holds an icon.
const wchar_t kTrayTitle[] = L"Wine System Tray";

TEST(NotifyIconWindow, AnIconWithoutARecorderReachesThePlatformsTray)
{
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(nullptr, tavuro_test::FindTopWindow(nullptr, kTrayTitle));

  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = owner.GetSafeHwnd();
  data.uID = 1;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = WM_APP + 1;
  data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(data.szTip, L"tip", 128);
  ASSERT_TRUE(TavuroShellNotifyIcon(NIM_ADD, &data));
  HWND tray = tavuro_test::WaitForTopWindow(nullptr, kTrayTitle, 3000);
  ASSERT_NE(nullptr, tray) << "the tray shows the icon";
  RECT area = {};
  GetWindowRect(tray, &area);
  tavuro_test::CScreenshot shot("afx-tray-icon");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  const int pixels = (area.right - area.left) * (area.bottom - area.top);
  EXPECT_LT(tavuro_test::CountNear(shot, area, RGB(0, 0, 0), 0), pixels) << "something is drawn in the tray";

  EXPECT_TRUE(TavuroShellNotifyIcon(NIM_DELETE, &data));
  EXPECT_TRUE(tavuro_test::PumpUntil([&] { return tavuro_test::FindTopWindow(nullptr, kTrayTitle) == nullptr; }, 3000))
      << "the empty tray is hidden";
  owner.DestroyWindow();
}

} // namespace
