// What the contact dialogs' tests share: the whole client but its main
// window, run as the launcher runs it: the real controller with Tessik,
// TavuroUtils, the real XMPP, web-service and plug-in layers and TavuroUI,
// against a Prosody of the test suite (with the service's test module) and
// a web-service gateway stand-in of each test, with slixmpp peers as other
// users. The dialogs are opened through the dialog registry as the menus
// open them, and driven with real keys and mouse under Xvfb.
//
// Behind the main window's key stands a test window until the main window
// exists: it signs in when the event dialog starts it, keeps the listed
// and the blocked contacts as the buddy list does, and runs the test's
// scenario on the UI thread. Behind the chat window's key stands a test
// window that records what its openers ask of it and sends a chat message
// when told. Message boxes go to a recorder.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Controller/tests/ConfigHost.h"
#include "Controller/tests/ControllerHost.h"
#include "GatewayStandIn.h"
#include "ProsodyServer.h"
#include "SeamRecorders.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "Sabrel/Core/CSkinManager.h"
#include "TavuroGTest.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "WindowTestHelpers.h"

namespace contacts_test {

using tavuro_test::CGatewayStandIn;
using tavuro_test::CProsodyServer;
using tavuro_test::CXmppPeer;
using tavuro_test::JsonQuote;
using tavuro_test::PumpUntil;
using tavuro_test::WaitUntil;
typedef std::vector<std::string> Strings;

inline std::string U8(const CString& text)
{
  return ToUtf8String(text);
}
inline CString Wide(const std::string& utf8)
{
  return CString::FromUtf8(utf8.c_str());
}

// The ids of a buddy-list record, sorted.
inline Strings IdsOf(IBuddyList* list)
{
  Strings ids;
  if (list == nullptr)
    return ids;
  CBuddyPtrList contacts;
  list->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;)
    ids.push_back(U8(contacts.GetNext(pos)->getTavuroID()));
  list->clearCopyOfList(contacts);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// ---- The test main window ---------------------------------------------------

// What the test's scenario is handed on the UI thread.
struct CScenarioContext;
typedef std::function<void(CScenarioContext&)> SCENARIO;

// The account the test main window signs in with, and the scenario.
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

// A new record of the UI's data factory, as its part of the code.
template <class Part>
Part* NewRecordPart(CViewContext* context, tagCONTAINER_DATATYPE code)
{
  IGlobalConfig2* config = context != nullptr ? context->GetConfig() : nullptr;
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(code, &record) != 1)
    return nullptr;
  TReleaseRef<IDataContainer> held(record);
  return RecordPart<Part>(record, code);
}

// The main window as the contact dialogs meet it: its buddy list keeps
// copies of the listed and of the blocked contacts as the real one does.
class CTestMainDlg : public CORVDlg, public IDlgMain, public IBuddyListCtrl {
public:
  CTestMainDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_MAIN, owner, context) {}
  ~CTestMainDlg() override
  {
    if (m_buddies != nullptr)
      m_buddies->Release();
    if (m_blocked != nullptr)
      m_blocked->Release();
  }

  void ShowSignInPanel(BOOL) override {}
  void ShowConnecting(BOOL) override { GetViewContext()->GetViewLayer()->SetFlags(VIEW_STATE_CONNECTING); }
  void ShowSignedInPanel(BOOL) override {}
  void ShowBuddyList() override
  {
    Records();
    IBuddyList* listed = GetViewContext()->GetBuddyList();
    CBuddyPtrList contacts;
    if (listed != nullptr)
      listed->getList(contacts);
    for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;)
      AddBuddy(contacts.GetNext(pos));
    if (listed != nullptr)
      listed->clearCopyOfList(contacts);
  }
  void RefreshOwnProfile() override {}
  void SaveCustomStatuses() override {}
  void SetStatusDisplay(int, CString) override {}
  void EnableIdleWatch(BOOL) override {}
  void SetTrayIconState(int) override {}
  void AutoSignIn() override;
  BOOL IsSignInHidden() override { return FALSE; }
  void SetOwnNameText(CString) override {}
  int GetIdleMinutes() override { return 10; }
  IBuddyListCtrl* GetBuddyListCtrl() override { return this; }

  int AddBuddy(IBuddyProfile* contact) override
  {
    Records();
    const CString id = contact->getTavuroID();
    if (m_buddies->getBuddyProfileRecord(id) != nullptr)
      return 0;
    m_buddies->addBuddyRecord(contact);
    m_blocked->removeBuddyRecord(id);
    return 1;
  }
  int RemoveBuddy(IBuddyProfile* contact) override
  {
    Records();
    return m_buddies->removeBuddyRecord(contact->getTavuroID()) ? 1 : 0;
  }
  int UpdateBuddy(IBuddyProfile* contact) override
  {
    Records();
    const CString id = contact->getTavuroID();
    if (m_blocked->getBuddyProfileRecord(id) != nullptr)
      m_blocked->updateBuddyRecord(id, contact);
    else if (m_buddies->getBuddyProfileRecord(id) == nullptr)
      AddBuddy(contact);
    else
      m_buddies->updateBuddyRecord(id, contact);
    return 1;
  }
  void SetBlockedList(IBuddyList* blocked) override
  {
    Records();
    CBuddyPtrList before;
    m_blocked->getList(before);
    for (POSITION pos = before.GetHeadPosition(); pos != nullptr;) {
      IBuddyProfile* contact = before.GetNext(pos);
      if (blocked->getBuddyProfileRecord(contact->getTavuroID()) == nullptr)
        m_buddies->addBuddyRecord(contact);
    }
    m_blocked->clearCopyOfList(before);
    m_blocked->clearList();
    CBuddyPtrList now;
    blocked->getList(now);
    for (POSITION pos = now.GetHeadPosition(); pos != nullptr;) {
      IBuddyProfile* contact = now.GetNext(pos);
      IBuddyProfile* listed = m_buddies->getBuddyProfileRecord(contact->getTavuroID());
      m_blocked->addBuddyRecord(listed != nullptr ? listed : contact);
      m_buddies->removeBuddyRecord(contact->getTavuroID());
    }
    blocked->clearCopyOfList(now);
  }
  void BlockBuddy(IBuddyProfile* contact) override
  {
    Records();
    if (m_buddies->getBuddyProfileRecord(contact->getTavuroID()) == nullptr)
      return;
    m_blocked->addBuddyRecord(contact);
    m_buddies->removeBuddyRecord(contact->getTavuroID());
  }
  void RestoreBuddy(IBuddyProfile* contact) override
  {
    Records();
    IBuddyProfile* blocked = m_blocked->getBuddyProfileRecord(contact->getTavuroID());
    if (blocked == nullptr || m_buddies->getBuddyProfileRecord(contact->getTavuroID()) != nullptr)
      return;
    m_buddies->addBuddyRecord(blocked);
    m_blocked->removeBuddyRecord(contact->getTavuroID());
  }
  void Clear() override
  {
    Records();
    m_buddies->clearList();
    m_blocked->clearList();
  }
  IBuddyList* GetBuddies() const override { return m_buddies; }
  IBuddyList* GetBlocked() const override { return m_blocked; }

private:
  void Records()
  {
    if (m_buddies == nullptr)
      m_buddies = NewRecordPart<IBuddyList>(GetViewContext(), CDT_BUDDY_LIST);
    if (m_blocked == nullptr)
      m_blocked = NewRecordPart<IBuddyList>(GetViewContext(), CDT_BUDDY_LIST);
  }

  IBuddyList* m_buddies = nullptr;
  IBuddyList* m_blocked = nullptr;
};

// ---- The test chat window ---------------------------------------------------

// What the chat windows were asked, in order: "<call> <argument>".
inline Strings& ChatCalls()
{
  static Strings s_calls;
  return s_calls;
}

class CTestChatDlg : public CORVDlg, public IDlgSendMsg {
public:
  CTestChatDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_CHAT, owner, context) {}
  ~CTestChatDlg() override
  {
    if (m_contact != nullptr)
      m_contact->Release();
  }

  void AttachPluginToolbar(CString key) override { Record("AttachPluginToolbar " + U8(key)); }
  void SetContactState(int state) override { Record("SetContactState " + std::to_string(state)); }
  void SetBuddyInfo(IBuddyProfile* contact) override
  {
    if (m_contact != nullptr)
      m_contact->Release();
    m_contact = contact;
    m_medium = SEND_MEDIUM_PC;  // taking a contact decides the medium anew
    Record("SetBuddyInfo " + (contact != nullptr ? U8(contact->getTavuroID()) : std::string("null")));
  }
  void SetFlagPair(int value) override { Record("SetFlagPair " + std::to_string(value)); }
  void SetSendMedium(int medium) override
  {
    m_medium = medium;
    Record("SetSendMedium " + std::to_string(medium));
  }
  void ShowIncomingMessage(IDataContainer*) override { Record("ShowIncomingMessage"); }
  void RefreshTexts() override {}
  void ClearConversation() override {}
  void SetFocusOnShow(BOOL) override {}

  IBuddyProfile* Contact() const { return m_contact; }
  int Medium() const { return m_medium; }
  // A chat message to the window's contact, as its send button sends it.
  void Send(const CString& text)
  {
    TReleaseRef<IMessage> message(NewRecordPart<IMessage>(GetViewContext(), CDT_MESSAGE));
    IUserProfile* own = GetViewContext()->GetOwnProfile();
    if (!message || own == nullptr || m_contact == nullptr)
      return;
    message->setSender(own->getTavuroID());
    message->setRecipient(m_contact->getTavuroID());
    message->setMessage(text);
    message->setSendMedium(static_cast<tagSEND_MEDIUM>(m_medium));
    GetEventDialog()->SendViewEvent(message.Get(), EVT_SEND_MESSAGE);
  }

private:
  void Record(const std::string& call) { ChatCalls().push_back(call); }

  IBuddyProfile* m_contact = nullptr;
  int m_medium = SEND_MEDIUM_PC;
};

// ---- The scenario's view of the running client -------------------------------

struct CScenarioContext {
  CViewContext* view = nullptr;

  CViewDlgMgr* Dialogs() const { return view->GetDialogManager(); }
  CViewDlgEvent* Events() const { return Dialogs()->GetEventDialog(); }
  IGlobalConfig2* Config() const { return view->GetConfig(); }
  CTestMainDlg* Main() const { return dynamic_cast<CTestMainDlg*>(Dialogs()->GetDialog(DLG_MAIN)); }
  bool SignedIn() const { return view->GetSessionState() == VIEW_STATE_SIGNED_IN; }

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

  // Real input on a control of a dialog: a click in its middle.
  static void Click(CWnd* dialog, UINT id)
  {
    HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id));
    RECT rect = {};
    ::GetClientRect(control, &rect);
    tavuro_test::ClickClient(control, rect.right / 2, rect.bottom / 2);
  }
  // Clicks into an edit, selects what it holds and types the text.
  static void Type(CWnd* dialog, UINT id, const std::string& utf8)
  {
    Click(dialog, id);
    tavuro_test::KeyChord({VK_CONTROL, 'A'});
    tavuro_test::PressKey(VK_DELETE);
    if (!utf8.empty())
      tavuro_test::TypeText(utf8);
    // Typed keys can still be queued on a loaded machine: wait until the
    // field's text has stayed the same for a while.
    std::string before = Text(dialog, id);
    DWORD still = GetTickCount();
    const DWORD end = still + 3000;
    while (static_cast<int>(end - GetTickCount()) > 0 && GetTickCount() - still < 150) {
      tavuro_test::PumpFor(20);
      const std::string now = Text(dialog, id);
      if (now != before) {
        before = now;
        still = GetTickCount();
      }
    }
  }
  static std::string Text(CWnd* dialog, UINT id)
  {
    CString text;
    ::GetDlgItemTextW(dialog->GetSafeHwnd(), static_cast<int>(id), text.GetBuffer(1024), 1024);
    text.ReleaseBuffer();
    return U8(text);
  }
  static bool Visible(CWnd* window) { return window->GetSafeHwnd() != nullptr && ::IsWindowVisible(window->GetSafeHwnd()); }
  static bool ItemVisible(CWnd* dialog, UINT id)
  {
    HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id));
    return item != nullptr && ::IsWindowVisible(item);
  }
  static bool ItemEnabled(CWnd* dialog, UINT id)
  {
    HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), static_cast<int>(id));
    return item != nullptr && ::IsWindowEnabled(item);
  }

  // Sends the contact's block request as the buddy list's menu does.
  void Block(const std::string& id) const
  {
    TReleaseRef<IBuddyProfile> contact(NewRecordPart<IBuddyProfile>(view, CDT_BUDDY_PROFILE));
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contact.Get(), CDT_USER_PROFILE));
    user->setTavuroID(Wide(id));
    Events()->SendViewEvent(contact.Get(), EVT_BLOCK_BUDDY);
  }

  // Screenshots of what is shown, in the current skin and in every other
  // one (<name>-<skin>.png), the current skin back afterwards.
  void Shoot(const std::string& name) const
  {
    CStringArray names;
    CSkinManager::GetInstance()->GetSkinNames(&names);
    const CString current = Dialogs()->GetCurrentSkinName();
    { tavuro_test::CScreenshot shot(name + "-" + SkinTag(current)); }
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      if (names[i].CompareNoCase(current) == 0)
        continue;
      Dialogs()->SelectSkin(names[i]);
      tavuro_test::CScreenshot shot(name + "-" + SkinTag(names[i]));
    }
    Dialogs()->SelectSkin(current);
    tavuro_test::PumpFor(100);
  }
  static std::string SkinTag(const CString& skin)
  {
    std::string tag;
    for (char c : U8(skin))
      if (isalnum(static_cast<unsigned char>(c)))
        tag += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return tag;
  }

  // The listed and blocked contacts of the main window.
  Strings Listed() const { return IdsOf(Main()->GetBuddies()); }
  Strings Blocked() const { return IdsOf(Main()->GetBlocked()); }
  // The view context's buddy-list record.
  Strings Recorded() const { return IdsOf(view->GetBuddyList()); }
};

inline void CTestMainDlg::AutoSignIn()
{
  ShowWindow(SW_HIDE);
  CScenarioContext context;
  context.view = GetViewContext();
  TReleaseRef<IUserProfile> account(NewRecordPart<IUserProfile>(context.view, CDT_USER_PROFILE));
  account->setTavuroID(Wide(RunSetup().user));
  account->setPassword(Wide(RunSetup().password));
  account->setStatus(STATUS_AVAILABLE);
  context.Events()->SendViewEvent(account.Get(), EVT_LOGIN);
  if (PumpUntil([&] { return context.SignedIn(); }, 30000)) {
    if (RunSetup().scenario)
      RunSetup().scenario(context);
  } else {
    ADD_FAILURE() << "the client did not sign in as " << RunSetup().user << " (session state "
                  << context.view->GetSessionState() << ")";
  }
  context.view->GetViewLayer()->Stop();
}

// ---- The test fixture ------------------------------------------------------------

// The suite's Prosody and its accounts.
struct CServerSetup {
  std::string moduleOptions;
  Strings accounts;  // password "pw" each
  // Stores written before the start: (store, user, Lua table).
  std::vector<std::tuple<std::string, std::string, std::string>> stores;
};

class ContactsTest : public ::testing::Test {
protected:
  static void StartServer(const CServerSetup& setup)
  {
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

  ContactsTest()
    : m_folder(controller_test::FILE_TESSIK | controller_test::FILE_UTILS | controller_test::FILE_CONTROLLER |
               controller_test::FILE_BRAND | controller_test::FILE_LANGUAGE)
  {
  }

  void SetUp() override
  {
    ASSERT_NE(s_server, nullptr);
    ChatCalls().clear();
    RunSetup() = CRunSetup();
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CTestMainDlg>, FALSE);
    CViewDlgMgr::RegisterDialogClass(DLG_CHAT, &NewViewDialog<CTestChatDlg>, FALSE);
    const std::string app = tavuro_test::AppDirUnix();
    for (const char* module : {"TavuroXMPP", "TavuroWS", "Plugin", "TavuroUI"})
      ASSERT_TRUE(controller_test::CopyModuleFiles(app, module, m_folder.Unix())) << module;
    const std::string source = tavuro_test::SourceDirUnix();
    controller_test::Shell("cp -r '" + source + "/data/Skins' '" + source + "/data/ui.ini' '" + m_folder.Unix() + "/'");
    m_gateway.reset(new CGatewayStandIn(m_folder.Path("ws.ini")));
    ASSERT_NE(m_gateway->Port(), 0);
    WriteWsIni();
    // Two controllers start one after the other in a test: the second copy
    // check is skipped while the probe mutex exists.
    static HANDLE s_probe = ::CreateMutexW(nullptr, FALSE, L"TavuroIMV4-multiple-instance");
    ASSERT_NE(s_probe, nullptr);
    // The settings' texts are encrypted with the user's own key pair, which
    // the first start makes; the second start reads them.
    {
      controller_test::CControllerPtr first = controller_test::NewController(m_folder);
      ASSERT_EQ(first->StartApplication(), S_OK) << Joined(BoxTexts()) << ComponentStates(*first);
      const std::string settings =
        config_test::TransformSections(&first->GetConfig(), CJsonValue::parse(ConnectionSettings()), true)
          .dump();
      first->StopApplication();
      first.reset();
      controller_test::WriteFileBytes(m_folder.Path("tavuroV5.json"), config_test::Utf16File(settings));
    }
    m_controller = controller_test::NewController(m_folder);
    ASSERT_EQ(m_controller->StartApplication(), S_OK) << Joined(BoxTexts()) << ComponentStates(*m_controller);
  }

  void TearDown() override
  {
    if (m_controller)
      m_controller->StopApplication();
    m_controller.reset();
    m_gateway.reset();
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, nullptr, FALSE);
    CViewDlgMgr::RegisterDialogClass(DLG_CHAT, nullptr, FALSE);
  }

  // Signs in as user and runs the scenario on the UI thread; the client
  // stops when it returns.
  void Run(const std::string& user, const SCENARIO& scenario)
  {
    RunSetup().user = user;
    RunSetup().scenario = scenario;
    m_controller->RunApplication();
    if (HasFailure())
      ADD_FAILURE() << "server journal:\n" << s_server->Journal() << "\nboxes:\n" << Joined(BoxTexts())
                    << "\nprosody log:\n" << tavuro_test::ReadWholeFile(s_server->Dir() + "/prosody.log").substr(0, 6000);
  }
  static std::string ComponentStates(CController& controller)
  {
    std::string states;
    for (tagAPPCOM_ID key : {APPCOM_DATAFACTORY, APPCOM_UTILS, APPCOM_WS, APPCOM_PLUGIN, APPCOM_VIEW, APPCOM_XMPP}) {
      CApplicationComponent* component = controller.GetComponent(key);
      states += std::to_string(key) + ":" + std::to_string(component->GetState()) + " " + U8(component->GetPath()) + "\n";
    }
    return states;
  }
  static std::string Joined(const Strings& texts)
  {
    std::string all;
    for (const std::string& text : texts)
      all += text + "\n";
    return all;
  }

  // The texts and captions of the message boxes shown so far.
  Strings BoxTexts() const
  {
    Strings texts;
    for (const auto& call : m_boxes.Calls())
      texts.push_back(call.text);
    return texts;
  }
  std::string LastBox() const
  {
    auto calls = m_boxes.Calls();
    return calls.empty() ? std::string() : calls.back().text;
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

  // The text of a Prosody store file of a user ("roster", "blocklist").
  static std::string Store(const std::string& store, const std::string& user)
  {
    return tavuro_test::ReadWholeFile(s_server->DataDir() + "/localhost/" + store + "/" +
                                      tavuro_test::ProsodyStoreName(user) + ".dat");
  }
  // Whether the user's block list on the server holds the contact.
  static bool ServerBlocks(const std::string& user, const std::string& contact)
  {
    // An entry of the start holds true, one blocked later its time.
    return Store("blocklist", user).find("[\"" + contact + "@localhost\"] = ") != std::string::npos;
  }
  // Pumps the UI thread until the server's block list of the user holds
  // (or no longer holds) each of the contacts.
  static bool WaitServerBlocks(const std::string& user, const Strings& contacts, bool blocked, DWORD ms = 10000)
  {
    return PumpUntil(
      [&] {
        for (const std::string& contact : contacts)
          if (ServerBlocks(user, contact) != blocked)
            return false;
        return true;
      },
      ms);
  }

  // The test's own changes to the ws.ini the client and the gateway read
  // (the bounds and waits of calls), before the client starts.
  virtual void EditWsIni(std::string& /*text*/) {}

  static inline CProsodyServer* s_server = nullptr;

  controller_test::CAppFolder m_folder;
  std::unique_ptr<CGatewayStandIn> m_gateway;
  tavuro_test::CMessageBoxRecorder m_boxes;
  controller_test::CControllerPtr m_controller;

private:
  // The connection settings: the suite's Prosody over TCP.
  static std::string ConnectionSettings()
  {
    return "{\"v\":\"6.0\",\"c\":{\"d\":\"localhost\",\"s\":\"127.0.0.1\",\"bosh\":\"127.0.0.1:" +
           std::to_string(s_server->HttpPort()) + "\",\"p\":\"" + std::to_string(s_server->C2sPort()) +
           "\",\"_w\":false},\"s\":{\"p\":\"\",\"s\":\"Default V.5 Tavuro Theme\",\"l\":\"TavuroDefault "
           "English\",\"i\":15,\"sb\":11,\"as\":false}}";
  }

  // The shipped ws.ini with the gateway's address, read by the gateway too.
  void WriteWsIni()
  {
    std::string text = tavuro_test::ReadWholeFile(tavuro_test::SourceDirUnix() + "/data/ws.ini");
    const std::string shipped = "http://127.0.0.1:18480";
    for (size_t at = text.find(shipped); at != std::string::npos; at = text.find(shipped, at + 1))
      text.replace(at, shipped.size(), m_gateway->Origin());
    EditWsIni(text);
    controller_test::WriteFileBytes(m_folder.Path("ws.ini"), text);
  }
};

} // namespace contacts_test
