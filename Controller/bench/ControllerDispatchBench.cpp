// Events per second around the event ring: the web-service stand-in fires
// EVT_WEB_RESPONSE with a new web-request record per event (created, cloned
// into the event, both released), the UI and XMPP stand-ins pass it on and
// the plug-in stand-in consumes it; from one thread and from four at once.
#include <algorithm>
#include <cstdio>
#include "Controller/tests/ControllerHost.h"

using namespace controller_test;

namespace {

constexpr int kRounds = 5;
constexpr int kEventsPerRound = 100000;

struct FIGURE {
  int threads;
  double eventsPerSecond[kRounds];
};

bool Measure(IStandInControl* sender, int threads, FIGURE& figure)
{
  figure.threads = threads;
  for (int round = -1; round < kRounds; ++round) {  // round -1 warms up
    if (!sender->StartFiring(threads, kEventsPerRound / threads, EVT_WEB_RESPONSE, APPCOM_WS, CDT_WEB_REQUEST))
      return false;
    STANDIN_FIRE_RESULT result = {};
    if (!sender->WaitFiring(600000, &result) || result.refused != 0)
      return false;
    if (round >= 0)
      figure.eventsPerSecond[round] =
        static_cast<double>(result.accepted) * static_cast<double>(result.frequency) / static_cast<double>(result.ticks);
  }
  return true;
}

void Print(const FIGURE& figure)
{
  double sorted[kRounds];
  std::copy(figure.eventsPerSecond, figure.eventsPerSecond + kRounds, sorted);
  std::sort(sorted, sorted + kRounds);
  double median = sorted[kRounds / 2];
  std::printf("dispatch from %d thread%s: %.0f events/s (median of %d rounds of %d events; min %.0f, max %.0f); "
              "%.2f us per event\n",
              figure.threads, figure.threads == 1 ? "" : "s", median, kRounds, kEventsPerRound, sorted[0],
              sorted[kRounds - 1], 1e6 / median);
}

} // namespace

int main()
{
  CBoxRecorder boxes;
  CJournal journal;
  journal.SetRecording(false);
  CAppFolder folder;
  CControllerPtr controller = NewController(folder);
  if (controller->StartApplication() != S_OK || StandIn(*controller, APPCOM_PLUGIN) == nullptr ||
      StandIn(*controller, APPCOM_WS) == nullptr) {
    std::printf("the stand-in ring did not start: are the stand-ins first in WINEDLLPATH?\n");
    return 1;
  }
  bool measured = true;
  FIGURE figures[2] = {};
  RunWithScript(*controller, [&] {
    StandIn(*controller, APPCOM_PLUGIN)->SetHandleResult(EVT_WEB_RESPONSE, 1);
    IStandInControl* sender = StandIn(*controller, APPCOM_WS);
    measured = Measure(sender, 1, figures[0]) && Measure(sender, 4, figures[1]);
  });
  controller->StopApplication();
  if (!measured) {
    std::printf("a round failed\n");
    return 1;
  }
  for (const FIGURE& figure : figures)
    Print(figure);
  journal.SetRecording(true);
  return 0;
}
