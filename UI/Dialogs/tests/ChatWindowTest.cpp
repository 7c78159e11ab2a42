// The chat window in the whole client against Prosody and slixmpp peers:
// incoming messages open the window and show exactly what was sent, typing
// and sending with real keys reaches the peer (computer and phone), the
// character counter, links opened through the shell seam, a burst of
// messages in order, and a conversation on screen in both skins.
#include "ChatStackHost.h"

using namespace chat_test;

namespace {

typedef std::vector<std::string> Strings;

// Where text first appears in haystack after from, or npos.
size_t FindFrom(const std::string& haystack, const std::string& text, size_t from = 0)
{
  return haystack.find(text, from);
}

// Text without runs of one character (typed runs of one key can merge).
std::string Varied(size_t length)
{
  std::string text;
  while (text.size() < length)
    text += static_cast<char>('a' + text.size() % 26);
  return text;
}

std::string LongText()
{
  std::string text;
  for (int i = 0; text.size() < 10000; ++i)
    text += "word" + std::to_string(i % 10) + " ";
  text.resize(10000);
  if (text.back() == ' ')
    text.back() = 'x';
  return text;
}

} // namespace

TEST_F(ChatStackTest, APeersMessagesOpenTheWindowAndShowExactlyTheirText)
{
  Run([this](CViewContext* context) {
    std::unique_ptr<CXmppPeer> alice = StartPeer("alice");
    const struct {
      const char* what;
      std::string sent;
      std::string shown;  // as the copied transcript holds it
    } cases[] = {
      {"plain", "hello there", "hello there"},
      {"a tag", "<b>bold?</b>", "<b>bold?</b>"},
      {"an entity", "fish &amp; chips & peas", "fish &amp; chips & peas"},
      {"a script", "<script>alert('x')</script><img src=x onerror=alert(1)>",
       "<script>alert('x')</script><img src=x onerror=alert(1)>"},
      {"a line break", "line one\nline two", "line one\nline two"},
      {"quotes", "it's \"quoted\"", "it's \"quoted\""},
      {"non-ASCII", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93",
       "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93"},
      {"10,000 characters", LongText(), LongText()},
    };
    int index = 0;
    CDlgSendMsg* chat = nullptr;
    for (const auto& c : cases) {
      SendFrom(*alice, c.sent);
      if (chat == nullptr) {
        chat = WaitChat("alice");
        ASSERT_NE(chat, nullptr) << "the first message opens the window";
      }
      ASSERT_TRUE(WaitReceived(chat, index)) << c.what;
      CString id;
      id.Format(L"recipient_msg%d", index);
      const std::string markup = U8(InnerHTML(chat, id));
      for (const char* element : {"<b", "<script", "<img"})
        EXPECT_EQ(markup.find(element), std::string::npos) << c.what << ": the text made an element: " << markup.substr(0, 200);
      const std::string shown = ShownText(chat);
      EXPECT_NE(FindFrom(shown, "Alice Archer: " + Flat(c.shown)), std::string::npos)
        << c.what << ": " << shown.substr(shown.size() > 300 ? shown.size() - 300 : 0);
      if (c.sent.find('\n') != std::string::npos)
        EXPECT_NE(markup.find("line one<BR>line two"), std::string::npos) << "the line break stays: " << markup;
      ++index;
    }
    ASSERT_NE(chat, nullptr);

    // The "popup" setting and the window's state decide how it comes up.
    const struct {
      const char* popup;
      int before;  // SW_HIDE, SW_MINIMIZE or SW_RESTORE
      bool visible;
      bool iconic;
    } popups[] = {
      {"1", SW_HIDE, true, false},
      {"1", SW_MINIMIZE, true, true},
      {"1", SW_RESTORE, true, false},
      {"0", SW_HIDE, true, true},
      {"0", SW_MINIMIZE, true, true},
      {"0", SW_RESTORE, true, false},
    };
    for (const auto& p : popups) {
      CMapStringToString settings;
      settings.SetAt(L"popup", Wide(p.popup));
      context->GetSettingItems()->ApplyServerSettings(settings);
      chat->ShowWindow(SW_RESTORE);
      chat->ShowWindow(p.before);
      tavuro_test::PumpFor(100);
      const std::string body = std::string("popup ") + p.popup + " after " + std::to_string(p.before);
      SendFrom(*alice, body);
      ASSERT_TRUE(WaitReceived(chat, index++)) << body;
      EXPECT_EQ(chat->IsWindowVisible() != FALSE, p.visible) << body;
      EXPECT_EQ(chat->IsIconic() != FALSE, p.iconic) << body;
      EXPECT_NE(ShownText(chat).find(body), std::string::npos) << body;
    }

    // The same address in other letters is the same contact; a sender who
    // is no contact gets no window.
    IGlobalConfig2* config = context->GetConfig();
    TReleaseRef<IDataFactory2> factory(config->GetDataFactory());
    for (const char* sender : {"ALICE", "Alice", "mallory"}) {
      IDataContainer* record = nullptr;
      ASSERT_EQ(factory->CreateInstance(CDT_MESSAGE, &record), 1);
      if (TReleaseRef<IMessage> message{RecordPart<IMessage>(record, CDT_MESSAGE)}) {
        message->setSender(Wide(sender));
        message->setMessage(Wide(std::string("from ") + sender));
      }
      context->GetDialogManager()->PopupChatWindow(4, CString(), record);
      record->Release();
    }
    tavuro_test::PumpFor(300);
    const std::string shown = ShownText(chat);
    EXPECT_NE(shown.find("from ALICE"), std::string::npos);
    EXPECT_NE(shown.find("from Alice"), std::string::npos);
    EXPECT_EQ(shown.find("from mallory"), std::string::npos);
    EXPECT_EQ(Chat("mallory"), nullptr);
    EXPECT_EQ(context->GetDialogManager()->GetChatWindowCount(), 1) << "one window for alice in any letter case";
  });
}

TEST_F(ChatStackTest, TypingAndSendingWithRealKeysReachesThePeerOnItsComputerOrPhone)
{
  Run([this](CViewContext* context) {
    std::unique_ptr<CXmppPeer> alice = StartPeer("alice", "desk");
    std::unique_ptr<CXmppPeer> phone = StartPeer("alice", "Phone");
    context->GetDialogManager()->PopupChatWindow(5, L"alice", nullptr);
    CDlgSendMsg* chat = WaitChat("alice");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return chat->GetTranscript().IsBrowserReady() != FALSE; }, 5000));
    chat->SetForegroundWindow();
    CRect input;
    chat->GetInput().GetWindowRect(&input);
    tavuro_test::Click(input.CenterPoint());
    tavuro_test::PumpFor(100);
    ASSERT_EQ(::GetFocus(), chat->GetInput().GetSafeHwnd());

    tavuro_test::TypeText("Hi <Alice> & co");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_TRUE(alice->WaitEvent(Strings{"\"message\"", "\"body\": \"Hi <Alice> & co\""}, 0) ||
                tavuro_test::PumpUntil([&] { return alice->FindLine(Strings{"\"body\": \"Hi <Alice> & co\""}); }, 10000))
      << alice->Events();
    EXPECT_EQ(tavuro_test::WindowText(chat->GetInput().GetSafeHwnd()), "")
      << "the input is emptied and Enter leaves no line break";
    EXPECT_NE(ShownText(chat).find("Hi <Alice> & co"), std::string::npos) << "the own entry";

    // Shift+Enter is a line break inside the message.
    tavuro_test::TypeText("first line");
    tavuro_test::KeyChord({VK_SHIFT, VK_RETURN});
    tavuro_test::TypeText("second line");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_TRUE(tavuro_test::PumpUntil(
      [&] { return alice->FindLine(Strings{"first line\\n", "second line"}) ||
                   alice->FindLine(Strings{"first line\\r\\nsecond line"}); },
      10000))
      << alice->Events();

    // Enter on an empty input sends nothing.
    const size_t before = alice->Events().size();
    tavuro_test::PressKey(VK_RETURN);
    tavuro_test::PumpFor(500);
    EXPECT_EQ(alice->Events().size(), before);

    // The phone medium: the message goes to the contact's phone resource.
    CWnd* mobile = chat->GetDlgItem(IDC_CHAT_MEDIUM_MOBILE);
    ASSERT_NE(mobile, nullptr);
    if (mobile->IsWindowEnabled()) {
      CRect button;
      mobile->GetWindowRect(&button);
      tavuro_test::Click(button.CenterPoint());
    } else {
      chat->SetSendMedium(SEND_MEDIUM_MOBILE);  // what the search dialog sets for a number
      chat->GetInput().SetFocus();
    }
    tavuro_test::PumpFor(100);
    EXPECT_EQ(chat->GetSendMedium(), SEND_MEDIUM_MOBILE);
    tavuro_test::TypeText("by phone");
    tavuro_test::PressKey(VK_RETURN);
    EXPECT_TRUE(tavuro_test::PumpUntil([&] { return phone->FindLine(Strings{"\"body\": \"by phone\"", "/Phone"}); },
                                       10000))
      << phone->Events();
    EXPECT_FALSE(alice->FindLine(Strings{"\"body\": \"by phone\""})) << "not to the computer";
  });
}

TEST_F(ChatStackTest, TheCounterShowsWhatIsLeftOnThePhoneMedium)
{
  Run([this](CViewContext* context) {
    context->GetDialogManager()->PopupChatWindow(5, L"bob", nullptr);
    CDlgSendMsg* chat = WaitChat("bob");
    ASSERT_NE(chat, nullptr);
    CWnd* counter = chat->GetDlgItem(IDC_CHAT_COUNTER);
    ASSERT_NE(counter, nullptr);
    chat->SetSendMedium(SEND_MEDIUM_PC);
    EXPECT_FALSE(counter->IsWindowVisible()) << "no counter for the computer";
    chat->SetSendMedium(SEND_MEDIUM_MOBILE);
    EXPECT_TRUE(counter->IsWindowVisible());
    chat->SetForegroundWindow();
    chat->GetInput().SetFocus();
    tavuro_test::PumpFor(100);
    const struct {
      const char* typed;
      const char* counter;
    } cases[] = {
      {"hello", "155 characters left"},
      {"  ", "155 characters left"},  // blanks at the end do not count
      {"\xE6\x97\xA5", "32 characters left"},  // a wide character: 40 - 8
    };
    for (const auto& c : cases) {
      tavuro_test::TypeText(c.typed);
      tavuro_test::PumpFor(200);
      EXPECT_EQ(tavuro_test::WindowText(counter->GetSafeHwnd()), c.counter) << c.typed;
    }
    // With a wide character the input takes at most 40 characters.
    tavuro_test::TypeText(Varied(40));
    tavuro_test::PumpUntil([&] { return chat->GetInput().GetWindowTextLengthW() >= 40; }, 3000);
    tavuro_test::PumpFor(200);
    EXPECT_EQ(chat->GetInput().GetWindowTextLengthW(), 40) << tavuro_test::WindowText(chat->GetInput().GetSafeHwnd());
    // Back to the plain limit of 160 once the medium is set again.
    chat->GetInput().SetWindowTextW(L"");
    chat->SetSendMedium(SEND_MEDIUM_MOBILE);
    tavuro_test::TypeText(Varied(170));
    tavuro_test::PumpUntil([&] { return chat->GetInput().GetWindowTextLengthW() >= 160; }, 5000);
    tavuro_test::PumpFor(300);
    EXPECT_EQ(chat->GetInput().GetWindowTextLengthW(), 160);
    EXPECT_EQ(tavuro_test::WindowText(counter->GetSafeHwnd()), "0 characters left");
  });
}

TEST_F(ChatStackTest, EachLinkOpensItsOwnAddressThroughTheShellAndOtherWordsStayText)
{
  Run([this](CViewContext*) {
    std::unique_ptr<CXmppPeer> alice = StartPeer("alice");
    SendFrom(*alice, "hello");
    CDlgSendMsg* chat = WaitChat("alice");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(WaitReceived(chat, 0));
    chat->ShowWindow(SW_SHOWNORMAL);
    chat->SetForegroundWindow();

    const struct {
      const char* sent;
      Strings opened;  // in order, left to right
    } cases[] = {
      {"www.example.com", {"http://www.example.com"}},
      {"https://www.example.com/a?b=1&c=2", {"https://www.example.com/a?b=1&c=2"}},
      {"HTTP://WWW.EXAMPLE.ORG/x", {"HTTP://WWW.EXAMPLE.ORG/x"}},
      {"john.doe@mail.example.com", {"mailto:john.doe@mail.example.com"}},
      {"www.firstsite.com www.secondsite.com", {"http://www.firstsite.com", "http://www.secondsite.com"}},
      {"a@b.example.org then www.example.net", {"mailto:a@b.example.org", "http://www.example.net"}},
      {"javascript:alert(1)//a.b.c", {}},
      {"file:///etc/passwd.a.b", {}},
      {"ftp://files.example.com", {}},
      {"<a href=\"http://evil.example.com\">www.example.com</a>", {}},
      {"x\"onclick=\"alert(1)\"@a.example.com", {}},
    };
    int index = 1;
    for (const auto& c : cases) {
      chat->ClearConversation();
      SendFrom(*alice, c.sent);
      ASSERT_TRUE(WaitReceived(chat, index)) << c.sent;
      CString id;
      id.Format(L"recipient_msg%d", index);
      ++index;
      const std::string markup = U8(InnerHTML(chat, id));
      size_t links = 0;
      for (size_t at = markup.find("<a "); at != std::string::npos; at = markup.find("<a ", at + 1))
        ++links;
      EXPECT_EQ(links, c.opened.size()) << c.sent << ": " << markup;
      if (c.opened.empty())
        continue;
      // Click along the message's line until each link has opened.
      tavuro_test::CShellExecuteRecorder shell;
      CRect area;
      chat->GetTranscript().GetWindowRect(&area);
      std::vector<std::string> opened;
      for (int y = area.top + 4; y < area.top + 90 && opened.size() < c.opened.size(); y += 4) {
        for (int x = area.left + 10; x < area.right - 20 && opened.size() < c.opened.size(); x += 8) {
          shell.Clear();
          tavuro_test::Click(CPoint(x, y), tavuro_test::MOUSE_LEFT, 5);
          tavuro_test::PumpFor(10);
          for (const auto& call : shell.Calls())
            if (opened.empty() || opened.back() != call.file)
              opened.push_back(call.file);
        }
        if (opened.empty())
          continue;
        break;  // the line of the links was found
      }
      EXPECT_EQ(opened, c.opened) << c.sent;
    }
  });
}

TEST_F(ChatStackTest, ABurstOfAHundredMessagesShowsAllInOrder)
{
  Run([this](CViewContext*) {
    std::unique_ptr<CXmppPeer> bob = StartPeer("bob");
    // All at once, before the window exists: the first ones wait while its
    // page loads.
    for (int i = 0; i < 100; ++i) {
      char body[32];
      snprintf(body, sizeof body, "burst %03d", i);
      SendFrom(*bob, body);
    }
    CDlgSendMsg* chat = WaitChat("bob");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(WaitReceived(chat, 99, 30000)) << "not all 100 arrived";
    const std::string shown = ShownText(chat);
    size_t last = 0;
    for (int i = 0; i < 100; ++i) {
      char body[32];
      snprintf(body, sizeof body, "burst %03d", i);
      const size_t at = shown.find(body);
      ASSERT_NE(at, std::string::npos) << body;
      EXPECT_GE(at, last) << body << " out of order";
      last = at;
    }
    EXPECT_FALSE(HasElement(chat, L"recipient_msg100")) << "each message once";
  });
}

class ChatScreenshotTest : public ChatStackTest, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override { Prepare(GetParam()); }
};

TEST_P(ChatScreenshotTest, AConversationLooksRight)
{
  Run([this](CViewContext*) {
    std::unique_ptr<CXmppPeer> alice = StartPeer("alice");
    SendFrom(*alice, "Hi! Are we still on for lunch? :)");
    CDlgSendMsg* chat = WaitChat("alice");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(WaitReceived(chat, 0));
    chat->ShowWindow(SW_SHOWNORMAL);
    chat->SetForegroundWindow();
    chat->GetInput().SetFocus();
    tavuro_test::TypeText("Sure, 12:30 at the usual place. Menu: www.example.com");
    tavuro_test::PressKey(VK_RETURN);
    SendFrom(*alice, "Great <see you> & bring Bob \xF0\x9F\x98\x80");
    ASSERT_TRUE(WaitReceived(chat, 1));
    tavuro_test::TypeText("Will do");
    tavuro_test::PumpFor(300);
    const std::string skin = std::string(GetParam()).find("Graphite") != std::string::npos ? "Graphite" : "Default";
    tavuro_test::CScreenshot shot("chat-conversation-" + skin);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    // The transcript and the input are painted: not black, and the
    // transcript is not one flat colour.
    for (CWnd* part : {static_cast<CWnd*>(&chat->GetTranscript()), static_cast<CWnd*>(&chat->GetInput())}) {
      CRect area;
      part->GetWindowRect(&area);
      EXPECT_LT(tavuro_test::CountNear(shot, area, RGB(0, 0, 0), 24), area.Width() * area.Height() / 4)
        << "not painted: " << tavuro_test::WindowClassName(part->GetSafeHwnd());
    }
    CRect area;
    chat->GetTranscript().GetWindowRect(&area);
    const COLORREF corner = shot.At(area.left + 2, area.bottom - 3);
    EXPECT_LT(tavuro_test::CountNear(shot, area, corner), area.Width() * area.Height() - 200);
  });
}

INSTANTIATE_TEST_SUITE_P(BothSkins, ChatScreenshotTest, ::testing::Values(kSkinDefault, kSkinGraphite));

namespace {

// Enter in the dialog's field, with the dialog in front (a refusal's box
// may have taken the activation).
void PressEnterIn(CWnd* dialog, CWnd* field)
{
  dialog->SetForegroundWindow();
  field->SetFocus();
  tavuro_test::PumpFor(50);
  tavuro_test::PressKey(VK_RETURN);
  tavuro_test::PumpFor(200);
}

} // namespace

TEST_F(ChatStackTest, AMessageThePhoneNumberCannotTakeOffersToWriteToAnEmailAddress)
{
  Run([this](CViewContext* context) {
    CViewDlgMgr* dialogs = context->GetDialogManager();
    dialogs->PopupChatWindow(2, L"4915199999", nullptr);
    CDlgSendMsg* chat = WaitChat("4915199999");
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(tavuro_test::PumpUntil([&] { return chat->GetTranscript().IsBrowserReady() != FALSE; }, 5000));
    chat->SetSendMedium(SEND_MEDIUM_MOBILE);  // what the search dialog sets for a number
    chat->SetForegroundWindow();
    chat->GetInput().SetFocus();
    tavuro_test::TypeText("lost text");
    tavuro_test::PressKey(VK_RETURN);
    CORVDlg* offer = nullptr;
    ASSERT_TRUE(tavuro_test::PumpUntil(
      [&] {
        offer = dialogs->GetDialog(DLG_TEXT_TO_MAIL);
        return offer != nullptr && offer->IsWindowVisible();
      },
      15000))
      << "the undeliverable message opens the offer";
    CWnd* address = offer->GetDlgItem(19081);
    ASSERT_NE(address, nullptr);
    EXPECT_NE(tavuro_test::WindowText(offer->GetDlgItem(19343)->GetSafeHwnd()).find("country/carrier"), std::string::npos);

    // Refused addresses keep the dialog open with the text to correct.
    const INT_PTR windows = dialogs->GetChatWindowCount();
    for (const char* refused : {"", "bob@example", "no address"}) {
      address->SetWindowTextW(Wide(refused));
      PressEnterIn(offer, address);
      EXPECT_TRUE(offer->IsWindowVisible()) << refused;
      EXPECT_EQ(tavuro_test::WindowText(address->GetSafeHwnd()), refused);
      EXPECT_EQ(dialogs->GetChatWindowCount(), windows) << refused;
    }
    // A valid one opens a conversation with it, once.
    for (int round = 0; round < 2; ++round) {
      dialogs->ShowDialog(DLG_TEXT_TO_MAIL, SW_SHOW, nullptr);
      address->SetWindowTextW(L"bob@example.com");
      PressEnterIn(offer, address);
      EXPECT_FALSE(offer->IsWindowVisible());
      CDlgSendMsg* mail = Chat("bob@example.com");
      ASSERT_NE(mail, nullptr);
      EXPECT_TRUE(mail->IsWindowVisible());
      EXPECT_EQ(mail->GetContactState(), 2);
      EXPECT_EQ(dialogs->GetChatWindowCount(), windows + 1) << "round " << round;
    }
  });
}
