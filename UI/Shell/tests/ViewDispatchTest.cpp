// The UI's event dispatch through the real controller: each event of the
// XMPP layer and each web-service reply, by what it does to the records,
// the session state, the windows and the message boxes; replies that are
// not the UI's, or not any more, are left alone.
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IMessage.h"
#include "Shared/ISystemMessage.h"
#include "UI/Shell/tests/ViewTestHost.h"

namespace {

using namespace view_test;

class ViewDispatchTest : public ViewTest {
protected:
  CViewContext* m_context = nullptr;

  CViewDlgEvent* Events() { return m_context->GetViewLayer()->GetEventDialog(); }
  int State() { return m_context->GetViewLayer()->GetFlags(); }
  bool Listed(const char* id) { return m_context->GetBuddyList()->getBuddyProfileRecord(Wide(id)) != nullptr; }
  // Whether the dialog of key is shown; it is hidden again for the next
  // case.
  bool ShownOnce(UINT key)
  {
    const bool shown = Shown(key);
    if (shown)
      m_context->GetDialogManager()->GetDialog(key)->ShowWindow(SW_HIDE);
    return shown;
  }
  bool Shown(UINT key)
  {
    CORVDlg* dialog = m_context->GetDialogManager()->GetDialog(key);
    return dialog != nullptr && dialog->IsWindowVisible();
  }
  std::string LastBox()
  {
    std::vector<std::string> texts = BoxTexts();
    return texts.empty() ? std::string() : texts.back();
  }

  void FireXmpp(DWORD eventId, IDataContainer* data = nullptr) { Xmpp()->Fire(eventId, APPCOM_XMPP, data); }
  void FireBuddy(DWORD eventId, const char* id)
  {
    TReleaseRef<IBuddyProfile> buddy(NewBuddy(id));
    FireXmpp(eventId, buddy.Get());
  }
  void FireList(DWORD eventId, const std::vector<std::string>& ids)
  {
    TReleaseRef<IBuddyList> list(NewList(ids));
    FireXmpp(eventId, list.Get());
  }

  // Sends a call as the UI does and hands back the request the web-service
  // layer received.
  IWebRequest* Send(const char* call, CMapStringToString* params = nullptr)
  {
    Ws()->KeepData(EVT_WEB_REQUEST);
    // Requests an earlier reply sent on its own are not this one.
    while (TReleaseRef<IDataContainer>(Ws()->TakeData(EVT_WEB_REQUEST, 0)))
      ;
    Events()->SendWebRequest(Wide(call), params);
    TReleaseRef<IDataContainer> data(Ws()->TakeData(EVT_WEB_REQUEST, 2000));
    return RecordPart<IWebRequest>(data.Get(), CDT_WEB_REQUEST);
  }
  // The web service's reply to it.
  void Answer(IWebRequest* request, int status, tagAPPCOM_ID source = APPCOM_WS)
  {
    const BYTE body[] = "{}";
    request->SetResponse(status, 0, body, 2);
    if (source == APPCOM_WS) {
      Ws()->Fire(EVT_WEB_RESPONSE, source, request);
      return;
    }
    // No ring member fires under APPCOM_NETWORK: such a reply is handed to
    // the layer directly.
    TReleaseRef<IApplicationEvent> evt(NewPart<IApplicationEvent>(CDT_APPLICATION_EVENT));
    evt->SetParameters(EVT_WEB_RESPONSE, source, request);
    m_context->GetViewLayer()->HandleEvent(evt.Get());
  }
};

TEST_F(ViewDispatchTest, EachXmppEventHasItsEffect)
{
  struct CASE {
    const char* what;
    std::function<void()> fire;
    std::vector<std::string> calls;  // asked of the windows, in this order
    int state;                       // the session state after (-1: any)
    const char* box;                 // key of the box shown; null: none
    std::function<bool()> check;     // and what else holds
  };
  Run([&](CViewContext* context) {
    m_context = context;
    SignIn("alice@example.com", {"bob", "carol"});
    const CASE cases[] = {
      {"a contact added", [&] { FireBuddy(EVT_BUDDY_ADDED, "dave"); }, {"AddBuddy dave"}, 3, "",
       [&] { return Listed("dave") && LastBox() == "dave has been added to your buddy list."; }},
      {"a contact removed", [&] { FireBuddy(EVT_BUDDY_REMOVED, "dave"); }, {"RemoveBuddy dave"}, 3, nullptr,
       [&] { return !Listed("dave"); }},
      {"an unlisted contact updated", [&] { FireBuddy(EVT_BUDDY_UPDATED, "zed"); }, {"UpdateBuddy zed"}, 3, nullptr,
       [&] { return !Listed("zed") && m_context->GetBuddyList()->size() == 2; }},
      {"a listed contact's state", [&] { FireBuddy(EVT_BUDDY_STATE_CHANGED, "bob"); }, {"UpdateBuddy bob"}, 3, nullptr,
       [&] { return Listed("bob"); }},
      {"a block confirmed", [&] { FireList(EVT_BLOCK_CONFIRMED, {"bob"}); }, {"BlockBuddy bob"}, 3, "",
       [&] { return !Listed("bob") && LastBox() == "bob has been blocked."; }},
      {"contacts inserted", [&] { FireList(EVT_BUDDIES_INSERT, {"bob"}); }, {"RestoreBuddy bob"}, 3, nullptr,
       [&] { return Listed("bob"); }},
      {"the blocked list", [&] { FireList(EVT_BLOCK_LIST_CHANGED, {"x", "y"}); }, {"SetBlockedList 2"}, 3, nullptr,
       nullptr},
      {"a buddy profile", [&] { FireBuddy(EVT_SHOW_BUDDY_PROFILE, "carol"); }, {"param 2 data"}, 3, nullptr,
       [&] { return Shown(DLG_BUDDY_PROFILE); }},
      {"an undeliverable message", [&] { FireXmpp(EVT_MESSAGE_UNDELIVERABLE); }, {}, 3, nullptr,
       [&] { return Shown(DLG_TEXT_TO_MAIL); }},
      {"a message from a listed contact", [&] {
         TReleaseRef<IMessage> message(NewPart<IMessage>(CDT_MESSAGE));
         message->setSender(L"carol");
         FireXmpp(EVT_MESSAGE_RECEIVED, message.Get());
       }, {}, 3, nullptr, [&] {
         return m_context->GetDialogManager()->GetChatWindowCount() == 1 &&
                m_context->GetDialogManager()->FindChatWindow(L"carol") != nullptr;
       }},
      {"a message from a sender who is no contact", [&] {
         TReleaseRef<IMessage> message(NewPart<IMessage>(CDT_MESSAGE));
         message->setSender(L"zed");
         FireXmpp(EVT_MESSAGE_RECEIVED, message.Get());
       }, {}, 3, nullptr, [&] {
         return m_context->GetDialogManager()->GetChatWindowCount() == 1 &&
                m_context->GetDialogManager()->FindChatWindow(L"zed") == nullptr;
       }},
      {"a system message without text", [&] {
         TReleaseRef<ISystemMessage> message(NewPart<ISystemMessage>(CDT_SYSTEM_MESSAGE));
         message->SetParameters1(L"PC-NO-UPDATE");
         FireXmpp(EVT_SYSTEM_MESSAGE, message.Get());
       }, {}, 3, "PC-NO-UPDATE", nullptr},
      {"no update, handed over by the controller", [&] {
         // The controller hands this one straight to the layer (the ring
         // never offers a sender's event back to it).
         TReleaseRef<IApplicationEvent> evt(NewPart<IApplicationEvent>(CDT_APPLICATION_EVENT));
         evt->SetParameters(EVT_NO_UPDATE_AVAILABLE, APPCOM_VIEW, nullptr);
         m_context->GetViewLayer()->HandleEvent(evt.Get());
       }, {}, 3, "PC-NO-UPDATE", nullptr},
      {"no update under another source", [&] { FireXmpp(EVT_NO_UPDATE_AVAILABLE); }, {}, 3, nullptr, nullptr},
      {"a plug-in's source", [&] { Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_PLUGIN, nullptr); }, {}, 3, nullptr, nullptr},
      {"an unknown id", [&] { FireXmpp(0x01000077); }, {}, 3, nullptr, nullptr},
      {"signed out while signed in", [&] { FireXmpp(EVT_LOGGED_OUT); },
       {"SaveCustomStatuses", "SetTrayIconState 0", "ShowSignedInPanel 0", "Clear", "ShowSignInPanel 1"}, 1,
       nullptr, [&] { return m_context->GetBuddyList()->size() == 0 && !Shown(DLG_BUDDY_PROFILE); }},
      {"connecting", [&] { FireXmpp(EVT_SHOW_CONNECTING); }, {"ShowConnecting 1"}, 2, nullptr, nullptr},
      {"signed out while connecting", [&] { FireXmpp(EVT_LOGGED_OUT); },
       {"ShowSignInPanel 1", "SetTrayIconState 0", "EnableIdleWatch 0"}, 1, nullptr,
       [&] { return !Called("SaveCustomStatuses"); }},
      {"a failed sign-in", [&] { FireXmpp(EVT_LOGIN_FAILED); }, {"ShowSignInPanel 1"}, 1, "PC-LOGIN-ERR1", nullptr},
      {"a frozen account", [&] { FireXmpp(EVT_ACCOUNT_FROZEN); }, {"ShowSignInPanel 1"}, 1, "PC-LOGIN-FREEZE",
       nullptr},
      {"the buddy list", [&] { FireList(EVT_BUDDY_LIST_RECEIVED, {"erin"}); }, {"ShowBuddyList"}, 3, nullptr,
       [&] { return Listed("erin"); }},
    };
    for (const CASE& c : cases) {
      SCOPED_TRACE(c.what);
      Calls().clear();
      m_boxes.Clear();
      c.fire();
      size_t at = 0;
      for (const std::string& expected : c.calls) {
        while (at < Calls().size() && Calls()[at] != expected)
          ++at;
        EXPECT_LT(at, Calls().size()) << "not asked (in order): " << expected;
      }
      if (c.calls.empty())
        for (const std::string& call : Calls())
          EXPECT_EQ(call.rfind("param", 0), 0u) << "unexpected: " << call;
      if (c.state >= 0)
        EXPECT_EQ(State(), c.state);
      // "": the check looks at the box itself.
      if (c.box == nullptr)
        EXPECT_TRUE(BoxTexts().empty()) << LastBox();
      else if (c.box[0] != 0)
        EXPECT_EQ(LastBox(), MessageText(c.box));
      if (c.check)
        EXPECT_TRUE(c.check());
    }
  });
}

// The own profile starts the session: the status goes out (invisible when
// the user signs in hidden) and the start-up calls carry the user's id.
TEST_F(ViewDispatchTest, TheOwnProfileSendsTheStatusAndTheSessionCalls)
{
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "signed in hidden" : "visible");
    if (hidden) {
      Stop();
      m_stopped = false;
      m_controller = controller_test::NewController(m_folder);
      ASSERT_EQ(m_controller->StartApplication(), S_OK);
    }
    SignInHidden() = hidden;
    Run([&](CViewContext* context) {
      Ws()->KeepData(EVT_WEB_REQUEST);
      Xmpp()->KeepData(EVT_SET_STATUS);
      // The status the account left with comes back at sign-in: away, with
      // its selected text.
      TReleaseRef<IUserProfile> account(NewPart<IUserProfile>(CDT_USER_PROFILE));
      account->setTavuroID(L"alice@example.com");
      account->setStatus(STATUS_AWAY);
      TReleaseRef<IUserProfile_01> saved(RecordPart<IUserProfile_01>(account.Get(), CDT_USER_PROFILE_01));
      saved->AddStatus(new eSAVED_STATUS(STATUS_AWAY, L"lunch", 11113, true));
      m_controller->GetConfig().SaveAccount(account.Get(), 0, 1);
      TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
      profile->setTavuroID(L"alice@example.com");
      profile->setPassword(L"secret");
      profile->setStatus(STATUS_AWAY);
      profile->setStatusMessage(L"lunch");
      FireXmpp(EVT_USER_PROFILE_RECEIVED, profile.Get());
      TReleaseRef<IDataContainer> sent(Xmpp()->TakeData(EVT_SET_STATUS, 2000));
      TReleaseRef<IUserProfile> status(RecordPart<IUserProfile>(sent.Get(), CDT_USER_PROFILE));
      ASSERT_TRUE(status);
      EXPECT_EQ(status->getStatus(), hidden ? STATUS_INVISIBLE : STATUS_AWAY);
      EXPECT_TRUE(Called(hidden ? "SetStatusDisplay 7 " : "SetStatusDisplay 2 lunch"));
      std::vector<std::string> calls;
      for (;;) {
        TReleaseRef<IDataContainer> data(Ws()->TakeData(EVT_WEB_REQUEST, 200));
        TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(data.Get(), CDT_WEB_REQUEST));
        if (!request)
          break;
        CString msisdn;
        request->GetParam(L"{msisdn}", msisdn);
        calls.push_back(U8(request->GetName()) + " " + U8(msisdn));
      }
      // The alert calls only for an account that does not also reach a phone.
      std::vector<std::string> expected = {"profile_get_userprofile alice", "settings_get alice"};
      if (!context->GetOwnProfile()->isUnifiedAccount())
        expected.insert(expected.begin(), {"alert_get_settings alice", "alert_get_list alice"});
      EXPECT_EQ(calls, expected);
    });
  }
}

TEST_F(ViewDispatchTest, OnlyTheUIsOwnPendingRepliesAreTakenEachOnce)
{
  Run([&](CViewContext* context) {
    m_context = context;
    SignIn();
    TReleaseRef<IWebRequest> request(Send("credits_get"));
    ASSERT_TRUE(request);
    const int id = request->GetRequestId();
    // A request of its own that the UI never sent.
    TReleaseRef<IWebRequest> stranger(NewPart<IWebRequest>(CDT_WEB_REQUEST));
    stranger->SetName(L"credits_get");
    // A request whose id has the same low 16 bits as the pending one.
    IWebRequest* twin = nullptr;
    while (twin == nullptr) {
      IWebRequest* next = NewPart<IWebRequest>(CDT_WEB_REQUEST);
      if (next->GetRequestId() == id + 65536)
        twin = next;
      else
        next->Release();
    }
    TReleaseRef<IWebRequest> twinRef(twin);
    twin->SetName(L"credits_get");

    struct CASE {
      const char* what;
      IWebRequest* reply;
      bool taken;
    };
    const CASE cases[] = {
      {"never sent", stranger.Get(), false},
      {"the 65,537th id after the pending one", twin, false},
      {"the pending one", request.Get(), true},
      {"the pending one again", request.Get(), false},
    };
    for (const CASE& c : cases) {
      SCOPED_TRACE(c.what);
      Calls().clear();
      Answer(c.reply, 200);
      EXPECT_EQ(ShownOnce(DLG_CREDITS), c.taken);
    }
    EXPECT_FALSE(Events()->IsPendingRequest(static_cast<UINT>(id)));
    // A reply under APPCOM_NETWORK counts as one of the web service's.
    TReleaseRef<IWebRequest> again(Send("credits_get"));
    Calls().clear();
    Answer(again.Get(), 200, APPCOM_NETWORK);
    EXPECT_TRUE(ShownOnce(DLG_CREDITS));
  });
}

TEST_F(ViewDispatchTest, RepliesSucceedOnlyWithASuccessStatus)
{
  struct CASE {
    const char* call;
    int status;
    const char* box;  // key of the box shown, null for none
    const char* effect;  // the effect that must (or, with !, must not) follow
  };
  const CASE cases[] = {
    {"credits_get", 200, nullptr, "credits"},
    {"credits_get", 299, nullptr, "credits"},
    {"credits_get", 300, "PC-ERROR", "!credits"},
    {"credits_get", 199, "PC-ERROR", "!credits"},
    {"credits_get", 0, "PC-ERROR", "!credits"},
    {"credits_get", -1, "PC-ERROR", "!credits"},
    {"password_change", 200, "PC-EPASS-OK", "password"},
    {"password_change", 204, "PC-EPASS-OK", "password"},
    {"password_change", 302, "PC-ERROR", "!password"},
    {"password_change", 399, "PC-ERROR", "!password"},
    {"password_change", 500, "PC-ERROR", "!password"},
    {"password_change", 0, "PC-ERROR", "!password"},
    {"archive_clear_all", 200, nullptr, nullptr},
    {"archive_clear_all", 0, "PC-ERROR", nullptr},
    {"settings_set", 204, nullptr, nullptr},
    {"settings_set", 0, "PC-ERROR", nullptr},
    {"settings_set", 301, "PC-ERROR", nullptr},
    {"settings_get", 0, "PC-ERROR", nullptr},
    {"settings_get", 302, "PC-ERROR", nullptr},
    {"wallet", 200, nullptr, nullptr},
    {"wallet", 0, "PC-ERROR", nullptr},
    {"wallet", 404, "PC-ERROR", nullptr},
    {"profile_set_userprofile", 204, "PC-PROFILE-EMAIL-OK", "profile"},
    {"profile_set_userprofile", 200, nullptr, "profile"},
    {"profile_set_userprofile", 400, "PC-ERROR", "!profile"},
    {"profile_set_userprofile", 404, "PC-ERROR", "!profile"},
    {"profile_set_userprofile", 0, "PC-ERROR", "!profile"},
    {"profile_set_userprofile", 409, "PC-PROFILE-EMAIL-USED", "!profile"},
    {"email_is_verified", 200, nullptr, "verified"},
    {"email_is_verified", 500, "PC-ERROR", "!verified"},
    {"email_is_verified", 0, "PC-ERROR", "!verified"},
    {"password_retrieve", 404, "PC-PASS-NOACCT", nullptr},
    {"password_retrieve", 500, nullptr, nullptr},
  };
  Run([&](CViewContext* context) {
    m_context = context;
    SignIn();
    for (const CASE& c : cases) {
      SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.status));
      // A fresh own profile per case, so each effect is its own.
      TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
      profile->setTavuroID(L"alice@example.com");
      profile->setPassword(L"old");
      context->SetOwnProfile(profile.Get());
      CMapStringToString params;
      params.SetAt(L"new_password", L"new");
      params.SetAt(L"first_name", L"Zed");
      params.SetAt(L"email", L"zed@example.com");
      TReleaseRef<IWebRequest> request(Send(c.call, &params));
      ASSERT_TRUE(request);
      Calls().clear();
      m_boxes.Clear();
      Answer(request.Get(), c.status);
      EXPECT_EQ(LastBox(), c.box != nullptr ? MessageText(c.box) : std::string());
      if (c.effect == nullptr)
        continue;
      const bool expected = c.effect[0] != '!';
      const std::string effect = expected ? c.effect : c.effect + 1;
      IUserProfile* own = context->GetOwnProfile();
      TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
      bool happened = false;
      if (effect == "credits")
        happened = ShownOnce(DLG_CREDITS);
      else if (effect == "password")
        happened = own->getPassword() == L"new";
      else if (effect == "profile")
        happened = own->getFirstName() == L"Zed";
      else if (effect == "verified")
        happened = (part->getSettings() & 0x400) != 0;
      EXPECT_EQ(happened, expected) << effect;
    }
  });
}

TEST_F(ViewDispatchTest, APasswordRetrievalSaysWhereTheNewPasswordWent)
{
  struct CASE {
    const char* text;
    const char* box;
  };
  const CASE cases[] = {
    {"alice@example.com", "PC-PASS-PC"},
    {"a@b", "PC-PASS-PC"},
    {"@example.com", "PC-PASS-MOB"},
    {"4915550001", "PC-PASS-MOB"},
  };
  Run([&](CViewContext* context) {
    m_context = context;
    SignIn();
    for (const CASE& c : cases) {
      SCOPED_TRACE(c.text);
      TReleaseRef<IWebRequest> request(Send("password_retrieve"));
      TReleaseRef<IMessage> message(NewPart<IMessage>(CDT_MESSAGE));
      message->setMessage(Wide(c.text));
      request->SetData(message.Get());
      m_boxes.Clear();
      Answer(request.Get(), 200);
      EXPECT_EQ(LastBox(), MessageText(c.box));
    }
  });
}

// Without a brand (Brand.xml did not load) every path of the shell does
// what it does with one: the session's events and every reply row, message
// boxes as windows, a skin switch, a language reload, the sign-out and the
// exit with the auto-start item checked; only the auto-start writes
// nothing.
TEST_F(ViewDispatchTest, WithoutABrandEveryPathOfTheShellRunsAsWithOne)
{
  const char* const calls[] = {"credits_get",  "shutdown_api", "archive_get_all", "archive_clear_all",
                               "password_change", "alert_get_settings", "alert_get_list", "alert_clear_list",
                               "profile_get_userprofile", "profile_set_userprofile", "search_name",
                               "email_is_verified", "email_verify_update", "settings_set", "settings_get", "wallet"};
  const CString brandName = Wide(m_folder.BrandName());
  std::vector<std::string> transcripts[2];
  for (int withBrand = 1; withBrand >= 0; --withBrand) {
    SCOPED_TRACE(withBrand ? "with a brand" : "without a brand");
    if (!withBrand) {
      Stop();
      m_stopped = false;
      m_controller = controller_test::NewController(m_folder);
      ASSERT_EQ(m_controller->StartApplication(), S_OK);
    }
    m_controller->GetConfig().RegDeleteValue(REGKEY_RUN, brandName);
    ITavuroBrand2* brand = m_controller->GetConfig().GetBrand();
    ASSERT_NE(brand, nullptr);
    if (!withBrand)
      m_controller->GetConfig().SetBrand(nullptr);
    std::vector<std::string>& transcript = transcripts[withBrand];
    Calls().clear();
    m_boxes.Clear();
    Run([&](CViewContext* context) {
      m_context = context;
      SignIn();
      FireBuddy(EVT_BUDDY_ADDED, "dave");
      FireList(EVT_BLOCK_CONFIRMED, {"bob"});
      for (const char* call : calls)
        for (int status : {200, 500}) {
          TReleaseRef<IWebRequest> request(Send(call));
          ASSERT_TRUE(request) << call;
          Answer(request.Get(), status);
        }
      CORVDlg* main = context->GetDialogManager()->GetDialog(DLG_MAIN);
      // A box as a window, with its credits link.
      AFX_MESSAGEBOX_HOOK recorder = AfxSetMessageBoxHook(nullptr);
      main->ShowSysMsgByKey(L"PC-NO-UPDATE", CString());
      EXPECT_EQ(main->GetChildWindowCount(), 1);
      main->CloseChildWindows();
      AfxSetMessageBoxHook(recorder);
      // To the other skin and back.
      CStringArray skins;
      CSkinManager::GetInstance()->GetSkinNames(&skins);
      const CString current = context->GetDialogManager()->GetCurrentSkinName();
      for (INT_PTR i = 0; i < skins.GetSize(); ++i)
        if (skins[i].CompareNoCase(current) != 0) {
          context->GetDialogManager()->SelectSkin(skins[i]);
          break;
        }
      context->GetDialogManager()->SelectSkin(current);
      context->SetCurrentLanguage(L"TavuroDefault Deutsch");
      context->GetDialogManager()->ReinitAllDialogs();
      FireXmpp(EVT_LOGGED_OUT);
      transcript = Calls();
      for (const std::string& text : BoxTexts())
        transcript.push_back("box: " + text);
      transcript.push_back("state " + std::to_string(State()));
      const CSettingItemTable& items = context->GetSettingItems()->GetItems();
      for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair))
        if (!pair->value->m_keyed && pair->value->m_mask == 1)
          pair->value->m_checked = TRUE;
    });
    if (!withBrand)
      m_controller->GetConfig().SetBrand(brand);
    wchar_t* value = m_controller->GetConfig().RegReadString(REGKEY_RUN, brandName);
    EXPECT_EQ(value != nullptr, withBrand == 1) << "the auto-start value";
    delete[] value;
    m_controller->GetConfig().RegDeleteValue(REGKEY_RUN, brandName);
  }
  EXPECT_GT(transcripts[1].size(), 20u);
  EXPECT_EQ(transcripts[0], transcripts[1]);
}

} // namespace
