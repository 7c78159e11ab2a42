// The view layer through the real controller: its loop on the launcher's
// thread, the crossing of events from other threads, the stop, the exit
// settings with and without a brand, and ui.ini's limits on an edit.
#include <algorithm>
#include "Sabrel/Core/CSkinManager.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace {

using namespace view_test;

TEST_F(ViewTest, RunsItsHiddenLoopUntilStopAndLeavesNothingBehind)
{
  HWND eventWindow = nullptr;
  bool eventWindowHidden = false;
  int startupRequestsBeforeMain = -1;
  HRESULT hr = Run([&](CViewContext* context) {
    CTavuroViewLayer* layer = context->GetViewLayer();
    eventWindow = layer->GetEventDialog()->GetSafeHwnd();
    eventWindowHidden = eventWindow != nullptr && !::IsWindowVisible(eventWindow);
    EXPECT_EQ(layer->GetFlags(), VIEW_STATE_NOT_SIGNED_IN);
    EXPECT_NE(CSkinManager::GetInstance(), nullptr);
    // The start-up call ("shutdown_api") and the automatic update check,
    // which the controller turns into a request of its own, went out
    // before the main window started.
    startupRequestsBeforeMain = 0;
    for (const STANDIN_ENTRY& entry : m_journal.Calls(SIC_HANDLE_EVENT))
      if (entry.key == APPCOM_WS && entry.eventId == EVT_WEB_REQUEST && entry.source == APPCOM_VIEW)
        ++startupRequestsBeforeMain;
    void* same = nullptr;
    ASSERT_EQ(layer->QueryInterface(IID_IViewLayer2, &same), S_OK);
    EXPECT_EQ(same, static_cast<IViewLayer2*>(layer));
    layer->Release();
    DWORD version = 0;
    layer->GetVersion(&version);
    EXPECT_EQ(version, 0x01000001u);
  });
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(eventWindowHidden);
  EXPECT_EQ(startupRequestsBeforeMain, 2);
  EXPECT_FALSE(::IsWindow(eventWindow));
  EXPECT_EQ(CSkinManager::GetInstance(), nullptr);
  // EVT_STOP went round the ring, and later events are refused.
  EXPECT_GE(m_journal.IndexOf(APPCOM_XMPP, SIC_HANDLE_EVENT, EVT_STOP), 0);
  EXPECT_NE(Xmpp()->Fire(EVT_BUDDY_ADDED, APPCOM_XMPP, nullptr), S_OK);
  EXPECT_EQ(Stop(), S_OK);
  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->GetModule(), nullptr);
}

// Threads that fire events record when their fire returned; the UI thread
// records each dispatch.
struct CROSSING {
  static constexpr int kThreads = 4;
  static constexpr int kEach = 25;
  IStandInControl* xmpp = nullptr;
  ViewTest* test = nullptr;
  volatile LONG returned[kThreads][kEach] = {};
  std::vector<std::pair<int, int>> dispatched;
  DWORD uiThread = 0;
  int offThread = 0;
  int beforeReturn = 0;
  int depth = 0;
  int overlaps = 0;
};

struct FIRER {
  CROSSING* crossing;
  int index;
  IBuddyProfile* buddies[CROSSING::kEach];
};

DWORD WINAPI FireFromThread(LPVOID parameter)
{
  FIRER* firer = static_cast<FIRER*>(parameter);
  for (int i = 0; i < CROSSING::kEach; ++i) {
    firer->crossing->xmpp->Fire(EVT_BUDDY_ADDED, APPCOM_XMPP, firer->buddies[i]);
    InterlockedExchange(&firer->crossing->returned[firer->index][i], 1);
  }
  return 0;
}

TEST_F(ViewTest, EventsFromSeveralThreadsArriveOnTheUIThreadInOrderWhileTheirFirersWait)
{
  CROSSING crossing;
  crossing.xmpp = Xmpp();
  FIRER firers[CROSSING::kThreads];
  for (int t = 0; t < CROSSING::kThreads; ++t) {
    firers[t].crossing = &crossing;
    firers[t].index = t;
    for (int i = 0; i < CROSSING::kEach; ++i)
      firers[t].buddies[i] = NewBuddy(std::to_string(t) + "-" + std::to_string(i));
  }
  OnAddBuddy() = [&crossing](IBuddyProfile* contact) {
    if (GetCurrentThreadId() != crossing.uiThread)
      ++crossing.offThread;
    if (++crossing.depth > 1)
      ++crossing.overlaps;
    const std::string id = IdOf(contact);
    const int t = std::stoi(id.substr(0, id.find('-')));
    const int i = std::stoi(id.substr(id.find('-') + 1));
    if (crossing.returned[t][i] != 0)
      ++crossing.beforeReturn;
    crossing.dispatched.emplace_back(t, i);
    // The other threads keep firing meanwhile: they must queue behind.
    Sleep(1);
    --crossing.depth;
  };
  Run([&](CViewContext*) {
    crossing.uiThread = GetCurrentThreadId();
    HANDLE threads[CROSSING::kThreads];
    for (int t = 0; t < CROSSING::kThreads; ++t)
      threads[t] = CreateThread(nullptr, 0, FireFromThread, &firers[t], 0, nullptr);
    EXPECT_TRUE(tavuro_test::PumpUntil(
      [&] { return WaitForMultipleObjects(CROSSING::kThreads, threads, TRUE, 0) == WAIT_OBJECT_0; }, 30000));
    for (HANDLE thread : threads)
      CloseHandle(thread);
  });
  for (FIRER& firer : firers)
    for (IBuddyProfile* buddy : firer.buddies)
      buddy->Release();
  ASSERT_EQ(crossing.dispatched.size(), static_cast<size_t>(CROSSING::kThreads * CROSSING::kEach));
  EXPECT_EQ(crossing.offThread, 0);
  EXPECT_EQ(crossing.overlaps, 0);
  EXPECT_EQ(crossing.beforeReturn, 0) << "a firing thread went on before its event was dispatched";
  int next[CROSSING::kThreads] = {};
  for (const auto& event : crossing.dispatched)
    EXPECT_EQ(event.second, next[event.first]++) << "thread " << event.first << " out of order";
}

// The auto-start item at exit: one Run value (the configuration's quoted
// form) when checked, none when not; without a brand nothing is written
// and nothing fails.
TEST_F(ViewTest, TheAutoStartItemDecidesTheRunValueAtExitAndAMissingBrandWritesNothing)
{
  struct CASE {
    const char* what;
    bool checked;
    bool brand;
    bool valueAfter;
  };
  const CASE cases[] = {
    {"checked", true, true, true},
    {"not checked", false, true, false},
    {"checked without a brand", true, false, false},
  };
  const CString name = Wide(m_folder.BrandName());
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    m_controller->GetConfig().RegDeleteValue(REGKEY_RUN, name);
    // One controller per case: the layer runs once per start.
    if (&c != &cases[0]) {
      Stop();
      m_stopped = false;
      m_controller = controller_test::NewController(m_folder);
      ASSERT_EQ(m_controller->StartApplication(), S_OK);
    }
    ITavuroBrand2* brand = m_controller->GetConfig().GetBrand();
    if (!c.brand)
      m_controller->GetConfig().SetBrand(nullptr);
    Run([&](CViewContext* context) {
      const CSettingItemTable& items = context->GetSettingItems()->GetItems();
      int found = 0;
      for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair))
        if (!pair->value->m_keyed && pair->value->m_mask == 1) {
          pair->value->m_checked = c.checked ? TRUE : FALSE;
          ++found;
        }
      EXPECT_EQ(found, 1);
    });
    if (!c.brand)
      m_controller->GetConfig().SetBrand(brand);
    wchar_t* value = m_controller->GetConfig().RegReadString(REGKEY_RUN, name);
    EXPECT_EQ(value != nullptr, c.valueAfter);
    if (value != nullptr)
      EXPECT_NE(CString(value).Find(L"TavuroLauncher.exe\""), -1) << U8(CString(value));
    delete[] value;
    m_controller->GetConfig().RegDeleteValue(REGKEY_RUN, name);
  }
}

// The main window limits its password edit to PASSWORD_MAX_CHARS of ui.ini
// (15 in the shipped file, 10 without the file): typing more keeps that many.
TEST_F(ViewTest, UiIniLimitsTheTypedTextOfAnEdit)
{
  for (bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "shipped ui.ini" : "no ui.ini");
    if (!withFile) {
      Stop();
      m_stopped = false;
      controller_test::Shell("rm -f '" + m_folder.Path("ui.ini") + "'");
      m_controller = controller_test::NewController(m_folder);
      ASSERT_EQ(m_controller->StartApplication(), S_OK);
    }
    std::string typed;
    Run([&](CViewContext* context) {
      CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
      ASSERT_NE(main, nullptr);
      HWND edit = ::GetDlgItem(main->GetSafeHwnd(), 851);
      ::SetForegroundWindow(main->GetSafeHwnd());
      ::SetFocus(edit);
      tavuro_test::PumpFor(100);
      tavuro_test::TypeText("abcdefghijklmnopqrstuvwxyz");
      tavuro_test::PumpFor(100);
      WCHAR text[64] = {};
      ::GetWindowTextW(edit, text, 64);
      typed = Narrow(text);
    });
    EXPECT_EQ(typed, withFile ? "abcdefghijklmno" : "abcdefghij");
  }
}

} // namespace
