// The message-box seam: boxes reach the hook a test sets (here the shared
// recorder), with their text, caption, owner and flags, from any thread,
// and the hook's answer is the box's result.
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "SeamRecorders.h"

namespace {

using tavuro_test::CMessageBoxRecorder;
using tavuro_test::MESSAGE_BOX_CALL;

TEST(MessageBoxSeam, EveryKindOfBoxReachesTheHookAndGetsItsAnswer)
{
  CMessageBoxRecorder recorder(IDNO);
  EXPECT_EQ(AfxMessageBox(L"Delete the contact?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox(CString(L"From a CString")), IDNO);
  HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234));
  EXPECT_EQ(TavuroMessageBox(owner, L"File format not allowed. Please try again.", L"Avatar", MB_OK | MB_ICONERROR),
            IDNO);

  std::vector<MESSAGE_BOX_CALL> boxes = recorder.Calls();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Delete the contact?");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_FALSE(boxes[0].caption.empty());
  EXPECT_EQ(boxes[0].caption, ToUtf8String(CString(AfxGetAppName()))) << "the application's name is the caption";
  EXPECT_EQ(boxes[1].text, "From a CString");
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[2].hWnd, owner);
  EXPECT_EQ(boxes[2].caption, "Avatar");
  EXPECT_EQ(boxes[2].text, "File format not allowed. Please try again.");
}

DWORD WINAPI BoxFromWorker(LPVOID param)
{
  CString text;
  text.Format(L"worker %d", static_cast<int>(reinterpret_cast<INT_PTR>(param)));
  AfxMessageBox(text);
  return 0;
}

TEST(MessageBoxSeam, BoxesFromWorkerThreadsReachTheHook)
{
  // Win32 threads: the platform's calls need a thread the platform knows.
  CMessageBoxRecorder recorder(IDOK);
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i)
    threads[i] = CreateThread(nullptr, 0, BoxFromWorker,
                              reinterpret_cast<LPVOID>(static_cast<INT_PTR>(i)), 0, nullptr);
  WaitForMultipleObjects(4, threads, TRUE, 10000);
  for (HANDLE h : threads)
    CloseHandle(h);
  std::vector<MESSAGE_BOX_CALL> boxes = recorder.Calls();
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    std::string expected = "worker " + std::to_string(i);
    bool seen = false;
    for (const MESSAGE_BOX_CALL& b : boxes)
      seen = seen || b.text == expected;
    EXPECT_TRUE(seen) << i;
  }
}

TEST(MessageBoxSeam, SettingAHookHandsBackThePreviousOne)
{
  CMessageBoxRecorder outer(IDYES);
  {
    CMessageBoxRecorder inner(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(L"to the inner hook"), IDCANCEL);
  }
  EXPECT_EQ(AfxMessageBox(L"to the outer hook"), IDYES);
  ASSERT_EQ(outer.Calls().size(), 1u);
  EXPECT_EQ(outer.Calls()[0].text, "to the outer hook");
}

}  // namespace
