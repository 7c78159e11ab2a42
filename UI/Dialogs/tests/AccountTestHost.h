// What the account dialogs' tests share: the whole client but its main
// window, run as the launcher runs it (the real controller with Tessik,
// TavuroUtils, the XMPP, web-service and plug-in layers and TavuroUI),
// against a Prosody of the test suite and a web-service gateway stand-in of
// each test, with slixmpp peers as other users. The dialogs are opened
// through the dialog registry as the menus open them and driven with real
// keys and mouse under Xvfb.
//
// Behind the main window's key stands a test window: it signs in when the
// event dialog starts it and runs the test's scenario on the UI thread. The
// menu manager is a recorder of the custom statuses it is given; message
// boxes go to a recorder.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include "Controller/tests/ConfigHost.h"
#include "Controller/tests/ControllerHost.h"
#include "GatewayStandIn.h"
#include "ProsodyServer.h"
#include "SeamRecorders.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "TavuroGTest.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/NewRecordPart.h"
#include "WindowTestHelpers.h"

namespace account_test {

using tavuro_test::CGatewayJson;
using tavuro_test::CGatewayStandIn;
using tavuro_test::CProsodyServer;
using tavuro_test::CXmppPeer;
using tavuro_test::PumpUntil;
typedef std::vector<std::string> Strings;

inline std::string U8(const CString& text)
{
  return ToUtf8String(text);
}
inline CString Wide(const std::string& utf8)
{
  return CString::FromUtf8(utf8.c_str());
}

// ---- The menu manager ------------------------------------------------------

// The custom statuses the menu manager was given: (status, text).
inline std::vector<std::pair<int, std::string>>& CustomStatuses()
{
  static std::vector<std::pair<int, std::string>> s_statuses;
  return s_statuses;
}

class CRecordingMenuMgr : public IMenuStatusMgr {
public:
  void SetLinks(CViewDlgMgr*, CViewDlgEvent*) override {}
  void BuildMenus(CXMLData*) override {}
  CMenu* GetMenu(UINT) override { return nullptr; }
  void EnableMenus(int, int) override {}
  void EnableProfileItem() override {}
  int SelectStatusItem(int) override { return 0; }
  int SetCustomStatusText(int status, CString text) override
  {
    CustomStatuses().emplace_back(status, U8(text));
    return 1;
  }
  void SetStatus(IGlobalConfig2*) override {}
  void DestroyMenus() override {}
};
inline IMenuStatusMgr* NewRecordingMenuMgr()
{
  return new CRecordingMenuMgr();
}

// ---- The test main window ---------------------------------------------------

struct CScenarioContext;
typedef std::function<void(CScenarioContext&)> SCENARIO;

struct CRunSetup {
  std::string user;
  std::string password = "pw";
  SCENARIO scenario;
};
inline CRunSetup& RunSetup()
{
  static CRunSetup s_setup;
  return s_setup;
}

class CTestMainDlg : public CORVDlg, public IDlgMain {
public:
  CTestMainDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MAIN, owner, context) {}

  void ShowSignInPanel(BOOL) override {}
  void ShowConnecting(BOOL) override { GetViewContext()->GetViewLayer()->SetFlags(VIEW_STATE_CONNECTING); }
  void ShowSignedInPanel(BOOL) override {}
  void ShowBuddyList() override {}
  void RefreshOwnProfile() override {}
  void SaveCustomStatuses() override {}
  void SetStatusDisplay(int, CString) override {}
  void EnableIdleWatch(BOOL) override {}
  void SetTrayIconState(int) override {}
  void AutoSignIn() override;
  BOOL IsSignInHidden() override { return FALSE; }
  void SetOwnNameText(CString) override {}
  int GetIdleMinutes() override { return 10; }
  IBuddyListCtrl* GetBuddyListCtrl() override { return nullptr; }
};

// ---- The scenario's view of the running client -------------------------------

struct CScenarioContext {
  CViewContext* view = nullptr;

  CViewDlgMgr* Dialogs() const { return view->GetDialogManager(); }
  CViewDlgEvent* Events() const { return Dialogs()->GetEventDialog(); }
  IGlobalConfig2* Config() const { return view->GetConfig(); }
  IUserProfile* Own() const { return view->GetOwnProfile(); }

  // Opens a dialog by key as the menus do; the dialog, or null.
  template <class T>
  T* Open(UINT key, void* param = nullptr) const
  {
    Dialogs()->ShowDialog(key, SW_SHOW, param);
    T* dialog = dynamic_cast<T*>(Dialogs()->GetDialog(key));
    if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
      ::SetForegroundWindow(dialog->GetSafeHwnd());
      tavuro_test::PumpFor(150);
    }
    return dialog;
  }
  // The dialog of key once a reply has shown it; null when none did.
  template <class T>
  T* WaitShown(UINT key) const
  {
    T* dialog = nullptr;
    PumpUntil([&] {
      dialog = dynamic_cast<T*>(Dialogs()->GetDialog(key));
      return dialog != nullptr && dialog->GetSafeHwnd() != nullptr && ::IsWindowVisible(dialog->GetSafeHwnd());
    });
    return dialog != nullptr && ::IsWindowVisible(dialog->GetSafeHwnd()) ? dialog : nullptr;
  }
  // A web-service call as the menus send it.
  void Send(const char* call) const { Events()->SendWebRequest(Wide(call), nullptr, 0); }

  static HWND Item(CWnd* dialog, UINT id) { return ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id)); }
  // Real input on a control of a dialog: a click in its middle.
  static void Click(CWnd* dialog, UINT id)
  {
    HWND control = Item(dialog, id);
    RECT rect = {};
    ::GetClientRect(control, &rect);
    ClickAt(control, rect.right / 2, rect.bottom / 2);
  }
  // A click that never makes a double click with the one before it.
  static void ClickAt(HWND window, int x, int y)
  {
    static DWORD s_last = 0;
    const DWORD gap = ::GetDoubleClickTime() + 50;
    const DWORD since = ::GetTickCount() - s_last;
    if (s_last != 0 && since < gap)
      tavuro_test::PumpFor(gap - since);
    tavuro_test::ClickClient(window, x, y);
    s_last = ::GetTickCount();
  }
  // Clicks into an edit, selects what it holds and types the text.
  static void Type(CWnd* dialog, UINT id, const std::string& utf8)
  {
    Click(dialog, id);
    tavuro_test::KeyChord({VK_CONTROL, 'A'});
    tavuro_test::PressKey(VK_DELETE);
    TypeSlowly(utf8);
  }
  // One character at a time: a long burst of input loses characters under
  // Wine when the dialog repaints between them.
  static void TypeSlowly(const std::string& utf8)
  {
    for (size_t at = 0; at < utf8.size();) {
      size_t next = at + 1;
      while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
        ++next;
      tavuro_test::TypeText(utf8.substr(at, next - at), 8);
      at = next;
    }
    tavuro_test::PumpFor(30);
  }
  static std::string Text(CWnd* dialog, UINT id) { return tavuro_test::WindowText(Item(dialog, id)); }
  static bool Visible(CWnd* window) { return window->GetSafeHwnd() != nullptr && ::IsWindowVisible(window->GetSafeHwnd()); }
  static bool ItemVisible(CWnd* dialog, UINT id) { return Item(dialog, id) != nullptr && ::IsWindowVisible(Item(dialog, id)); }
  static bool ItemEnabled(CWnd* dialog, UINT id) { return Item(dialog, id) != nullptr && ::IsWindowEnabled(Item(dialog, id)); }
  static bool Checked(CWnd* dialog, UINT id)
  {
    return ::SendMessageW(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
};

inline void CTestMainDlg::AutoSignIn()
{
  ShowWindow(SW_HIDE);
  CScenarioContext context;
  context.view = GetViewContext();
  TReleaseRef<IUserProfile> account(NewRecordPart<IUserProfile>(context.view->GetConfig(), CDT_USER_PROFILE));
  account->setTavuroID(Wide(RunSetup().user));
  account->setPassword(Wide(RunSetup().password));
  account->setStatus(STATUS_AVAILABLE);
  context.Events()->SendViewEvent(account.Get(), EVT_LOGIN);
  if (PumpUntil([&] { return context.view->GetSessionState() == VIEW_STATE_SIGNED_IN; }, 30000)) {
    // The start-up calls (profile, settings) answer first.
    tavuro_test::PumpFor(500);
    if (RunSetup().scenario)
      RunSetup().scenario(context);
  } else {
    ADD_FAILURE() << "the client did not sign in as " << RunSetup().user << " (session state "
                  << context.view->GetSessionState() << ")";
  }
  context.view->GetViewLayer()->Stop();
}

// ---- The test fixture ------------------------------------------------------------

struct CServerSetup {
  std::string moduleOptions;
  Strings accounts;  // password "pw" each
  // Stores written before the start: (store, user, Lua table).
  std::vector<std::tuple<std::string, std::string, std::string>> stores;
};

class AccountTest : public ::testing::Test {
protected:
  static void StartServer(const CServerSetup& setup)
  {
    // The client asks for new tokens when it has used its first ones.
    s_server = new CProsodyServer(setup.moduleOptions);
    for (const std::string& user : setup.accounts)
      s_server->Register(user, "pw");
    for (const auto& store : setup.stores)
      s_server->WriteStore("localhost", std::get<0>(store), std::get<1>(store), std::get<2>(store));
    ASSERT_TRUE(s_server->Start());
  }
  static void StopServer()
  {
    delete s_server;
    s_server = nullptr;
  }

  AccountTest()
    : m_folder(controller_test::FILE_TESSIK | controller_test::FILE_UTILS | controller_test::FILE_CONTROLLER |
               controller_test::FILE_BRAND | controller_test::FILE_LANGUAGE)
  {
  }

  void SetUp() override
  {
    ASSERT_NE(s_server, nullptr);
    CustomStatuses().clear();
    RunSetup() = CRunSetup();
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CTestMainDlg>, FALSE);
    m_menuFactory = CTavuroViewLayer::SetMenuManagerFactory(&NewRecordingMenuMgr);
    const std::string app = tavuro_test::AppDirUnix();
    for (const char* module : {"TavuroXMPP", "TavuroWS", "Plugin", "TavuroUI"})
      ASSERT_TRUE(controller_test::CopyModuleFiles(app, module, m_folder.Unix())) << module;
    const std::string source = tavuro_test::SourceDirUnix();
    controller_test::Shell("cp -r '" + source + "/data/Skins' '" + source + "/data/ui.ini' '" + m_folder.Unix() + "/'");
    m_gateway.reset(new CGatewayStandIn(m_folder.Path("ws.ini")));
    ASSERT_NE(m_gateway->Port(), 0);
    WriteWsIni();
    // The settings' texts are encrypted with the user's own key pair, which
    // the first start makes; the second start reads them.
    {
      controller_test::CControllerPtr first = controller_test::NewController(m_folder);
      ASSERT_EQ(first->StartApplication(), S_OK);
      const std::string settings =
        config_test::TransformSections(&first->GetConfig(), CJsonValue::parse(ConnectionSettings()), true)
          .dump();
      first->StopApplication();
      first.reset();
      controller_test::WriteFileBytes(m_folder.Path("tavuroV5.json"), config_test::Utf16File(settings));
    }
    m_controller = controller_test::NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
  }

  void TearDown() override
  {
    if (m_controller)
      m_controller->StopApplication();
    m_controller.reset();
    m_gateway.reset();
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, nullptr, FALSE);
    CTavuroViewLayer::SetMenuManagerFactory(m_menuFactory);
  }

  // Signs in as user and runs the scenario on the UI thread; the client
  // stops when it returns.
  void Run(const std::string& user, const SCENARIO& scenario)
  {
    RunSetup().user = user;
    RunSetup().scenario = scenario;
    m_controller->RunApplication();
    if (HasFailure())
      ADD_FAILURE() << "boxes:\n" << Joined(BoxTexts()) << "\ngateway:\n" << m_gateway->Requests().dump(1).substr(0, 6000);
  }
  static std::string Joined(const Strings& texts)
  {
    std::string all;
    for (const std::string& text : texts)
      all += text + "\n";
    return all;
  }

  Strings BoxTexts() const
  {
    Strings texts;
    for (const auto& call : m_boxes.Calls())
      texts.push_back(call.text);
    return texts;
  }
  size_t BoxCount() const { return m_boxes.Calls().size(); }
  std::string LastBox() const
  {
    auto calls = m_boxes.Calls();
    return calls.empty() ? std::string() : calls.back().text;
  }
  // Pumps until a box after the first `before` shows; its text, or "".
  std::string NextBox(size_t before, DWORD ms = 10000)
  {
    if (!PumpUntil([&] { return m_boxes.Calls().size() > before; }, ms))
      return std::string();
    return m_boxes.Calls()[before].text;
  }
  // The text a system message of key shows with param in its placeholder.
  std::string MessageText(const char* key, const std::string& param = std::string())
  {
    SYSTEM_MESSAGE message;
    if (!m_controller->GetConfig().GetSystemMessage(Wide(key), &message))
      return std::string("<no ") + key + ">";
    std::string text = U8(message.message);
    size_t open = text.find('[');
    size_t close = text.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
      text.replace(open, close - open + 1, param);
    return text;
  }

  // The gateway's records of a call so far (pumping until there are n).
  CGatewayJson Calls(const std::string& call, size_t n = 1, DWORD ms = 10000)
  {
    PumpUntil([&] { return m_gateway->RequestsFor(call).size() >= n; }, ms);
    return m_gateway->RequestsFor(call);
  }
  // The form (or query) fields of a recorded request.
  static nlohmann::json Fields(const CGatewayJson& request)
  {
    return CGatewayStandIn::Pairs(request["form"].empty() ? request["query"] : request["form"]);
  }

  static inline CProsodyServer* s_server = nullptr;

  controller_test::CAppFolder m_folder;
  std::unique_ptr<CGatewayStandIn> m_gateway;
  tavuro_test::CMessageBoxRecorder m_boxes;
  controller_test::CControllerPtr m_controller;
  PFN_NEW_MENU_MANAGER m_menuFactory = nullptr;

private:
  static std::string ConnectionSettings()
  {
    return "{\"v\":\"6.0\",\"c\":{\"d\":\"localhost\",\"s\":\"127.0.0.1\",\"bosh\":\"127.0.0.1:" +
           std::to_string(s_server->HttpPort()) + "\",\"p\":\"" + std::to_string(s_server->C2sPort()) +
           "\",\"_w\":false},\"s\":{\"l\":\"TavuroDefault English\"}}";
  }

  // The shipped ws.ini with the gateway's address, read by the gateway too.
  void WriteWsIni()
  {
    std::string text = tavuro_test::ReadWholeFile(tavuro_test::SourceDirUnix() + "/data/ws.ini");
    const std::string shipped = "http://127.0.0.1:18480";
    for (size_t at = text.find(shipped); at != std::string::npos; at = text.find(shipped, at + 1))
      text.replace(at, shipped.size(), m_gateway->Origin());
    controller_test::WriteFileBytes(m_folder.Path("ws.ini"), text);
  }
};

} // namespace account_test
