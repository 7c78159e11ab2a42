// What the main window's tests share: the view layer's test host (the real
// controller, Tessik, TavuroUtils and TavuroUI on a temporary application
// folder, the other layers as stand-ins) with the real main window behind
// its dialog key, the shipped skins, language packs, ui.ini and icons. The
// test's scenario runs on the UI thread once the event dialog has started
// the main window and its AutoSignIn has run; then the layer stops.
#pragma once
#include <string>
#include <vector>
#include "Sabrel/Core/CSkinManager.h"
#include "UI/Shell/CDlgMain.h"
#include "UI/Shell/CMenuStatusMgr.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace main_window_test {

using namespace view_test;

// The real main window; only its start-up step also runs the scenario.
class CScenarioMainDlg : public CDlgMain {
public:
  CScenarioMainDlg(CWnd* owner, CViewContext* context) : CDlgMain(owner, context) {}
  void AutoSignIn() override
  {
    CDlgMain::AutoSignIn();
    if (Scenario())
      Scenario()(GetViewContext());
    GetViewContext()->GetViewLayer()->Stop();
  }
};

inline const char* const kShippedSkins[] = {"Default V.5 Tavuro Theme", "Tavuro Graphite"};
inline const char* const kShippedLanguages[] = {"TavuroDefault English", "TavuroDefault Deutsch"};

class MainWindowTest : public ViewTest {
public:
  explicit MainWindowTest(unsigned files = controller_test::FILE_EVERYTHING & ~controller_test::FILE_UI)
    : ViewTest(files)
  {
  }
  void SetUp() override
  {
    ViewTest::SetUp();
    if (HasFatalFailure())
      return;
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CScenarioMainDlg>, FALSE);
    controller_test::Shell("cp -r '" + tavuro_test::SourceDirUnix() + "/data/Images' '" + tavuro_test::SourceDirUnix() +
                           "/data/Tavuro.ico' '" + m_folder.Unix() + "/'");
    Xmpp()->KeepData(EVT_LOGIN);
    Xmpp()->KeepData(EVT_SET_STATUS);
  }

  IGlobalConfig2* Config() { return &m_controller->GetConfig(); }
  void SetText(UINT key, const std::string& value)
  {
    CONFIG_VALUE setting;
    setting.type = CFGVAL_STRING;
    setting.text = Wide(value);
    Config()->SetSetting(key, setting);
  }
  void SetNumber(UINT key, int value)
  {
    CONFIG_VALUE setting;
    setting.type = CFGVAL_INT;
    setting.number = value;
    Config()->SetSetting(key, setting);
  }

  CDlgMain* Main() { return dynamic_cast<CDlgMain*>(m_context->GetDialogManager()->GetDialog(DLG_MAIN)); }
  CMenuStatusMgr* Menus() { return dynamic_cast<CMenuStatusMgr*>(m_context->GetMenuManager()); }
  HWND Item(UINT id) { return ::GetDlgItem(Main()->GetSafeHwnd(), static_cast<int>(id)); }
  // Whether the control's own visible style is set.
  bool Shown(UINT id)
  {
    HWND item = Item(id);
    return item != nullptr && (::GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0;
  }
  std::string Text(UINT id) { return tavuro_test::WindowText(Item(id)); }
  int State() { return m_context->GetViewLayer()->GetFlags(); }

  // The centre of a control on the screen.
  POINT CentreOf(UINT id)
  {
    RECT rect = {};
    ::GetWindowRect(Item(id), &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  void ClickControl(UINT id) { tavuro_test::Click(CentreOf(id)); }
  // Types into a field of the main window with real keys (the field emptied
  // first by selecting all of it).
  void TypeInto(UINT id, const std::string& text)
  {
    ClickControl(id);
    tavuro_test::KeyChord({VK_CONTROL, 'A'});
    tavuro_test::PressKey(VK_DELETE);
    tavuro_test::TypeText(text);
  }

  // The profile of the last sign-in request the XMPP layer received (the
  // caller releases it); null when none came within timeout.
  IUserProfile* TakeLogin(DWORD timeout = 2000)
  {
    TReleaseRef<IDataContainer> data(Xmpp()->TakeData(EVT_LOGIN, timeout));
    return RecordPart<IUserProfile>(data.Get(), CDT_USER_PROFILE);
  }
  IUserProfile* TakeStatus(DWORD timeout = 2000)
  {
    TReleaseRef<IDataContainer> data(Xmpp()->TakeData(EVT_SET_STATUS, timeout));
    return RecordPart<IUserProfile>(data.Get(), CDT_USER_PROFILE);
  }
  void DropKeptData()
  {
    while (TReleaseRef<IDataContainer>(Xmpp()->TakeData(EVT_LOGIN, 0)))
      ;
    while (TReleaseRef<IDataContainer>(Xmpp()->TakeData(EVT_SET_STATUS, 0)))
      ;
  }

  // The session as the XMPP layer starts it, with contacts of the given
  // statuses (a status of -1 leaves the contact without an update).
  struct CONTACT {
    const char* id;
    const char* screenName;
    int status;
    const char* statusText;
  };
  void SignInWith(const std::string& id, const std::vector<CONTACT>& contacts)
  {
    TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
    profile->setTavuroID(Wide(id));
    profile->setPassword(L"secret1");
    profile->setName(L"Dana", L"Demo");
    profile->setStatus(STATUS_AVAILABLE);
    Xmpp()->Fire(EVT_USER_PROFILE_RECEIVED, APPCOM_XMPP, profile.Get());
    TReleaseRef<IBuddyList> list(NewPart<IBuddyList>(CDT_BUDDY_LIST));
    for (const CONTACT& contact : contacts) {
      TReleaseRef<IBuddyProfile> buddy(NewBuddy(contact.id));
      buddy->setScreenName(Wide(contact.screenName));
      list->addBuddyRecord(buddy.Get());
    }
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get());
    for (const CONTACT& contact : contacts) {
      if (contact.status < 0)
        continue;
      TReleaseRef<IBuddyProfile> buddy(NewBuddy(contact.id));
      buddy->setScreenName(Wide(contact.screenName));
      TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(buddy.Get(), CDT_USER_PROFILE));
      user->setStatus(static_cast<tagSTATUS>(contact.status));
      user->setStatusMessage(Wide(contact.statusText));
      Xmpp()->Fire(EVT_BUDDY_STATE_CHANGED, APPCOM_XMPP, buddy.Get());
    }
    tavuro_test::PumpFor(300);
  }

  CViewContext* m_context = nullptr;
};

} // namespace main_window_test
