// The dialog registry and factory.
#include "UI/Shell/CViewDlgMgr.h"
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Dialogs/CDlgAbout.h"
#include "UI/Dialogs/CDlgAddBuddy.h"
#include "UI/Dialogs/CDlgAvatarSelection.h"
#include "UI/Dialogs/CDlgBlockBuddy.h"
#include "UI/Dialogs/CDlgBlockedBuddies.h"
#include "UI/Dialogs/CDlgBuddyProfile.h"
#include "UI/Dialogs/CDlgChangePassword.h"
#include "UI/Dialogs/CDlgCredits.h"
#include "UI/Dialogs/CDlgGroupSendSelect.h"
#include "UI/Dialogs/CDlgLegend.h"
#include "UI/Dialogs/CDlgMsgArchive.h"
#include "UI/Dialogs/CDlgMyProfile.h"
#include "UI/Dialogs/CDlgPaidSvcs.h"
#include "UI/Dialogs/CDlgPreference.h"
#include "UI/Dialogs/CDlgRetrvPass.h"
#include "UI/Dialogs/CDlgSearch.h"
#include "UI/Dialogs/CDlgSendMsg.h"
#include "UI/Dialogs/CDlgStatusMessage.h"
#include "UI/Dialogs/CDlgTavuroAnnouncement.h"
#include "UI/Dialogs/CDlgTextToMail.h"
#include "UI/Dialogs/CDlgTransport.h"
#include "UI/Dialogs/CDlgTutorial.h"
#include "UI/Dialogs/CDlgUnblockBuddy.h"
#include "UI/Dialogs/CDlgUpak.h"
#include "UI/Dialogs/CDlgUserProfile.h"
#include "UI/Dialogs/CDlgViewMMS.h"
#include "UI/Dialogs/CDlgWalletLogin.h"
#include "UI/Dialogs/CDlgWebUpdates.h"
#include "UI/Dialogs/CPrefsAlertPage.h"
#include "UI/Dialogs/CPrefsArchive.h"
#include "UI/Dialogs/CPrefsGeneral.h"
#include "UI/Dialogs/CPrefsMessaging.h"
#include "UI/Dialogs/CPrefsThemes.h"
#include "UI/Shell/CDlgMain.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/IViewWindows.h"

namespace {

// The class behind each dialog key. A class is entered here once it is
// built; until then its key creates nothing.
struct DIALOG_CLASS {
  UINT key;
  const char* name;
  PFN_NEW_VIEW_DIALOG create;
  BOOL ownedByMain;  // constructed with the main window as its owner
};

const DIALOG_CLASS s_dialogClasses[] = {
  {DLG_ABOUT, "CDlgAbout", &NewViewDialog<CDlgAbout>, TRUE},
  {DLG_BUDDY_PROFILE, "CDlgBuddyProfile", &NewViewDialog<CDlgBuddyProfile>, TRUE},
  {DLG_CHANGE_PASSWORD, "CDlgChangePassword", &NewViewDialog<CDlgChangePassword>, TRUE},
  {DLG_CREDITS, "CDlgCredits", &NewViewDialog<CDlgCredits>, TRUE},
  {DLG_LEGEND, "CDlgLegend", &NewViewDialog<CDlgLegend>, FALSE},
  {DLG_MAIN, "CDlgMain", &NewViewDialog<CDlgMain>, FALSE},
  {DLG_MSG_ARCHIVE, "CDlgMsgArchive", &NewViewDialog<CDlgMsgArchive>, TRUE},
  {DLG_PREFERENCE, "CDlgPreference", &NewViewDialog<CDlgPreference>, TRUE},
  {DLG_RETRIEVE_PASSWORD, "CDlgRetrvPass", &NewViewDialog<CDlgRetrvPass>, TRUE},
  {DLG_SEARCH, "CDlgSearch", &NewViewDialog<CDlgSearch>, TRUE},
  {DLG_UPAK, "CDlgUpak", &NewViewDialog<CDlgUpak>, TRUE},
  {DLG_WEB_UPDATES, "CDlgWebUpdates", &NewViewDialog<CDlgWebUpdates>, TRUE},
  {DLG_TUTORIAL, "CDlgTutorial", &NewViewDialog<CDlgTutorial>, TRUE},
  {DLG_GROUP_SEND_SELECT, "CDlgGroupSendSelect", &NewViewDialog<CDlgGroupSendSelect>, TRUE},
  {DLG_STATUS_MESSAGE, "CDlgStatusMessage", &NewViewDialog<CDlgStatusMessage>, TRUE},
  {DLG_MY_PROFILE, "CDlgMyProfile", &NewViewDialog<CDlgMyProfile>, TRUE},
  {DLG_BLOCK_BUDDY, "CDlgBlockBuddy", &NewViewDialog<CDlgBlockBuddy>, TRUE},
  {DLG_UNBLOCK_BUDDY, "CDlgUnblockBuddy", &NewViewDialog<CDlgUnblockBuddy>, TRUE},
  {DLG_VIEW_MMS, "CDlgViewMMS", &NewViewDialog<CDlgViewMMS>, TRUE},
  {DLG_TRANSPORT, "CDlgTransport", &NewViewDialog<CDlgTransport>, TRUE},
  {DLG_WALLET_LOGIN, "CDlgWalletLogin", &NewViewDialog<CDlgWalletLogin>, FALSE},
  {DLG_AVATAR_SELECTION, "CDlgAvatarSelection", &NewViewDialog<CDlgAvatarSelection>, TRUE},
  {DLG_USER_PROFILE, "CDlgUserProfile", &NewViewDialog<CDlgUserProfile>, TRUE},
  {DLG_BLOCKED_BUDDIES, "CDlgBlockedBuddies", &NewViewDialog<CDlgBlockedBuddies>, TRUE},
  {DLG_ADD_BUDDY, "CDlgAddBuddy", &NewViewDialog<CDlgAddBuddy>, TRUE},
  {DLG_PAID_SVCS, "CDlgPaidSvcs", &NewViewDialog<CDlgPaidSvcs>, FALSE},
  {DLG_ANNOUNCEMENT, "CDlgTavuroAnnouncement", &NewViewDialog<CDlgTavuroAnnouncement>, TRUE},
  {DLG_TEXT_TO_MAIL, "CDlgTextToMail", &NewViewDialog<CDlgTextToMail>, TRUE},
  // The chat window, kept by buddy key (GetChatWindow), owned as
  // GetChatWindowParent says.
  {DLG_CHAT, "CDlgSendMsg", &NewViewDialog<CDlgSendMsg>, FALSE},
};

// The preference pages, in the order of the page list.
struct PREF_PAGE_CLASS {
  UINT id;
  const char* name;
  PFN_NEW_PREF_PAGE create;
};

const PREF_PAGE_CLASS s_prefPageClasses[] = {
  {PREFPAGE_GENERAL, "CPrefsGeneral", &NewPrefPage<CPrefsGeneral>},
  {PREFPAGE_MESSAGING, "CPrefsMessaging", &NewPrefPage<CPrefsMessaging>},
  {PREFPAGE_ARCHIVE, "CPrefsArchive", &NewPrefPage<CPrefsArchive>},
  {PREFPAGE_ALERTS, "CPrefsAlertPage", &NewPrefPage<CPrefsAlertPage>},
  {PREFPAGE_THEMES, "CPrefsThemes", &NewPrefPage<CPrefsThemes>},
};

// Classes registered at run time, ahead of the tables.
struct REGISTERED_CLASS {
  PFN_NEW_VIEW_DIALOG create;
  BOOL ownedByMain;
};

CMap<UINT, UINT, REGISTERED_CLASS, const REGISTERED_CLASS&>& RegisteredDialogs()
{
  static CMap<UINT, UINT, REGISTERED_CLASS, const REGISTERED_CLASS&> s_registered;
  return s_registered;
}

CMap<UINT, UINT, PFN_NEW_PREF_PAGE, PFN_NEW_PREF_PAGE>& RegisteredPages()
{
  static CMap<UINT, UINT, PFN_NEW_PREF_PAGE, PFN_NEW_PREF_PAGE> s_registered;
  return s_registered;
}

IDlgSendMsg* ChatOf(CORVDlg* window)
{
  return dynamic_cast<IDlgSendMsg*>(window);
}

} // namespace

PFN_NEW_VIEW_DIALOG CViewDlgMgr::RegisterDialogClass(UINT key, PFN_NEW_VIEW_DIALOG create, BOOL ownedByMain)
{
  REGISTERED_CLASS before = {nullptr, FALSE};
  RegisteredDialogs().Lookup(key, before);
  if (create == nullptr)
    RegisteredDialogs().RemoveKey(key);
  else
    RegisteredDialogs().SetAt(key, REGISTERED_CLASS{create, ownedByMain});
  return before.create;
}

PFN_NEW_PREF_PAGE CViewDlgMgr::RegisterPrefPageClass(UINT pageId, PFN_NEW_PREF_PAGE create)
{
  PFN_NEW_PREF_PAGE before = nullptr;
  RegisteredPages().Lookup(pageId, before);
  if (create == nullptr)
    RegisteredPages().RemoveKey(pageId);
  else
    RegisteredPages().SetAt(pageId, create);
  return before;
}

BOOL CViewDlgMgr::FindDialogClass(UINT key, CLASS_ENTRY& out)
{
  REGISTERED_CLASS registered = {nullptr, FALSE};
  if (RegisteredDialogs().Lookup(key, registered)) {
    out = {registered.create, registered.ownedByMain};
    return TRUE;
  }
  for (const DIALOG_CLASS& entry : s_dialogClasses) {
    if (entry.key == key && entry.create != nullptr) {
      out = {entry.create, entry.ownedByMain};
      return TRUE;
    }
  }
  return FALSE;
}

PFN_NEW_PREF_PAGE CViewDlgMgr::FindPrefPageClass(UINT id)
{
  PFN_NEW_PREF_PAGE registered = nullptr;
  if (RegisteredPages().Lookup(id, registered))
    return registered;
  for (const PREF_PAGE_CLASS& entry : s_prefPageClasses)
    if (entry.id == id)
      return entry.create;
  return nullptr;
}

BOOL CViewDlgMgr::HasDialogClass(UINT key)
{
  CLASS_ENTRY entry = {nullptr, FALSE};
  return FindDialogClass(key, entry);
}

CViewDlgMgr::CViewDlgMgr() = default;

CViewDlgMgr::~CViewDlgMgr()
{
  CloseAllChatWindows();
  CloseAllDialogs(TRUE);
}

IGlobalConfig2* CViewDlgMgr::Config() const
{
  return m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
}

int CViewDlgMgr::LoadSkins(IGlobalConfig2* config, CString)
{
  CSkinManager* skins = CSkinManager::GetInstance();
  if (skins == nullptr)
    return 0;
  if (skins->LoadSkinData() <= 0) {
    CSkinManager::Uninitialize();
    return 0;
  }
  CStringArray names;
  if (skins->GetSkinNames(&names) > 0) {
    CONFIG_VALUE skin;
    if (config != nullptr)
      config->GetSetting(SETTING_SKIN, &skin);
    skins->SelectSkin(skin.text);
    m_strCurrentSkin = skin.text;
  }
  return 0;
}

CWnd* CViewDlgMgr::FindWindowOfKey(UINT key) const
{
  CWnd* window = nullptr;
  if (key > 0xFFFF || !m_dialogs.Lookup(static_cast<WORD>(key), window))
    return nullptr;
  return window;
}

CORVDlg* CViewDlgMgr::CreateDialogById(UINT key)
{
  CLASS_ENTRY entry = {nullptr, FALSE};
  if (key == DLG_CHAT || IsPrefPageId(key) || FindWindowOfKey(key) != nullptr || !FindDialogClass(key, entry))
    return nullptr;
  CORVDlg* main = GetDialog(DLG_MAIN);
  CORVDlg* dialog = entry.create(entry.ownedByMain ? main : nullptr, m_pViewContext);
  if (dialog == nullptr)
    return nullptr;
  dialog->SetEventDialog(m_pEventDlg);
  // A dialog whose window cannot be made is not kept: every later step
  // would act on a window that does not exist.
  if (!dialog->Create(key, main)) {
    delete dialog;
    return nullptr;
  }
  m_dialogs.SetAt(static_cast<WORD>(key), dialog);
  return dialog;
}

void CViewDlgMgr::InitDialogById(UINT key)
{
  if (CORVDlg* dialog = GetDialog(key))
    dialog->LoadLanguageTexts();
  if (CORVPrefPage* page = CreatePrefPage(key))
    page->LoadLanguageTexts();
}

BOOL CViewDlgMgr::ShowDialog(UINT key, int nCmdShow, void* param)
{
  if (FindWindowOfKey(key) == nullptr) {
    if (CreateDialogById(key) == nullptr)
      return FALSE;
    InitDialogById(key);
  }
  ShowExistingDialog(key, nCmdShow, param);
  return TRUE;
}

void CViewDlgMgr::ShowExistingDialog(UINT key, int nCmdShow, void* param)
{
  CORVDlg* dialog = GetDialog(key);
  if (dialog == nullptr)
    return;
  if (param != nullptr)
    dialog->SetDialogParam(param);
  dialog->ShowWindow(nCmdShow);
}

CORVDlg* CViewDlgMgr::GetDialog(UINT key) const
{
  if (IsPrefPageId(key))
    return nullptr;
  return dynamic_cast<CORVDlg*>(FindWindowOfKey(key));
}

BOOL CViewDlgMgr::IsPrefPageId(UINT id)
{
  for (const PREF_PAGE_CLASS& entry : s_prefPageClasses)
    if (entry.id == id)
      return TRUE;
  return FALSE;
}

CORVPrefPage* CViewDlgMgr::CreatePrefPage(UINT id)
{
  if (!IsPrefPageId(id))
    return nullptr;
  if (CWnd* held = FindWindowOfKey(id))
    return dynamic_cast<CORVPrefPage*>(held);
  PFN_NEW_PREF_PAGE create = FindPrefPageClass(id);
  CORVPrefPage* page = create != nullptr ? create(m_pViewContext) : nullptr;
  if (page == nullptr)
    return nullptr;
  page->SetEventDialog(m_pEventDlg);
  m_dialogs.SetAt(static_cast<WORD>(id), page);
  return page;
}

CORVDlg* CViewDlgMgr::GetChatWindow(CString key, int* existed)
{
  if (existed != nullptr)
    *existed = 1;
  if (key.IsEmpty())
    return nullptr;
  if (CORVDlg* chat = FindChatWindow(key))
    return chat;
  CLASS_ENTRY entry = {nullptr, FALSE};
  if (!FindDialogClass(DLG_CHAT, entry))
    return nullptr;
  CWnd* owner = GetChatWindowParent();
  CORVDlg* chat = entry.create(owner, m_pViewContext);
  if (chat == nullptr)
    return nullptr;
  chat->SetEventDialog(m_pEventDlg);
  if (!chat->Create(DLG_CHAT, owner)) {
    delete chat;
    return nullptr;
  }
  chat->LoadLanguageTexts();
  m_chatWindows.SetAt(key, chat);
  if (existed != nullptr)
    *existed = 0;
  return chat;
}

CORVDlg* CViewDlgMgr::FindChatWindow(CString key) const
{
  void* chat = nullptr;
  return m_chatWindows.Lookup(key, chat) ? static_cast<CORVDlg*>(chat) : nullptr;
}

void CViewDlgMgr::CloseChatWindow(CString key)
{
  if (IDlgSendMsg* chat = ChatOf(FindChatWindow(key)))
    chat->ClearConversation();
}

void CViewDlgMgr::CloseAllChatWindows()
{
  CArray<CORVDlg*, CORVDlg*> windows;
  for (const auto* pair = m_chatWindows.PGetFirstAssoc(); pair != nullptr; pair = m_chatWindows.PGetNextAssoc(pair))
    windows.Add(static_cast<CORVDlg*>(pair->value));
  m_chatWindows.RemoveAll();
  for (INT_PTR i = 0; i < windows.GetSize(); ++i) {
    CORVDlg* chat = windows[i];
    if (IDlgSendMsg* conversation = ChatOf(chat))
      conversation->ClearConversation();
    if (chat->GetSafeHwnd() != nullptr) {
      chat->ShowWindow(SW_HIDE);
      chat->DestroyWindow();
    }
    delete chat;
  }
}

void CViewDlgMgr::DestroyEntry(CWnd* window)
{
  if (window == nullptr)
    return;
  if (window->GetSafeHwnd() != nullptr) {
    // The menus belong to the menu manager: taken off, never destroyed.
    if (CORVDlg* dialog = dynamic_cast<CORVDlg*>(window)) {
      if (dialog->GetMenu() != nullptr)
        dialog->SetMenu(nullptr);
    }
    window->DestroyWindow();
  }
  delete window;
}

void CViewDlgMgr::CloseAllDialogs(BOOL destroy)
{
  if (destroy) {
    // The main window goes last: the others may be owned by it. The
    // preference pages go after the dialogs: the preference dialog's sheet
    // holds them until its window is gone.
    CArray<CWnd*, CWnd*> windows;
    CArray<CWnd*, CWnd*> pages;
    CWnd* main = nullptr;
    for (const auto* pair = m_dialogs.PGetFirstAssoc(); pair != nullptr; pair = m_dialogs.PGetNextAssoc(pair)) {
      if (pair->key == DLG_MAIN)
        main = pair->value;
      else if (IsPrefPageId(pair->key))
        pages.Add(pair->value);
      else
        windows.Add(pair->value);
    }
    m_dialogs.RemoveAll();
    for (INT_PTR i = 0; i < windows.GetSize(); ++i)
      DestroyEntry(windows[i]);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
      DestroyEntry(pages[i]);
    CloseAllChatWindows();
    DestroyEntry(main);
    return;
  }
  for (const auto* pair = m_dialogs.PGetFirstAssoc(); pair != nullptr; pair = m_dialogs.PGetNextAssoc(pair)) {
    if (IsPrefPageId(pair->key) || pair->key == DLG_MAIN || pair->key == DLG_PREFERENCE)
      continue;
    if (pair->value != nullptr && pair->value->GetSafeHwnd() != nullptr)
      pair->value->ShowWindow(SW_HIDE);
  }
}

void CViewDlgMgr::EnableAllDialogs(BOOL enable)
{
  for (const auto* pair = m_dialogs.PGetFirstAssoc(); pair != nullptr; pair = m_dialogs.PGetNextAssoc(pair))
    if (pair->value != nullptr && pair->value->GetSafeHwnd() != nullptr && pair->value->IsWindowVisible())
      pair->value->EnableWindow(enable);
}

void CViewDlgMgr::SelectSkin(CString name)
{
  if (name.IsEmpty() || name.CompareNoCase(m_strCurrentSkin) == 0)
    return;
  m_strCurrentSkin = name;
  if (CSkinManager* skins = CSkinManager::GetInstance())
    skins->SelectSkin(name);
  if (IGlobalConfig2* config = Config()) {
    CONFIG_VALUE value;
    value.type = CFGVAL_STRING;
    value.text = name;
    config->SetSetting(SETTING_SKIN, value);
  }
  for (const auto* pair = m_dialogs.PGetFirstAssoc(); pair != nullptr; pair = m_dialogs.PGetNextAssoc(pair))
    if (!IsPrefPageId(pair->key))
      if (CORVDlg* dialog = dynamic_cast<CORVDlg*>(pair->value))
        dialog->OnSkinChanged();
}

void CViewDlgMgr::ReinitAllDialogs()
{
  CArray<UINT, UINT> keys;
  for (const auto* pair = m_dialogs.PGetFirstAssoc(); pair != nullptr; pair = m_dialogs.PGetNextAssoc(pair))
    keys.Add(pair->key);
  for (INT_PTR i = 0; i < keys.GetSize(); ++i)
    InitDialogById(keys[i]);
  for (const auto* pair = m_chatWindows.PGetFirstAssoc(); pair != nullptr; pair = m_chatWindows.PGetNextAssoc(pair)) {
    CORVDlg* chat = static_cast<CORVDlg*>(pair->value);
    chat->LoadLanguageTexts();
    if (IDlgSendMsg* conversation = ChatOf(chat))
      conversation->RefreshTexts();
  }
}

CWnd* CViewDlgMgr::GetChatWindowParent() const
{
  CORVDlg* main = GetDialog(DLG_MAIN);
  if (main == nullptr)
    return nullptr;
  CONFIG_VALUE flags;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_FLAGS, &flags);
  return (flags.number & SETTINGS_FLAG_ON_TOP) != 0 ? static_cast<CWnd*>(main) : CWnd::GetDesktopWindow();
}

void CViewDlgMgr::PostMainRefresh()
{
  if (CORVDlg* main = GetDialog(DLG_MAIN))
    if (main->GetSafeHwnd() != nullptr)
      main->PostMessage(WM_APPLY_WINDOW_FLAGS, 0, 0);
}

void CViewDlgMgr::PrepareChatWindow(CORVDlg* chat, const CString& key, int state)
{
  if (IDlgSendMsg* conversation = ChatOf(chat)) {
    conversation->AttachPluginToolbar(key);
    conversation->SetContactState(state);
  }
}

int CViewDlgMgr::PopupChatWindow(int mode, CString key, IDataContainer* data, int arg4, int arg5)
{
  IBuddyList* listed = m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr;
  int existed = 1;
  switch (mode) {
  case 1:
    return 1;
  case 2: {
    CORVDlg* chat = GetChatWindow(key, &existed);
    IDlgSendMsg* conversation = ChatOf(chat);
    if (conversation == nullptr)
      return 1;
    if (!existed)
      conversation->AttachPluginToolbar(key);
    conversation->SetContactState(2);
    IGlobalConfig2* config = Config();
    TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
    IDataContainer* record = nullptr;
    if (factory && factory->CreateInstance(CDT_BUDDY_PROFILE, &record) == 1 && record != nullptr) {
      if (TReleaseRef<IUserProfile> user{RecordPart<IUserProfile>(record, CDT_USER_PROFILE)})
        user->setTavuroID(key);
      IBuddyProfile* contact = RecordPart<IBuddyProfile>(record, CDT_BUDDY_PROFILE);
      record->Release();
      if (contact != nullptr)
        conversation->SetBuddyInfo(contact);
    }
    conversation->SetFlagPair(1);
    chat->ShowWindow(SW_SHOWNORMAL);
    return 1;
  }
  case 3: {
    TReleaseRef<IMessage_01> message(RecordPart<IMessage_01>(data, CDT_MESSAGE_01));
    IBuddyProfile* contact = message ? message->GetBuddyProfile() : nullptr;
    if (contact == nullptr)
      return 1;
    CORVDlg* chat = GetChatWindow(contact->getTavuroID(), &existed);
    IDlgSendMsg* conversation = ChatOf(chat);
    if (conversation == nullptr)
      return 1;
    if (!existed) {
      PrepareChatWindow(chat, contact->getTavuroID(), 2);
      conversation->SetBuddyInfo(contact->Copy());
    }
    conversation->ShowIncomingMessage(data);
    chat->ShowWindow(SW_SHOW);
    return 1;
  }
  case 4: {
    TReleaseRef<IMessage> message(RecordPart<IMessage>(data, CDT_MESSAGE));
    const CString sender = message ? message->getSender() : CString();
    IBuddyProfile* contact = !sender.IsEmpty() && listed != nullptr ? listed->getBuddyProfileRecord(sender) : nullptr;
    if (contact == nullptr && !sender.IsEmpty() && listed != nullptr) {
      // Addresses are the same in any letter case; the list keeps them as
      // the server writes them, in lower case.
      CString lower(sender);
      lower.MakeLower();
      contact = listed->getBuddyProfileRecord(lower);
    }
    if (contact == nullptr) {
      LogWrite(LOGLEVEL_WARNING, L"A message from %s was not shown: the sender is not in the buddy list",
               sender.IsEmpty() ? L"(no sender)" : static_cast<LPCWSTR>(sender));
      return 1;
    }
    // One window per contact, under the contact's own id.
    const CString contactId = contact->getTavuroID();
    CORVDlg* chat = GetChatWindow(contactId, &existed);
    IDlgSendMsg* conversation = ChatOf(chat);
    if (conversation == nullptr)
      return 1;
    if (!existed) {
      PrepareChatWindow(chat, contactId, 4);
      conversation->SetBuddyInfo(contact->Copy());
      chat->ShowWindow(SW_SHOWNA);
      chat->ShowWindow(SW_HIDE);
      return PopupChatWindow(mode, key, data, arg4, arg5);
    }
    conversation->ShowIncomingMessage(data);
    const int popup = m_pViewContext != nullptr ? m_pViewContext->GetSettingItems()->GetItemState(L"popup") : -1;
    const BOOL visible = chat->IsWindowVisible();
    const BOOL minimized = chat->IsIconic();
    if (popup != 0) {
      if (!visible) {
        conversation->SetFocusOnShow(FALSE);
        chat->ShowWindow(SW_SHOWNA);
      } else if (minimized) {
        chat->SetTimer(TIMER_FLASH_CHAT, 300, nullptr);
      }
    } else if (!visible) {
      conversation->SetFocusOnShow(FALSE);
      chat->ShowWindow(SW_SHOWNA);
      chat->ShowWindow(SW_HIDE);
      ::Sleep(100);
      chat->ShowWindow(SW_MINIMIZE);
      chat->SetTimer(TIMER_FLASH_CHAT, 300, nullptr);
    } else if (minimized || !chat->IsWindowEnabled()) {
      chat->SetTimer(TIMER_FLASH_CHAT, 300, nullptr);
    }
    return 1;
  }
  default: {
    if (listed == nullptr || listed->getBuddyProfileRecord(key) == nullptr)
      return 1;
    IBuddyProfile* contact = listed->getBuddyProfileRecord(key);
    CORVDlg* chat = GetChatWindow(key, &existed);
    IDlgSendMsg* conversation = ChatOf(chat);
    if (conversation == nullptr)
      return 1;
    if (!existed) {
      PrepareChatWindow(chat, key, 4);
      conversation->SetBuddyInfo(contact->Copy());
    }
    chat->ShowWindow(chat->IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
    conversation->RefreshTexts();
    return 1;
  }
  }
}
