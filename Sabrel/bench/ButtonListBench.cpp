// Benchmark of the button list as the buddy list uses it: 10,000 items in
// 50 groups with a status image and a status text each, in the shipped
// default skin. Prints the time to fill the list (the calls, then the
// first paint), to sort it again, to filter it (90 % of the items hidden)
// and to show everything again, and the time of each repaint while
// scrolling by line, page, thumb and wheel, flat and grouped; the targets
// are a fill under 300 ms and a repaint under 16 ms. Needs a display:
//   testing/wine-run.sh --xvfb <build>/bin/ButtonListBench.exe.so [skins folder]
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/bench/BenchCommon.h"

namespace {

constexpr int kItems = 10000;
constexpr int kGroups = 50;

using sabrel_bench::DosPath;
using sabrel_bench::MemoryMB;
using sabrel_bench::Now;

// Runs messages, timers included, for a while.
void Idle(DWORD ms)
{
  const DWORD until = GetTickCount() + ms;
  while (static_cast<int>(until - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void Pump()
{
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

struct FIGURES {
  std::vector<double> values;
  void Add(double v) { values.push_back(v); }
  double At(double q) const
  {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[i];
  }
  void Print(const char* what) const
  {
    if (values.empty())
      return;
    printf("  %-44s median %6.2f ms   p95 %6.2f ms   max %6.2f ms   (%zu repaints)\n", what, At(0.5), At(0.95),
           At(1.0), values.size());
  }
};

class CBench {
public:
  CBench()
  {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"ButtonListBenchHost";
    RegisterClassW(&wc);
    m_hHost = CreateWindowExW(0, L"ButtonListBenchHost", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320,
                              700, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  void Run()
  {
    CSkinData* pSkin = CSkinManager::GetInstance()->GetSkinData();
    printf("skin: %s; %d items in %d groups, list 300 x 640 pixels\n\n",
           static_cast<const char*>(CW2A(pSkin->GetSkinName(), CP_UTF8)), kItems, kGroups);
    const double memoryBefore = MemoryMB();
    m_list = std::make_unique<CSkinnableBtnListCtrl>();
    m_list->Initialize(BLCT_BUDDYLIST);
    m_list->Create(0, CRect(10, 10, 310, 650), CWnd::FromHandle(m_hHost), 500);
    for (LPCWSTR key : {STATE_AVAILABLE_IMAGE, STATE_AWAY_IMAGE, STATE_OFFLINE_IMAGE}) {
      HBITMAP* pImage = pSkin->GetImage(key, nullptr);
      HBITMAP copy = pImage != nullptr ? CSkinData::CopySkinBitmap(*pImage) : nullptr;
      if (copy != nullptr)
        m_list->AddImage(&copy, ICONLOC_ITEM);
    }
    Pump();

    double t = Now();
    Fill();
    const double fill = Now() - t;
    t = Now();
    Paint();
    const double firstPaint = Now() - t;
    printf("fill (AddItem and SetStatusText, 10,000 each)   %8.1f ms\n", fill);
    printf("first paint after the fill                      %8.1f ms\n", firstPaint);
    printf("fill and first paint                            %8.1f ms   (target under 300 ms)\n", fill + firstPaint);
    printf("memory for the filled list                      %8.1f MB\n\n", MemoryMB() - memoryBefore);

    t = Now();
    for (int i = 0; i < kItems; i += 10) {
      CString key;
      key.Format(L"user%05d@example.com", i);
      CString label;
      label.Format(L"%c renamed %05d", L'a' + (i * 7) % 26, i);
      m_list->SetLabel(key, label);
    }
    const double relabel = Now() - t;
    t = Now();
    Paint();
    printf("relabel 1,000 items                             %8.1f ms\n", relabel);
    printf("re-sort and repaint                             %8.1f ms\n", Now() - t);
    t = Now();
    m_list->Sort();
    Paint();
    printf("Sort() of an unchanged list and repaint         %8.1f ms\n", Now() - t);

    t = Now();
    CBtnListData data;
    for (int i = 0; i < kItems; ++i) {
      CString key;
      key.Format(L"user%05d@example.com", i);
      CBtnListData current;
      m_list->GetButton(0, key, current);
      data.CopyItemFields(current);
      data.m_bFilter = i % 10 == 0;
      m_list->UpdateButtonData(key, &data, true);
    }
    m_list->SetViewStyles(BLVS_FLAT | BLVS_GROUPS);
    const double filterCalls = Now() - t;
    t = Now();
    Paint();
    printf("filter: 10,000 filter flags set (90 %% hidden)    %8.1f ms\n", filterCalls);
    printf("filter: repaint showing %5d items              %8.1f ms\n", m_list->GetSequenceLength(), Now() - t);
    Scrolls("filtered, flat");
    t = Now();
    m_list->RemoveViewStyle(BLVS_GROUPS);
    Paint();
    printf("filter cleared: repaint showing %5d items      %8.1f ms\n\n", m_list->GetSequenceLength(), Now() - t);

    Scrolls("flat");
    RowCosts();
    m_list->RemoveViewStyle(BLVS_FLAT);
    Paint();
    Scrolls("grouped");

    // Between the user's actions the list lets go of windows far from the
    // view.
    printf("\nbutton windows after the scrolling                %6d\n", ButtonWindows());
    Idle(3000);
    printf("button windows after 3 s idle                     %6d\n", ButtonWindows());
    t = Now();
    m_list->RemoveAll();
    Paint();
    printf("RemoveAll of 10,000 items and repaint            %8.1f ms\n", Now() - t);
    t = Now();
    m_list->DestroyWindow();
    m_list.reset();
    printf("destroying the emptied list                     %8.1f ms\n", Now() - t);
  }

private:
  void Fill()
  {
    for (int i = 0; i < kItems; ++i) {
      CString key;
      key.Format(L"user%05d@example.com", i);
      CString label;
      // Names that do not come in order.
      label.Format(L"%c%c contact %05d", L'A' + (i * 17) % 26, L'a' + (i * 5) % 26, (i * 7919) % kItems);
      CString group;
      group.Format(L"Group %02d", i % kGroups);
      m_list->AddItem(label, key, group, static_cast<UINT>(i % 3), 0);
      m_list->SetStatusText(key, i % 3 == 1 ? L"Away" : L"Available");
    }
  }

  void Paint()
  {
    m_list->UpdateWindow();
    RedrawWindow(m_list->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    Pump();
  }

  // One repaint: the scroll message, which lays out and paints at once.
  double Step(UINT code, int pos = 0)
  {
    const double t = Now();
    m_list->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos),
                        reinterpret_cast<LPARAM>(m_list->GetScrollBar().m_hWnd));
    GdiFlush();
    const double elapsed = Now() - t;
    Pump();
    return elapsed;
  }

  void Scrolls(const char* view)
  {
    printf("scrolling, %s view (%d entries shown in all):\n", view, m_list->GetSequenceLength());
    FIGURES line;
    Step(SB_TOP);
    for (int i = 0; i < 200; ++i)
      line.Add(Step(SB_LINEDOWN));
    FIGURES page;
    FIGURES revisit;
    Step(SB_TOP);
    for (int i = 0; i < 40; ++i)
      page.Add(Step(SB_PAGEDOWN));
    Step(SB_TOP);
    for (int i = 0; i < 40; ++i)
      revisit.Add(Step(SB_PAGEDOWN));
    // With a pause after each step the list makes the windows of the
    // neighbouring pages in the meantime.
    FIGURES paused;
    Step(SB_TOP);
    for (int i = 0; i < 20; ++i) {
      Idle(400);
      paused.Add(Step(SB_PAGEDOWN));
    }
    FIGURES thumb;
    const int limit = m_list->GetSequenceLength();
    unsigned seed = 12345;
    for (int i = 0; i < 60; ++i) {
      seed = seed * 1103515245u + 12345u;
      thumb.Add(Step(SB_THUMBTRACK, static_cast<int>((seed >> 8) % static_cast<unsigned>(limit > 0 ? limit : 1))));
    }
    FIGURES wheel;
    Step(SB_TOP);
    for (int i = 0; i < 100; ++i) {
      const double t = Now();
      m_list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(100, 100));
      GdiFlush();
      wheel.Add(Now() - t);
      Pump();
    }
    line.Print("a line (SB_LINEDOWN)");
    wheel.Print("a wheel notch");
    page.Print("a page, rows never shown (SB_PAGEDOWN)");
    revisit.Print("a page, rows shown before");
    paused.Print("a page after a pause");
    thumb.Print("thumb jumps (SB_THUMBTRACK)");
  }

  int ButtonWindows() const
  {
    int n = 0;
    for (HWND h = GetWindow(m_list->m_hWnd, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
      ++n;
    return n - 1;  // the scroll bar
  }

  // What one row costs under this Wine: its button's window, and its
  // button's paint into memory.
  void RowCosts()
  {
    CSkinnableButton* b = m_list->GetButton(3);
    if (b == nullptr)
      return;
    CRect rc;
    b->GetClientRect(&rc);
    std::vector<std::unique_ptr<CSkinnableButton>> made;
    double t = Now();
    for (int i = 0; i < 100; ++i) {
      made.push_back(std::make_unique<CSkinnableButton>());
      made.back()->Create(L"x", WS_CHILD, CRect(0, 0, 0, 0), m_list.get(), 60000 + i);
    }
    const double create = (Now() - t) / 100;
    t = Now();
    made.clear();
    const double destroy = (Now() - t) / 100;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = b->m_hWnd;
    dis.hDC = hMem;
    dis.rcItem = rc;
    dis.itemAction = ODA_DRAWENTIRE;
    t = Now();
    for (int i = 0; i < 100; ++i)
      b->DrawItem(&dis);
    GdiFlush();
    const double paint = (Now() - t) / 100;
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    printf("per row: a button window made %.2f ms, destroyed %.2f ms; a row painted %.2f ms\n\n", create, destroy,
           paint);
  }

  HWND m_hHost = nullptr;
  std::unique_ptr<CSkinnableBtnListCtrl> m_list;
};

} // namespace

int main(int argc, char** argv)
{
  const std::string folder = argc > 1 ? argv[1] : std::string(SABREL_SOURCE_DIR) + "/data/Skins";
  CSkinManager::Initialize(DosPath(folder), FALSE, 0);
  CSkinManager* pManager = CSkinManager::GetInstance();
  if (pManager->LoadSkinData() == 0) {
    printf("no skins in %s\n", folder.c_str());
    return 1;
  }
  pManager->SelectSkin(L"Default V.5 Tavuro Theme");
  if (pManager->GetSkinData() == nullptr) {
    printf("no skin selected\n");
    return 1;
  }
  {
    CBench bench;
    bench.Run();
  }
  CSkinManager::Uninitialize();
  return 0;
}
