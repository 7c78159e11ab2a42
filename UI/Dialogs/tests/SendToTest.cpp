// The send-to and group send recipients dialogs in the whole client against
// Prosody: chats opened for a listed contact, a number and refused entries,
// a message from such a chat reaching the peer, and recipients picked up to
// the limit, driven with the real keyboard and mouse.
#include "ContactsTestHost.h"
#include "UI/Dialogs/CDlgGroupSendSelect.h"
#include "UI/Dialogs/CDlgUpak.h"
#include "UI/Shell/CXMLData.h"

using namespace contacts_test;

namespace {

// Bert and Cleo, and twelve more contacts for the recipients' limit.
std::string Roster()
{
  std::string roster = "{ [false] = { version = 1; pending = {} };"
                       " [\"4915550102@localhost\"] = { subscription = \"both\"; name = \"Bert\"; groups = {} };"
                       " [\"4915550103@localhost\"] = { subscription = \"both\"; name = \"Cleo\"; groups = {} };";
  for (int i = 10; i < 22; ++i)
    roster += " [\"49155502" + std::to_string(i) + "@localhost\"] = { subscription = \"both\"; name = \"Mate " +
              std::to_string(i) + "\"; groups = {} };";
  return roster + " }";
}

class SendToTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts = {"4915550102", "4915550103"};
    for (const char* owner : {"4933000001", "4933000002"}) {
      setup.accounts.push_back(owner);
      setup.stores.emplace_back("roster", owner, Roster());
    }
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  static void Enter(CDlgUpak* dialog, const std::string& text)
  {
    HWND combo = dialog->GetEntry().GetSafeHwnd();
    RECT rect = {};
    ::GetClientRect(combo, &rect);
    tavuro_test::ClickClient(combo, 20, rect.bottom / 2);
    // The combo's field knows no Control+A: Home, Shift+End, Delete.
    tavuro_test::PressKey(VK_HOME);
    tavuro_test::KeyChord({VK_SHIFT, VK_END});
    tavuro_test::PressKey(VK_DELETE);
    if (!text.empty())
      tavuro_test::TypeText(text);
    tavuro_test::PumpFor(100);
    // Typing opens the list of matching contacts; a click beside it closes it.
    if (::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
      tavuro_test::ClickClient(dialog->GetSafeHwnd(), 4, 4);
      tavuro_test::PumpFor(100);
    }
  }
  static std::string EntryText(CDlgUpak* dialog)
  {
    CString text;
    dialog->GetEntry().GetWindowTextW(text);
    return U8(text);
  }
  static void CloseChats(CScenarioContext& ctx) { ctx.Dialogs()->CloseAllChatWindows(); }
};

} // namespace

TEST_F(SendToTest, ChatsOpenForListedContactsAndNumbersAndOtherEntriesAreRefused)
{
  CXmppPeer bert(*s_server, "4915550102@localhost", "pw");
  ASSERT_TRUE(bert.WaitStarted());
  Run("4933000001", [&](CScenarioContext& ctx) {
    ASSERT_TRUE(PumpUntil([&] { return ctx.Listed().size() == 14u; }, 15000)) << Joined(ctx.Listed());
    auto* dialog = ctx.Open<CDlgUpak>(DLG_UPAK);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEntry().GetCount(), 14);
    ctx.Shoot("contacts-send-to");

    // A screen name in other letter case finds the contact's entry.
    Enter(dialog, "bERT");
    CScenarioContext::Click(dialog, CDlgUpak::IDC_OK_SEND);
    tavuro_test::PumpFor(200);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    auto* chat = dynamic_cast<CTestChatDlg*>(ctx.Dialogs()->FindChatWindow(L"4915550102"));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->Contact(), nullptr);
    // What is typed there reaches the peer.
    chat->Send(L"hello from the send-to dialog");
    EXPECT_TRUE(PumpUntil([&] { return bert.FindLine({"hello from the send-to dialog"}); }, 10000)) << bert.Events();

    // A number of nobody listed opens a chat for the number.
    ctx.Open<CDlgUpak>(DLG_UPAK);
    EXPECT_EQ(EntryText(dialog), "");
    Enter(dialog, "4915199999");
    CScenarioContext::Click(dialog, CDlgUpak::IDC_OK_SEND);
    tavuro_test::PumpFor(200);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    EXPECT_NE(ctx.Dialogs()->FindChatWindow(L"4915199999"), nullptr);
    CloseChats(ctx);

    // Entries that name nobody stay for correction.
    ctx.Open<CDlgUpak>(DLG_UPAK);
    struct Case {
      const char* what;
      const char* entry;
      const char* key;
      const char* param;
    } cases[] = {
      {"a word", "nobody", "PC-INV-SCREEN", "nobody"},
      {"an address without a dot", "ann@nodot", "PC-ADD-SRC-INV", ""},
      {"an address of nobody listed", "ann@mail.test", "PC-INV-SCREEN", "ann@mail.test"},
      {"the own id", "4933000001", "PC-ADD-SELF", ""},
    };
    for (const Case& c : cases) {
      const size_t before = BoxTexts().size();
      Enter(dialog, c.entry);
      CScenarioContext::Click(dialog, CDlgUpak::IDC_OK_SEND);
      tavuro_test::PumpFor(200);
      ASSERT_EQ(BoxTexts().size(), before + 1) << c.what;
      EXPECT_EQ(LastBox(), MessageText(c.key, c.param)) << c.what;
      EXPECT_TRUE(CScenarioContext::Visible(dialog)) << c.what;
      EXPECT_EQ(EntryText(dialog), c.entry) << c.what;
      EXPECT_EQ(ctx.Dialogs()->GetChatWindowCount(), 0) << c.what;
    }
    // Blank input does nothing; the grave accent alone hides the dialog.
    const size_t before = BoxTexts().size();
    Enter(dialog, "   ");
    CScenarioContext::Click(dialog, CDlgUpak::IDC_OK_SEND);
    tavuro_test::PumpFor(200);
    EXPECT_TRUE(CScenarioContext::Visible(dialog));
    EXPECT_EQ(BoxTexts().size(), before);
    Enter(dialog, "`");
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
  });
}

TEST_F(SendToTest, RecipientsArePickedOnceEachUpToTenAndRemovedAgain)
{
  Run("4933000002", [&](CScenarioContext& ctx) {
    ASSERT_TRUE(PumpUntil([&] { return ctx.Recorded().size() == 14u; }, 15000)) << Joined(ctx.Recorded());
    auto* dialog = ctx.Open<CDlgGroupSendSelect>(DLG_GROUP_SEND_SELECT);
    ASSERT_NE(dialog, nullptr);
    CSkinnableComboBox& contacts = dialog->GetContacts();
    CSkinnableListCtrl& recipients = dialog->GetRecipients();
    ASSERT_EQ(contacts.GetCount(), 14);
    HWND combo = contacts.GetSafeHwnd();
    // Picks entry index of the sorted list: the list opens on a click, the
    // arrows move from the top, Return takes it.
    auto pick = [&](int index) {
      RECT rect = {};
      ::GetClientRect(combo, &rect);
      tavuro_test::ClickClient(combo, 20, rect.bottom / 2);
      if (!::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
        tavuro_test::ClickClient(combo, 20, rect.bottom / 2);
      ASSERT_TRUE(::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the list is open";
      tavuro_test::PressKey(VK_HOME);
      for (int i = 0; i < index; ++i)
        tavuro_test::PressKey(VK_DOWN, 5);
      tavuro_test::PressKey(VK_RETURN);
      tavuro_test::PumpFor(100);
    };
    pick(0);
    pick(0);
    EXPECT_EQ(recipients.GetItemCount(), 1) << "the same contact once";
    for (int i = 1; i < 10; ++i)
      pick(i);
    ASSERT_EQ(recipients.GetItemCount(), 10);
    const size_t before = BoxTexts().size();
    pick(12);
    EXPECT_EQ(recipients.GetItemCount(), 10);
    ASSERT_EQ(BoxTexts().size(), before + 1);
    EXPECT_EQ(LastBox(), U8(ctx.view->GetCurrentLanguage()->GetMessageBoxString(28)));
    ctx.Shoot("contacts-group-send-select");

    // Three rows chosen with Control held go; the others stay.
    Strings kept;
    EXPECT_FALSE(CScenarioContext::ItemEnabled(dialog, CDlgGroupSendSelect::IDC_REMOVE));
    for (int row : {1, 4, 7}) {
      RECT rect = {};
      ListView_GetItemRect(recipients.GetSafeHwnd(), row, &rect, LVIR_LABEL);
      INPUT key = {};
      key.type = INPUT_KEYBOARD;
      key.ki.wVk = VK_CONTROL;
      ::SendInput(1, &key, sizeof(INPUT));
      tavuro_test::ClickClient(recipients.GetSafeHwnd(), rect.left + 10, (rect.top + rect.bottom) / 2);
      key.ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(1, &key, sizeof(INPUT));
      tavuro_test::PumpFor(::GetDoubleClickTime() + 50);
    }
    EXPECT_EQ(recipients.GetSelectedCount(), 3u);
    for (int row = 0; row < 10; ++row)
      if (row != 1 && row != 4 && row != 7)
        kept.push_back(U8(recipients.GetItemText(row, 0)));
    EXPECT_TRUE(CScenarioContext::ItemEnabled(dialog, CDlgGroupSendSelect::IDC_REMOVE));
    CScenarioContext::Click(dialog, CDlgGroupSendSelect::IDC_REMOVE);
    Strings left;
    for (int row = 0; row < recipients.GetItemCount(); ++row)
      left.push_back(U8(recipients.GetItemText(row, 0)));
    EXPECT_EQ(left, kept);

    // OK keeps the choice: each contact's id to a record of it.
    CScenarioContext::Click(dialog, CDlgGroupSendSelect::IDC_OK_GROUP);
    EXPECT_FALSE(CScenarioContext::Visible(dialog));
    const CMapStringToPtr* chosen = dialog->GetChosenRecipients();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetCount(), 7);
    for (const std::string& label : kept) {
      IBuddyList* records = ctx.view->GetBuddyList();
      CBuddyPtrList all;
      records->getList(all);
      bool found = false;
      for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        IBuddyProfile* contact = all.GetNext(pos);
        void* record = nullptr;
        if (U8(contact->getScreenName()) == label && chosen->Lookup(contact->getTavuroID(), record))
          found = static_cast<IBuddyProfile*>(record)->getTavuroID() == contact->getTavuroID();
      }
      records->clearCopyOfList(all);
      EXPECT_TRUE(found) << label;
    }

    // Shown again, the dialog starts empty with the contacts refilled.
    ctx.Open<CDlgGroupSendSelect>(DLG_GROUP_SEND_SELECT);
    EXPECT_EQ(recipients.GetItemCount(), 0);
    EXPECT_EQ(contacts.GetCount(), 14);
  });
}
