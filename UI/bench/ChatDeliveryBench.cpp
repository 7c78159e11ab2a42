// Benchmark of a chat message's way through the whole client: the time from
// a slixmpp peer's send to the text painted in the open chat window, with 10
// and with 5,000 messages already in the transcript (target: under 50 ms
// for both). The client, Prosody and the peer are those of the chat tests;
// the peer notes when each message went out, and the client's time is read
// from the same clock once the message's block exists and the transcript
// has painted it. Prints the median and the worst of 15 messages. Run it on
// a display:
//   testing/wine-run.sh --xvfb <build>/bin/ChatDeliveryBench.exe.so
#include <algorithm>
#include <cstdio>
#include "UI/Dialogs/tests/ChatStackHost.h"

using namespace chat_test;

namespace {

const int kProbes = 15;

// Seconds since 1970, as the peer's clock counts them.
double NowSeconds()
{
  FILETIME now;
  ::GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return static_cast<double>(ticks - 116444736000000000ULL) / 1e7;
}

// When the peer sent the text, from its event file; 0 when not (yet) noted.
double SentAt(const CXmppPeer& peer, const std::string& text)
{
  const std::string events = peer.Events();
  const std::string key = "\"text\": " + JsonQuote(text) + ", \"at\": ";
  const size_t at = events.find(key);
  return at == std::string::npos ? 0.0 : atof(events.c_str() + at + key.size());
}

} // namespace

class ChatDeliveryBench : public ChatStackTest {};

TEST_F(ChatDeliveryBench, FromThePeersSendToThePaintedText)
{
  Run([this](CViewContext* context) {
    std::unique_ptr<CXmppPeer> alice = StartPeer("alice");
    context->GetDialogManager()->PopupChatWindow(5, L"alice", nullptr);
    CDlgSendMsg* chat = WaitChat("alice");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return chat->GetTranscript().IsBrowserReady() != FALSE; }, 5000));
    printf("chat delivery, peer send to painted text (%d messages each):\n", kProbes);
    for (int size : {10, 5000}) {
      chat->ClearConversation();
      for (int i = 0; i < size; ++i) {
        CString text;
        text.Format(L"earlier message %d with a few words and www.example.com in it", i);
        chat->AppendMessage(i % 2 == 0 ? L"Alice Archer: " : L"me", text, i % 2 != 0);
      }
      tavuro_test::PumpFor(300);
      std::vector<double> times;
      for (int probe = 0; probe < kProbes; ++probe) {
        const std::string body = "probe " + std::to_string(size) + "-" + std::to_string(probe);
        SendFrom(*alice, body);
        const int entries = chat->GetEntryCount();
        double shown = 0.0;
        const DWORD until = GetTickCount() + 15000;
        HWND view = chat->GetTranscript().GetSafeHwnd();
        while (static_cast<int>(until - GetTickCount()) > 0) {
          MSG msg;
          while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
          }
          if (chat->GetEntryCount() > entries) {
            ::UpdateWindow(view);  // its paint, if still pending
            shown = NowSeconds();
            break;
          }
          MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        ASSERT_GT(shown, 0.0) << body << " was not shown";
        double sent = 0.0;
        tavuro_test::PumpUntil([&] { return (sent = SentAt(*alice, body)) > 0.0; }, 5000);
        ASSERT_GT(sent, 0.0) << "the peer noted no send of " << body;
        times.push_back((shown - sent) * 1000.0);
        tavuro_test::PumpFor(50);
      }
      std::sort(times.begin(), times.end());
      // The window's own part: one entry appended and painted.
      std::vector<double> own;
      HWND view = chat->GetTranscript().GetSafeHwnd();
      for (int probe = 0; probe < kProbes; ++probe) {
        const double start = NowSeconds();
        chat->AppendMessage(L"Alice Archer: ", L"an entry appended by the window itself", FALSE);
        ::UpdateWindow(view);
        own.push_back((NowSeconds() - start) * 1000.0);
        tavuro_test::PumpFor(20);
      }
      std::sort(own.begin(), own.end());
      printf("  %5d messages in the transcript: median %.1f ms, worst %.1f ms (target < 50 ms); "
             "the entry's append and paint alone: median %.1f ms\n",
             size, times[times.size() / 2], times.back(), own[own.size() / 2]);
      fflush(stdout);
    }
  });
}
