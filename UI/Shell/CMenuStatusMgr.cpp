// The menu and status manager: building the menus from the language pack,
// enabling them, their commands and the status menu.
#include "UI/Shell/CMenuStatusMgr.h"
#include <algorithm>
#include <vector>
#include "Sabrel/Core/CSkinData.h"
#include "Shared/IApplicationEvent.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "Shared/TextNumbers.h"
#include "UI/Shell/CDlgMain.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

namespace {

// The items enabled only while signed in, and those never enabled.
const UINT s_signedInItems[] = {1110,  1120,  1130,  1140,  1160,  11502, 11503, 11504, 12001,
                                12002, 11508, 12003, 12004, 12005, 12006, 12007, 12008, 12009,
                                12010, 12011, 12012, 12013, 12014, 12015, 12016, 30003, 13001};
const UINT s_alwaysDisabledItems[] = {11305, 1140, 12005, 12006, 12010, 12011, 13002, 20004, 12008};
const UINT s_profileItem = 11301;
const UINT s_signOutCommandItem = 11508;

// Dialog ids that are preference pages: they open the preference dialog.
const UINT s_prefPageIds[] = {PREFPAGE_GENERAL, PREFPAGE_MESSAGING, PREFPAGE_ARCHIVE, PREFPAGE_ALERTS,
                              PREFPAGE_THEMES};

template <size_t N>
bool Holds(const UINT (&list)[N], UINT id)
{
  return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// One menu entry's attributes, read by name in any letter case.
struct MENU_ENTRY {
  CString caption;
  UINT commandId = 0;
  UINT menuConst = 0;
  int dialogId = 0;
  bool iconized = false;
};

MENU_ENTRY ReadEntry(IXMLDOMNode* element)
{
  MENU_ENTRY entry;
  for (const DOM_ATTRIBUTE& attribute : DomAttributes(element)) {
    // "iconized" counts only as the last attribute: every later one sets
    // it back.
    bool iconized = false;
    if (attribute.name.CompareNoCase(L"cap") == 0)
      entry.caption = attribute.value;
    else if (attribute.name.CompareNoCase(L"id") == 0)
      entry.commandId = attribute.value.IsEmpty() ? 0 : static_cast<UINT>(LeadingInteger(attribute.value));
    else if (attribute.name.CompareNoCase(L"MenuConst") == 0)
      entry.menuConst = static_cast<UINT>(LeadingInteger(attribute.value));
    else if (attribute.name.CompareNoCase(L"DlgID") == 0)
      entry.dialogId = LeadingInteger(attribute.value);
    else if (attribute.name.CompareNoCase(L"iconized") == 0)
      iconized = attribute.value.CompareNoCase(L"true") == 0;
    entry.iconized = iconized;
  }
  return entry;
}

bool HasChildElements(IXMLDOMNode* element)
{
  bool found = false;
  ForEachDomChild(element, [&](IXMLDOMNode* child) {
    found = IsDomElement(child);
    return !found;
  });
  return found;
}

bool IsSeparatorCaption(const CString& caption)
{
  return caption == L"~" || caption.CompareNoCase(L"separator") == 0;
}

bool IsRootName(const CString& name)
{
  return name.CompareNoCase(L"MAINMENU_NEW") == 0 || name.CompareNoCase(L"BUDDYLISTMENU") == 0 ||
         name.CompareNoCase(L"SYSTRAYMENU") == 0 || name.CompareNoCase(L"GROUP") == 0;
}

// The record of a menu item, or null for an item without one.
tagMENUITEMDATA* ItemRecord(HMENU menu, UINT position)
{
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoW(menu, position, TRUE, &info) || !CSkinnableMenu::IsItemRecord(info.dwItemData))
    return nullptr;
  return reinterpret_cast<tagMENUITEMDATA*>(info.dwItemData);
}

CString MenuItemText(HMENU menu, UINT position)
{
  if (tagMENUITEMDATA* record = ItemRecord(menu, position))
    return record->szText;
  WCHAR text[256] = {};
  ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// The position of the item of that command id directly in menu; -1 when
// none.
int PositionOfCommand(HMENU menu, UINT commandId)
{
  const int count = ::GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos)
    if (::GetMenuItemID(menu, pos) == commandId)
      return pos;
  return -1;
}

// The display name the buddy-list menu's questions use.
CString QuestionName(IBuddyProfile* buddy)
{
  CString name = buddy->getScreenName();
  if (!name.IsEmpty())
    return name;
  name = buddy->getFirstName() + L" " + buddy->getLastName();
  name.TrimLeft();
  if (!name.IsEmpty())
    return name;
  return buddy->getTavuroID();
}

} // namespace

CMenuStatusMgr::CMenuStatusMgr() = default;

CMenuStatusMgr::~CMenuStatusMgr()
{
  DestroyMenus();
}

void CMenuStatusMgr::SetLinks(CViewDlgMgr* dialogs, CViewDlgEvent* events)
{
  m_pDialogs = dialogs;
  m_pEventDlg = events;
}

CViewContext* CMenuStatusMgr::Context() const
{
  return m_pEventDlg != nullptr ? m_pEventDlg->GetViewContext() : nullptr;
}

IGlobalConfig2* CMenuStatusMgr::Config() const
{
  CViewContext* context = Context();
  return context != nullptr ? context->GetConfig() : nullptr;
}

CDlgMain* CMenuStatusMgr::MainWindow() const
{
  return m_pDialogs != nullptr ? dynamic_cast<CDlgMain*>(m_pDialogs->GetDialog(DLG_MAIN)) : nullptr;
}

// ---- Building ---------------------------------------------------------------

CSkinnableMenu* CMenuStatusMgr::NewMenu(CSize iconSize, DWORD style, BOOL bar)
{
  CSkinnableMenu* menu = new CSkinnableMenu(iconSize, style);
  if (!(bar ? menu->CreateMenu() : menu->CreatePopupMenu())) {
    delete menu;
    return nullptr;
  }
  return menu;
}

void CMenuStatusMgr::KeepMenu(UINT menuId, CSkinnableMenu* menu)
{
  if (menu == nullptr)
    return;
  CSkinnableMenu* before = nullptr;
  // A definition that names one menu id twice keeps the later menu under
  // the id; the earlier one may still be a popup of another and stays
  // until the menus go.
  if (m_menus.Lookup(static_cast<WORD>(menuId), before) && before != menu)
    m_retiredMenus.push_back(before);
  m_menus.SetAt(static_cast<WORD>(menuId), menu);
}

void CMenuStatusMgr::BuildMenus(CXMLData* language)
{
  DestroyMenus();
  KeepMenu(MENU_MAIN_BAR, NewMenu(CSize(16, 16), 2, FALSE));
  if (language != nullptr) {
    for (int slot = 0; slot < CXMLData::MENU_SLOTS; ++slot) {
      IXMLDOMElement* root = language->GetMenuNode(slot);
      if (root == nullptr)
        continue;
      BuildMenuTree(root);
      root->Release();
    }
  }
  for (HBITMAP& icon : m_statusIcons) {
    if (icon != nullptr)
      CSkinData::DeleteSkinBitmap(icon);
    icon = nullptr;
  }
  m_nCurrentStatusItem = 0;
  m_strCurrentStatusText.Empty();
  m_nCurrentStatusIconIndex = 0;
}

void CMenuStatusMgr::BuildMenuTree(IXMLDOMNode* element)
{
  // Depth first with a stack of its own, so a deep definition cannot
  // exhaust the thread's stack; a popup is made before its entries.
  struct FRAME {
    IXMLDOMNode* node;
  };
  std::vector<FRAME> pending;
  std::vector<IXMLDOMNode*> children;
  auto pushChildren = [&](IXMLDOMNode* parent) {
    children.clear();
    ForEachDomChild(parent, [&](IXMLDOMNode* child) {
      if (IsDomElement(child)) {
        child->AddRef();
        children.push_back(child);
      }
      return true;
    });
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.push_back(FRAME{*it});
  };
  pushChildren(element);
  while (!pending.empty()) {
    IXMLDOMNode* node = pending.back().node;
    pending.pop_back();
    BuildMenusFromXml(node);
    pushChildren(node);
    node->Release();
  }
}

void CMenuStatusMgr::GetParentMenuInfo(IXMLDOMNode* element, CString& parentKey, UINT& parentId) const
{
  parentKey.Empty();
  parentId = 0;
  IXMLDOMNode* parent = nullptr;
  if (element->get_parentNode(&parent) != S_OK || parent == nullptr)
    return;
  const std::vector<CString> values = DomAttributeValues(parent);
  const CString name = DomNodeName(parent);
  if (IsRootName(name)) {
    parentKey = name;
    parentId = values.empty() ? 0 : static_cast<UINT>(LeadingInteger(values[0]));
  } else {
    parentKey = values.empty() ? CString() : values[0];
    parentId = values.size() < 2 ? 0 : static_cast<UINT>(LeadingInteger(values[1]));
  }
  parent->Release();
}

void CMenuStatusMgr::AttachPopup(UINT parentId, CSkinnableMenu* parent, CSkinnableMenu* popup, UINT menuConst,
                                 const CString& caption)
{
  const UINT_PTR handle = reinterpret_cast<UINT_PTR>(popup->GetSafeHmenu());
  if (parentId == MENU_MAIN) {
    ::AppendMenuW(parent->GetSafeHmenu(), MF_POPUP, handle, caption);
    CSkinnableMenu* bar = GetSkinnableMenu(MENU_MAIN_BAR);
    if ((menuConst == MENU_TAVURO || menuConst == MENU_HELP) && bar != nullptr)
      ::AppendMenuW(bar->GetSafeHmenu(), MF_POPUP, handle, caption);
  } else {
    parent->AppendCustomMenu(MF_POPUP, handle, caption, nullptr, FALSE);
  }
  KeepMenu(menuConst, popup);
  const int count = ::GetMenuItemCount(parent->GetSafeHmenu());
  CMenuPopupRecord* record = new CMenuPopupRecord;
  record->m_pPopup = popup;
  record->m_nMenuConst = menuConst;
  record->m_nParentId = parentId;
  record->m_nPosition = count > 0 ? static_cast<UINT>(count - 1) : 0;
  const WORD key = static_cast<WORD>(parentId + record->m_nPosition);
  CMenuPopupRecord* before = nullptr;
  if (m_popupRecords.Lookup(key, before))
    delete before;
  m_popupRecords.SetAt(key, record);
}

void CMenuStatusMgr::AppendItem(CSkinnableMenu* menu, UINT commandId, const CString& caption, int dialogId)
{
  if (!menu->AppendCustomMenu(MF_STRING, commandId, caption, nullptr, FALSE))
    return;
  const int count = ::GetMenuItemCount(menu->GetSafeHmenu());
  if (tagMENUITEMDATA* record = ItemRecord(menu->GetSafeHmenu(), static_cast<UINT>(count - 1)))
    if (dialogId > 0)
      record->nDialogID = dialogId;
}

void CMenuStatusMgr::BuildMenusFromXml(IXMLDOMNode* element)
{
  const MENU_ENTRY entry = ReadEntry(element);
  const bool popup = HasChildElements(element);
  CString parentKey;
  UINT parentId = 0;
  GetParentMenuInfo(element, parentKey, parentId);
  CSkinnableMenu* parent = GetSkinnableMenu(parentId);
  if (parent != nullptr) {
    if (popup) {
      CSkinnableMenu* made = NewMenu(CSize(16, 16), entry.iconized ? 3 : 2, FALSE);
      if (made != nullptr)
        AttachPopup(parentId, parent, made, entry.menuConst, entry.caption);
    } else if (IsSeparatorCaption(entry.caption)) {
      ::AppendMenuW(parent->GetSafeHmenu(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendItem(parent, entry.commandId, entry.caption, entry.dialogId);
    }
    return;
  }
  // The first entry under a root: the root menu is made for it.
  if (popup) {
    CSkinnableMenu* made = NewMenu(CSize(16, 16), 2, FALSE);
    CSkinnableMenu* root = made != nullptr ? NewMenu(CSize(16, 16), 0, TRUE) : nullptr;
    if (root == nullptr) {
      delete made;
      return;
    }
    KeepMenu(parentId, root);
    AttachPopup(parentId, root, made, entry.menuConst, entry.caption);
    return;
  }
  CSkinnableMenu* root = NewMenu(CSize(16, 16), 2, parentKey.CompareNoCase(L"MAINMENU_NEW") == 0);
  if (root == nullptr)
    return;
  KeepMenu(parentId, root);
  if (IsSeparatorCaption(entry.caption))
    ::AppendMenuW(root->GetSafeHmenu(), MF_SEPARATOR, 0, nullptr);
  else
    AppendItem(root, entry.commandId, entry.caption, entry.dialogId);
}

CSkinnableMenu* CMenuStatusMgr::GetSkinnableMenu(UINT menuId) const
{
  CSkinnableMenu* menu = nullptr;
  if (menuId > 0xFFFF || !m_menus.Lookup(static_cast<WORD>(menuId), menu))
    return nullptr;
  return menu;
}

CMenu* CMenuStatusMgr::GetMenu(UINT menuId)
{
  return GetSkinnableMenu(menuId);
}

// ---- Enabling ---------------------------------------------------------------

void CMenuStatusMgr::EnableMenuItems(UINT menuId, CSkinnableMenu* menu, int signedIn, int second)
{
  HMENU handle = menu->GetSafeHmenu();
  const int count = ::GetMenuItemCount(handle);
  for (int pos = 0; pos < count; ++pos) {
    const UINT itemId = ::GetMenuItemID(handle, pos);
    if (itemId == 0 || itemId == 1)
      continue;
    UINT id = itemId;
    const bool isPopup = ::GetSubMenu(handle, pos) != nullptr;
    if (isPopup) {
      CMenuPopupRecord* record = nullptr;
      if (!m_popupRecords.Lookup(static_cast<WORD>(menuId + static_cast<UINT>(pos)), record) || record == nullptr)
        continue;
      id = record->m_nMenuConst;
    }
    const UINT byPos = MF_BYPOSITION;
    if (!isPopup && id == s_profileItem)
      ::EnableMenuItem(handle, pos, byPos | MF_DISABLED | MF_GRAYED);
    if (Holds(s_signedInItems, id)) {
      const bool enable = signedIn != 0 && !(id == s_signOutCommandItem && second != 0);
      ::EnableMenuItem(handle, pos, byPos | (enable ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    if (Holds(s_alwaysDisabledItems, id))
      ::EnableMenuItem(handle, pos, byPos | MF_DISABLED | MF_GRAYED);
  }
}

void CMenuStatusMgr::EnableMenus(int signedIn, int second)
{
  for (const auto* pair = m_menus.PGetFirstAssoc(); pair != nullptr; pair = m_menus.PGetNextAssoc(pair))
    if (pair->value != nullptr && pair->value->GetSafeHmenu() != nullptr)
      EnableMenuItems(pair->key, pair->value, signedIn, second);
}

void CMenuStatusMgr::EnableProfileItem()
{
  for (const auto* pair = m_menus.PGetFirstAssoc(); pair != nullptr; pair = m_menus.PGetNextAssoc(pair)) {
    HMENU handle = pair->value != nullptr ? pair->value->GetSafeHmenu() : nullptr;
    if (handle == nullptr)
      continue;
    const int pos = PositionOfCommand(handle, s_profileItem);
    if (pos >= 0)
      ::EnableMenuItem(handle, pos, MF_BYPOSITION | MF_ENABLED);
  }
}

CSkinnableMenu* CMenuStatusMgr::FindMenuItem(UINT commandId, int* dialogId, UINT* menuId) const
{
  if (dialogId != nullptr)
    *dialogId = 0;
  if (menuId != nullptr)
    *menuId = 0;
  std::vector<WORD> ids;
  for (const auto* pair = m_menus.PGetFirstAssoc(); pair != nullptr; pair = m_menus.PGetNextAssoc(pair))
    ids.push_back(pair->key);
  std::sort(ids.begin(), ids.end());
  for (WORD id : ids) {
    CSkinnableMenu* menu = GetSkinnableMenu(id);
    HMENU handle = menu != nullptr ? menu->GetSafeHmenu() : nullptr;
    const int pos = handle != nullptr ? PositionOfCommand(handle, commandId) : -1;
    if (pos < 0)
      continue;
    if (dialogId != nullptr)
      if (tagMENUITEMDATA* record = ItemRecord(handle, static_cast<UINT>(pos)))
        *dialogId = record->nDialogID;
    if (menuId != nullptr)
      *menuId = id;
    return menu;
  }
  return nullptr;
}

// ---- Commands ---------------------------------------------------------------

BOOL CMenuStatusMgr::AskWithSysMsg(const CString& key, const CString& replaceWhat, const CString& replaceWith) const
{
  CViewContext* context = Context();
  CXMLData* language = context != nullptr ? context->GetCurrentLanguage() : nullptr;
  CDlgMain* main = MainWindow();
  if (language == nullptr || main == nullptr)
    return FALSE;
  CString text = language->GetSysMsgText(key);
  if (!replaceWhat.IsEmpty())
    text.Replace(replaceWhat, replaceWith);
  return main->ShowSysMsg(main, text, language->GetSysMsgHeader(key), FALSE, language->GetSysMsgType(key)) == IDOK;
}

void CMenuStatusMgr::AskToSignOut(BOOL giveBarAgain)
{
  if (!AskWithSysMsg(L"PC-LOGOUT-OK") || m_pEventDlg == nullptr)
    return;
  m_pEventDlg->RequestLogout();
  if (giveBarAgain)
    if (CDlgMain* main = MainWindow())
      main->SetMenu(GetMenu(MENU_MAIN_BAR));
}

void CMenuStatusMgr::ShowOrHideMain()
{
  CDlgMain* main = MainWindow();
  if (main == nullptr || main->GetSafeHwnd() == nullptr)
    return;
  if (!main->IsWindowVisible()) {
    main->ShowWindow(SW_SHOW);
    main->SetForegroundWindow();
    if (main->IsIconic())
      main->ShowWindow(SW_RESTORE);
  } else {
    main->ShowWindow(SW_HIDE);
  }
}

void CMenuStatusMgr::OpenPreferences(UINT pageId)
{
  // The preference dialog chooses the page it shows; it is handed the page
  // id it is opened at.
  if (m_pDialogs != nullptr)
    m_pDialogs->ShowDialog(DLG_PREFERENCE, SW_SHOW, reinterpret_cast<void*>(static_cast<UINT_PTR>(pageId)));
}

void CMenuStatusMgr::RequestUpdateCheck()
{
  CViewContext* context = Context();
  CTavuroViewLayer* layer = context != nullptr ? context->GetViewLayer() : nullptr;
  IGlobalConfig2* config = Config();
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  if (layer == nullptr || !factory)
    return;
  IDataContainer* messageRecord = nullptr;
  IDataContainer* eventRecord = nullptr;
  factory->CreateInstance(CDT_MESSAGE, &messageRecord);
  factory->CreateInstance(CDT_APPLICATION_EVENT, &eventRecord);
  TReleaseRef<IDataContainer> message(messageRecord);
  TReleaseRef<IDataContainer> record(eventRecord);
  TReleaseRef<IMessage> text(RecordPart<IMessage>(message.Get(), CDT_MESSAGE));
  TReleaseRef<IApplicationEvent> evt(RecordPart<IApplicationEvent>(record.Get(), CDT_APPLICATION_EVENT));
  if (!text || !evt)
    return;
  text->setMessage(L"manual");
  evt->SetParameters(EVT_CHECK_FOR_UPDATES, APPCOM_VIEW, message.Get());
  layer->FireEvent(evt.Get());
  if (CMenu* help = GetMenu(MENU_HELP))
    help->EnableMenuItem(13004, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void CMenuStatusMgr::OnMainMenuCommand(UINT commandId, CViewContext* context)
{
  int dialogId = 0;
  UINT menuId = 0;
  if (FindMenuItem(commandId, &dialogId, &menuId) == nullptr)
    return;
  if (menuId == MENU_BUDDY_LIST) {
    OnBuddyMenuCommand(commandId, context);
    return;
  }
  if (dialogId > 0 && m_pDialogs != nullptr) {
    if (Holds(s_prefPageIds, static_cast<UINT>(dialogId)))
      OpenPreferences(static_cast<UINT>(dialogId));
    else
      m_pDialogs->ShowDialog(static_cast<UINT>(dialogId), SW_SHOW, nullptr);
  }
  CDlgMain* main = MainWindow();
  IUserProfile* own = context != nullptr ? context->GetOwnProfile() : nullptr;
  switch (menuId) {
  case MENU_TAVURO:
    if (commandId == 1160) {
      AskToSignOut(TRUE);
    } else if (commandId == 1170) {
      if (main != nullptr && main->GetSafeHwnd() != nullptr)
        main->ShowWindow(SW_HIDE);
      if (CTavuroViewLayer* layer = context != nullptr ? context->GetViewLayer() : nullptr)
        layer->Stop();
    }
    break;
  case MENU_STATUS:
    if (commandId != STATUS_ITEM_TEXT_ONLY)
      SelectStatusItem(static_cast<int>(commandId));
    if (own != nullptr) {
      const UINT current = static_cast<UINT>(m_nCurrentStatusItem);
      const bool fixed = current == STATUS_ITEM_AVAILABLE || current == STATUS_ITEM_BUSY ||
                         current == STATUS_ITEM_AWAY || current == STATUS_ITEM_INVISIBLE;
      own->setStatusMessage(fixed ? CString() : m_strCurrentStatusText);
    }
    if (commandId == STATUS_ITEM_TEXT_ONLY || own == nullptr)
      break;
    own->setStatus(static_cast<tagSTATUS>(GetStatusOfItem(m_nCurrentStatusItem)));
    if (m_pEventDlg != nullptr)
      m_pEventDlg->SendStatusChange(own);
    if (main != nullptr)
      main->SetStatusDisplay(own->getStatus(), own->getStatusMessage());
    break;
  case MENU_BUDDIES:
    if (commandId == 12013 && main != nullptr && main->GetSafeHwnd() != nullptr) {
      main->SendMessage(WM_TOGGLE_OFFLINE_VIEW, 0, 0);
      if (CMenu* buddies = GetMenu(MENU_BUDDIES))
        buddies->CheckMenuItem(12013, MF_BYCOMMAND | (main->IsOfflineViewOn() ? MF_CHECKED : MF_UNCHECKED));
    }
    break;
  case MENU_HELP:
    if (commandId == 13003 && m_pDialogs != nullptr)
      m_pDialogs->ShowDialog(DLG_ANNOUNCEMENT, SW_SHOW, nullptr);
    else if (commandId == 13004)
      RequestUpdateCheck();
    break;
  case MENU_TRAY:
    if (commandId == 30002) {
      OpenPreferences(PREFPAGE_GENERAL);
    } else if (commandId == 30003) {
      AskToSignOut(FALSE);
    } else if (commandId == 30004) {
      if (m_pEventDlg != nullptr)
        m_pEventDlg->RequestLogout();
      // The sign-out goes out before the layers stop.
      ::Sleep(2000);
      if (CTavuroViewLayer* layer = context != nullptr ? context->GetViewLayer() : nullptr)
        layer->Stop();
    } else {
      ShowOrHideMain();
    }
    break;
  default:
    break;
  }
}

void CMenuStatusMgr::OnBuddyMenuCommand(UINT commandId, CViewContext* context)
{
  CDlgMain* main = MainWindow();
  IBuddyProfile* buddy = main != nullptr ? main->GetSelectedContact() : nullptr;
  int dialogId = 0;
  if (buddy == nullptr || FindMenuItem(commandId, &dialogId, nullptr) == nullptr)
    return;
  // The contact may go while a question is open: keep it meanwhile.
  buddy->AddRef();
  TReleaseRef<IBuddyProfile> kept(buddy);
  const CString id = buddy->getTavuroID();
  const CString name = QuestionName(buddy);
  const bool profile = dialogId == DLG_BUDDY_PROFILE || (dialogId == 0 && commandId == 20005);
  if (profile) {
    if (m_pDialogs != nullptr)
      m_pDialogs->ShowDialog(DLG_BUDDY_PROFILE, SW_SHOW, buddy);
  } else if (dialogId == DLG_CHAT) {
    if (m_pDialogs != nullptr)
      m_pDialogs->PopupChatWindow(0, id, nullptr);
  } else if (dialogId == DLG_BLOCK_BUDDY) {
    if (!AskWithSysMsg(L"PC-BLOCK-Q", L"[B_FIRSTNAME] [B_LASTNAME]", name) || m_pEventDlg == nullptr)
      return;
    IBuddyList* blocked = main->GetBlockedRecord();
    if (blocked != nullptr && blocked->size() > 0) {
      blocked->addBuddyRecord(buddy);
      m_pEventDlg->SendBlockBuddies(blocked);
    } else {
      m_pEventDlg->SendBlockBuddy(id);
    }
  } else if (dialogId == 0 && commandId == 20007) {
    if (!AskWithSysMsg(L"PC-DEL-Q", L"[B_FIRSTNAME] [B_LASTNAME]", name) || m_pEventDlg == nullptr)
      return;
    m_pEventDlg->SendDeleteBuddy(buddy);
    CORVDlg* chat = m_pDialogs != nullptr ? m_pDialogs->FindChatWindow(id) : nullptr;
    if (chat != nullptr && chat->GetSafeHwnd() != nullptr && chat->IsWindowVisible())
      chat->ShowWindow(SW_HIDE);
  }
}

// ---- The status menu --------------------------------------------------------

int CMenuStatusMgr::GetStatusOfItem(int itemId)
{
  // Each status owns its fixed item and the five custom items after it,
  // the whole range SetCustomStatusText hands out.
  const int custom = static_cast<int>(STATUS_CUSTOM_COUNT);
  if (itemId >= static_cast<int>(STATUS_ITEM_AVAILABLE) && itemId <= static_cast<int>(STATUS_ITEM_AVAILABLE) + custom)
    return STATUS_AVAILABLE;
  if (itemId >= static_cast<int>(STATUS_ITEM_BUSY) && itemId <= static_cast<int>(STATUS_ITEM_BUSY) + custom)
    return STATUS_BUSY;
  if (itemId >= static_cast<int>(STATUS_ITEM_AWAY) && itemId <= static_cast<int>(STATUS_ITEM_AWAY) + custom)
    return STATUS_AWAY;
  if (itemId == static_cast<int>(STATUS_ITEM_INVISIBLE))
    return STATUS_INVISIBLE;
  return STATUS_AVAILABLE;
}

int CMenuStatusMgr::GetStatusIconIndex(int status)
{
  switch (status) {
  case STATUS_AWAY:
    return 1;
  case STATUS_BUSY:
    return 2;
  case STATUS_IDLE:
    return 3;
  default:
    return 0;
  }
}

UINT CMenuStatusMgr::FixedStatusItem(int status)
{
  switch (status) {
  case STATUS_AVAILABLE:
    return STATUS_ITEM_AVAILABLE;
  case STATUS_BUSY:
    return STATUS_ITEM_BUSY;
  case STATUS_AWAY:
    return STATUS_ITEM_AWAY;
  case STATUS_OFFLINE:
    return STATUS_ITEM_INVISIBLE;
  default:
    return 0;
  }
}

BOOL CMenuStatusMgr::IsCustomStatusItem(int itemId)
{
  for (UINT base : {STATUS_ITEM_AVAILABLE, STATUS_ITEM_BUSY, STATUS_ITEM_AWAY})
    if (itemId > static_cast<int>(base) && itemId <= static_cast<int>(base + STATUS_CUSTOM_COUNT))
      return TRUE;
  return FALSE;
}

BOOL CMenuStatusMgr::StatusMenuHolds(UINT itemId) const
{
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  return menu != nullptr && PositionOfCommand(menu->GetSafeHmenu(), itemId) >= 0;
}

CString CMenuStatusMgr::StatusItemText(UINT itemId) const
{
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  const int pos = menu != nullptr ? PositionOfCommand(menu->GetSafeHmenu(), itemId) : -1;
  return pos >= 0 ? MenuItemText(menu->GetSafeHmenu(), static_cast<UINT>(pos)) : CString();
}

int CMenuStatusMgr::SelectStatusItem(int itemId)
{
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  if (menu == nullptr)
    return 1;
  HMENU handle = menu->GetSafeHmenu();
  const int count = ::GetMenuItemCount(handle);
  for (int pos = 0; pos < count; ++pos)
    ::CheckMenuItem(handle, pos, MF_BYPOSITION | MF_UNCHECKED);
  ::CheckMenuItem(handle, static_cast<UINT>(itemId), MF_BYCOMMAND | MF_CHECKED);
  m_nCurrentStatusItem = itemId;
  m_strCurrentStatusText = StatusItemText(static_cast<UINT>(itemId));
  m_nCurrentStatusIconIndex = GetStatusIconIndex(GetStatusOfItem(itemId));
  return 1;
}

int CMenuStatusMgr::FindStatusItem(int status, CString text) const
{
  const UINT base = FixedStatusItem(status);
  if (base == 0)
    return -1;
  // The custom items first, the newest ids down to the fixed item.
  const UINT last = base == STATUS_ITEM_INVISIBLE ? base : base + STATUS_CUSTOM_COUNT;
  for (UINT id = last; id >= base; --id)
    if (StatusMenuHolds(id) && StatusItemText(id) == text)
      return static_cast<int>(id);
  return -1;
}

UINT CMenuStatusMgr::CustomStatusCandidate(int status) const
{
  if (status == STATUS_OFFLINE)
    return STATUS_ITEM_INVISIBLE;
  const UINT base = FixedStatusItem(status);
  if (base == 0 || base == STATUS_ITEM_INVISIBLE)
    return 0;
  for (UINT id = base + 1; id <= base + STATUS_CUSTOM_COUNT; ++id)
    if (!StatusMenuHolds(id))
      return id;
  return 0;
}

int CMenuStatusMgr::SetCustomStatusText(int status, CString text)
{
  if (status == STATUS_IDLE || text.IsEmpty() || text.CompareNoCase(L"idle") == 0)
    return 0;
  if (text.GetLength() > STATUS_TEXT_MOST_CHARS)
    text = text.Left(STATUS_TEXT_MOST_CHARS) + L"...";
  // A status without custom items (mobile, invisible, ...) adds nothing.
  const UINT candidate = CustomStatusCandidate(status);
  if (candidate == 0)
    return 0;
  if (CDlgMain* main = MainWindow())
    main->SetStatusDisplay(status, text);
  const int found = FindStatusItem(status, text);
  if (found >= 0) {
    SelectStatusItem(found);
    CViewContext* context = Context();
    IUserProfile* own = context != nullptr ? context->GetOwnProfile() : nullptr;
    if (own != nullptr && own->getStatus() != STATUS_OFFLINE) {
      own->setStatus(static_cast<tagSTATUS>(status));
      own->setStatusMessage(text);
    }
    return 1;
  }
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  if (candidate != STATUS_ITEM_INVISIBLE && menu != nullptr)
    menu->InsertCustomMenu(STATUS_MENU_CUSTOM_POSITION, MF_BYPOSITION | MF_STRING, candidate, text,
                           m_statusIcons[status] != nullptr ? CBitmap::FromHandle(m_statusIcons[status]) : nullptr,
                           FALSE);
  SelectStatusItem(static_cast<int>(candidate));
  if (menu != nullptr) {
    const int count = ::GetMenuItemCount(menu->GetSafeHmenu());
    if (count > static_cast<int>(STATUS_MENU_MOST_ITEMS))
      menu->DeleteMenu(static_cast<UINT>(count - 2), MF_BYPOSITION);
  }
  return 1;
}

void CMenuStatusMgr::SelectFixedStatus(int status)
{
  // The fixed item of the status is chosen by its id, whatever the pack
  // calls it.
  const UINT fixed = FixedStatusItem(status);
  if (fixed == 0 || fixed == STATUS_ITEM_INVISIBLE || !StatusMenuHolds(fixed))
    return;
  if (CDlgMain* main = MainWindow())
    main->SetStatusDisplay(status, CString());
  SelectStatusItem(static_cast<int>(fixed));
  CViewContext* context = Context();
  IUserProfile* own = context != nullptr ? context->GetOwnProfile() : nullptr;
  if (own != nullptr && own->getStatus() != STATUS_OFFLINE) {
    own->setStatus(static_cast<tagSTATUS>(status));
    own->setStatusMessage(CString());
  }
}

void CMenuStatusMgr::SetStatus(IGlobalConfig2* config)
{
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  if (menu != nullptr) {
    const int count = ::GetMenuItemCount(menu->GetSafeHmenu());
    if (count > 5)
      for (int pos = count - 2; pos >= static_cast<int>(STATUS_MENU_CUSTOM_POSITION); --pos)
        menu->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
  }
  CViewContext* context = Context();
  IUserProfile* own = context != nullptr ? context->GetOwnProfile() : nullptr;
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  if (own == nullptr || !factory)
    return;
  IDataContainer* made = nullptr;
  factory->CreateInstance(CDT_USER_PROFILE, &made);
  TReleaseRef<IDataContainer> record(made);
  TReleaseRef<IUserProfile> saved(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!saved)
    return;
  config->LoadAccountStatuses(own->getTavuroID(), saved.Get());
  TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(record.Get(), CDT_USER_PROFILE_01));
  if (!part)
    return;
  // The entries in the order of their ids, so the menu comes back as it
  // was saved whatever order the map keeps.
  std::vector<eSAVED_STATUS*> entries;
  if (CMapWordToPtr* statuses = part->GetCustomStatus()) {
    for (POSITION pos = statuses->GetStartPosition(); pos != nullptr;) {
      WORD key = 0;
      void* value = nullptr;
      statuses->GetNextAssoc(pos, key, value);
      if (value != nullptr)
        entries.push_back(static_cast<eSAVED_STATUS*>(value));
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const eSAVED_STATUS* a, const eSAVED_STATUS* b) { return a->id < b->id; });
  bool selected = false;
  for (eSAVED_STATUS* entry : entries) {
    SetCustomStatusText(entry->state, entry->message);
    if (entry->selected) {
      SetCustomStatusText(GetStatusOfItem(entry->id), entry->message);
      selected = true;
    }
  }
  if (!selected)
    SelectFixedStatus(part->GetLastStatus() < 0 ? STATUS_AVAILABLE : part->GetLastStatus());
}

void CMenuStatusMgr::SetStatusIcon(int status, HBITMAP icon)
{
  if (status < 0 || status >= STATUS_ICON_SLOTS) {
    if (icon != nullptr)
      CSkinData::DeleteSkinBitmap(icon);
    return;
  }
  if (m_statusIcons[status] != nullptr && m_statusIcons[status] != icon)
    CSkinData::DeleteSkinBitmap(m_statusIcons[status]);
  m_statusIcons[status] = icon;
  const UINT fixed = status == STATUS_AVAILABLE || status == STATUS_BUSY || status == STATUS_AWAY
                         ? FixedStatusItem(status)
                         : 0;
  CSkinnableMenu* menu = GetSkinnableMenu(MENU_STATUS);
  if (fixed == 0 || menu == nullptr || !StatusMenuHolds(fixed))
    return;
  menu->ModifyCustomMenu(fixed, MF_BYCOMMAND | MF_STRING, fixed, StatusItemText(fixed),
                         icon != nullptr ? CBitmap::FromHandle(icon) : nullptr, FALSE);
}

HBITMAP CMenuStatusMgr::GetStatusIcon(int status) const
{
  return status >= 0 && status < STATUS_ICON_SLOTS ? m_statusIcons[status] : nullptr;
}

void CMenuStatusMgr::DestroyMenus()
{
  // Every item is removed first: a popup is a kept menu of its own, held by
  // one or two others, and must not be destroyed with them. Each menu then
  // goes with its object, which frees the records of its items.
  std::vector<CSkinnableMenu*> all(m_retiredMenus);
  for (const auto* pair = m_menus.PGetFirstAssoc(); pair != nullptr; pair = m_menus.PGetNextAssoc(pair))
    all.push_back(pair->value);
  for (CSkinnableMenu* menu : all) {
    HMENU handle = menu != nullptr ? menu->GetSafeHmenu() : nullptr;
    if (handle == nullptr || !::IsMenu(handle))
      continue;
    for (int pos = ::GetMenuItemCount(handle) - 1; pos >= 0; --pos) {
      CString line;
      line.Format(L"** Menu Item Removed, id = %d, Label = %s\n", static_cast<int>(::GetMenuItemID(handle, pos)),
                  static_cast<LPCWSTR>(MenuItemText(handle, static_cast<UINT>(pos))));
      ::OutputDebugStringW(line);
      ::RemoveMenu(handle, static_cast<UINT>(pos), MF_BYPOSITION);
    }
  }
  for (CSkinnableMenu* menu : all)
    delete menu;
  m_menus.RemoveAll();
  m_retiredMenus.clear();
  for (const auto* pair = m_popupRecords.PGetFirstAssoc(); pair != nullptr; pair = m_popupRecords.PGetNextAssoc(pair))
    delete pair->value;
  m_popupRecords.RemoveAll();
  for (HBITMAP& icon : m_statusIcons) {
    if (icon != nullptr)
      CSkinData::DeleteSkinBitmap(icon);
    icon = nullptr;
  }
}
