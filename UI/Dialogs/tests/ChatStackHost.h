// The whole client for the chat tests: the real controller, Tessik,
// TavuroUtils, TavuroXMPP and TavuroUI (with the real main window) on a
// temporary application folder with the shipped skins, language packs and
// ui.ini, the plug-in and web-service layers as stand-ins, against a
// Prosody started once for the suite, where "me" has the buddies Alice and
// Bob, who are slixmpp peers. The test's scenario runs on the UI thread
// once the main window has started; it signs "me" in first.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "AppSettingsFile.h"
#include "Platform/HtmlView/HtmlView.h"
#include "ProsodyServer.h"
#include "Shared/AppEventIds.h"
#include "Shared/IMessage.h"
#include "UI/Dialogs/CDlgSendMsg.h"
#include "UI/Shell/CDlgMain.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace chat_test {

using namespace view_test;
using tavuro_test::CProsodyServer;
using tavuro_test::CXmppPeer;
using tavuro_test::JsonQuote;

const char* const kOwnId = "me";
const char* const kOwnPassword = "me-pass";
const char* const kPeerPassword = "peer-pass";
const char* const kSkinDefault = "Default V.5 Tavuro Theme";
const char* const kSkinGraphite = "Tavuro Graphite";

// The real main window; its start-up step also runs the scenario, then
// stops the layer.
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

inline std::string LuaRosterEntry(const std::string& jid, const std::string& name)
{
  return "[\"" + jid + "\"] = { subscription = \"both\"; name = \"" + name + "\"; groups = { [\"Friends\"] = true } };";
}

class ChatStackTest : public ::testing::Test {
public:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer();
    const std::string account = std::string("{ [\"password\"] = \"");
    s_server->WriteStore("localhost", "accounts", kOwnId, account + kOwnPassword + "\" }");
    for (const char* peer : {"alice", "bob"}) {
      s_server->WriteStore("localhost", "accounts", peer, account + kPeerPassword + "\" }");
      s_server->WriteStore("localhost", "roster", peer,
                           "{ [false] = { version = 1; pending = {} }; " +
                             LuaRosterEntry(std::string(kOwnId) + "@localhost", "Me") + " }");
    }
    s_server->WriteStore("localhost", "roster", kOwnId,
                         "{ [false] = { version = 1; pending = {} }; " +
                           LuaRosterEntry("alice@localhost", "Alice Archer") +
                           LuaRosterEntry("bob@localhost", "Bob Baker") + " }");
    ASSERT_TRUE(s_server->Start());
  }
  static void TearDownTestSuite()
  {
    delete s_server;
    s_server = nullptr;
  }

protected:
  ChatStackTest()
    : m_folder(controller_test::FILE_EVERYTHING & ~controller_test::FILE_UI & ~controller_test::FILE_XMPP)
  {
  }

  void SetUp() override { Prepare(kSkinDefault); }

  // The application folder with the real UI and XMPP layers and the
  // settings that point the client at the suite's server.
  void Prepare(const std::string& skin, const std::string& uiIni = std::string())
  {
    Calls().clear();
    Scenario() = nullptr;
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CScenarioMainDlg>, FALSE);
    const std::string app = tavuro_test::AppDirUnix();
    ASSERT_TRUE(controller_test::CopyModuleFiles(app, "TavuroUI", m_folder.Unix()));
    ASSERT_TRUE(controller_test::CopyModuleFiles(app, "TavuroXMPP", m_folder.Unix()));
    const std::string source = tavuro_test::SourceDirUnix();
    controller_test::Shell("cp -r '" + source + "/data/Skins' '" + source + "/data/Images' '" + source +
                           "/data/Tavuro.ico' '" + source + "/data/ui.ini' '" + m_folder.Unix() + "/'");
    if (!uiIni.empty())
      controller_test::WriteFileBytes(m_folder.Path("ui.ini"), uiIni);
    const std::string settings =
      "{\"v\":\"6.0\",\"c\":{\"d\":\"localhost\",\"s\":\"127.0.0.1\",\"bosh\":\"\",\"p\":\"" +
      std::to_string(s_server->C2sPort()) +
      "\",\"r\":\"orv_desktop\",\"t\":1200,\"_w\":false,\"_ssl_warning\":false,\"_p_login\":true},"
      "\"s\":{\"p\":\"\",\"s\":\"" + skin + "\",\"l\":\"TavuroDefault English\",\"i\":15,\"sb\":0,\"as\":false},"
      "\"TavuroErs\":{}}";
    m_folder.UseUserRoot();
    const std::string written = tavuro_test::WriteAppSettingsFile(m_folder.Dos(), settings);
    ASSERT_EQ(written, "");
    m_controller = controller_test::NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK);
    CApplicationComponent* xmpp = m_controller->GetComponent(APPCOM_XMPP);
    ASSERT_TRUE(xmpp != nullptr && xmpp->GetModule() != nullptr) << "the XMPP layer did not load";
    ASSERT_EQ(controller_test::StandIn(*m_controller, APPCOM_XMPP), nullptr) << "the XMPP layer must be the real one";
  }

  void TearDown() override
  {
    if (m_controller && !m_stopped)
      m_controller->StopApplication();
  }

  // Runs the client until the scenario, run on the UI thread after "me"
  // has signed in, returns.
  void Run(const std::function<void(CViewContext*)>& scenario)
  {
    Scenario() = [this, scenario](CViewContext* context) {
      m_context = context;
      if (!SignIn(context)) {
        ADD_FAILURE() << "the client did not sign in: state " << context->GetSessionState() << ", server log: "
                      << tavuro_test::ReadWholeFile(s_server->Dir() + "/prosody.log").substr(0, 6000);
        return;
      }
      scenario(context);
    };
    m_controller->RunApplication();
    m_controller->StopApplication();
    m_stopped = true;
  }

  bool SignIn(CViewContext* context)
  {
    CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
    IGlobalConfig2* config = context->GetConfig();
    TReleaseRef<IDataFactory2> factory(config->GetDataFactory());
    IDataContainer* record = nullptr;
    if (main == nullptr || factory->CreateInstance(CDT_USER_PROFILE, &record) != 1)
      return false;
    if (TReleaseRef<IUserProfile> profile{RecordPart<IUserProfile>(record, CDT_USER_PROFILE)}) {
      profile->setTavuroID(Wide(kOwnId));
      profile->setPassword(Wide(kOwnPassword));
      profile->setStatus(STATUS_AVAILABLE);
    }
    main->GetEventDialog()->SendViewEvent(record, EVT_LOGIN);
    record->Release();
    return tavuro_test::PumpUntil([context] { return context->GetSessionState() == VIEW_STATE_SIGNED_IN; }, 30000) &&
           tavuro_test::PumpUntil([context] { return context->GetBuddyList() != nullptr &&
                                                     context->GetBuddyList()->getBuddyProfileRecord(L"alice") != nullptr; },
                                  10000);
  }

  // A peer that has signed in, pumping the client's messages meanwhile.
  std::unique_ptr<CXmppPeer> StartPeer(const std::string& user, const std::string& resource = "peer")
  {
    std::unique_ptr<CXmppPeer> peer(new CXmppPeer(*s_server, user + "@localhost", kPeerPassword, resource));
    bool started = false;
    tavuro_test::PumpUntil([&] { return started = peer->WaitStarted(0); }, 20000);
    EXPECT_TRUE(started) << user << " did not sign in";
    return peer;
  }

  static void SendFrom(CXmppPeer& peer, const std::string& body)
  {
    peer.Send("{\"op\":\"message\",\"to\":\"me@localhost\",\"type\":\"chat\",\"body\":" + JsonQuote(body) + "}");
  }

  CDlgSendMsg* Chat(const char* contact)
  {
    return dynamic_cast<CDlgSendMsg*>(m_context->GetDialogManager()->FindChatWindow(Wide(contact)));
  }
  CDlgSendMsg* WaitChat(const char* contact, DWORD timeoutMs = 15000)
  {
    tavuro_test::PumpUntil([&] { return Chat(contact) != nullptr; }, timeoutMs);
    return Chat(contact);
  }

  static IHtmlView* View(CDlgSendMsg* chat) { return chat->GetTranscript().GetHtmlView(); }
  static bool HasElement(CDlgSendMsg* chat, const CString& id)
  {
    IHtmlElement* element = nullptr;
    if (View(chat) == nullptr || View(chat)->FindElement(id, &element) != S_OK || element == nullptr)
      return false;
    element->Release();
    return true;
  }
  // Waits until the transcript holds the received message of that number
  // (0 the first since the window was made).
  static bool WaitReceived(CDlgSendMsg* chat, int index, DWORD timeoutMs = 15000)
  {
    CString id;
    id.Format(L"recipient_msg%d", index);
    return tavuro_test::PumpUntil([&] { return HasElement(chat, id); }, timeoutMs);
  }
  static CString InnerHTML(CDlgSendMsg* chat, LPCWSTR id)
  {
    IHtmlElement* element = nullptr;
    CString html;
    if (View(chat) != nullptr && View(chat)->FindElement(id, &element) == S_OK && element != nullptr) {
      BSTR text = nullptr;
      if (SUCCEEDED(element->get_innerHTML(&text)) && text != nullptr)
        html = text;
      SysFreeString(text);
      element->Release();
    }
    return html;
  }
  static SIZE OffsetSize(CDlgSendMsg* chat, LPCWSTR id)
  {
    SIZE size = {0, 0};
    IHtmlElement* element = nullptr;
    if (View(chat) != nullptr && View(chat)->FindElement(id, &element) == S_OK && element != nullptr) {
      LONG w = 0, h = 0;
      element->get_offsetWidth(&w);
      element->get_offsetHeight(&h);
      size = {w, h};
      element->Release();
    }
    return size;
  }

  // What the transcript shows as text: all of it selected and copied, with
  // every run of white space (the view's copy breaks lines where they wrap)
  // as one blank.
  static std::string ShownText(CDlgSendMsg* chat)
  {
    if (::OpenClipboard(nullptr)) {
      ::EmptyClipboard();
      ::CloseClipboard();
    }
    chat->GetTranscript().SelectAll();
    chat->GetTranscript().CopyToClipboard();
    CString text;
    if (::OpenClipboard(nullptr)) {
      if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<LPCWSTR>(::GlobalLock(data));
        ::GlobalUnlock(data);
      }
      ::CloseClipboard();
    }
    return Flat(U8(text));
  }
  static std::string Flat(const std::string& text)
  {
    std::string flat;
    for (char c : text) {
      const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
      if (blank && (flat.empty() || flat.back() == ' '))
        continue;
      flat += blank ? ' ' : c;
    }
    if (!flat.empty() && flat.back() == ' ')
      flat.pop_back();
    return flat;
  }

  static inline CProsodyServer* s_server = nullptr;
  controller_test::CAppFolder m_folder;
  controller_test::CControllerPtr m_controller;
  CViewContext* m_context = nullptr;
  bool m_stopped = false;
};

} // namespace chat_test
