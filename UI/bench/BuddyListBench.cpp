// Benchmark of the buddy list with 10,000 contacts, in a test main window of
// the real UI layer behind the real controller (the XMPP, plug-in and
// web-service layers as stand-ins), in the shipped default skin. Prints the
// time from the buddy-list event to the list painted (the event's dispatch,
// which fills the list, then the paint of the list and its rows), the time
// of each search by a typed letter until the list has repainted and of
// clearing the search, a burst of presence updates, and the memory per
// 1,000 contacts. Targets: painted under 1 s after the event, a search
// repainted under 50 ms. Needs a display and the stand-ins:
//   TAVURO_EXTRA_DLLPATH=<build>/standins/noui testing/wine-run.sh --xvfb <build>/bin/BuddyListBench.exe.so
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "Shared/IBuddyProfile.h"
#include "UI/Shell/CBuddyList.h"
#include "UI/Shell/tests/ViewTestHost.h"

namespace {

using namespace view_test;

constexpr int kContacts = 10000;

double Now()
{
  LARGE_INTEGER f;
  LARGE_INTEGER c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double MemoryMB()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

void Pump()
{
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The list and its rows painted now.
void PaintNow(CWnd& list)
{
  list.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

class CBenchMainDlg : public CTestMainDlg {
public:
  CBenchMainDlg(CWnd* owner, CViewContext* context) : CTestMainDlg(owner, context) {}
  static CBenchMainDlg*& Get()
  {
    static CBenchMainDlg* s_main = nullptr;
    return s_main;
  }
  BOOL OnInitDialog() override
  {
    CTestMainDlg::OnInitDialog();
    Get() = this;
    MoveWindow(700, 60, 260, 500, TRUE);
    m_list.Initialize(BLCT_BUDDYLIST, GetViewContext()->GetConfig());
    m_list.Create(0, CRect(10, 40, 250, 480), this, 859);
    return TRUE;
  }
  void ShowBuddyList() override { m_list.FillFromList(GetViewContext()->GetBuddyList()); }
  IBuddyListCtrl* GetBuddyListCtrl() override { return &m_list; }
  CBuddyList m_list;
};

struct FIGURES {
  std::vector<double> values;
  void Print(const char* what) const
  {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    printf("  %-40s median %7.2f ms   max %7.2f ms   (%zu runs)\n", what, v[v.size() / 2], v.back(), v.size());
  }
};

class CBench {
public:
  CBench() : m_folder(controller_test::FILE_EVERYTHING & ~controller_test::FILE_UI) {}

  int Run()
  {
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CBenchMainDlg>, FALSE);
    const std::string app = tavuro_test::AppDirUnix();
    if (!controller_test::CopyModuleFiles(app, "TavuroUI", m_folder.Unix()))
      return 1;
    controller_test::Shell("cp -r '" + tavuro_test::SourceDirUnix() + "/data/Skins' '" +
                           tavuro_test::SourceDirUnix() + "/data/ui.ini' '" + m_folder.Unix() + "/'");
    m_controller = controller_test::NewController(m_folder);
    if (m_controller->StartApplication() != S_OK)
      return 1;
    Scenario() = [this](CViewContext* context) { Measure(context); };
    m_controller->RunApplication();
    m_controller->StopApplication();
    return m_ran ? 0 : 1;
  }

private:
  IStandInControl* Xmpp() { return controller_test::StandIn(*m_controller, APPCOM_XMPP); }

  // Half the contacts are also reached on the phone and available; the
  // other half are offline until a presence comes.
  IBuddyList* Roster()
  {
    TReleaseRef<IDataContainer> record(controller_test::NewRecord(*m_controller, CDT_BUDDY_LIST));
    IBuddyList* list = RecordPart<IBuddyList>(record.Get(), CDT_BUDDY_LIST);
    const wchar_t* names[] = {L"Anna", L"Bert", L"Carla", L"Dieter", L"Emma", L"Felix", L"Greta", L"Hans"};
    for (int i = 0; i < kContacts; ++i) {
      TReleaseRef<IDataContainer> contactRecord(controller_test::NewRecord(*m_controller, CDT_BUDDY_PROFILE));
      TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(contactRecord.Get(), CDT_BUDDY_PROFILE));
      TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contactRecord.Get(), CDT_USER_PROFILE));
      CString id;
      id.Format(i % 2 == 0 ? L"00contact%05d@tavuro.test" : L"contact%05d@tavuro.test", i);
      user->setTavuroID(id);
      CString screen;
      screen.Format(L"%s %05d", names[i % 8], (i * 7919) % kContacts);
      contact->setScreenName(screen);
      user->setStatus(i % 2 == 0 ? static_cast<tagSTATUS>(6) : static_cast<tagSTATUS>(0));
      list->addBuddyRecord(contact.Get());
    }
    return list;
  }

  void Measure(CViewContext* context)
  {
    context->GetDialogManager()->SelectSkin(L"Default V.5 Tavuro Theme");
    Pump();
    CBuddyList& list = CBenchMainDlg::Get()->m_list;
    PaintNow(list);
    const double before = MemoryMB();
    TReleaseRef<IBuddyList> roster(Roster());
    const double made = MemoryMB();

    const double t0 = Now();
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, roster.Get());
    const double t1 = Now();
    PaintNow(list);
    const double t2 = Now();
    Pump();
    const double filled = MemoryMB();
    printf("BuddyListBench: %d contacts (%d shown online), default skin\n", kContacts, list.GetSequenceLength());
    printf("  buddy-list event to list painted             %7.1f ms (dispatch and fill %.1f ms, paint %.1f ms)\n",
           t2 - t0, t1 - t0, t2 - t1);
    printf("  memory of the list per 1,000 contacts        %7.2f MB (the roster record itself: %.2f MB)\n",
           (filled - made) * 1000.0 / kContacts, (made - before) * 1000.0 / kContacts);

    FIGURES search;
    FIGURES clear;
    FIGURES filterOnly;
    FIGURES layoutOnly;
    const wchar_t* letters[] = {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"1", L"z"};
    for (int round = 0; round < 3; ++round) {
      for (const wchar_t* letter : letters) {
        const double s0 = Now();
        list.SendMessage(WM_VSCROLL, SB_TOP, 0);
        list.Filter(letter);
        const double s1 = Now();
        list.UpdateLayout();
        const double s2 = Now();
        PaintNow(list);
        search.values.push_back(Now() - s0);
        filterOnly.values.push_back(s1 - s0);
        layoutOnly.values.push_back(s2 - s1);
        Pump();
        const double c0 = Now();
        list.RemoveViewStyle(BLVS_FLAT | BLVS_GROUPS);
        list.SetViewStyles(BLVS_SHOWOFFLINE);
        PaintNow(list);
        clear.values.push_back(Now() - c0);
        Pump();
        // The next search starts from the list as it shows after sign-in.
        list.RemoveViewStyle(BLVS_SHOWOFFLINE);
        PaintNow(list);
        Pump();
      }
    }
    search.Print("search by a typed letter, repainted");
    filterOnly.Print("  of it: marking the rows");
    layoutOnly.Print("  of it: laying the rows out");
    clear.Print("search cleared (offline shown), repainted");

    // 1,000 presence updates one after another through the dispatch, then
    // one paint.
    const double p0 = Now();
    for (int i = 0; i < 1000; ++i) {
      TReleaseRef<IDataContainer> record(controller_test::NewRecord(*m_controller, CDT_BUDDY_PROFILE));
      TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(record.Get(), CDT_BUDDY_PROFILE));
      TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
      CString id;
      id.Format(L"00contact%05d@tavuro.test", (i * 2) % kContacts);
      user->setTavuroID(id);
      contact->setScreenName(L"Online Now");
      user->setStatus(static_cast<tagSTATUS>(2));
      Xmpp()->Fire(EVT_BUDDY_STATE_CHANGED, APPCOM_XMPP, contact.Get());
    }
    const double p1 = Now();
    PaintNow(list);
    const double p2 = Now();
    printf("  1,000 presence updates through the dispatch   %7.1f ms (%.3f ms each), then painted in %.1f ms\n",
           p1 - p0, (p1 - p0) / 1000.0, p2 - p1);
    m_ran = true;
  }

  controller_test::CAppFolder m_folder;
  controller_test::CControllerPtr m_controller;
  bool m_ran = false;
};

} // namespace

int main()
{
  CBench bench;
  const int result = bench.Run();
  fflush(stdout);
  // As the test programs end: no other thread runs on into the exit.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  return result;
}
