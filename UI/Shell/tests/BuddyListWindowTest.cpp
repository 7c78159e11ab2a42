// The buddy list in a test main window of the real UI layer, filled and
// changed by the events the XMPP stand-in fires through the real
// controller and dispatch: rows, names, statuses and their images, offline
// contacts, sorting, the search, selection, double click, Enter and the
// open message, the contact menu, the card on hover with its send button,
// blocking, and the shipped skins. And the link static clicked with the
// real mouse through the shell seam.
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableSearchBar.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IBuddyProfile.h"
#include "UI/Shell/CBuddyList.h"
#include "UI/Shell/CBuddyListToolTip.h"
#include "UI/Shell/CHyperlink.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace {

using namespace view_test;
using namespace tavuro_test;

constexpr wchar_t kFixtureSkin[] = L"Solid Fixture";
// The fixture skin's status images (testing/skins/Pieces), by status index.
const COLORREF kStateColours[6] = {RGB(0xB0, 0xB0, 0x88), RGB(0xF8, 0xB0, 0x60), RGB(0x88, 0xB0, 0x10),
                                   RGB(0x38, 0xB0, 0x38), RGB(0xD8, 0x88, 0xF8), RGB(0x10, 0x88, 0xD8)};
const UINT kMenuProfile = 20001;
const UINT kMenuDelete = 20007;

// Waits out the double-click time, so the next click is one of its own.
void AfterDoubleClickTime()
{
  PumpFor(::GetDoubleClickTime() + 50);
}

// Ends a menu loop that the keys did not end, so no test hangs in it.
void CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR id, DWORD)
{
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

// While the contact menu runs its loop: where it is, then the keys that
// choose its second item.
void CALLBACK ChooseFromMenu(HWND, UINT, UINT_PTR id, DWORD)
{
  ::KillTimer(nullptr, id);
  const HWND menu = ::FindWindowW(L"#32768", nullptr);
  RECT rc = {};
  if (menu != nullptr)
    ::GetWindowRect(menu, &rc);
  Call("menu at " + std::to_string(rc.left) + "," + std::to_string(rc.top));
  // Bare input: pumping here would take the keys from the menu's loop.
  for (WORD vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = vk;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
  }
}

// Where the test main window stands on the 1280 x 1024 screen.
RECT& MainPlace()
{
  static RECT s_place = {700, 60, 960, 560};
  return s_place;
}

// The main window: a real buddy list and search bar and the link statics;
// it records what its controls tell it and does what the main window does
// with the search text and with Enter.
class CListMainDlg : public CTestMainDlg {
public:
  CListMainDlg(CWnd* owner, CViewContext* context) : CTestMainDlg(owner, context) {}
  static CListMainDlg*& Get()
  {
    static CListMainDlg* s_main = nullptr;
    return s_main;
  }

  BOOL OnInitDialog() override
  {
    CTestMainDlg::OnInitDialog();
    Get() = this;
    m_search.SubclassDlgItem(862, this);
    m_search.Initialize(L"Search Buddy List");
    m_list.Initialize(BLCT_BUDDYLIST, GetViewContext()->GetConfig());
    m_list.Create(0, CRect(10, 40, 250, 400), this, 859);
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, kMenuProfile, L"Profile");
    m_menu.AppendMenu(MF_STRING, kMenuDelete, L"Delete");
    m_list.SetContextMenu(&m_menu);
    for (int i = 0; i < 5; ++i)
      m_links[i].SubclassDlgItem(s_links[i].id, this);
    PlaceControls();
    return TRUE;
  }
  // The shipped skins lay out the real main window's controls of the same
  // ids (the password edit over the list among them): the test's own
  // places come back after every skin change.
  void OnSkinChanged() override
  {
    CTestMainDlg::OnSkinChanged();
    PlaceControls();
  }
  void PlaceControls()
  {
    const RECT& at = MainPlace();
    MoveWindow(at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
    m_search.SetWindowPos(nullptr, 10, 10, 240, 24, SWP_NOZORDER);
    m_list.SetWindowPos(nullptr, 10, 40, 240, 360, SWP_NOZORDER);
    if (CWnd* password = GetDlgItem(851))
      password->SetWindowPos(nullptr, 300, 16, 60, 22, SWP_NOZORDER);
    for (int i = 0; i < 5; ++i) {
      const RECT& rc = s_links[i].rc;
      m_links[i].SetWindowPos(nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER);
    }
  }
  struct LINK {
    int id;
    RECT rc;
  };
  static constexpr LINK s_links[] = {{845, {10, 410, 120, 426}}, {846, {130, 410, 250, 426}},
                                     {3411, {10, 440, 120, 456}}, {16, {130, 440, 250, 456}},
                                     {847, {10, 470, 120, 486}}};
  void ShowBuddyList() override
  {
    Call("ShowBuddyList");
    m_list.FillFromList(GetViewContext()->GetBuddyList());
  }
  IBuddyListCtrl* GetBuddyListCtrl() override { return &m_list; }

  struct NOTE {
    UINT message;
    WPARAM wParam;
    std::string key;
  };
  std::vector<NOTE> notes;
  std::vector<NOTE> Notes(UINT message) const
  {
    std::vector<NOTE> out;
    for (const NOTE& n : notes)
      if (n.message == message)
        out.push_back(n);
    return out;
  }

  CBuddyList m_list;
  CSkinnableSearchBar m_search;
  CHyperlink m_links[5];  // 845, 846, 3411, 16, 847
  CMenu m_menu;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    switch (message) {
    case WM_BTNLIST_ITEMCLICKED: {
      const auto* copy = reinterpret_cast<const CBtnListData*>(lParam);
      notes.push_back({message, wParam, copy != nullptr ? U8(copy->m_strKey) : std::string()});
      return 0;
    }
    case WM_BTNLIST_ITEMACTIVATE: {
      // As the main window does: the selected contact's chat window.
      IBuddyProfile* contact = m_list.GetSelectedContact();
      notes.push_back({message, wParam, IdOf(contact)});
      if (contact != nullptr)
        GetViewContext()->GetDialogManager()->PopupChatWindow(0, contact->getTavuroID(), nullptr);
      return 0;
    }
    case WM_SEARCHBAR_TEXTCHANGED: {
      const CString text = *reinterpret_cast<CString*>(wParam);
      notes.push_back({message, 0, U8(text)});
      if (text.IsEmpty()) {
        m_list.RemoveViewStyle(BLVS_FLAT | BLVS_GROUPS);
        m_list.SetViewStyles(BLVS_SHOWOFFLINE);
      } else {
        m_list.SendMessage(WM_VSCROLL, SB_TOP, 0);
        m_list.Filter(text);
      }
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kMenuProfile || LOWORD(wParam) == kMenuDelete) {
        notes.push_back({message, LOWORD(wParam), std::string()});
        return 0;
      }
      break;
    case 3411:
    case WM_CLOSE:
      notes.push_back({message, wParam, std::string()});
      return 0;
    default:
      break;
    }
    return CTestMainDlg::WindowProc(message, wParam, lParam);
  }
};

// A chat window that records how it is opened.
class CTestChat : public CORVDlg, public IDlgSendMsg {
public:
  CTestChat(CWnd* owner, CViewContext* context) : CORVDlg(DLG_CHAT, owner, context) {}
  void AttachPluginToolbar(CString key) override { Call("chat " + U8(key)); }
  void SetContactState(int) override {}
  void SetBuddyInfo(IBuddyProfile* contact) override
  {
    if (contact != nullptr)
      contact->Release();
  }
  void SetFlagPair(int) override {}
  void SetSendMedium(int) override {}
  void ShowIncomingMessage(IDataContainer*) override {}
  void RefreshTexts() override { Call("chat shown"); }
  void ClearConversation() override {}
  void SetFocusOnShow(BOOL) override {}
};

class CTestBlockedDlg : public CORVDlg, public IDlgBlockedBuddies {
public:
  CTestBlockedDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_BLOCKED_BUDDIES, owner, context) {}
  void RefreshBlockedList() override { Call("refresh blocked"); }
};

class CTestPrefsDlg : public CORVDlg, public IDlgPreference {
public:
  CTestPrefsDlg(CWnd* owner, CViewContext* context) : CORVDlg(DLG_PREFERENCE, owner, context) {}
  void RebuildPageList() override {}
  void RefreshAllPages() override {}
  UINT GetCurrentPageId() override { return PREFPAGE_ALERTS; }
};

class CTestAlertsPage : public CORVPrefPage, public IPrefsAlertPage {
public:
  explicit CTestAlertsPage(CViewContext* context) : CORVPrefPage(PREFPAGE_ALERTS, context) {}
  void RefreshBuddyList() override { Call("refresh alerts"); }
  void OnAlertRecordChanged() override {}
  void OnAlertCallAnswered(CString, BOOL) override {}
};

// One contact as a roster gives it.
struct CONTACT {
  const char* id;
  const char* screen;
  const char* first;
  const char* last;
  int status;
  const char* message;
  int domain;
};

class BuddyList : public ViewTest {
protected:
  void SetUp() override
  {
    ViewTest::SetUp();
    // The test's own skin from the start: the shipped ones lay out the real
    // main window, whose ids this window shares.
    {
      CONFIG_VALUE skin;
      skin.type = CFGVAL_STRING;
      skin.text = kFixtureSkin;
      m_controller->GetConfig().SetSetting(SETTING_SKIN, skin);
    }
    CViewDlgMgr::RegisterDialogClass(DLG_MAIN, &NewViewDialog<CListMainDlg>, FALSE);
    CViewDlgMgr::RegisterDialogClass(DLG_CHAT, &NewViewDialog<CTestChat>, TRUE);
    CViewDlgMgr::RegisterDialogClass(DLG_BLOCKED_BUDDIES, &NewViewDialog<CTestBlockedDlg>, TRUE);
    CViewDlgMgr::RegisterDialogClass(DLG_PREFERENCE, &NewViewDialog<CTestPrefsDlg>, TRUE);
    CViewDlgMgr::RegisterDialogClass(DLG_RETRIEVE_PASSWORD, &NewTestDlg<DLG_RETRIEVE_PASSWORD>, TRUE);
    CViewDlgMgr::RegisterPrefPageClass(PREFPAGE_ALERTS, &NewPrefPage<CTestAlertsPage>);
    controller_test::Shell("cp -r '" + SourceDirUnix() + "/testing/skins/Pieces' '" + m_folder.Unix() + "/Skins/'");
    MainPlace() = {700, 60, 960, 560};
  }
  void TearDown() override
  {
    CListMainDlg::Get() = nullptr;
    ViewTest::TearDown();
  }

  static CListMainDlg& Main() { return *CListMainDlg::Get(); }
  static CBuddyList& List() { return Main().m_list; }

  IBuddyProfile* Contact(const CONTACT& c)
  {
    IBuddyProfile* contact = NewBuddy(c.id);
    contact->setDomain(c.domain);
    TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(contact, CDT_USER_PROFILE));
    user->setTavuroID(Wide(c.id));
    contact->setScreenName(Wide(c.screen));
    user->setName(Wide(c.first), Wide(c.last));
    user->setStatus(static_cast<tagSTATUS>(c.status));
    user->setStatusMessage(Wide(c.message));
    return contact;
  }
  IBuddyList* Roster(const std::vector<CONTACT>& contacts)
  {
    IBuddyList* list = NewPart<IBuddyList>(CDT_BUDDY_LIST);
    for (const CONTACT& c : contacts) {
      TReleaseRef<IBuddyProfile> contact(Contact(c));
      list->addBuddyRecord(contact.Get());
    }
    return list;
  }
  void FireRoster(const std::vector<CONTACT>& contacts)
  {
    TReleaseRef<IBuddyList> list(Roster(contacts));
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get());
    Settle();
  }
  void FirePresence(const CONTACT& c, DWORD event = EVT_BUDDY_STATE_CHANGED)
  {
    TReleaseRef<IBuddyProfile> contact(Contact(c));
    Xmpp()->Fire(event, APPCOM_XMPP, contact.Get());
    Settle();
  }
  void FireList(DWORD event, const std::vector<CONTACT>& contacts)
  {
    TReleaseRef<IBuddyList> list(Roster(contacts));
    Xmpp()->Fire(event, APPCOM_XMPP, list.Get());
    Settle();
  }
  static void Settle()
  {
    List().UpdateWindow();
    PumpFor(80);
  }
  static bool UseSkin(CViewContext* context, const wchar_t* name)
  {
    context->GetDialogManager()->SelectSkin(name);
    PumpFor(100);
    CSkinData* skin = CSkinManager::GetInstance()->GetSkinData();
    return skin != nullptr && skin->GetSkinName() == name;
  }

  // The labels of the rows shown, top to bottom.
  static std::vector<std::string> Rows()
  {
    List().UpdateLayout();
    std::vector<std::string> out;
    for (int r = 0; r < List().GetRowsDrawn(); ++r)
      out.push_back(Narrow(List().GetItemText(r)));
    return out;
  }
  static CSkinnableButton* Row(const char* id)
  {
    CBtnListData data;
    return List().GetButton(0, Wide(id), data);
  }
  static UINT RowId(const char* id)
  {
    CSkinnableButton* b = Row(id);
    return b != nullptr ? b->GetCustomControlID() : 0;
  }
  static POINT RowPoint(const char* id, int x = 120, int y = 10)
  {
    List().UpdateLayout();
    CSkinnableButton* b = Row(id);
    return b != nullptr && b->m_hWnd != nullptr ? ClientToScreenPoint(b->m_hWnd, x, y) : POINT{0, 0};
  }
  static std::string Status(const char* id)
  {
    CString line;
    int index = -1;
    return List().GetRowStatus(Wide(id), line, index) ? U8(line) + " / " + std::to_string(index) : "no row";
  }
  static void Park()
  {
    MoveMouse(POINT{20, 1000});
    PumpFor(100);
  }
  static bool CardVisible()
  {
    CBuddyListToolTip* card = List().GetToolTip();
    return card != nullptr && card->IsVisible();
  }
  static std::string Text(CWnd& wnd)
  {
    CString text;
    wnd.GetWindowText(text);
    return U8(text);
  }
};

// Non-unified ids begin with "00"; the others are also reached on the
// phone.
const std::vector<CONTACT> kRoster = {
    {"00dora@tavuro.test", "dora", "", "", 6, "", 0},
    {"00carl@tavuro.test", "Carl Jones", "", "", 6, "", 0},
    {"00anna@tavuro.test", "", "Anna", "Berg", 6, "", 0},
    {"00bare@tavuro.test", "", "", "", 6, "", 0},
    {"eve@tavuro.test", "Eve", "", "", 0, "", 0},
    {"Bob@tavuro.test", "bob", "", "", 2, "out for lunch", 0},
};

TEST_F(BuddyList, ARosterBecomesSortedRowsWithTheirStatusImagesAndPresenceChangesThem)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    FireRoster(kRoster);
    EXPECT_TRUE(Called("ShowBuddyList"));
    // Offline until their first presence, except the contacts also reached
    // on the phone, which the roster's own status shows at once.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"bob", "Eve"}));
    EXPECT_EQ(Status("Bob@tavuro.test"), "out for lunch / 2");
    EXPECT_EQ(Status("eve@tavuro.test"), "Available / 0");
    EXPECT_EQ(Status("00dora@tavuro.test"), "Offline / 5");
    EXPECT_TRUE(List().Contains(L"00dora@tavuro.test"));
    EXPECT_FALSE(List().Contains(L""));
    // Offline contacts shown: every row, by name without regard to case.
    List().SetViewStyles(BLVS_SHOWOFFLINE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"00bare@tavuro.test", "Anna Berg", "bob", "Carl Jones", "dora", "Eve"}));
    List().RemoveViewStyle(BLVS_SHOWOFFLINE);

    // Presence of every kind, as the XMPP layer reports it.
    const struct {
      int status;
      const char* message;
      const char* line;
      int image;
      bool shown;
    } presences[] = {
        {0, "", "Available / 0", 0, true},  {1, "", "I'm Mobile / 1", 1, true}, {2, "", "Away / 2", 2, true},
        {4, "", "Busy / 3", 3, true},       {5, "", "Idle / 4", 4, true},       {5, "at the desk", "at the desk / 4", 4, true},
        {6, "", "Offline / 5", 5, false},   {7, "", "Offline / 5", 5, false},   {3, "", "Offline / 5", 5, false},
        {6, "gone", "gone / 5", 5, false},
    };
    for (const auto& p : presences) {
      FirePresence({"00dora@tavuro.test", "dora", "", "", p.status, p.message, 0});
      EXPECT_EQ(Status("00dora@tavuro.test"), p.line) << "status " << p.status;
      const std::vector<std::string> rows = Rows();
      EXPECT_EQ(std::find(rows.begin(), rows.end(), "dora") != rows.end(), p.shown) << "status " << p.status;
      if (p.shown) {
        CScreenshot shot;
        RECT rc;
        Row("00dora@tavuro.test")->GetWindowRect(&rc);
        EXPECT_GE(CountNear(shot, rc, kStateColours[p.image], 6), 200) << "status image of " << p.status;
      }
    }
    // A contact also reached on the phone that goes offline keeps the
    // phone, hidden.
    FirePresence({"eve@tavuro.test", "Eve", "", "", 6, "", 0});
    EXPECT_EQ(Status("eve@tavuro.test"), "I'm Mobile / 1");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"bob"}));

    // A new name moves the row; every row carries its status image.
    FirePresence({"00carl@tavuro.test", "Aaron", "", "", 0, "", 0}, EVT_BUDDY_UPDATED);
    FirePresence({"00anna@tavuro.test", "", "Anna", "Berg", 4, "", 0});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Aaron", "Anna Berg", "bob"}));
    CScreenshot shot("buddylist-fixture");
    for (const auto& r : {std::make_pair("00carl@tavuro.test", 0), std::make_pair("00anna@tavuro.test", 3),
                          std::make_pair("Bob@tavuro.test", 2)}) {
      RECT rc;
      Row(r.first)->GetWindowRect(&rc);
      EXPECT_GE(CountNear(shot, rc, kStateColours[r.second], 6), 200) << r.first;
    }
    // A contact the list does not know comes with its first presence.
    FirePresence({"00new@tavuro.test", "Newcomer", "", "", 0, "", 0});
    EXPECT_TRUE(List().Contains(L"00new@tavuro.test"));
    EXPECT_EQ(Rows().back(), "Newcomer");
  });
}

TEST_F(BuddyList, DisplayNamesFollowTheirRules)
{
  Run([&](CViewContext*) {
    const struct {
      CONTACT contact;
      const char* name;
    } cases[] = {
        {{"00a@tavuro.test", "  Spaced  ", "X", "Y", 0, "", 0}, "  Spaced  "},  // the screen name as it stands
        {{"00b@tavuro.test", "", "Ann", "Lee", 0, "", 0}, "Ann Lee"},
        {{"00c@tavuro.test", "", "  Ann", "", 0, "", 0}, "Ann"},
        {{"00d@tavuro.test", "", "", "Lee", 0, "", 0}, "Lee"},
        {{"00e@tavuro.test", "", "", "", 0, "", 0}, "00e@tavuro.test"},
        // A gateway contact without a screen name: its id on its network.
        {{"friend@yahoo.test", "", "Far", "Away", 0, "", BUDDY_DOMAIN_YAHOO}, "friend"},
    };
    for (const auto& c : cases) {
      TReleaseRef<IBuddyProfile> contact(Contact(c.contact));
      CString name;
      CBuddyList::GetContactDisplayName(name, contact.Get());
      EXPECT_EQ(U8(name), c.name) << c.contact.id;
    }
    CString none = L"x";
    CBuddyList::GetContactDisplayName(none, nullptr);
    EXPECT_TRUE(none.IsEmpty());
    for (int i = 0; i < 6; ++i)
      EXPECT_FALSE(List().GetStatusName(i).IsEmpty());
    EXPECT_EQ(U8(List().GetStatusName(1)), "I'm Mobile");
    EXPECT_TRUE(List().GetStatusName(6).IsEmpty());
  });
}

TEST_F(BuddyList, TheSearchShowsTheMatchingRowsAndKeepsThemWhileContactsChange)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    FireRoster(kRoster);
    for (size_t i = 0; i < 4; ++i) {
      CONTACT online = kRoster[i];
      online.status = 0;
      FirePresence(online);
    }
    const struct {
      const char* text;
      std::vector<std::string> rows;
    } searches[] = {
        {"j", {"Carl Jones"}},                       // a word of the screen name
        {"CARL", {"Carl Jones"}},                    // without regard to case
        {"be", {"Anna Berg"}},                       // the last name
        {"00d", {"dora"}},                           // the id
        {"  b  ", {"Anna Berg", "bob"}},             // trimmed
        {"zz", {}},
    };
    for (const auto& s : searches) {
      List().Filter(Wide(s.text));
      EXPECT_EQ(Rows(), s.rows) << s.text;
    }
    // While "b" is shown, a presence of a contact that does not match
    // leaves it out; one that does match stays.
    List().Filter(L"b");
    FirePresence({"00dora@tavuro.test", "dora", "", "", 2, "", 0});
    FirePresence({"Bob@tavuro.test", "bob", "", "", 4, "", 0});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Anna Berg", "bob"}));
    FirePresence({"00zed@tavuro.test", "zed", "", "", 0, "", 0}, EVT_BUDDY_ADDED);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Anna Berg", "bob"})) << "a new contact";

    // Typed into the search bar with real keys; emptying it shows every
    // row again, offline contacts included.
    List().RemoveViewStyle(BLVS_FLAT | BLVS_GROUPS);
    ClickClient(Main().m_search.m_hWnd, 60, 12);
    AfterDoubleClickTime();
    TypeText("ca");
    PumpFor(150);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Carl Jones"}));
    CScreenshot("buddylist-search", 100);
    Main().m_search.Reset();
    PumpFor(100);
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(List().GetViewStyles() & (BLVS_GROUPS | BLVS_SHOWOFFLINE), static_cast<DWORD>(BLVS_SHOWOFFLINE));
  });
}

TEST_F(BuddyList, ClicksKeysAndTheMenuReachTheOwnerAndOpenTheChatWindow)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    FireRoster(kRoster);
    List().SetViewStyles(BLVS_SHOWOFFLINE);
    Settle();
    Park();
    // A click selects: the owner hears of it with the row's key.
    Click(RowPoint("00carl@tavuro.test"));
    AfterDoubleClickTime();
    ASSERT_EQ(Main().Notes(WM_BTNLIST_ITEMCLICKED).size(), 1u);
    EXPECT_EQ(Main().Notes(WM_BTNLIST_ITEMCLICKED)[0].key, "00carl@tavuro.test");
    EXPECT_EQ(Main().Notes(WM_BTNLIST_ITEMCLICKED)[0].wParam, RowId("00carl@tavuro.test") - 100);
    ASSERT_NE(List().GetSelectedContact(), nullptr);
    EXPECT_EQ(U8(List().GetSelectedContact()->getTavuroID()), "00carl@tavuro.test");

    // Enter: the owner hears of it and opens the chat window.
    PressKey(VK_RETURN);
    PumpFor(100);
    ASSERT_EQ(Main().Notes(WM_BTNLIST_ITEMACTIVATE).size(), 1u);
    EXPECT_EQ(Main().Notes(WM_BTNLIST_ITEMACTIVATE)[0].key, "00carl@tavuro.test");
    EXPECT_TRUE(Called("chat 00carl@tavuro.test"));
    CORVDlg* chat = context->GetDialogManager()->FindChatWindow(L"00carl@tavuro.test");
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsWindowVisible());
    chat->ShowWindow(SW_HIDE);

    // A double click opens the chat window of its row and resets the
    // search bar.
    Main().m_search.SetFocus();
    ClickClient(Main().m_search.m_hWnd, 60, 12);
    TypeText("e");
    PumpFor(100);
    ASSERT_TRUE(Main().m_search.IsSearching());
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Eve"}));
    AfterDoubleClickTime();
    DoubleClick(RowPoint("eve@tavuro.test"));
    PumpFor(150);
    EXPECT_TRUE(Called("chat eve@tavuro.test"));
    EXPECT_FALSE(Main().m_search.IsSearching());
    EXPECT_EQ(Rows().size(), 6u) << "every row is back";

    // The open message does what a double click does.
    List().SendMessage(WM_BTNLIST_OPENITEM, RowId("00dora@tavuro.test"), 0);
    EXPECT_TRUE(Called("chat 00dora@tavuro.test"));
    List().SendMessage(WM_BTNLIST_OPENITEM, 99999, 0);
    for (const wchar_t* key : {L"eve@tavuro.test", L"00dora@tavuro.test"})
      if (CORVDlg* opened = context->GetDialogManager()->FindChatWindow(key))
        opened->ShowWindow(SW_HIDE);

    // A right click selects and opens the contact menu under the row; a
    // command chosen with the keys reaches the main window.
    AfterDoubleClickTime();
    const POINT at = RowPoint("00anna@tavuro.test");
    ::SetTimer(nullptr, 0, 400, &ChooseFromMenu);
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 4000, &EndAnyMenu);
    Click(at, MOUSE_RIGHT);
    PumpFor(200);
    ::KillTimer(nullptr, guard);
    EXPECT_EQ(U8(List().GetSelectedContact()->getTavuroID()), "00anna@tavuro.test");
    RECT row;
    Row("00anna@tavuro.test")->GetWindowRect(&row);
    EXPECT_TRUE(Called("menu at " + std::to_string(row.left + 16) + "," + std::to_string(row.bottom - 3)));
    ASSERT_EQ(Main().Notes(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Main().Notes(WM_COMMAND)[0].wParam, kMenuDelete);
  });
}

TEST_F(BuddyList, TheCardShowsAfterAPauseBesideTheMainWindowAndFollowsTheMouse)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    FireRoster(kRoster);
    FirePresence({"00carl@tavuro.test", "Carl Jones", "", "", 4, "", 0});
    Park();
    MoveMouse(RowPoint("Bob@tavuro.test"));
    PumpFor(60);
    EXPECT_FALSE(CardVisible()) << "the card waits half a second";
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    CBuddyListToolTip& card = *List().GetToolTip();
    EXPECT_EQ(Text(*card.GetNameButton()), "bob");
    EXPECT_EQ(Text(*card.GetStatusButton()), "out for lunch");
    EXPECT_EQ(Text(*card.GetIDLabel()), "bob") << "the id as the record keeps it, before its @";
    EXPECT_TRUE(card.GetIDLabel()->IsWindowVisible());
    // Left of the main window, 5 pixels into it, its top 5 above the row.
    RECT main, row, shown;
    Main().GetWindowRect(&main);
    Row("Bob@tavuro.test")->GetWindowRect(&row);
    card.GetWindowRect(&shown);
    EXPECT_EQ(shown.right, main.left + 5);
    EXPECT_EQ(shown.top, row.top - 5);
    EXPECT_EQ(shown.right - shown.left, 200) << "the fixture's card size";
    const CRect tipArea = List().GetTipArea();
    EXPECT_TRUE(EqualRect(&shown, &tipArea));
    CScreenshot shot("buddylist-card-fixture", 200);
    RECT name;
    card.GetNameButton()->GetWindowRect(&name);
    EXPECT_GE(CountNear(shot, name, kStateColours[2], 6), 200) << "the row's status image on the card";

    // Another row while the card shows: at once.
    MoveMouse(RowPoint("00carl@tavuro.test"));
    EXPECT_TRUE(PumpUntil([&] { return Text(*card.GetNameButton()) == "Carl Jones"; }, 300));
    EXPECT_EQ(Text(*card.GetStatusButton()), "Busy");
    EXPECT_EQ(Text(*card.GetIDLabel()), "00carl");

    // A presence of the contact shown hides the card; so does a right
    // click, and the hide message.
    FirePresence({"00carl@tavuro.test", "Carl Jones", "", "", 0, "", 0});
    EXPECT_FALSE(CardVisible());
    List().OnBuddyTip(RowId("00carl@tavuro.test"));
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    EXPECT_EQ(Text(*card.GetStatusButton()), "Available");
    List().SendMessage(WM_BTNLIST_HIDETIP, 0, 0);
    EXPECT_FALSE(CardVisible());
    PumpFor(700);
    EXPECT_FALSE(CardVisible()) << "a hidden card stays hidden";

    // Its send button opens the card's contact's chat window; the click
    // leaves the main window active.
    Park();
    MoveMouse(RowPoint("Bob@tavuro.test"));
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    ::SetForegroundWindow(Main().m_hWnd);
    PumpFor(50);
    ClickClient(card.GetSendButton()->m_hWnd, 10, 8);
    PumpFor(150);
    EXPECT_TRUE(Called("chat bob@tavuro.test"));

    // With the main window at the left edge of the screen, the card opens
    // at its right edge.
    Park();
    List().OnToolTipHide();
    Main().SetWindowPos(nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(100);
    MoveMouse(RowPoint("00carl@tavuro.test"));
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    Main().GetWindowRect(&main);
    card.GetWindowRect(&shown);
    EXPECT_EQ(shown.left, main.right);
    // A row near the bottom of the screen: the card ends where it begins.
    Park();
    List().OnToolTipHide();
    Main().SetWindowPos(nullptr, 700, 1024 - 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(100);
    MoveMouse(RowPoint("00carl@tavuro.test"));
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    Row("00carl@tavuro.test")->GetWindowRect(&row);
    card.GetWindowRect(&shown);
    EXPECT_EQ(shown.bottom, row.top);
    Park();
  });
}

TEST_F(BuddyList, ACardToolLivesWhileItsRowHasAWindow)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    // 600 online contacts: the list keeps windows only for the rows near
    // the view, so scrolling page by page lets far-off windows go.
    std::vector<std::string> ids;
    std::vector<CONTACT> roster;
    for (int i = 0; i < 600; ++i) {
      char id[64];
      wsprintfA(id, "c%03d@tavuro.test", i);
      ids.push_back(id);
    }
    for (const std::string& id : ids)
      roster.push_back({id.c_str(), id.c_str(), "", "", 0, "", 0});
    FireRoster(roster);
    for (int i = 0; i < 50; ++i) {
      List().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
      PumpFor(40);
    }
    PumpFor(1500);
    CBuddyListToolTip& card = *List().GetToolTip();
    int tools = 0;
    int windows = 0;
    for (const std::string& id : ids) {
      CSkinnableButton* button = Row(id.c_str());
      ASSERT_NE(button, nullptr) << id;
      COXToolTipInfo* tool = card.GetToolInfoPtr(&List(), button->GetCustomControlID());
      if (button->m_hWnd != nullptr)
        ++windows;
      if (tool == nullptr)
        continue;
      ++tools;
      EXPECT_EQ(tool->hWnd, button->m_hWnd) << id << ": a tool without its row's window";
    }
    EXPECT_LT(windows, 600) << "the list let far-off windows go";
    EXPECT_EQ(tools, windows) << "every row with a window is a tool";
    EXPECT_EQ(card.GetToolCount(), tools);
    // Back at the top, the first rows are tools again and show their card.
    List().SendMessage(WM_VSCROLL, SB_TOP, 0);
    PumpFor(200);
    Park();
    MoveMouse(RowPoint("c000@tavuro.test"));
    ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
    EXPECT_EQ(Text(*card.GetNameButton()), "c000@tavuro.test");
    Park();
  });
}

TEST_F(BuddyList, BlockingRemovesRowsAndTheBlockListBringsThemBack)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    FireRoster(kRoster);
    List().SetViewStyles(BLVS_SHOWOFFLINE);
    context->GetDialogManager()->ShowDialog(DLG_BLOCKED_BUDDIES, SW_SHOW, nullptr);
    context->GetDialogManager()->CreateDialogById(DLG_PREFERENCE);
    Calls().clear();
    // The block request confirmed: the row goes, the contact is blocked,
    // the open blocked-buddies dialog and the alerts page are refreshed.
    FireList(EVT_BLOCK_CONFIRMED, {kRoster[1]});
    EXPECT_FALSE(List().Contains(L"00carl@tavuro.test"));
    ASSERT_NE(List().GetBlocked(), nullptr);
    EXPECT_NE(List().GetBlocked()->getBuddyProfileRecord(L"00carl@tavuro.test"), nullptr);
    EXPECT_EQ(List().GetBuddies()->getBuddyProfileRecord(L"00carl@tavuro.test"), nullptr);
    EXPECT_TRUE(Called("refresh blocked"));
    EXPECT_TRUE(Called("refresh alerts"));
    // A blocked contact's presence changes its record only.
    FirePresence({"00carl@tavuro.test", "Carl Blocked", "", "", 0, "", 0});
    EXPECT_FALSE(List().Contains(L"00carl@tavuro.test"));
    EXPECT_EQ(U8(List().GetBlocked()->getBuddyProfileRecord(L"00carl@tavuro.test")->getScreenName()), "Carl Blocked");

    // The block list: dora is blocked now, carl no longer: carl comes back
    // offline, dora goes.
    FireList(EVT_BLOCK_LIST_CHANGED, {kRoster[0]});
    EXPECT_TRUE(List().Contains(L"00carl@tavuro.test"));
    EXPECT_EQ(Status("00carl@tavuro.test"), "Offline / 5");
    EXPECT_FALSE(List().Contains(L"00dora@tavuro.test"));
    EXPECT_NE(List().GetBlocked()->getBuddyProfileRecord(L"00dora@tavuro.test"), nullptr);
    EXPECT_EQ(List().GetBlocked()->getBuddyProfileRecord(L"00carl@tavuro.test"), nullptr);
    List().RemoveViewStyle(BLVS_SHOWOFFLINE);
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::string("Carl Blocked")), 0) << "offline until its presence";
    // Unblocked contacts come back with their insertion.
    FireList(EVT_BUDDIES_INSERT, {kRoster[0]});
    EXPECT_TRUE(List().Contains(L"00dora@tavuro.test"));

    // Removed and added by the roster.
    FirePresence(kRoster[2], EVT_BUDDY_REMOVED);
    EXPECT_FALSE(List().Contains(L"00anna@tavuro.test"));
    FirePresence(kRoster[2], EVT_BUDDY_ADDED);
    EXPECT_TRUE(List().Contains(L"00anna@tavuro.test"));
    EXPECT_EQ(List().AddBuddy(nullptr), 0);
    TReleaseRef<IBuddyProfile> again(Contact(kRoster[2]));
    EXPECT_EQ(List().AddBuddy(again.Get()), 0) << "known already";

    // Signing out empties the list and both records.
    Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr);
    PumpFor(100);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(List().GetBuddies()->size(), 0);
    EXPECT_EQ(List().GetBlocked()->size(), 0);
    EXPECT_EQ(List().GetToolTip()->GetToolCount(), 0);
  });
}

TEST_F(BuddyList, TheShippedSkinsShowTheListAndTheCard)
{
  Run([&](CViewContext* context) {
    for (const wchar_t* skin : {L"Default V.5 Tavuro Theme", L"Tavuro Graphite"}) {
      ASSERT_TRUE(UseSkin(context, skin)) << Narrow(skin);
      List().Clear();
      FireRoster(kRoster);
      for (int i = 0; i < 4; ++i)
        FirePresence({kRoster[static_cast<size_t>(i)].id, kRoster[static_cast<size_t>(i)].screen,
                      kRoster[static_cast<size_t>(i)].first, kRoster[static_cast<size_t>(i)].last, i == 3 ? 5 : i,
                      "", 0});
      for (int i = 0; i < 6; ++i)
        EXPECT_NE(List().GetStatusImage(i), nullptr) << Narrow(skin) << " image " << i;
      Park();
      MoveMouse(RowPoint("00carl@tavuro.test"));
      ASSERT_TRUE(PumpUntil(&CardVisible, 2000));
      CScreenshot shot(std::string("buddylist-") + (skin[0] == L'D' ? "default" : "graphite"), 300);
      EXPECT_TRUE(shot.Ok()) << shot.Error();
      List().OnToolTipHide();
    }
    Park();
  });
}

TEST_F(BuddyList, LinksOpenWebAndMailAddressesDialogsOrTellTheParent)
{
  Run([&](CViewContext* context) {
    ASSERT_TRUE(UseSkin(context, kFixtureSkin));
    CHyperlink& forgot = Main().m_links[0];  // 845
    CHyperlink& reg = Main().m_links[1];     // 846
    CHyperlink& verify = Main().m_links[2];  // 3411
    CHyperlink& low = Main().m_links[3];     // 16
    CHyperlink& both = Main().m_links[4];    // 847
    forgot.m_nDialogKey = DLG_RETRIEVE_PASSWORD;
    forgot.m_pOwnerDialog = &Main();
    both.SetURL(L"https://tavuro.test/both");
    both.m_nDialogKey = DLG_RETRIEVE_PASSWORD;
    both.m_pOwnerDialog = &Main();
    PumpFor(100);

    const struct {
      const char* address;
      const char* opened;  // empty: refused
    } links[] = {
        {"https://tavuro.test/register", "https://tavuro.test/register"},
        {"http://tavuro.test/a?b=c", "http://tavuro.test/a?b=c"},
        {"mailto:help@tavuro.test", "mailto:help@tavuro.test"},
        {"www.tavuro.test/join", "http://www.tavuro.test/join"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"\\\\server\\share\\run.exe", ""},
        {"http://tavuro.test/a b", ""},
    };
    for (const auto& l : links) {
      CShellExecuteRecorder shell;
      reg.SetURL(Wide(l.address));
      AfterDoubleClickTime();
      ClickClient(reg.m_hWnd, 10, 6);
      const auto calls = shell.Calls();
      if (*l.opened == 0) {
        EXPECT_TRUE(calls.empty()) << l.address;
      } else {
        ASSERT_EQ(calls.size(), 1u) << l.address;
        EXPECT_EQ(calls[0].operation, "open");
        EXPECT_EQ(calls[0].file, l.opened);
        EXPECT_EQ(calls[0].show, SW_SHOWNORMAL) << "shown normally, as every link of the client opens";
      }
    }
    // The hand cursor over a link.
    MoveMouse(ClientToScreenPoint(reg.m_hWnd, 12, 6));
    PumpFor(50);
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_NE(::GetCursor(), nullptr);

    // A dialog key opens its dialog; an address and a key: the address only.
    {
      CShellExecuteRecorder shell;
      AfterDoubleClickTime();
      ClickClient(forgot.m_hWnd, 10, 6);
      CORVDlg* retrieve = context->GetDialogManager()->GetDialog(DLG_RETRIEVE_PASSWORD);
      ASSERT_NE(retrieve, nullptr);
      EXPECT_TRUE(retrieve->IsWindowVisible());
      retrieve->ShowWindow(SW_HIDE);
      AfterDoubleClickTime();
      ClickClient(both.m_hWnd, 10, 6);
      EXPECT_EQ(shell.Calls().size(), 1u);
      EXPECT_FALSE(retrieve->IsWindowVisible());
    }
    // Neither: the parent gets the message numbered as the link's id; an
    // id that would be a system message (16, WM_CLOSE) sends nothing.
    AfterDoubleClickTime();
    ClickClient(verify.m_hWnd, 10, 6);
    EXPECT_EQ(Main().Notes(3411).size(), 1u);
    AfterDoubleClickTime();
    ClickClient(low.m_hWnd, 10, 6);
    EXPECT_EQ(Main().Notes(WM_CLOSE).size(), 0u);
    EXPECT_TRUE(Main().IsWindowVisible());
  });
}

} // namespace
