// The buddy list of the main window (control 859): a button list of the
// buddy-list type with one row per contact, labelled with the contact's
// display name, its status image and status line. It keeps its own copies
// of the listed and of the blocked contacts, turns presence and roster
// events into row changes, filters the rows by the search text, shows the
// buddy card when the mouse rests on a row, opens the chat window on a
// double click (or WM_BTNLIST_OPENITEM) and shows the contact menu on a
// right click.
//
// Rows: key = the contact's tavuro id, all in the list's default group;
// the list starts flat (rows sorted by label); a row is offline (hidden
// unless BLVS_SHOWOFFLINE) from insertion until the contact's first update;
// while a search is shown (BLVS_FLAT | BLVS_GROUPS) only rows that match it
// are shown. Each row is a tool of the card once its button has a window
// (a buddy list makes a button's window when the row is first shown).
//
// Every contact and list handed in is lent for the call; the list keeps
// copies. Dialogs and chat windows are reached through the view context of
// the dialog that holds the list. UI thread only.
#pragma once
#include <windows.h>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/CSkinnableToolTipCtrl.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/TavuroUIModuleLink.h"

struct IBuddyList;
struct IBuddyProfile;
struct IGlobalConfig2;
class CBuddyListToolTip;
class CViewContext;

// To the list: open the chat window of the row whose control id is wParam.
#define WM_BTNLIST_OPENITEM (WM_USER + 600)

class CBuddyList : public CSkinnableBtnListCtrl, public IBuddyListCtrl {
  DECLARE_DYNAMIC(CBuddyList)
public:
  // Status indices of the names and images.
  enum tagSTATUS_INDEX {
    STATUSINDEX_AVAILABLE = 0,
    STATUSINDEX_MOBILE = 1,
    STATUSINDEX_AWAY = 2,
    STATUSINDEX_BUSY = 3,
    STATUSINDEX_IDLE = 4,
    STATUSINDEX_OFFLINE = 5,
    STATUSINDEX_COUNT = 6,
  };
  static constexpr UINT_PTR TIMER_BUDDY_CARD = 1;
  static constexpr UINT kCardDelayMs = 500;

  CBuddyList();
  ~CBuddyList() override;
  CBuddyList(const CBuddyList&) = delete;
  CBuddyList& operator=(const CBuddyList&) = delete;

  // The list type (1 from the main window), the status images, the two
  // contact records; the card once the list has a window. Call before
  // Create, or on a subclassed control.
  using CSkinnableBtnListCtrl::Initialize;
  void Initialize(tagBUTTON_LISTCTRL_TYPE type, IGlobalConfig2* config);
  // The six status images of the current skin, as copies of the list's.
  void LoadStatusImages();

  // ---- Contacts ---------------------------------------------------------------
  // Every row goes; both records are emptied; the card forgets its tools.
  void Clear() override;
  BOOL Contains(CString id);
  // The listed contact of the selected row (lent), or null.
  IBuddyProfile* GetSelectedContact();
  // Screen name; a gateway contact's real id; first and last name; id.
  static void GetContactDisplayName(CString& name, IBuddyProfile* contact);
  CString GetStatusName(int index) const;
  // A row for a new contact, offline until its first update; the result of
  // the button list's AddItem, or 0 for a contact already known.
  int AddBuddy(IBuddyProfile* contact) override;
  // Status line, image, name and online flag of the contact's row (added
  // first when it has none); a blocked contact's record only is updated.
  int UpdateBuddy(IBuddyProfile* contact) override;
  // 1 when the contact had a row.
  int RemoveBuddy(IBuddyProfile* contact) override;
  // Moves a listed contact into the blocked record and removes its row.
  void BlockBuddy(IBuddyProfile* contact) override;
  // Brings a blocked contact back as a row.
  void RestoreBuddy(IBuddyProfile* contact) override;
  // The blocked contacts become those of the list: the ones no longer in
  // it come back as rows, the ones in it lose theirs.
  void SetBlockedList(IBuddyList* blocked) override;
  // Adds every contact of the record; 1.
  int FillFromList(IBuddyList* list);
  // Marks the rows that match the text and shows only those; 0.
  int Filter(CString text);
  void HideToolTip();

  // ---- Hooks of the button list ------------------------------------------------
  void OnRClick(UINT nID) override;
  void OnLDblClick(UINT nID) override;
  void OnBuddyTip(UINT nID) override;
  void OnToolTipHide() override;

  // ---- What the main window and the menu manager read -------------------------
  // Menu 2000 of the menu manager (borrowed), opened on a right click.
  void SetContextMenu(CMenu* menu) { m_pContextMenu = menu; }
  CMenu* GetContextMenu() const { return m_pContextMenu; }
  // The status image of an index (the list's own copy, valid while the
  // list lives), or null.
  HBITMAP GetStatusImage(int index) const;
  // The screen rectangle of the card last shown.
  CRect GetTipArea() const { return m_rcTipArea; }
  // The control id of the row whose card is due.
  UINT GetHoverItem() const { return m_nHoverItem; }
  CBuddyListToolTip* GetToolTip() const { return m_pToolTip; }
  // The records of the listed and of the blocked contacts (lent).
  IBuddyList* GetBuddies() const override { return m_pBuddies; }
  IBuddyList* GetBlocked() const override { return m_pBlocked; }
  // The status line and status index a row shows, by tavuro id; FALSE
  // when no row has the id.
  BOOL GetRowStatus(CString id, CString& line, int& index) const;

  // The button list's skin values, and the new skin's status images on
  // every row and card.
  void UpdateData(CSkinData* pSkin) override;

protected:
  void OnItemButtonCreated(CBtnListData* pData) override;
  void OnItemButtonDestroyed(CBtnListData* pData) override;

  afx_msg LRESULT OnOpenItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnButtonHover(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // What the list keeps of a row beside the button list's entry: the
  // texts the card shows and the folded texts a search matches.
  struct ROW {
    CString id;
    CString name;
    CString status;
    int image = STATUSINDEX_OFFLINE;
    std::vector<std::u16string> searchable;
    CBtnListData* entry = nullptr;  // the button list's entry of the row
  };

  static std::u16string Folded(const CString& text);
  static CString IdOf(IBuddyProfile* contact);
  CViewContext* ViewContext() const;
  bool EnsureToolTip();
  ROW* FindRow(const CString& id);
  const ROW* FindRow(const CString& id) const;
  // The row's button and control id; null when no row has the id.
  CSkinnableButton* RowButton(const CString& id, UINT* pID = nullptr);
  void SetSearchable(ROW& row, IBuddyProfile* contact);
  bool Matches(const ROW& row, const std::u16string& folded) const;
  // The filter flag a row takes now: whether it matches the search shown.
  BOOL FilterFlag(const ROW& row) const;
  void SetRowFlags(const CString& id, const CString& label, BOOL online, BOOL filter, bool keepOnline);
  tagTOOLTIPDATA CardData(const ROW& row) const;
  void StopCardTimer();
  void RefreshBlockedDialog();
  void RefreshAlertsPage();
  // Holding and dropping contacts in the two records, with the id sets
  // that answer "is it held" without the record's e-mail search.
  bool Holds(const std::unordered_set<std::u16string>& ids, const CString& id) const;
  void Keep(IBuddyList* record, std::unordered_set<std::u16string>& ids, IBuddyProfile* contact);
  void Drop(IBuddyList* record, std::unordered_set<std::u16string>& ids, const CString& id);
  IBuddyList* NewListRecord();

  CString m_strStatusNames[STATUSINDEX_COUNT];
  CRect m_rcTipArea;
  UINT m_nHoverItem;
  IBuddyList* m_pBuddies;
  IBuddyList* m_pBlocked;
  CMenu* m_pContextMenu;
  UINT m_nImageIndex[STATUSINDEX_COUNT];
  HBITMAP m_hStatusImages[STATUSINDEX_COUNT];
  CBuddyListToolTip* m_pToolTip;

  IGlobalConfig2* m_pConfig;
  bool m_bImagesLoaded;
  CSkinData* m_pImageSkin;  // the skin the status images came from
  std::unordered_map<std::u16string, ROW> m_rows;  // by folded id
  std::unordered_set<std::u16string> m_buddyIds;
  std::unordered_set<std::u16string> m_blockedIds;
  std::u16string m_search;  // the folded text of the search shown, or empty
};
