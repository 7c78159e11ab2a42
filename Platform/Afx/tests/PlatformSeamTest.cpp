// The seams of what a test must not do for real: open links and files
// through the shell, send multimedia commands, play sounds, put an icon
// into the notification area. With a recorder set, each call reaches it
// with what the caller asked and gets the recorder's answer; once it is
// gone, calls reach the platform again.
#include <string>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "SeamRecorders.h"

using namespace tavuro_test;

namespace {

HWND FakeWindow(UINT_PTR n)
{
  return reinterpret_cast<HWND>(n);
}

TEST(ShellSeam, EveryOpenReachesTheRecorderWithWhatWouldHaveBeenOpened)
{
  struct Case {
    const char* what;
    LPCWSTR verb;
    LPCWSTR file;
    LPCWSTR parameters;
    LPCWSTR directory;
    INT show;
    SHELL_EXECUTE_CALL expected;
  } cases[] = {
      {"a link, shown normally", L"open", L"https://example.org/a?b=c&d", nullptr, nullptr, SW_SHOW,
       {FakeWindow(7), "open", "https://example.org/a?b=c&d", "(null)", "(null)", SW_SHOW}},
      {"a mail address", L"open", L"mailto:someone@example.org", nullptr, nullptr, SW_SHOWNORMAL,
       {FakeWindow(7), "open", "mailto:someone@example.org", "(null)", "(null)", SW_SHOWNORMAL}},
      {"a program with parameters and folder", L"OPEN", L"C:\\app\\updater\\Updater.exe", L"\"a b\" -v 2",
       L"C:\\app\\updater", SW_SHOW,
       {FakeWindow(7), "OPEN", "C:\\app\\updater\\Updater.exe", "\"a b\" -v 2", "C:\\app\\updater", SW_SHOW}},
      {"the default verb, a name outside ASCII", nullptr, L"C:\\Bilder\\Grüße.jpg", L"", nullptr, SW_HIDE,
       {FakeWindow(7), "(null)", u8"C:\\Bilder\\Grüße.jpg", "", "(null)", SW_HIDE}},
  };
  CShellExecuteRecorder recorder(42);
  for (const Case& c : cases)
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(42),
              TavuroShellExecute(FakeWindow(7), c.verb, c.file, c.parameters, c.directory, c.show))
        << c.what;
  std::vector<SHELL_EXECUTE_CALL> calls = recorder.Calls();
  ASSERT_EQ(sizeof cases / sizeof cases[0], calls.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    const SHELL_EXECUTE_CALL& want = cases[i].expected;
    EXPECT_EQ(want.hWnd, calls[i].hWnd) << cases[i].what;
    EXPECT_EQ(want.operation, calls[i].operation) << cases[i].what;
    EXPECT_EQ(want.file, calls[i].file) << cases[i].what;
    EXPECT_EQ(want.parameters, calls[i].parameters) << cases[i].what;
    EXPECT_EQ(want.directory, calls[i].directory) << cases[i].what;
    EXPECT_EQ(want.show, calls[i].show) << cases[i].what;
  }
}

TEST(ShellSeam, AFailureTheRecorderGivesIsTheCallersAndThePlatformAnswersAgainAfterwards)
{
  {
    CShellExecuteRecorder recorder(SE_ERR_NOASSOC);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC),
              TavuroShellExecute(nullptr, L"open", L"https://example.org", nullptr, nullptr, SW_SHOW));
    EXPECT_EQ(1u, recorder.Calls().size());
  }
  // The real shell, with a file that does not exist: nothing opens.
  HINSTANCE result = TavuroShellExecute(nullptr, L"open", L"C:\\no such folder\\no such file.tavuro-test",
                                        nullptr, nullptr, SW_SHOW);
  EXPECT_LE(reinterpret_cast<INT_PTR>(result), 32);
}

DWORD WINAPI OpenFromThread(LPVOID)
{
  TavuroShellExecute(nullptr, L"open", L"https://example.org/from-a-thread", nullptr, nullptr, SW_SHOW);
  return 0;
}

TEST(ShellSeam, RecordersNestAndCallsFromOtherThreadsReachTheInnermost)
{
  CShellExecuteRecorder outer;
  {
    CShellExecuteRecorder inner;
    HANDLE threads[3];
    for (HANDLE& thread : threads)
      thread = CreateThread(nullptr, 0, OpenFromThread, nullptr, 0, nullptr);
    WaitForMultipleObjects(3, threads, TRUE, 10000);
    for (HANDLE thread : threads)
      CloseHandle(thread);
    EXPECT_EQ(3u, inner.Calls().size());
  }
  TavuroShellExecute(nullptr, L"open", L"https://example.org/after", nullptr, nullptr, SW_SHOW);
  ASSERT_EQ(1u, outer.Calls().size());
  EXPECT_EQ("https://example.org/after", outer.Calls()[0].file);
}

// A short, valid 8-bit mono PCM WAV file.
void WriteWave(const std::string& unixPath)
{
  const DWORD samples = 800;
  std::string bytes = "RIFF";
  auto put32 = [&](DWORD v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](WORD v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
  put32(36 + samples);
  bytes += "WAVEfmt ";
  put32(16);
  put16(1);      // PCM
  put16(1);      // mono
  put32(8000);   // samples per second
  put32(8000);   // bytes per second
  put16(1);      // block align
  put16(8);      // bits per sample
  bytes += "data";
  put32(samples);
  for (DWORD i = 0; i < samples; ++i)
    bytes += static_cast<char>(i % 16 < 8 ? 0x60 : 0xA0);
  FILE* out = fopen(unixPath.c_str(), "wb");
  ASSERT_NE(nullptr, out);
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
}

TEST(SoundSeam, CommandStringsReachTheRecorderInOrderAndGetItsReply)
{
  CMciRecorder recorder(0, "stopped");
  const LPCWSTR commands[] = {L"close 1", L"open \"C:\\skins\\My Skin\\recv.wav\" type waveaudio alias 1",
                              L"play 1"};
  for (LPCWSTR command : commands)
    EXPECT_EQ(0u, TavuroMciSendString(command, nullptr, 0, nullptr));
  WCHAR reply[4] = {L'x', L'x', L'x', L'x'};
  EXPECT_EQ(0u, TavuroMciSendString(L"status 1 mode", reply, 4, nullptr));
  EXPECT_EQ("sto", Narrow(reply)) << "cut to the caller's buffer";
  EXPECT_EQ((std::vector<std::string>{"close 1", "open \"C:\\skins\\My Skin\\recv.wav\" type waveaudio alias 1",
                                      "play 1", "status 1 mode"}),
            recorder.Calls());

  CMciRecorder failing(MCIERR_INVALID_DEVICE_NAME);
  EXPECT_EQ(static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME), TavuroMciSendString(L"play 9", nullptr, 0, nullptr));
}

TEST(SoundSeam, WithoutARecorderTheCommandsReachThePlatformsDevices)
{
  CTempFolder folder;
  WriteWave(folder.Unix() + "/tone.wav");
  const std::string path = Narrow(W(folder.Dos("tone.wav")));
  // The platform's own answers, which the skin engine's sounds rely on: a
  // WAV file opens as "waveaudio" but not as "mpegvideo".
  struct Case {
    std::string command;
    MCIERROR expected;
  } cases[] = {
      {"close 9001", static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME)},
      {"open \"" + path + "\" type waveaudio alias 9001", 0},
      {"close 9001", 0},
      {"open \"" + path + "\" type mpegvideo alias 9002", 277},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, TavuroMciSendString(W(Widen(c.command)), nullptr, 0, nullptr)) << c.command;
  TavuroMciSendString(L"close 9002", nullptr, 0, nullptr);
}

TEST(SoundSeam, PlaySoundReachesTheRecorderWithFileResourceOrStop)
{
  CPlaySoundRecorder recorder(TRUE);
  HMODULE module = GetModuleHandleW(nullptr);
  EXPECT_TRUE(TavuroPlaySound(L"C:\\skins\\send.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  EXPECT_TRUE(TavuroPlaySound(MAKEINTRESOURCEW(5), module, SND_RESOURCE | SND_ASYNC));
  EXPECT_TRUE(TavuroPlaySound(nullptr, nullptr, 0));
  std::vector<PLAY_SOUND_CALL> calls = recorder.Calls();
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ("C:\\skins\\send.wav", calls[0].sound);
  EXPECT_EQ(static_cast<DWORD>(SND_FILENAME | SND_ASYNC | SND_NODEFAULT), calls[0].flags);
  EXPECT_EQ("#5", calls[1].sound);
  EXPECT_EQ(module, calls[1].module);
  EXPECT_EQ("(null)", calls[2].sound);
  {
    CPlaySoundRecorder refusing(FALSE);
    EXPECT_FALSE(TavuroPlaySound(L"x.wav", nullptr, SND_FILENAME));
  }
  EXPECT_EQ(3u, recorder.Calls().size()) << "the inner recorder took that call";
}

TEST(NotifyIconSeam, AddModifyAndDeleteReachTheRecorderWithIconTipAndCallback)
{
  // The record as this build lays it out (a 32-bit build's is 936 bytes).
  EXPECT_EQ(976u, sizeof(NOTIFYICONDATAW));
  CNotifyIconRecorder recorder(TRUE);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof data;
  data.hWnd = FakeWindow(0x55);
  data.uID = 3;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = WM_APP + 7;
  data.hIcon = icon;
  lstrcpynW(data.szTip, L"Tavuro - online", 128);
  EXPECT_TRUE(TavuroShellNotifyIcon(NIM_ADD, &data));
  data.uFlags = NIF_INFO;
  lstrcpynW(data.szInfoTitle, L"New message", 64);
  lstrcpynW(data.szInfo, L"from someone", 256);
  data.dwInfoFlags = NIIF_INFO;
  EXPECT_TRUE(TavuroShellNotifyIcon(NIM_MODIFY, &data));
  // An early, shorter record: its 64 characters of tip are read, nothing
  // past its end.
  NOTIFYICONDATAW early = data;
  early.cbSize = NOTIFYICONDATAW_V1_SIZE;
  early.uFlags = NIF_TIP | NIF_INFO;
  EXPECT_TRUE(TavuroShellNotifyIcon(NIM_MODIFY, &early));
  EXPECT_TRUE(TavuroShellNotifyIcon(NIM_DELETE, &data));

  std::vector<NOTIFY_ICON_CALL> calls = recorder.Calls();
  ASSERT_EQ(4u, calls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].message);
  EXPECT_EQ(FakeWindow(0x55), calls[0].hWnd);
  EXPECT_EQ(3u, calls[0].id);
  EXPECT_EQ(icon, calls[0].icon);
  EXPECT_EQ(static_cast<UINT>(WM_APP + 7), calls[0].callbackMessage);
  EXPECT_EQ("Tavuro - online", calls[0].tip);
  EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), calls[1].message);
  EXPECT_EQ("New message", calls[1].infoTitle);
  EXPECT_EQ("from someone", calls[1].info);
  EXPECT_EQ(static_cast<DWORD>(NIIF_INFO), calls[1].infoFlags);
  EXPECT_EQ("", calls[1].tip) << "no NIF_TIP, no tip";
  EXPECT_EQ("Tavuro - online", calls[2].tip);
  EXPECT_EQ("", calls[2].info) << "beyond an early record's end";
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[3].message);

  CNotifyIconRecorder refusing(FALSE);
  EXPECT_FALSE(TavuroShellNotifyIcon(NIM_ADD, &data));
}

TEST(FileDialogSeam, TheRecorderAnswersWithItsPathOrCancelsAndKeepsWhatTheDialogAsked)
{
  {
    CFileDialogRecorder recorder(u8"C:\\users\\me\\Bilder\\Grüße.png");
    CFileDialog dlg(TRUE, L"png", L"*.png", OFN_FILEMUSTEXIST, L"Images (*.png)|*.png|All files|*.*||");
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(u8"C:\\users\\me\\Bilder\\Grüße.png", ToUtf8String(dlg.GetPathName()));
    std::vector<FILE_DIALOG_CALL> calls = recorder.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_TRUE(calls[0].open);
    EXPECT_EQ((std::vector<std::string>{"Images (*.png)", "*.png", "All files", "*.*"}), calls[0].filter);
    EXPECT_EQ("png", calls[0].defaultExtension);
    EXPECT_EQ("*.png", calls[0].initialName);
    EXPECT_TRUE(calls[0].flags & OFN_FILEMUSTEXIST);
  }
  CFileDialogRecorder cancelling;
  CFileDialog save(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, nullptr);
  EXPECT_EQ(IDCANCEL, save.DoModal());
  ASSERT_EQ(1u, cancelling.Calls().size());
  EXPECT_FALSE(cancelling.Calls()[0].open);
  EXPECT_TRUE(cancelling.Calls()[0].filter.empty());
  EXPECT_EQ("", cancelling.Calls()[0].defaultExtension);
}

} // namespace
