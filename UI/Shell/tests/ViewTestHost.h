// What the view layer's tests share: the real controller, Tessik,
// TavuroUtils and TavuroUI on a temporary application folder (the shipped
// language packs, skins and ui.ini), the XMPP, plug-in and web-service
// layers as stand-ins, and test windows behind the dialog keys whose classes
// come later: a main window that records what the dispatch asks of it and
// runs the test's scenario on the UI thread when the event dialog starts
// it, and plain dialogs that record the data they are shown with. Message
// boxes go to a recorder.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Controller/tests/ControllerHost.h"
#include "SeamRecorders.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "Shared/IWebRequest.h"
#include "Shared/ReleaseRef.h"
#include "TavuroGTest.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

namespace view_test {

using tavuro_test::Narrow;
using tavuro_test::W;
using tavuro_test::Widen;

inline std::string U8(const CString& text)
{
  return ToUtf8String(text);
}
inline CString Wide(const std::string& utf8)
{
  return CString::FromUtf8(utf8.c_str());
}

// What the test windows were asked, in order; read and written on the UI
// thread (the threading test keeps its own log).
inline std::vector<std::string>& Calls()
{
  static std::vector<std::string> s_calls;
  return s_calls;
}
inline void Call(const std::string& what)
{
  Calls().push_back(what);
}
inline bool Called(const std::string& what)
{
  for (const std::string& call : Calls())
    if (call == what)
      return true;
  return false;
}

// The scenario the main window runs on the UI thread once it is started.
inline std::function<void(CViewContext*)>& Scenario()
{
  static std::function<void(CViewContext*)> s_scenario;
  return s_scenario;
}
// Whether the main window's "sign in hidden" box is checked.
inline bool& SignInHidden()
{
  static bool s_hidden = false;
  return s_hidden;
}
// Called by the test main window's buddy list with each contact added.
inline std::function<void(IBuddyProfile*)>& OnAddBuddy()
{
  static std::function<void(IBuddyProfile*)> s_hook;
  return s_hook;
}

inline std::string IdOf(IBuddyProfile* contact)
{
  return contact != nullptr ? U8(contact->getTavuroID()) : "null";
}

// A plain dialog behind a key: records the data it is shown with and skin
// changes.
class CTestDlg : public CORVDlg {
public:
  CTestDlg(UINT key, CWnd* owner, CViewContext* context) : CORVDlg(key, owner, context), m_key(key) {}
  void SetDialogParam(void* param) override
  {
    Call("param " + std::to_string(m_key) + (param != nullptr ? " data" : " null"));
  }
  void OnSkinChanged() override { Call("skin " + std::to_string(m_key)); }

private:
  UINT m_key;
};

template <UINT KEY>
CORVDlg* NewTestDlg(CWnd* owner, CViewContext* context)
{
  return new CTestDlg(KEY, owner, context);
}

// The main window: every call the shell makes is recorded; its start-up
// step runs the scenario and then stops the layer.
class CTestMainDlg : public CORVDlg, public IDlgMain, public IBuddyListCtrl {
public:
  CTestMainDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MAIN, owner, context) {}

  BOOL OnInitDialog() override
  {
    CORVDlg::OnInitDialog();
    int limit = 0;
    ReadUiIniInt(L"char_limits", L"PASSWORD_MAX_CHARS", limit);
    SendDlgItemMessage(851, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    return TRUE;
  }

  // The message a box's credits link sends.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_POS_SHOWCREDITS) {
      Call("ShowCredits " + std::to_string(wParam));
      return 0;
    }
    return CORVDlg::WindowProc(message, wParam, lParam);
  }

  void ShowSignInPanel(BOOL show) override { Call("ShowSignInPanel " + std::to_string(show)); }
  void ShowConnecting(BOOL show) override
  {
    Call("ShowConnecting " + std::to_string(show));
    GetViewContext()->GetViewLayer()->SetFlags(2);
  }
  void ShowSignedInPanel(BOOL show) override { Call("ShowSignedInPanel " + std::to_string(show)); }
  void ShowBuddyList() override { Call("ShowBuddyList"); }
  void RefreshOwnProfile() override { Call("RefreshOwnProfile"); }
  void SaveCustomStatuses() override { Call("SaveCustomStatuses"); }
  void SetStatusDisplay(int status, CString text) override
  {
    Call("SetStatusDisplay " + std::to_string(status) + " " + U8(text));
  }
  void EnableIdleWatch(BOOL enable) override { Call("EnableIdleWatch " + std::to_string(enable)); }
  void SetTrayIconState(int index) override { Call("SetTrayIconState " + std::to_string(index)); }
  void AutoSignIn() override
  {
    Call("AutoSignIn");
    if (Scenario())
      Scenario()(GetViewContext());
    GetViewContext()->GetViewLayer()->Stop();
  }
  BOOL IsSignInHidden() override { return SignInHidden() ? TRUE : FALSE; }
  void SetOwnNameText(CString text) override { Call("SetOwnNameText " + U8(text)); }
  int GetIdleMinutes() override { return 7; }
  IBuddyListCtrl* GetBuddyListCtrl() override { return this; }

  int AddBuddy(IBuddyProfile* contact) override
  {
    if (OnAddBuddy())
      OnAddBuddy()(contact);
    else
      Call("AddBuddy " + IdOf(contact));
    return 1;
  }
  int RemoveBuddy(IBuddyProfile* contact) override
  {
    Call("RemoveBuddy " + IdOf(contact));
    return 1;
  }
  int UpdateBuddy(IBuddyProfile* contact) override
  {
    Call("UpdateBuddy " + IdOf(contact));
    return 1;
  }
  void SetBlockedList(IBuddyList* blocked) override { Call("SetBlockedList " + std::to_string(blocked->size())); }
  void BlockBuddy(IBuddyProfile* contact) override { Call("BlockBuddy " + IdOf(contact)); }
  void RestoreBuddy(IBuddyProfile* contact) override { Call("RestoreBuddy " + IdOf(contact)); }
  void Clear() override { Call("Clear"); }
  IBuddyList* GetBuddies() const override { return nullptr; }
  IBuddyList* GetBlocked() const override { return nullptr; }
};

// The test windows in the registry for the life of the program.
inline void RegisterTestWindows()
{
  CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CTestMainDlg>, FALSE);
  CViewDlgMgr::RegisterDialogClass(DLG_BUDDY_PROFILE, &NewTestDlg<DLG_BUDDY_PROFILE>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_CREDITS, &NewTestDlg<DLG_CREDITS>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_MSG_ARCHIVE, &NewTestDlg<DLG_MSG_ARCHIVE>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_SEARCH, &NewTestDlg<DLG_SEARCH>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_MY_PROFILE, &NewTestDlg<DLG_MY_PROFILE>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_BLOCKED_BUDDIES, &NewTestDlg<DLG_BLOCKED_BUDDIES>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_TEXT_TO_MAIL, &NewTestDlg<DLG_TEXT_TO_MAIL>, TRUE);
  CViewDlgMgr::RegisterDialogClass(DLG_ADD_BUDDY, &NewTestDlg<DLG_ADD_BUDDY>, TRUE);
}

// Which keys carry a test window; the others stay without a class.
inline void UnregisterTestDialog(UINT key)
{
  CViewDlgMgr::RegisterDialogClass(key, nullptr, FALSE);
}

class ViewTest : public ::testing::Test {
protected:
  explicit ViewTest(unsigned files = controller_test::FILE_EVERYTHING & ~controller_test::FILE_UI)
    : m_folder(files), m_files(files)
  {
  }

  void SetUp() override
  {
    Calls().clear();
    Scenario() = nullptr;
    OnAddBuddy() = nullptr;
    SignInHidden() = false;
    RegisterTestWindows();
    const std::string app = tavuro_test::AppDirUnix();
    ASSERT_TRUE(controller_test::CopyModuleFiles(app, "TavuroUI", m_folder.Unix()));
    // Without the plug-in stand-in the real plug-in manager runs, on an
    // empty plug-ins folder.
    if ((m_files & controller_test::FILE_PLUGIN) == 0) {
      ASSERT_TRUE(controller_test::CopyModuleFiles(app, "Plugin", m_folder.Unix()));
      controller_test::Shell("mkdir -p '" + m_folder.Unix() + "/Plugins'");
    }
    controller_test::Shell("cp -r '" + tavuro_test::SourceDirUnix() + "/data/Skins' '" +
                           tavuro_test::SourceDirUnix() + "/data/ui.ini' '" + m_folder.Unix() + "/'");
    m_controller = controller_test::NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
    for (tagAPPCOM_ID key : {APPCOM_XMPP, APPCOM_WS, APPCOM_PLUGIN}) {
      if (key != APPCOM_PLUGIN || (m_files & controller_test::FILE_PLUGIN) != 0) {
        ASSERT_NE(Layer(key), nullptr) << key;
      }
    }
    ASSERT_EQ(Layer(APPCOM_VIEW), nullptr) << "the UI must be the real one";
  }

  void TearDown() override
  {
    if (!m_stopped)
      Stop();
  }

  HRESULT Stop()
  {
    m_stopped = true;
    return m_controller->StopApplication();
  }

  // Runs the UI until the scenario, run by the main window on the UI
  // thread, returns.
  HRESULT Run(const std::function<void(CViewContext*)>& scenario)
  {
    Scenario() = scenario;
    return m_controller->RunApplication();
  }

  IStandInControl* Layer(tagAPPCOM_ID key) { return controller_test::StandIn(*m_controller, key); }
  IStandInControl* Xmpp() { return Layer(APPCOM_XMPP); }
  IStandInControl* Ws() { return Layer(APPCOM_WS); }

  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code) { return controller_test::NewRecord(*m_controller, code); }
  template <class Part>
  Part* NewPart(tagCONTAINER_DATATYPE code)
  {
    TReleaseRef<IDataContainer> record(NewRecord(code));
    return RecordPart<Part>(record.Get(), code);
  }
  IBuddyProfile* NewBuddy(const std::string& id)
  {
    IBuddyProfile* buddy = NewPart<IBuddyProfile>(CDT_BUDDY_PROFILE);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(buddy, CDT_USER_PROFILE));
    if (user)
      user->setTavuroID(Wide(id));
    return buddy;
  }
  IBuddyList* NewList(const std::vector<std::string>& ids)
  {
    IBuddyList* list = NewPart<IBuddyList>(CDT_BUDDY_LIST);
    for (const std::string& id : ids) {
      TReleaseRef<IBuddyProfile> buddy(NewBuddy(id));
      list->addBuddyRecord(buddy.Get());
    }
    return list;
  }

  // The signed-in session as the XMPP layer starts it.
  void SignIn(const std::string& id = "alice@example.com", const std::vector<std::string>& buddies = {"bob", "carol"})
  {
    TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
    profile->setTavuroID(Wide(id));
    profile->setPassword(L"secret");
    Xmpp()->Fire(EVT_USER_PROFILE_RECEIVED, APPCOM_XMPP, profile.Get());
    TReleaseRef<IBuddyList> list(NewList(buddies));
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get());
  }

  // The text a system message of key shows (its own text).
  std::string MessageText(const char* key)
  {
    SYSTEM_MESSAGE message;
    m_controller->GetConfig().GetSystemMessage(Wide(key), &message);
    return U8(message.message);
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const
  {
    std::vector<std::string> texts;
    for (const auto& call : m_boxes.Calls())
      texts.push_back(call.text);
    return texts;
  }

  controller_test::CAppFolder m_folder;
  unsigned m_files;
  controller_test::CJournal m_journal;
  tavuro_test::CMessageBoxRecorder m_boxes;
  controller_test::CControllerPtr m_controller;
  bool m_stopped = false;
};

} // namespace view_test
