// The registry and factory of every window of the UI but the hidden event
// dialog: the main window and the other dialogs by dialog key (the key is
// also the template id and the DIALOG id of Language.xml), the preference
// pages by page id, and the chat windows by the contact's tavuro id. Each
// window is created once, on first demand, and then only shown and hidden
// until the UI stops; the registry owns them all. It also switches skins
// for every dialog, reloads language texts, enables and disables the
// dialogs around message boxes and pops chat windows up for incoming
// messages.
//
// The classes behind the keys are entered in the class table of
// CViewDlgMgr.cpp as they are built; a key whose class is not there yet
// creates nothing (CreateDialogById gives null), and every caller copes
// with that. RegisterDialogClass puts another class behind a key for the
// life of the process (tests use it). UI thread only.
#pragma once
#include "Platform/Afx/Afx.h"
#include "UI/Shell/ViewIds.h"
#include "UI/TavuroUIModuleLink.h"

struct IDataContainer;
struct IGlobalConfig2;
class CORVDlg;
class CORVPrefPage;
class CViewContext;
class CViewDlgEvent;

// Makes the dialog object of a key (its window comes later): owner is the
// main window for most keys, null for the rest.
typedef CORVDlg* (*PFN_NEW_VIEW_DIALOG)(CWnd* owner, CViewContext* context);
// Makes a preference page object.
typedef CORVPrefPage* (*PFN_NEW_PREF_PAGE)(CViewContext* context);

// The factory of a dialog class T with the constructor (CWnd*, CViewContext*).
template <class T>
CORVDlg* NewViewDialog(CWnd* owner, CViewContext* context)
{
  return new T(owner, context);
}
template <class T>
CORVPrefPage* NewPrefPage(CViewContext* context)
{
  return new T(context);
}

class CViewDlgMgr {
public:
  CViewDlgMgr();
  ~CViewDlgMgr();
  CViewDlgMgr(const CViewDlgMgr&) = delete;
  CViewDlgMgr& operator=(const CViewDlgMgr&) = delete;

  // Puts a class behind a dialog key (DLG_CHAT: the chat window) or a page
  // id for the rest of the process, in place of the table's; null gives the
  // table's back. Returns the factory registered before.
  static PFN_NEW_VIEW_DIALOG RegisterDialogClass(UINT key, PFN_NEW_VIEW_DIALOG create, BOOL ownedByMain);
  static PFN_NEW_PREF_PAGE RegisterPrefPageClass(UINT pageId, PFN_NEW_PREF_PAGE create);
  // Whether a class stands behind the key now.
  static BOOL HasDialogClass(UINT key);

  void SetViewContext(CViewContext* context) { m_pViewContext = context; }
  void SetEventDialog(CViewDlgEvent* events) { m_pEventDlg = events; }
  CViewDlgEvent* GetEventDialog() const { return m_pEventDlg; }

  // Loads the skins and selects the one of setting 1; without any skin the
  // skin engine is shut down.
  int LoadSkins(IGlobalConfig2* config, CString unused);
  CString GetCurrentSkinName() const { return m_strCurrentSkin; }

  // The new dialog of a key, its window created from template key; null for
  // a key already made, unknown, without its class yet, or whose window
  // could not be made.
  CORVDlg* CreateDialogById(UINT key);
  void InitDialogById(UINT key);
  // Creates the dialog when needed, then shows it; 0 when it cannot exist.
  BOOL ShowDialog(UINT key, int nCmdShow, void* param);
  void ShowExistingDialog(UINT key, int nCmdShow, void* param);
  // Null for page ids and for keys not made yet; never creates.
  CORVDlg* GetDialog(UINT key) const;
  static BOOL IsPrefPageId(UINT id);
  CORVPrefPage* CreatePrefPage(UINT id);

  // The chat window of key, created when there is none (*existed 0 then);
  // null for an empty key or while there is no chat-window class.
  CORVDlg* GetChatWindow(CString key, int* existed);
  CORVDlg* FindChatWindow(CString key) const;
  void CloseChatWindow(CString key);
  void CloseAllChatWindows();
  INT_PTR GetChatWindowCount() const { return m_chatWindows.GetCount(); }
  // With destroy: every window goes. Without: every dialog but the main
  // window, the preference dialog and the pages is hidden.
  void CloseAllDialogs(BOOL destroy);
  void EnableAllDialogs(BOOL enable);
  void SelectSkin(CString name);
  void ReinitAllDialogs();
  CWnd* GetChatWindowParent() const;
  void PostMainRefresh();
  // How a chat window pops up for a conversation or an incoming message.
  int PopupChatWindow(int mode, CString key, IDataContainer* data, int arg4 = 0, int arg5 = 0);

private:
  struct CLASS_ENTRY {
    PFN_NEW_VIEW_DIALOG create;
    BOOL ownedByMain;
  };
  static BOOL FindDialogClass(UINT key, CLASS_ENTRY& out);
  static PFN_NEW_PREF_PAGE FindPrefPageClass(UINT id);
  CWnd* FindWindowOfKey(UINT key) const;
  void PrepareChatWindow(CORVDlg* chat, const CString& key, int state);
  IGlobalConfig2* Config() const;
  void DestroyEntry(CWnd* window);

  CViewContext* m_pViewContext = nullptr;
  CViewDlgEvent* m_pEventDlg = nullptr;
  CString m_strCurrentSkin;
  CMap<WORD, WORD, CWnd*, CWnd*> m_dialogs;  // CORVDlg or CORVPrefPage
  CMapStringToPtr m_chatWindows;             // CORVDlg
};
