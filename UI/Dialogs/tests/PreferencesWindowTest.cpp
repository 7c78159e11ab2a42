// The preferences dialog and its pages in the real UI layer behind the real
// controller and dispatch. The web-service layer is a stand-in that records
// every call; the tests answer each call as the server would (settings,
// alerts), or refuse it. Opened through the dialog registry as the menus
// open it, driven with real keys and mouse under Xvfb: the pages by
// sign-in state, each setting item toggled and saved (settings word,
// settings file, start-up entry of the registry, the server) and loaded
// back after a restart, refused saves, the alerts page with its limit of
// ten contacts and a server that changes meanwhile, and the themes page
// switching skins. Screenshots of every page in both shipped skins.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "Controller/CConfigRegistry.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IMessage.h"
#include "UI/Dialogs/CDlgPreference.h"
#include "UI/Dialogs/CPrefsAlertPage.h"
#include "UI/Dialogs/CPrefsCheckListPage.h"
#include "UI/Dialogs/CPrefsThemes.h"
#include "UI/Shell/CSettingItem.h"
#include "UI/Shell/CSettingItemMap.h"
#include "UI/Shell/tests/ViewTestHost.h"
#include "WindowTestHelpers.h"

namespace {

using namespace view_test;
using namespace tavuro_test;

const wchar_t kDefaultSkin[] = L"Default V.5 Tavuro Theme";
const wchar_t kGraphiteSkin[] = L"Tavuro Graphite";

typedef std::map<std::string, std::string> Params;
typedef std::vector<std::string> Strings;

// One call the UI sent to the web service.
struct SENT {
  std::string call;
  Params params;  // without "{msisdn}"
  std::string msisdn;
};

// The setting items of the shipped English pack, by id.
enum { ITEM_AUTOSTART = 1, ITEM_ON_TOP = 2, ITEM_WORK_AREA = 3, ITEM_TRAY = 4, ITEM_IDLE = 5, ITEM_SOUND = 6,
       ITEM_POPUP = 7, ITEM_MOBILE_FWD = 8, ITEM_EMAIL_FWD = 9, ITEM_ARCHIVE = 10 };

class Preferences : public ViewTest {
protected:
  // ---- The server ------------------------------------------------------

  // What the stand-in server holds and answers.
  std::vector<SENT> m_sent;
  std::map<std::string, int> m_refuse;  // call -> status of its answer
  int m_alertStatus = 0;
  std::string m_alertMessage;
  Strings m_alertList;
  Params m_settings;  // key -> "1" / "0"

  // Answers every call the UI has sent, and the calls those answers make
  // it send, as the server would.
  void Serve(DWORD settleMs = 150)
  {
    PumpFor(settleMs);
    for (int round = 0; round < 20; ++round) {
      bool any = false;
      while (TReleaseRef<IDataContainer> data{Ws()->TakeData(EVT_WEB_REQUEST, 0)}) {
        TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(data.Get(), CDT_WEB_REQUEST));
        if (request)
          Answer(request.Get());
        any = true;
      }
      PumpFor(60);
      if (!any)
        break;
    }
  }

  void Answer(IWebRequest* request)
  {
    SENT sent;
    sent.call = U8(request->GetName());
    CStringArray names;
    request->GetParamNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      CString value;
      request->GetParam(names[i], value);
      sent.params[U8(names[i])] = U8(value);
    }
    // The event dialog gives every call the own id as "{msisdn}".
    sent.msisdn = sent.params["{msisdn}"];
    sent.params.erase("{msisdn}");
    m_sent.push_back(sent);
    const auto refused = m_refuse.find(sent.call);
    const int status = refused != m_refuse.end() ? refused->second : 200;
    const bool ok = status >= 200 && status < 300;
    TReleaseRef<IDataContainer> result;
    if (ok && sent.call == "settings_set") {
      for (const auto& pair : sent.params)
        if (pair.first != "{msisdn}" && pair.first != "url")
          m_settings[pair.first] = pair.second == "false" || pair.second == "0" ? "0" : "1";
    } else if (ok && sent.call == "alert_set_settings") {
      m_alertStatus = sent.params["is_send_on"] == "true" ? 1 : 0;
      m_alertMessage = sent.params.count("message") ? sent.params["message"] : "";
    } else if (ok && sent.call == "alert_set_list") {
      m_alertList.clear();
      std::stringstream ids(sent.params["alertlist"]);
      for (std::string id; std::getline(ids, id, ',');)
        m_alertList.push_back(id);
    } else if (ok && sent.call == "alert_clear_list") {
      m_alertList.clear();
    }
    if (ok && (sent.call == "alert_get_settings" || sent.call == "alert_set_settings")) {
      result.Reset(NewRecord(CDT_MESSAGE));
      TReleaseRef<IMessage> alert(RecordPart<IMessage>(result.Get(), CDT_MESSAGE));
      alert->SetStatus(m_alertStatus);
      alert->setMessage(Wide(m_alertMessage));
    } else if (ok && sent.call == "alert_get_list") {
      result.Reset(NewRecord(CDT_MESSAGE));
      TReleaseRef<IMessage> alert(RecordPart<IMessage>(result.Get(), CDT_MESSAGE));
      for (const std::string& id : m_alertList)
        alert->addRecipient(Wide(id), SEND_MEDIUM_MOBILE);
    } else if (ok && sent.call == "settings_get") {
      result.Reset(NewRecord(CDT_USER_PROFILE));
      TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(result.Get(), CDT_USER_PROFILE_01));
      CMapStringToString values;
      for (const auto& pair : m_settings)
        values.SetAt(Wide(pair.first), Wide(pair.second));
      if (part)
        part->SetProfileRqst(values, 1);
    }
    if (result)
      request->SetData(result.Get());
    const BYTE body[] = "{}";
    request->SetResponse(status, 0, body, 2);
    Ws()->Fire(EVT_WEB_RESPONSE, APPCOM_WS, request);
  }

  // The calls sent since the last look, each as "call" and its parameters.
  std::vector<SENT> TakeSent()
  {
    std::vector<SENT> sent;
    sent.swap(m_sent);
    return sent;
  }
  static std::vector<SENT> Only(const std::vector<SENT>& sent, const std::string& call)
  {
    std::vector<SENT> found;
    for (const SENT& s : sent)
      if (s.call == call)
        found.push_back(s);
    return found;
  }

  // ---- The session -----------------------------------------------------

  CViewContext* m_context = nullptr;

  void Start(CViewContext* context)
  {
    m_context = context;
    Ws()->KeepData(EVT_WEB_REQUEST);
    RegisterTestWindows();
  }

  // Contacts of the Tavuro domain with first and last names.
  void SignInAs(const std::string& id, const Strings& contacts)
  {
    TReleaseRef<IUserProfile> profile(NewPart<IUserProfile>(CDT_USER_PROFILE));
    profile->setTavuroID(Wide(id));
    profile->setPassword(L"secret");
    Xmpp()->Fire(EVT_USER_PROFILE_RECEIVED, APPCOM_XMPP, profile.Get());
    TReleaseRef<IBuddyList> list(NewPart<IBuddyList>(CDT_BUDDY_LIST));
    for (const std::string& contact : contacts) {
      TReleaseRef<IBuddyProfile> buddy(NewBuddy(contact));
      buddy->setDomain(BUDDY_DOMAIN_TAVURO);
      TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(buddy.Get(), CDT_USER_PROFILE));
      user->setName(Wide("First " + contact), Wide("Last"));
      list->addBuddyRecord(buddy.Get());
    }
    Xmpp()->Fire(EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, list.Get());
    Serve();
  }

  // ---- The dialog ------------------------------------------------------

  CDlgPreference* Prefs()
  {
    return dynamic_cast<CDlgPreference*>(m_context->GetDialogManager()->GetDialog(DLG_PREFERENCE));
  }
  template <class Page>
  Page* PageOf(UINT id)
  {
    return dynamic_cast<Page*>(m_context->GetDialogManager()->CreatePrefPage(id));
  }

  // Opens the dialog as the menus do, then chooses the page with a click on
  // its item in the page list.
  CDlgPreference* Open(UINT pageId)
  {
    CViewDlgMgr* dialogs = m_context->GetDialogManager();
    EXPECT_TRUE(dialogs->ShowDialog(DLG_PREFERENCE, SW_SHOW, nullptr));
    CDlgPreference* prefs = Prefs();
    if (prefs == nullptr)
      return nullptr;
    prefs->SetWindowPos(&CWnd::wndTop, 60, 40, 0, 0, SWP_NOSIZE);
    prefs->SetForegroundWindow();
    PumpFor(200);
    ClickItem(prefs->GetPageList(), pageId);
    Serve();
    return prefs;
  }

  void ClickWindow(CWnd* window)
  {
    ASSERT_NE(window, nullptr);
    PumpUntil([&] { return window->IsWindowVisible() != FALSE; }, 1500);
    ASSERT_TRUE(window->IsWindowVisible());
    CRect rect;
    window->GetWindowRect(&rect);
    Click(rect.CenterPoint());
    PumpFor(100);
  }
  void ClickItem(CSkinnableBtnListCtrl& list, UINT key)
  {
    CString text;
    text.Format(L"%u", key);
    ClickItem(list, text);
  }
  // A row out of view is scrolled to with the mouse wheel first.
  void ClickItem(CSkinnableBtnListCtrl& list, const CString& key)
  {
    CBtnListData record;
    CSkinnableButton* button = list.GetButton(0, key, record);
    ASSERT_NE(button, nullptr) << U8(key);
    PumpUntil([&] { return button->IsWindowVisible() != FALSE; }, 300);
    CRect place;
    list.CWnd::GetWindowRect(&place);
    for (int i = 0; i < 40 && !button->IsWindowVisible(); ++i) {
      MouseWheel(place.CenterPoint(), i < 15 ? -120 : 120);
      PumpFor(60);
    }
    ClickWindow(button);
  }
  static CSkinnableButton* ButtonOf(CSkinnableBtnListCtrl& list, UINT key)
  {
    CBtnListData record;
    CString text;
    text.Format(L"%u", key);
    return list.GetButton(0, text, record);
  }
  // A second click on a button within the double-click time is a double
  // click, which saves nothing.
  void Save()
  {
    PumpFor(::GetDoubleClickTime() + 50);
    ClickWindow(Prefs()->GetDlgItem(CDlgPreference::IDC_SAVE));
  }

  // The setting item of an id, and whether its row is shown and checked.
  CSettingItem* Item(int id)
  {
    CSettingItem* item = nullptr;
    m_context->GetSettingItems()->GetItems().Lookup(static_cast<WORD>(id), item);
    return item;
  }
  std::vector<int> ShownItems(UINT pageId)
  {
    std::vector<int> shown;
    CMapWordToPtr items;
    m_context->GetSettingItems()->GetItemsForPage(pageId, items);
    for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair))
      if (static_cast<CSettingItem*>(pair->value)->m_pControl != nullptr)
        shown.push_back(pair->key);
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  bool RowChecked(int id)
  {
    CSettingItem* item = Item(id);
    return item != nullptr && item->m_pControl != nullptr && item->m_pControl->SendMessage(BM_GETCHECK) == BST_CHECKED;
  }
  void ClickRow(UINT pageId, int id)
  {
    CPrefsCheckListPage* page = PageOf<CPrefsCheckListPage>(pageId);
    ASSERT_NE(page, nullptr);
    ClickItem(page->GetList(), static_cast<UINT>(id));
  }

  std::vector<UINT> Listed()
  {
    std::vector<UINT> ids;
    const CArray<UINT, UINT>& listed = Prefs()->GetListedPageIds();
    for (INT_PTR i = 0; i < listed.GetSize(); ++i)
      ids.push_back(listed[i]);
    return ids;
  }

  int SettingsWord()
  {
    CONFIG_VALUE flags;
    m_controller->GetConfig().GetSetting(SETTING_FLAGS, &flags);
    return flags.number;
  }
  // The settings word as the settings file holds it.
  int SettingsWordInFile()
  {
    std::ifstream in(m_folder.Path("tavuroV5.json"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (size_t i = (bytes.size() >= 2 && bytes[0] == '\xFF') ? 2 : 0; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    nlohmann::json file = nlohmann::json::parse(U8(CString(reinterpret_cast<const wchar_t*>(wide.c_str()))), nullptr, false);
    if (!file.is_object() || !file.contains("s") || !file["s"].contains("sb"))
      return -1;
    const nlohmann::json& sb = file["s"]["sb"];
    return sb.is_number() ? sb.get<int>() : (sb.is_string() ? std::atoi(sb.get<std::string>().c_str()) : -1);
  }
  // The start-up entry of the brand, or "" when there is none.
  std::string RunEntry()
  {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, CConfigRegistry::s_runKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::string();
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    const CString name = Wide(m_folder.BrandName());
    const LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? U8(CString(value)) : std::string();
  }

  // A screenshot of the dialog, kept to be looked at.
  void Shot(const std::string& name)
  {
    PumpFor(300);
    CScreenshot shot("prefs-" + name);
    EXPECT_TRUE(shot.Ok()) << shot.Error();
  }
};

std::string Joined(const std::vector<SENT>& sent)
{
  std::string text;
  for (const SENT& s : sent)
    text += s.call + " ";
  return text;
}

// The pages the list offers by sign-in state, each page's items, and every
// page on screen in both shipped skins.
TEST_F(Preferences, TheListOffersThePagesOfTheSignInStateAndEachPageItsItems)
{
  Run([&](CViewContext* context) {
    Start(context);
    m_context->GetDialogManager()->SelectSkin(kDefaultSkin);
    CDlgPreference* prefs = Open(PREFPAGE_GENERAL);
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetSheet()->GetPageCount(), 5) << "the sheet holds every page";
    EXPECT_EQ(Listed(), (std::vector<UINT>{PREFPAGE_GENERAL, PREFPAGE_THEMES})) << "signed out";
    EXPECT_EQ(ShownItems(PREFPAGE_GENERAL), (std::vector<int>{1, 2, 3, 4})) << "only the bit items signed out";
    EXPECT_EQ(prefs->GetCurrentPageId(), static_cast<UINT>(PREFPAGE_GENERAL));
    CString title;
    prefs->GetDlgItem(CDlgPreference::IDC_PAGE_TITLE)->GetWindowTextW(title);
    EXPECT_EQ(U8(title), "General");
    // A page the list does not offer: the sheet shows it, the list keeps
    // its choice.
    EXPECT_EQ(prefs->SelectPage(PREFPAGE_ALERTS), 0u);
    EXPECT_EQ(prefs->GetCurrentPageId(), static_cast<UINT>(PREFPAGE_GENERAL));
    EXPECT_EQ(prefs->GetSheet()->GetActivePage(), PageOf<CORVPrefPage>(PREFPAGE_ALERTS));
    for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
      const std::string tag = skin == kDefaultSkin ? "default" : "graphite";
      m_context->GetDialogManager()->SelectSkin(skin);
      for (UINT page : {PREFPAGE_GENERAL, PREFPAGE_THEMES}) {
        ClickItem(prefs->GetPageList(), page);
        Shot(tag + "-signed-out-" + std::to_string(page));
      }
    }
    m_context->GetDialogManager()->SelectSkin(kDefaultSkin);

    // Signing in hides the dialog and lists every page for an account that
    // is no unified one, with mobile forwarding.
    SignInAs("0012345", {"bob", "carol"});
    EXPECT_FALSE(prefs->IsWindowVisible());
    prefs = Open(PREFPAGE_MESSAGING);
    EXPECT_EQ(Listed(), (std::vector<UINT>{55, 56, 57, 19, 65}));
    EXPECT_EQ(ShownItems(PREFPAGE_GENERAL), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ShownItems(PREFPAGE_MESSAGING), (std::vector<int>{ITEM_SOUND, ITEM_POPUP, ITEM_MOBILE_FWD}));
    EXPECT_EQ(ShownItems(PREFPAGE_ARCHIVE), (std::vector<int>{ITEM_ARCHIVE}));
    for (const wchar_t* skin : {kDefaultSkin, kGraphiteSkin}) {
      const std::string tag = skin == kDefaultSkin ? "default" : "graphite";
      m_context->GetDialogManager()->SelectSkin(skin);
      for (UINT page : {55u, 56u, 57u, 19u, 65u}) {
        ClickItem(prefs->GetPageList(), page);
        EXPECT_EQ(prefs->GetCurrentPageId(), page);
        Shot(tag + "-signed-in-" + std::to_string(page));
      }
    }
    m_context->GetDialogManager()->SelectSkin(kDefaultSkin);

    // A unified account: no alerts page, e-mail forwarding in place of the
    // mobile one.
    SignInAs("alice", {"bob"});
    Open(PREFPAGE_MESSAGING);
    EXPECT_EQ(Listed(), (std::vector<UINT>{55, 56, 57, 65}));
    EXPECT_EQ(ShownItems(PREFPAGE_MESSAGING), (std::vector<int>{ITEM_SOUND, ITEM_POPUP, ITEM_EMAIL_FWD}));

    // Signing out: general and themes again, the server's items gone.
    Xmpp()->Fire(EVT_LOGGED_OUT, APPCOM_XMPP, nullptr);
    Serve();
    Open(PREFPAGE_GENERAL);
    EXPECT_EQ(Listed(), (std::vector<UINT>{PREFPAGE_GENERAL, PREFPAGE_THEMES}));
    EXPECT_EQ(ShownItems(PREFPAGE_GENERAL), (std::vector<int>{1, 2, 3, 4}));
    // The menus open the dialog at a page given as its parameter.
    ClickWindow(Prefs()->GetDlgItem(CDlgPreference::IDC_CANCEL_PREFS));
    m_context->GetDialogManager()->ShowDialog(DLG_PREFERENCE, SW_SHOW,
                                              reinterpret_cast<void*>(static_cast<UINT_PTR>(PREFPAGE_THEMES)));
    PumpFor(300);
    EXPECT_EQ(Prefs()->GetCurrentPageId(), static_cast<UINT>(PREFPAGE_THEMES));
    // Cancel hides the dialog.
    ClickWindow(Prefs()->GetDlgItem(CDlgPreference::IDC_CANCEL_PREFS));
    EXPECT_FALSE(Prefs()->IsWindowVisible());
  });
}

// Every item toggled with the mouse and saved: the bit items in the
// settings word and file (auto-start also in the registry, at once), the
// server's items with "settings_set" and each page's own id; a save
// without a change sends nothing; after a restart the pages show what was
// saved.
TEST_F(Preferences, EveryItemToggledIsSavedLocallyAndOnTheServerAndComesBackAfterARestart)
{
  const int wordBefore = 0;
  Run([&](CViewContext* context) {
    Start(context);
    // Every bit item off to begin with.
    CONFIG_VALUE flags;
    flags.type = CFGVAL_INT;
    flags.number = wordBefore;
    m_controller->GetConfig().SetSetting(SETTING_FLAGS, flags);
    const CSettingItemTable& items = m_context->GetSettingItems()->GetItems();
    for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair))
      if (!pair->value->m_keyed)
        pair->value->m_checked = FALSE;
    m_settings = {{"idle", "0"}, {"sound", "0"}, {"popup", "0"}, {"mobile_fwd", "0"}, {"is_archive_on", "0"}};
    SignInAs("0012345", {"bob"});
    EXPECT_EQ(RunEntry(), "");
    Open(PREFPAGE_GENERAL);
    for (int id : {ITEM_AUTOSTART, ITEM_ON_TOP, ITEM_WORK_AREA, ITEM_TRAY, ITEM_IDLE})
      EXPECT_FALSE(RowChecked(id)) << id;
    Calls().clear();
    for (int id : {ITEM_AUTOSTART, ITEM_ON_TOP, ITEM_WORK_AREA, ITEM_TRAY, ITEM_IDLE})
      ClickRow(PREFPAGE_GENERAL, id);
    for (int id : {ITEM_AUTOSTART, ITEM_ON_TOP, ITEM_WORK_AREA, ITEM_TRAY, ITEM_IDLE})
      EXPECT_TRUE(RowChecked(id)) << "a click checks row " << id;
    ClickItem(Prefs()->GetPageList(), PREFPAGE_MESSAGING);
    for (int id : {ITEM_SOUND, ITEM_POPUP, ITEM_MOBILE_FWD})
      ClickRow(PREFPAGE_MESSAGING, id);
    ClickItem(Prefs()->GetPageList(), PREFPAGE_ARCHIVE);
    ClickRow(PREFPAGE_ARCHIVE, ITEM_ARCHIVE);
    Save();
    Serve();
    const std::vector<SENT> sent = Only(TakeSent(), "settings_set");
    ASSERT_EQ(sent.size(), 3u) << "one call per page";
    EXPECT_EQ(sent[0].params, (Params{{"idle", "7"}})) << "the idle minutes of the main window";
    EXPECT_EQ(sent[1].params, (Params{{"sound", "true"}, {"popup", "true"}, {"mobile_fwd", "true"}}));
    EXPECT_EQ(sent[1].msisdn, "0012345");
    EXPECT_EQ(sent[2].params, (Params{{"is_archive_on", "true"}, {"url", "0012345"}}));
    EXPECT_TRUE(Called("EnableIdleWatch 1"));
    EXPECT_EQ(SettingsWord() & 0x17, 0x17) << "the bit items in the settings word";
    EXPECT_EQ(RunEntry(), "\"" + U8(m_folder.Dos()) + "TavuroLauncher.exe\"") << "quoted, at once";

    // No change: nothing is sent.
    Save();
    Serve();
    EXPECT_EQ(Only(TakeSent(), "settings_set").size(), 0u);

    // Off again: the entry goes, "idle" goes out as "0" and stops the watch.
    ClickItem(Prefs()->GetPageList(), PREFPAGE_GENERAL);
    Calls().clear();
    ClickRow(PREFPAGE_GENERAL, ITEM_AUTOSTART);
    ClickRow(PREFPAGE_GENERAL, ITEM_IDLE);
    ClickWindow(Prefs()->GetDlgItem(CDlgPreference::IDC_SAVE_CLOSE));
    EXPECT_FALSE(Prefs()->IsWindowVisible()) << "save and close hides the dialog";
    Serve();
    const std::vector<SENT> off = Only(TakeSent(), "settings_set");
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].params, (Params{{"idle", "0"}}));
    EXPECT_TRUE(Called("EnableIdleWatch 0"));
    EXPECT_EQ(RunEntry(), "");
    EXPECT_EQ(SettingsWord() & 0x17, 0x16);
  });
  ASSERT_EQ(Stop(), S_OK);
  // The settings file is written when the client ends.
  EXPECT_EQ(SettingsWordInFile() & 0x17, 0x16);

  // The client again, on the same folder and the same server.
  m_stopped = false;
  m_controller = controller_test::NewController(m_folder);
  ASSERT_EQ(m_controller->StartApplication(), S_OK);
  Run([&](CViewContext* context) {
    Start(context);
    SignInAs("0012345", {"bob"});
    Open(PREFPAGE_GENERAL);
    EXPECT_FALSE(RowChecked(ITEM_AUTOSTART));
    for (int id : {ITEM_ON_TOP, ITEM_WORK_AREA, ITEM_TRAY})
      EXPECT_TRUE(RowChecked(id)) << "bit item " << id << " from the settings file";
    EXPECT_FALSE(RowChecked(ITEM_IDLE));
    for (int id : {ITEM_SOUND, ITEM_POPUP, ITEM_MOBILE_FWD, ITEM_ARCHIVE})
      EXPECT_TRUE(Item(id)->m_checked) << "server item " << id << " from the server's settings";
    ClickItem(Prefs()->GetPageList(), PREFPAGE_MESSAGING);
    EXPECT_TRUE(RowChecked(ITEM_SOUND));
  });
}

// A save the server refuses is reported, the page keeps the user's choice,
// and the next save sends it again; what was saved is not sent twice.
TEST_F(Preferences, ARefusedSaveIsReportedKeepsTheChoiceAndIsSentAgain)
{
  Run([&](CViewContext* context) {
    Start(context);
    m_settings = {{"sound", "0"}, {"popup", "1"}};
    SignInAs("0012345", {"bob"});
    Open(PREFPAGE_MESSAGING);
    EXPECT_FALSE(RowChecked(ITEM_SOUND));
    EXPECT_TRUE(RowChecked(ITEM_POPUP)) << "from the server's settings";
    TakeSent();
    m_boxes.Clear();
    for (int status : {500, 301, 199}) {
      SCOPED_TRACE(status);
      m_refuse["settings_set"] = status;
      if (!RowChecked(ITEM_SOUND))
        ClickRow(PREFPAGE_MESSAGING, ITEM_SOUND);
      Save();
      Serve();
      const std::vector<SENT> sent = Only(TakeSent(), "settings_set");
      Shot("refused-" + std::to_string(status));
      ASSERT_EQ(sent.size(), 1u) << "each try is sent";
      EXPECT_EQ(sent[0].params.at("sound"), "true");
      ASSERT_FALSE(BoxTexts().empty());
      EXPECT_EQ(BoxTexts().back(), MessageText("PC-ERROR"));
      m_boxes.Clear();
      EXPECT_TRUE(RowChecked(ITEM_SOUND)) << "the choice stays on the page";
      EXPECT_EQ(m_settings["sound"], "0");
    }
    m_refuse.clear();
    Save();
    Serve();
    std::vector<SENT> sent = Only(TakeSent(), "settings_set");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.at("sound"), "true");
    EXPECT_TRUE(BoxTexts().empty()) << "a save that worked shows nothing";
    EXPECT_EQ(m_settings["sound"], "1");
    Save();
    Serve();
    EXPECT_EQ(Only(TakeSent(), "settings_set").size(), 0u) << "saved once, not again";
  });
}

// The alerts page: on with a personal message and ten contacts, an
// eleventh refused, the standard text, off, every contact unchecked; a
// refused change stays on the page.
TEST_F(Preferences, AlertsGoToAtMostTenContactsWithTheStandardTextOrAnOwnMessage)
{
  Strings contacts;
  for (int i = 1; i <= 11; ++i)
    contacts.push_back("c" + std::to_string(100 + i));
  Run([&](CViewContext* context) {
    Start(context);
    SignInAs("0012345", contacts);
    Open(PREFPAGE_ALERTS);
    CPrefsAlertPage* page = PageOf<CPrefsAlertPage>(PREFPAGE_ALERTS);
    ASSERT_NE(page, nullptr);
    CBtnListData record;
    ASSERT_NE(page->GetContactList().GetButton(0, L"c101", record), nullptr);
    EXPECT_EQ(U8(record.m_strLabel), "First c101 Last");
    CString counter;
    page->GetDlgItem(CPrefsAlertPage::IDC_CHARS_LEFT)->GetWindowTextW(counter);
    EXPECT_EQ(U8(counter), "260 characters left");
    TakeSent();

    // On, with an own message typed, and ten contacts.
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_ALERTS_ON));
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_OWN_MESSAGE));
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE));
    TypeText("See you");
    PumpFor(200);
    page->GetDlgItem(CPrefsAlertPage::IDC_CHARS_LEFT)->GetWindowTextW(counter);
    EXPECT_EQ(U8(counter), "253 characters left");
    for (int i = 0; i < 10; ++i)
      ClickItem(page->GetContactList(), Wide(contacts[i]));
    Shot("alerts-ten-contacts");
    Save();
    Serve();
    std::vector<SENT> sent = TakeSent();
    std::vector<SENT> settings = Only(sent, "alert_set_settings");
    ASSERT_EQ(settings.size(), 1u) << Joined(sent);
    EXPECT_EQ(settings[0].params, (Params{{"is_send_on", "true"}, {"message", "See you"}}));
    std::vector<SENT> lists = Only(sent, "alert_set_list");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].params["alertlist"], "c101,c102,c103,c104,c105,c106,c107,c108,c109,c110");
    EXPECT_EQ(m_alertList.size(), 10u);
    EXPECT_EQ(m_alertMessage, "See you");

    // An eleventh: the box, and no list call.
    m_boxes.Clear();
    ClickItem(page->GetContactList(), L"c111");
    Save();
    Serve();
    sent = TakeSent();
    EXPECT_EQ(Only(sent, "alert_set_list").size(), 0u) << Joined(sent);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "10 Buddies ony!");
    ClickItem(page->GetContactList(), L"c111");

    // The standard text: the message field's text is what the server gets
    // (the radio buttons do not enter into it), so it is emptied first.
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE));
    KeyChord({VK_CONTROL, 'A'});
    PressKey(VK_DELETE);
    page->GetDlgItem(CPrefsAlertPage::IDC_CHARS_LEFT)->GetWindowTextW(counter);
    EXPECT_EQ(U8(counter), "260 characters left");
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_DEFAULT_MESSAGE));
    EXPECT_FALSE(page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE)->IsWindowEnabled());
    Save();
    Serve();
    sent = TakeSent();
    settings = Only(sent, "alert_set_settings");
    ASSERT_EQ(settings.size(), 1u) << Joined(sent);
    EXPECT_EQ(settings[0].params, (Params{{"is_send_on", "true"}})) << "no message parameter";
    EXPECT_EQ(Only(sent, "alert_set_list").size(), 0u) << "the list did not change";
    EXPECT_EQ(m_alertMessage, "");

    // Every contact unchecked: the list is cleared.
    for (int i = 0; i < 10; ++i)
      ClickItem(page->GetContactList(), Wide(contacts[i]));
    Save();
    Serve();
    sent = TakeSent();
    EXPECT_EQ(Only(sent, "alert_clear_list").size(), 1u) << Joined(sent);
    EXPECT_TRUE(m_alertList.empty());

    // Off, refused: reported, the page keeps it, the next save sends it.
    m_refuse["alert_set_settings"] = 500;
    m_boxes.Clear();
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_ALERTS_ON));
    Save();
    Serve();
    EXPECT_EQ(Only(TakeSent(), "alert_set_settings").size(), 1u);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), MessageText("PC-ERROR"));
    EXPECT_EQ(page->IsDlgButtonChecked(CPrefsAlertPage::IDC_ALERTS_ON), 0u) << "the user's choice stays";
    EXPECT_EQ(m_alertStatus, 1);
    m_refuse.clear();
    Save();
    Serve();
    settings = Only(TakeSent(), "alert_set_settings");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].params.at("is_send_on"), "false");
    EXPECT_EQ(m_alertStatus, 0);
  });
}

// What another session changes on the server shows when the page is
// opened again; changes arriving while the user edits refresh only what
// the user has not touched, and the save sends only the user's change.
TEST_F(Preferences, TheAlertsPageFollowsTheServerAndSendsOnlyTheUsersChanges)
{
  Run([&](CViewContext* context) {
    Start(context);
    m_alertStatus = 1;
    m_alertMessage = "Hello";
    m_alertList = {"bob"};
    SignInAs("0012345", {"bob", "carol", "dave"});
    CDlgPreference* prefs = Open(PREFPAGE_ALERTS);
    CPrefsAlertPage* page = PageOf<CPrefsAlertPage>(PREFPAGE_ALERTS);
    ASSERT_NE(page, nullptr);
    CString text;
    page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE)->GetWindowTextW(text);
    EXPECT_EQ(U8(text), "Hello");
    CBtnListData record;
    EXPECT_EQ(page->GetContactList().GetButton(0, L"bob", record)->GetCheck(), BST_CHECKED);
    ClickWindow(prefs->GetDlgItem(CDlgPreference::IDC_CANCEL_PREFS));

    // Another session changes everything.
    m_alertStatus = 0;
    m_alertMessage = "Back soon";
    m_alertList = {"carol", "dave"};
    prefs = Open(PREFPAGE_ALERTS);
    page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE)->GetWindowTextW(text);
    EXPECT_EQ(U8(text), "Back soon") << "the reopened page shows the server's values";
    EXPECT_EQ(page->IsDlgButtonChecked(CPrefsAlertPage::IDC_ALERTS_ON), 0u);
    EXPECT_EQ(page->GetContactList().GetButton(0, L"bob", record)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(page->GetContactList().GetButton(0, L"carol", record)->GetCheck(), BST_CHECKED);
    TakeSent();

    // The user edits the message; meanwhile the server's list changes and
    // its answer arrives.
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_ALERTS_ON));
    ClickWindow(page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE));
    KeyChord({VK_CONTROL, 'A'});
    TypeText("Mine");
    PumpFor(200);
    m_alertMessage = "Theirs";
    m_alertList = {"dave"};
    m_context->GetDialogManager()->GetEventDialog()->SendWebRequest(L"alert_get_settings", nullptr);
    m_context->GetDialogManager()->GetEventDialog()->SendWebRequest(L"alert_get_list", nullptr);
    Serve();
    page->GetDlgItem(CPrefsAlertPage::IDC_MESSAGE)->GetWindowTextW(text);
    EXPECT_EQ(U8(text), "Mine") << "the user's edit stays";
    EXPECT_EQ(page->GetContactList().GetButton(0, L"carol", record)->GetCheck(), BST_UNCHECKED)
        << "the list the user did not touch follows the server";
    EXPECT_EQ(page->GetContactList().GetButton(0, L"dave", record)->GetCheck(), BST_CHECKED);
    TakeSent();
    Save();
    Serve();
    const std::vector<SENT> sent = TakeSent();
    const std::vector<SENT> settings = Only(sent, "alert_set_settings");
    ASSERT_EQ(settings.size(), 1u) << Joined(sent);
    EXPECT_EQ(settings[0].params, (Params{{"is_send_on", "true"}, {"message", "Mine"}}));
    EXPECT_EQ(Only(sent, "alert_set_list").size() + Only(sent, "alert_clear_list").size(), 0u)
        << "nothing of the list: the user did not change it";
    EXPECT_EQ(m_alertList, (Strings{"dave"}));
  });
}

// The themes page shows both shipped skins; a click on the other one and
// a save make it current in every open window, and it is kept.
TEST_F(Preferences, TheThemesPageSwitchesToTheSkinClickedAndKeepsIt)
{
  Run([&](CViewContext* context) {
    Start(context);
    CViewDlgMgr* dialogs = m_context->GetDialogManager();
    dialogs->SelectSkin(kDefaultSkin);
    CDlgPreference* prefs = Open(PREFPAGE_THEMES);
    CPrefsThemes* page = PageOf<CPrefsThemes>(PREFPAGE_THEMES);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetView().GetSafeHwnd(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return page->GetView().IsBrowserReady() != FALSE; }, 5000));
    PumpFor(400);
    // The cells are numbered in the order of the loaded skins.
    int number = 0, wanted = 0;
    CMapStringToPtr* skins = CSkinManager::GetInstance()->GetSkins();
    for (POSITION pos = skins->GetStartPosition(); pos != nullptr;) {
      CString name;
      void* value = nullptr;
      skins->GetNextAssoc(pos, name, value);
      ++number;
      if (name == kGraphiteSkin)
        wanted = number;
    }
    ASSERT_EQ(number, 2);
    ASSERT_GT(wanted, 0);
    IHtmlElement* cell = nullptr;
    ASSERT_TRUE(page->GetView().FindElement(L"1", &cell));
    LONG width = 0, height = 0;
    cell->get_offsetWidth(&width);
    cell->get_offsetHeight(&height);
    cell->Release();
    ASSERT_GT(width, 40);
    Shot("themes-before");
    CRect view;
    page->GetView().GetWindowRect(&view);
    POINT at = {view.left + 1 + 2 + 15 + width / 2 + (wanted - 1) * (width + 15), view.top + 1 + 2 + 15 + height / 2};
    Click(at);
    PumpFor(300);
    EXPECT_EQ(U8(page->GetChosenSkin()), U8(CString(kGraphiteSkin)));
    EXPECT_EQ(U8(dialogs->GetCurrentSkinName()), U8(CString(kDefaultSkin))) << "only a save switches";
    Shot("themes-chosen");
    Save();
    PumpFor(500);
    EXPECT_EQ(U8(dialogs->GetCurrentSkinName()), U8(CString(kGraphiteSkin)));
    EXPECT_EQ(U8(CSkinManager::GetInstance()->GetSkinData()->GetSkinName()), U8(CString(kGraphiteSkin)));
    EXPECT_TRUE(prefs->IsWindowVisible());
    EXPECT_EQ(prefs->GetCurrentPageId(), static_cast<UINT>(PREFPAGE_THEMES)) << "the themes page again";
    Shot("themes-after");
    CONFIG_VALUE skin;
    m_controller->GetConfig().GetSetting(SETTING_SKIN, &skin);
    EXPECT_EQ(U8(skin.text), U8(CString(kGraphiteSkin)));
  });
  ASSERT_EQ(Stop(), S_OK);
  m_stopped = false;
  m_controller = controller_test::NewController(m_folder);
  ASSERT_EQ(m_controller->StartApplication(), S_OK);
  Run([&](CViewContext* context) {
    Start(context);
    EXPECT_EQ(U8(context->GetDialogManager()->GetCurrentSkinName()), U8(CString(kGraphiteSkin))) << "kept";
  });
}

} // namespace
