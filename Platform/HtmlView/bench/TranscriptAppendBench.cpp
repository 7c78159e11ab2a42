// Benchmark of the chat transcript: one message block appended to a page that
// already holds 100, 1,000 and 10,000 blocks, as the transcript control does
// it (find "eventarea", read its innerHTML into a CString, write it back with
// the block added, scroll to the end), with the layout and the paint it
// causes. Prints the time per append and the process's memory, and what a
// resize of the full page and Select All on it cost. Needs a display:
//   testing/wine-run.sh --xvfb <build>/bin/HtmlViewBench.exe.so
#include "Platform/Afx/CString.h"
#include "Platform/HtmlView/HtmlView.h"
#include <psapi.h>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kTranscriptPage[] =
  "<html><head><title>TextArea HTML</title><meta name=\"page-functions\" content=\"transcript\">"
  "<style type=\"text/css\">"
  "body { border: 1px solid #999997; margin: 0; overflow-x: hidden; }"
  ".sender { font-family: Arial; font-size: 10pt; font-weight: bold; color: red; cursor: pointer; }"
  ".sender_msg { font-family: Arial; font-size: 10pt; color: black; }"
  ".recipient { font-family: Arial; font-size: 10pt; font-weight: bold; color: blue; }"
  ".recipient_msg { font-family: Arial; font-size: 10pt; color: black; }"
  "</style></head><body id=\"container\">"
  "<div id=\"eventarea\" style=\"z-index: 1; word-wrap: break-word\"></div>"
  "<table id=\"Table1\"><tr><td><div id=\"eventdata\" style=\"visibility:hidden\"></div></td></tr></table>"
  "</body></html>";

CString Wide(const std::string& text)
{
  return CString::FromUtf8(text.c_str(), static_cast<int>(text.size()));
}

// A message block as the transcript control writes it, with a click text.
std::string Block(int n)
{
  bool sender = n % 2 == 0;
  std::string who = sender ? "sender" : "recipient";
  std::string id = std::to_string(n / 2);
  std::string text = "EVENTID=" + std::string(sender ? "1" : "3") + "\x01" + "ID=user" + id + "\x01";
  return "<div class=" + who + "_bg><div id=\"" + who + id + "\" onClick=\"setEvent('" + who + id + "','" + text +
         "');\" class=" + who + ">" + (sender ? "Me" : "Buddy") + "</div><div id=\"" + who + "_msg" + id +
         "\" onClick=\"setEvent('" + who + "_msg" + id + "','" + text + "');\"  class=" + who +
         "_msg>Message number " + std::to_string(n) + ", a line of ordinary chat text &amp; a link.</div></div>";
}

// The host's read of an element's innerHTML, extended by more: the shared
// text is copied once, into a string the host keeps for its appends, so
// that the large buffer is reused from append to append.
const CString& InnerHTMLPlus(IHtmlElement* element, const CString& more)
{
  static CString html;
  IHtmlText* text = nullptr;
  if (element->GetInnerHTML(&text) != S_OK) {
    html.Empty();
    return html;
  }
  int length = static_cast<int>(text->Length());
  LPWSTR buffer = html.GetBuffer(length + more.GetLength());
  memcpy(buffer, text->Chars(), static_cast<size_t>(length) * sizeof(WCHAR));
  html.ReleaseBuffer(length);
  text->Release();
  html += more;
  return html;
}

double Now()
{
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

void Pump()
{
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct CTimes {
  double dom = 0;    // reading and writing innerHTML
  double paint = 0;  // scrolling, layout and paint
};

CTimes AppendOnce(IHtmlView* view, HWND window, int n, bool show)
{
  CTimes t;
  double start = Now();
  IHtmlElement* area = nullptr;
  view->FindElement(L"eventarea", &area);
  const CString& html = InnerHTMLPlus(area, Wide(Block(n)));
  area->SetInnerHTML(html, static_cast<UINT>(html.GetLength()));
  area->Release();
  double dom = Now();
  if (show) {
    view->ScrollTo(0, 20000000);
    UpdateWindow(window);
  }
  t.dom = dom - start;
  t.paint = Now() - dom;
  return t;
}

size_t WorkingSet()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.WorkingSetSize;
}

double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main()
{
  HtmlViewRegisterClass();
  HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (host == nullptr) {
    std::printf("no display\n");
    return 1;
  }
  std::printf("Transcript append: one block added to a page of N blocks (innerHTML read into a CString and\n"
              "written back, scroll to the end, layout and paint), median of 20 appends.\n\n");
  std::printf("%8s %12s %12s %12s %14s %12s\n", "blocks", "append ms", "innerHTML", "layout+paint", "working set",
              "per block");
  size_t baseline = 0;
  struct CWhole {
    int blocks;
    double narrower, wider, selectAll, copy;
  };
  std::vector<CWhole> resizes;
  for (int blocks : {100, 1000, 10000}) {
    HWND window = CreateWindowExW(0, HTMLVIEW_CLASSNAME, L"", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400, host, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    IHtmlView* view = HtmlViewFromWindow(window);
    view->LoadHTML(Wide(kTranscriptPage));
    Pump();
    if (baseline == 0)
      baseline = WorkingSet();
    // The page is filled the same way, one block at a time; layout and paint
    // wait for the measured appends.
    for (int i = 0; i < blocks; ++i)
      AppendOnce(view, window, i, false);
    view->ScrollTo(0, 20000000);
    UpdateWindow(window);
    Pump();
    size_t memory = WorkingSet();
    std::vector<double> total, dom, paint;
    for (int i = 0; i < 20; ++i) {
      CTimes t = AppendOnce(view, window, blocks + i, true);
      total.push_back(t.dom + t.paint);
      dom.push_back(t.dom);
      paint.push_back(t.paint);
      Pump();
    }
    std::printf("%8d %12.2f %12.2f %12.2f %11.1f MB %9.1f KB\n", blocks, Median(total), Median(dom), Median(paint),
                static_cast<double>(memory) / (1024.0 * 1024.0),
                static_cast<double>(memory > baseline ? memory - baseline : 0) / 1024.0 / blocks);
    // The full page made narrower and back (layout and paint each time),
    // then all of it selected and painted.
    double start = Now();
    MoveWindow(window, 0, 0, 420, 400, TRUE);
    UpdateWindow(window);
    double narrower = Now();
    MoveWindow(window, 0, 0, 500, 400, TRUE);
    UpdateWindow(window);
    double wider = Now();
    view->ExecSelectAll();
    UpdateWindow(window);
    double selected = Now();
    view->ExecCopy();
    double copied = Now();
    resizes.push_back({blocks, narrower - start, wider - narrower, selected - wider, copied - selected});
    DestroyWindow(window);
    Pump();
  }
  std::printf("\nThe full page: resized narrower and back, Select All, Copy (ms, one each).\n\n");
  std::printf("%8s %12s %12s %12s %12s\n", "blocks", "narrower", "wider", "select all", "copy");
  for (const CWhole& w : resizes)
    std::printf("%8d %12.1f %12.1f %12.1f %12.1f\n", w.blocks, w.narrower, w.wider, w.selectAll, w.copy);
  std::fflush(stdout);
  // Leaving without destroying the top-level window: without a window
  // manager that waits seconds for the display.
  return 0;
}
