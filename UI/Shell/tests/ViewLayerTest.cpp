// The view layer through the real controller: its loop on the launcher's
// thread, the crossing of events from other threads, the stop, the exit
// settings with and without a brand, ui.ini's limits on an edit, and the
// dialogs' ad views.
#include <algorithm>
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CWebBrowserControl.h"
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

// The own-profile dialog's fields as the dialog base sets them from ui.ini:
// skinnable edits with their limit, validation type and accepted
// characters.
class CTestProfileDlg : public CORVDlg {
public:
  CTestProfileDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MY_PROFILE, owner, context) {}

  BOOL OnInitDialog() override
  {
    CORVDlg::OnInitDialog();
    const struct {
      UINT id;
      LPCWSTR limit;
      LPCWSTR mask;
      LPCWSTR valid;
    } fields[] = {
      {3402, L"EMAIL_MAX_CHARS", L"EMAIL_CHAR_MASK", L"EMAIL_VALID_CHARS"},
      {3403, L"FIRSTNAME_MAX_CHARS", L"FIRSTNAME_CHAR_MASK", L"FIRSTNAME_VALID_CHARS"},
      {3404, L"LASTNAME_MAX_CHARS", L"LASTNAME_CHAR_MASK", L"LASTNAME_VALID_CHARS"},
    };
    for (int i = 0; i < 3; ++i) {
      m_edits[i].SubclassDlgItem(fields[i].id, this);
      ApplyUiIniLimit(&m_edits[i], fields[i].limit);
      ApplyUiIniMask(&m_edits[i], fields[i].mask, fields[i].valid);
    }
    return TRUE;
  }

private:
  CSkinnableEdit m_edits[3];
};

// What a person typing into the fields gets: the shipped ui.ini lets names
// take letters of any script, spaces, hyphens and apostrophes up to 30
// characters and e-mail addresses their characters; without the file every
// number reads as 10, which as a mask keeps upper-case letters, digits and
// "." only.
TEST_F(ViewTest, UiIniLimitsAndFiltersWhatIsTypedIntoTheProfileFields)
{
  struct CASE {
    const char* what;
    bool withFile;
    UINT id;
    const char* typed;
    const char* kept;
  };
  const CASE cases[] = {
    {"a name of another script", true, 3403, "J\xC3\xBCrgen Gro\xC3\x9F-O'Neil 42!", "J\xC3\xBCrgen Gro\xC3\x9F-O'Neil "},
    {"a long last name", true, 3404, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", "abcdefghijklmnopqrstuvwxyzABCD"},
    {"an e-mail address", true, 3402, "bob_t+x@mail.example.com, <me>", "bob_t+x@mail.example.comme"},
    {"no ui.ini", false, 3403, "Ab1.cD2efGH345XYZ", "A1.D2GH345"},
    {"no ui.ini, e-mail", false, 3402, "bob@example.com", "."},
  };
  CViewDlgMgr::RegisterDialogClass(DLG_MY_PROFILE, &NewViewDialog<CTestProfileDlg>, TRUE);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // The layer runs once per start.
    if (&c != &cases[0]) {
      Stop();
      m_stopped = false;
      if (!c.withFile)
        controller_test::Shell("rm -f '" + m_folder.Path("ui.ini") + "'");
      m_controller = controller_test::NewController(m_folder);
      ASSERT_EQ(m_controller->StartApplication(), S_OK);
    }
    std::string kept;
    Run([&](CViewContext* context) {
      ASSERT_TRUE(context->GetDialogManager()->ShowDialog(DLG_MY_PROFILE, SW_SHOW, nullptr));
      CORVDlg* dialog = context->GetDialogManager()->GetDialog(DLG_MY_PROFILE);
      HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(c.id));
      ::SetForegroundWindow(dialog->GetSafeHwnd());
      ::SetFocus(edit);
      tavuro_test::PumpFor(100);
      tavuro_test::TypeText(c.typed);
      tavuro_test::PumpFor(100);
      WCHAR text[256] = {};
      ::GetWindowTextW(edit, text, 256);
      kept = Narrow(text);
    });
    EXPECT_EQ(kept, c.kept);
  }
  CViewDlgMgr::RegisterDialogClass(DLG_MY_PROFILE, &NewTestDlg<DLG_MY_PROFILE>, TRUE);
}

// At exit each bit item sets or clears the bits of its mask in the settings
// word; the bits no item names (idle watch 0x8, e-mail verified 0x400) stay.
TEST_F(ViewTest, AtExitTheBitItemsDecideTheirBitsOfTheSettingsWordAndTheOthersStay)
{
  CONFIG_VALUE before;
  before.type = CFGVAL_INT;
  before.number = 0x400 | 0x8 | 0x2 | 0x1;
  m_controller->GetConfig().SetSetting(SETTING_FLAGS, before);
  Run([&](CViewContext* context) {
    const CSettingItemTable& items = context->GetSettingItems()->GetItems();
    int bitItems = 0;
    for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair)) {
      CSettingItem* item = pair->value;
      if (item->m_keyed)
        continue;
      ++bitItems;
      // Checked at start as the word says; now the opposite.
      EXPECT_EQ(item->m_checked != FALSE, (before.number & item->m_mask) == item->m_mask) << item->m_mask;
      item->m_checked = (before.number & item->m_mask) == item->m_mask ? FALSE : TRUE;
    }
    EXPECT_EQ(bitItems, 4);
  });
  CONFIG_VALUE after;
  m_controller->GetConfig().GetSetting(SETTING_FLAGS, &after);
  EXPECT_EQ(after.number, 0x400 | 0x8 | 0x10 | 0x4);
  wchar_t* value = m_controller->GetConfig().RegReadString(REGKEY_RUN, Wide(m_folder.BrandName()));
  EXPECT_EQ(value, nullptr) << "the auto-start item was cleared";
  delete[] value;
}

// A dialog with four ad views: 807 (in the built-in settings an ad signed
// out and another signed in) loaded but left to the test to register, 1430
// (an ad signed in only) not loaded, 4242 (no ad) loaded, 4343 (no ad) not
// loaded.
class CTestAdsDlg : public CORVDlg {
public:
  CTestAdsDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_SEARCH, owner, context) {}

  BOOL OnInitDialog() override
  {
    CORVDlg::OnInitDialog();
    const UINT ids[] = {807, 1430, 4242, 4343};
    for (int i = 0; i < 4; ++i) {
      m_views[i].Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 20 * i, 100, 20 * i + 18), this, ids[i]);
      // Its browser events, which tell it when it is ready.
      m_views[i].RegisterEventHandler(nullptr);
    }
    AddDeferredControl(1430);
    AddDeferredControl(4242);
    AddDeferredControl(4343);
    m_views[0].Navigate(L"about:blank");
    m_views[2].Navigate(L"about:blank");
    return TRUE;
  }

  std::string Location(int index) const { return U8(m_views[index].get_LocationURL()); }
  CWebBrowserControl& View(int index) { return m_views[index]; }

private:
  CWebBrowserControl m_views[4];
};

// Each ad view shows the blank page once its browser is ready and the ad of
// the session state once it has one: an ad given before the blank page came
// is not covered by it, views that are not ready are served once they are
// (also after another view was), and signing in brings the signed-in ads.
TEST_F(ViewTest, AdViewsShowTheBlankPageOnceReadyAndTheAdOfTheSessionState)
{
  CViewDlgMgr::RegisterDialogClass(DLG_SEARCH, &NewViewDialog<CTestAdsDlg>, TRUE);
  const std::string ads = "http://ws.tavuro.net/banners/";
  auto isBlank = [](const std::string& location) {
    return location.rfind("res://", 0) == 0 && location.size() > 6 &&
           location.compare(location.size() - 6, 6, "/19196") == 0;
  };
  bool ran = false;
  Run([&](CViewContext* context) {
    ASSERT_TRUE(context->GetDialogManager()->ShowDialog(DLG_SEARCH, SW_SHOW, nullptr));
    auto* dialog = dynamic_cast<CTestAdsDlg*>(context->GetDialogManager()->GetDialog(DLG_SEARCH));
    ASSERT_NE(dialog, nullptr);
    tavuro_test::PumpFor(300);
    EXPECT_TRUE(isBlank(dialog->Location(2))) << dialog->Location(2);
    EXPECT_EQ(dialog->Location(1), "") << "not ready: nothing loaded";
    EXPECT_EQ(dialog->Location(0), "about:blank") << "not registered";

    // Signed out: the ad comes before the blank page's turn, twice
    // registered is once.
    ASSERT_TRUE(dialog->View(0).IsBrowserReady());
    dialog->AddDeferredControl(807);
    dialog->AddDeferredControl(807);
    dialog->FillAdSlots();
    EXPECT_EQ(dialog->Location(0), ads + "001");
    tavuro_test::PumpFor(300);
    EXPECT_EQ(dialog->Location(0), ads + "001") << "the ad stays";

    // Signed in: 1430 is served once its browser is ready.
    context->GetViewLayer()->SetFlags(VIEW_STATE_SIGNED_IN);
    dialog->FillAdSlots();
    EXPECT_EQ(dialog->Location(0), ads + "002");
    EXPECT_EQ(dialog->Location(1), "");
    dialog->View(1).Navigate(L"about:blank");
    dialog->View(3).Navigate(L"about:blank");
    tavuro_test::PumpFor(900);
    EXPECT_EQ(dialog->Location(1), ads + "003");
    EXPECT_TRUE(isBlank(dialog->Location(3))) << dialog->Location(3);
    EXPECT_EQ(dialog->Location(0), ads + "002");
    EXPECT_TRUE(isBlank(dialog->Location(2))) << dialog->Location(2);
    ran = true;
  });
  EXPECT_TRUE(ran);
}

} // namespace
