// The menus of the UI and the status menu. Every menu (the main menu, the
// main window's own bar, the buddy list's context menu, the notification-area
// menu) is built once from the menu definitions of the language pack chosen
// at start and kept by menu id until the UI stops; the manager enables their
// items by sign-in state and carries out the commands chosen in them. The
// status menu (1110) holds the fixed items of each status and up to three
// custom status texts, newest first, which the manager selects, adds and
// rebuilds from the account's saved statuses.
//
// The UI layer makes one manager in Run, after the view context, and
// deletes it in Uninitialize. UI thread only.
#pragma once
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableMenu.h"
#include "Shared/XmlDom.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/TavuroUIModuleLink.h"

struct IBuddyProfile;
struct IGlobalConfig2;
class CDlgMain;
class CViewContext;
class CViewDlgEvent;
class CViewDlgMgr;
class CXMLData;

// A popup item of a kept menu: the popup, its own menu id, the menu that
// holds it and its position there.
struct CMenuPopupRecord {
  CSkinnableMenu* m_pPopup = nullptr;
  UINT m_nMenuConst = 0;
  UINT m_nParentId = 0;
  UINT m_nPosition = 0;
};

// Fixed menu ids.
const UINT MENU_MAIN = 1000;
const UINT MENU_MAIN_BAR = 1001;  // the main window's bar while signed out
const UINT MENU_TAVURO = 1100;
const UINT MENU_STATUS = 1110;
const UINT MENU_MESSAGES = 1120;
const UINT MENU_ACCOUNT = 1130;
const UINT MENU_NETWORKS = 1140;
const UINT MENU_TOOLS = 1150;
const UINT MENU_BUDDIES = 1200;
const UINT MENU_HELP = 1300;
const UINT MENU_BUDDY_LIST = 2000;
const UINT MENU_TRAY = 3000;

// Status items of menu 1110: the fixed item of each status, the custom
// items after it, the invisible item and the one that sets only the text.
const UINT STATUS_ITEM_AVAILABLE = 11100;
const UINT STATUS_ITEM_BUSY = 11106;
const UINT STATUS_ITEM_AWAY = 11112;
const UINT STATUS_ITEM_TEXT_ONLY = 11118;
const UINT STATUS_ITEM_INVISIBLE = 11119;
// A fixed item and the custom items of its status: base + 1 to base + 5.
const UINT STATUS_CUSTOM_COUNT = 5;
// The positions of the fixed items before the custom ones, and the most
// items the status menu keeps.
const UINT STATUS_MENU_CUSTOM_POSITION = 4;
const UINT STATUS_MENU_MOST_ITEMS = 8;
// The longest custom text, beyond which it is cut and ends in "...".
const int STATUS_TEXT_MOST_CHARS = 50;

class CMenuStatusMgr : public IMenuStatusMgr {
public:
  CMenuStatusMgr();
  ~CMenuStatusMgr() override;
  CMenuStatusMgr(const CMenuStatusMgr&) = delete;
  CMenuStatusMgr& operator=(const CMenuStatusMgr&) = delete;

  // IMenuStatusMgr.
  void SetLinks(CViewDlgMgr* dialogs, CViewDlgEvent* events) override;
  // Builds every menu of the pack's definitions; a null pack builds only
  // the main window's bar, which stays empty.
  void BuildMenus(CXMLData* language) override;
  CMenu* GetMenu(UINT menuId) override;
  void EnableMenus(int signedIn, int second) override;
  void EnableProfileItem() override;
  int SelectStatusItem(int itemId) override;
  int SetCustomStatusText(int status, CString text) override;
  void SetStatus(IGlobalConfig2* config) override;
  void DestroyMenus() override;

  CSkinnableMenu* GetSkinnableMenu(UINT menuId) const;
  // The menu holding an item of that command id (the menus are searched in
  // the order of their ids), with the item's dialog id and the menu's id;
  // null and 0, 0 when none holds one.
  CSkinnableMenu* FindMenuItem(UINT commandId, int* dialogId, UINT* menuId) const;
  // A command chosen in any of the menus.
  void OnMainMenuCommand(UINT commandId, CViewContext* context);
  // A command of the buddy list's menu, for the contact selected there.
  void OnBuddyMenuCommand(UINT commandId, CViewContext* context);
  // The status item of that status whose text is text; -1 when none.
  int FindStatusItem(int status, CString text) const;
  // Takes over the bitmap (the one it replaces is deleted); the fixed item
  // of statuses 0, 2 and 4 shows it.
  void SetStatusIcon(int status, HBITMAP icon);
  HBITMAP GetStatusIcon(int status) const;

  // The text of a status item (the record's, since the items are
  // owner-drawn); empty when the status menu holds no such item.
  CString StatusItemText(UINT itemId) const;
  int GetCurrentStatusItem() const { return m_nCurrentStatusItem; }
  CString GetCurrentStatusText() const { return m_strCurrentStatusText; }
  int GetCurrentStatusIconIndex() const { return m_nCurrentStatusIconIndex; }

  // The status of a status item: the whole range of each status that the
  // menu builds (a fixed item and its custom items), 7 for the invisible
  // item, 0 for any other id.
  static int GetStatusOfItem(int itemId);
  // 2 gives 1, 4 gives 2, 5 gives 3, any other 0.
  static int GetStatusIconIndex(int status);
  // Whether an id is one of the custom items of a status (not a fixed one).
  static BOOL IsCustomStatusItem(int itemId);
  // The fixed item of status 0, 2 or 4 (the invisible item for 6); 0 for
  // any other status.
  static UINT FixedStatusItem(int status);

private:
  enum { STATUS_ICON_SLOTS = 13 };

  void BuildMenuTree(IXMLDOMNode* element);
  void BuildMenusFromXml(IXMLDOMNode* element);
  // The id of the menu an entry belongs to, and the key its parent is
  // known by (the root's element name, or the parent popup's caption).
  void GetParentMenuInfo(IXMLDOMNode* element, CString& parentKey, UINT& parentId) const;
  CSkinnableMenu* NewMenu(CSize iconSize, DWORD style, BOOL bar);
  void KeepMenu(UINT menuId, CSkinnableMenu* menu);
  // Appends popup to parent under parentId (and the Tavuro and Help popups
  // also to the main window's bar) and records it.
  void AttachPopup(UINT parentId, CSkinnableMenu* parent, CSkinnableMenu* popup, UINT menuConst,
                   const CString& caption);
  void AppendItem(CSkinnableMenu* menu, UINT commandId, const CString& caption, int dialogId);
  void EnableMenuItems(UINT menuId, CSkinnableMenu* menu, int signedIn, int second);
  BOOL StatusMenuHolds(UINT itemId) const;
  // The id a new custom text of the status gets; 0 when there is none.
  UINT CustomStatusCandidate(int status) const;
  void SelectFixedStatus(int status);

  // The links to the other working objects.
  CViewContext* Context() const;
  CDlgMain* MainWindow() const;
  IGlobalConfig2* Config() const;
  // A modal OK / Cancel box of the pack's system message over the main
  // window; TRUE when the user chose OK. replaceWhat, when not empty, is
  // replaced by replaceWith in the text.
  BOOL AskWithSysMsg(const CString& key, const CString& replaceWhat = CString(),
                     const CString& replaceWith = CString()) const;
  void AskToSignOut(BOOL giveBarAgain);
  void ShowOrHideMain();
  void OpenPreferences(UINT pageId);
  void RequestUpdateCheck();

  CViewDlgEvent* m_pEventDlg = nullptr;
  CViewDlgMgr* m_pDialogs = nullptr;
  CMap<WORD, WORD, CSkinnableMenu*, CSkinnableMenu*> m_menus;
  CMap<WORD, WORD, CMenuPopupRecord*, CMenuPopupRecord*> m_popupRecords;
  // Menus a later definition of the same id replaced; they go with the rest.
  std::vector<CSkinnableMenu*> m_retiredMenus;
  // The first seven are the icons of statuses 0 to 6; menu items borrow
  // them.
  HBITMAP m_statusIcons[STATUS_ICON_SLOTS] = {};
  int m_nCurrentStatusItem = 0;
  CString m_strCurrentStatusText;
  int m_nCurrentStatusIconIndex = 0;
};
