// The message-box seam: boxes reach the hook a test sets, with their text,
// caption, owner and flags, from any thread, and the hook's answer is the
// box's result.
#include <mutex>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"

namespace {

struct CBox {
  HWND hWnd;
  CString text;
  CString caption;
  UINT type;
};

// Records every box and answers with a chosen button; restores the
// previous hook when it goes.
class CBoxRecorder {
public:
  explicit CBoxRecorder(int answer)
  {
    m_previous = AfxSetMessageBoxHook([this, answer](HWND hWnd, LPCWSTR text, LPCWSTR caption, UINT type) {
      std::lock_guard<std::mutex> guard(m_lock);
      m_boxes.push_back({hWnd, text, caption, type});
      return answer;
    });
  }
  ~CBoxRecorder() { AfxSetMessageBoxHook(m_previous); }
  std::vector<CBox> Boxes()
  {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_boxes;
  }

private:
  std::mutex m_lock;
  std::vector<CBox> m_boxes;
  AFX_MESSAGEBOX_HOOK m_previous;
};

TEST(MessageBoxSeam, EveryKindOfBoxReachesTheHookAndGetsItsAnswer)
{
  CBoxRecorder recorder(IDNO);
  EXPECT_EQ(AfxMessageBox(L"Delete the contact?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox(CString(L"From a CString")), IDNO);
  HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234));
  EXPECT_EQ(TavuroMessageBox(owner, L"File format not allowed. Please try again.", L"Avatar", MB_OK | MB_ICONERROR),
            IDNO);

  std::vector<CBox> boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, CString(L"Delete the contact?"));
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_FALSE(boxes[0].caption.IsEmpty());
  EXPECT_EQ(boxes[0].caption, CString(AfxGetAppName())) << "the application's name is the caption";
  EXPECT_EQ(boxes[1].text, CString(L"From a CString"));
  EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[2].hWnd, owner);
  EXPECT_EQ(boxes[2].caption, CString(L"Avatar"));
  EXPECT_EQ(boxes[2].text, CString(L"File format not allowed. Please try again."));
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
  CBoxRecorder recorder(IDOK);
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i)
    threads[i] = CreateThread(nullptr, 0, BoxFromWorker,
                              reinterpret_cast<LPVOID>(static_cast<INT_PTR>(i)), 0, nullptr);
  WaitForMultipleObjects(4, threads, TRUE, 10000);
  for (HANDLE h : threads)
    CloseHandle(h);
  std::vector<CBox> boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    CString expected;
    expected.Format(L"worker %d", i);
    bool seen = false;
    for (const CBox& b : boxes)
      seen = seen || b.text == expected;
    EXPECT_TRUE(seen) << i;
  }
}

TEST(MessageBoxSeam, SettingAHookHandsBackThePreviousOne)
{
  CBoxRecorder outer(IDYES);
  {
    CBoxRecorder inner(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(L"to the inner hook"), IDCANCEL);
  }
  EXPECT_EQ(AfxMessageBox(L"to the outer hook"), IDYES);
  ASSERT_EQ(outer.Boxes().size(), 1u);
  EXPECT_EQ(outer.Boxes()[0].text, CString(L"to the outer hook"));
}

}  // namespace
