// Direct web-service calls through the layer next to a plain WinInet loop
// that sends the same requests to the same local gateway stand-in in the
// same run: requests per second and median latency of each, and their
// ratio. The layer is measured twice: one call at a time (each sent when
// the previous one is answered) and as a burst of calls queued at once,
// which the queue thread lets out at most one per pass.
//
//   WSBench [count]     (default 1000 calls of each kind)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "WS/tests/WSLayerHost.h"

namespace {

using namespace ws_test;

double Seconds(LONGLONG ticks)
{
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now()
{
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

struct CRun {
  const char* name;
  int count = 0;
  double seconds = 0;
  double medianMs = 0;
  double RequestsPerSecond() const { return seconds > 0 ? count / seconds : 0; }
};

double MedianMs(std::vector<long long> latencies)
{
  if (latencies.empty())
    return 0;
  std::sort(latencies.begin(), latencies.end());
  return Seconds(latencies[latencies.size() / 2]) * 1000.0;
}

bool WaitForAnswers(CWSLayerHost& host, size_t count, DWORD timeoutMs)
{
  DWORD start = GetTickCount();
  while (host.Listener().ResponseCount() < count) {
    if (GetTickCount() - start > timeoutMs)
      return false;
    WaitForSingleObject(host.Listener().Signal(), 100);
  }
  return true;
}

CRun LayerOneAtATime(CWSLayerHost& host, int count)
{
  CRun run;
  run.name = "layer, one call at a time";
  std::vector<long long> latencies;
  size_t answered = host.Listener().ResponseCount();
  LONGLONG start = Now();
  for (int i = 0; i < count; ++i) {
    LONGLONG sent = Now();
    int id = host.Send("shutdown_api");
    if (!WaitForAnswers(host, ++answered, 10000))
      break;
    latencies.push_back(host.Listener().ResponseTick(id) - sent);
    ++run.count;
  }
  run.seconds = Seconds(Now() - start);
  run.medianMs = MedianMs(latencies);
  return run;
}

CRun LayerBurst(CWSLayerHost& host, int count)
{
  CRun run;
  run.name = "layer, burst queued at once";
  std::vector<std::pair<int, long long>> sent;
  size_t answered = host.Listener().ResponseCount();
  LONGLONG start = Now();
  for (int i = 0; i < count; ++i) {
    LONGLONG when = Now();
    sent.push_back({host.Send("shutdown_api"), when});
  }
  WaitForAnswers(host, answered + count, static_cast<DWORD>(count) * 400 + 10000);
  run.seconds = Seconds(Now() - start);
  std::vector<long long> latencies;
  for (const auto& request : sent) {
    LONGLONG tick = host.Listener().ResponseTick(request.first);
    if (tick != 0) {
      latencies.push_back(tick - request.second);
      ++run.count;
    }
  }
  run.medianMs = MedianMs(latencies);
  return run;
}

// The same request by hand: one session, and per request a connection, a
// request with the same header, the reply read to its end.
CRun PlainLoop(int port, const CString& apiKey, int count)
{
  CRun run;
  run.name = "plain WinInet loop";
  HINTERNET session = InternetOpenW(L"WSBench", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  CString headers = L"Authorization:Tavuro-Api:" + apiKey + L"\r\n";
  std::vector<long long> latencies;
  LONGLONG start = Now();
  for (int i = 0; i < count && session != nullptr; ++i) {
    LONGLONG sent = Now();
    HINTERNET connection = InternetConnectW(session, L"127.0.0.1", static_cast<INTERNET_PORT>(port), nullptr,
                                            nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    HINTERNET request = HttpOpenRequestW(connection, L"GET", L"/tavuro.api.gateway/ORV/status/shutdown", nullptr,
                                         nullptr, nullptr, INTERNET_FLAG_EXISTING_CONNECT, 1);
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (HttpSendRequestW(request, headers, static_cast<DWORD>(headers.GetLength()), nullptr, 0) &&
        HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
      char buffer[4096];
      DWORD read = 0;
      while (InternetReadFile(request, buffer, sizeof(buffer), &read) && read > 0) {
      }
      if (status == 200) {
        latencies.push_back(Now() - sent);
        ++run.count;
      }
    }
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
  }
  run.seconds = Seconds(Now() - start);
  run.medianMs = MedianMs(latencies);
  if (session != nullptr)
    InternetCloseHandle(session);
  return run;
}

void Print(const CRun& run, const CRun& plain)
{
  double ratio = plain.RequestsPerSecond() > 0 ? run.RequestsPerSecond() / plain.RequestsPerSecond() : 0;
  std::printf("%-30s %6d calls %9.1f requests/s  median %8.2f ms  ratio to plain %6.3f\n", run.name, run.count,
              run.RequestsPerSecond(), run.medianMs, ratio);
}

} // namespace

int main(int argc, char** argv)
{
  int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (count <= 0)
    count = 1000;
  CWSLayerHost host;
  if (!host.Ready()) {
    std::printf("the layer or the gateway stand-in did not start\n");
    return 1;
  }
  CString apiKey;
  {
    WCHAR buffer[256];
    GetPrivateProfileStringW(L"config", L"api_key", L"", buffer, 256, host.ConfigHost().AppDos() + L"ws.ini");
    apiKey = buffer;
  }
  // Warm both paths up once.
  host.Send("shutdown_api");
  WaitForAnswers(host, 1, 10000);
  PlainLoop(host.Gateway().Port(), apiKey, 10);

  CRun plain = PlainLoop(host.Gateway().Port(), apiKey, count);
  CRun single = LayerOneAtATime(host, count);
  CRun burst = LayerBurst(host, count);
  std::printf("%d direct calls of \"shutdown_api\" against the local gateway stand-in\n", count);
  Print(plain, plain);
  Print(single, plain);
  Print(burst, plain);
  return 0;
}
