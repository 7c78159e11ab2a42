// The scrolling list of skinned buttons behind the buddy list, the check
// lists and the page lists of the dialogs: one CSkinnableButton per item,
// items in named groups under a header each, sorted by label (types 1 and
// 2), filtered by view styles, laid out row by row with a vertical scroll
// bar when they do not all fit, one item selected. The parent hears of a
// selection (WM_BTNLIST_ITEMCLICKED) and of Enter (WM_BTNLIST_ITEMACTIVATE);
// a derived class (the buddy list) hears of right clicks, double clicks and
// hovering through the virtual hooks.
//
// Made for lists of ten thousand items: an item's button object exists from
// AddItem on, but a buddy list gives a button its window only when the
// item is first shown (a window costs about 0.2 ms to create under Wine);
// check lists and plain lists, whose buttons are read by their dialogs,
// create them at once. OnItemButtonCreated tells a derived class when a
// window appears. Changes to items mark the layout stale and invalidate
// the list, so a burst of changes costs one layout at the next paint;
// sorting happens only when labels or items changed, scrolling moves the
// shown buttons with the window's contents and places only the rows that
// came into view.
//
// GetWindowRect of this class answers the client rectangle less one pixel
// at the right and bottom (as the list's owners expect); the window's own
// rectangle is CWnd::GetWindowRect.
//
// UI thread only.
#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CBtnListData.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

enum tagBUTTON_LISTCTRL_TYPE {
  BLCT_PLAIN = 0,
  BLCT_BUDDYLIST = 1,
  BLCT_CHECKLIST = 2,
};

// View styles.
#define BLVS_FLAT 1         // one list without group headers
#define BLVS_SHOWOFFLINE 2  // items whose online flag is 0 are shown
#define BLVS_GROUPS 4       // group headers shown; with BLVS_FLAT: only filter results

enum eBUDDYLIST_ICON_LOCATION {
  ICONLOC_ITEM = 0,    // the images items are made and changed with
  ICONLOC_SECOND = 1,  // kept and freed, not read
};

// To the parent: an item was selected. wParam the item's control id - 100,
// lParam a CBtnListData copy valid during the call.
#define WM_BTNLIST_ITEMCLICKED (WM_USER + 1)
// To the parent: Enter on the list. wParam the selected control id.
#define WM_BTNLIST_ITEMACTIVATE (WM_USER + 7)
// To the list: hide the buddy card (OnToolTipHide).
#define WM_BTNLIST_HIDETIP (WM_USER + 502)

class CSkinnableBtnListCtrl : public CWnd, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnableBtnListCtrl)
public:
  // The argument has no effect.
  explicit CSkinnableBtnListCtrl(int nUnused = 0);
  virtual ~CSkinnableBtnListCtrl();
  CSkinnableBtnListCtrl(const CSkinnableBtnListCtrl&) = delete;
  CSkinnableBtnListCtrl& operator=(const CSkinnableBtnListCtrl&) = delete;

  // ---- ISkinnableObject / IReflectableObject ----------------------------------
  CString GetKey() override { return CString(); }
  void UpdateData(CSkinData* pSkin) override;
  // Keeps a non-null bitmap (owned from then on); null is ignored.
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override { return m_hBackground; }
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override { return nullptr; }

  // ---- Creation -----------------------------------------------------------------
  // A child window (style 0: WS_CHILD | WS_VISIBLE), then Initialize(BLCT_PLAIN):
  // a typed list is initialised before Create, or is a subclassed control.
  virtual BOOL Create(DWORD dwStyle, CRect rect, CWnd* pParentWnd, UINT nID);
  // Sets the list type; only the first call counts. Typed lists get the
  // scroll bar and start flat.
  virtual void Initialize(tagBUTTON_LISTCTRL_TYPE type);

  // ---- Hooks of a derived class (nothing here) ----------------------------------
  virtual void OnRClick(UINT nID) {}
  virtual void OnLDblClick(UINT nID) {}
  virtual void OnBuddyTip(UINT nID) {}
  virtual void OnToolTipHide() {}
  // 1: the card is left of the list's window, 0: right of it.
  virtual void SetTipWndArea(int nArea) { m_nTipArea = nArea; }

  // ---- Items --------------------------------------------------------------------
  // An empty key becomes "ID<count + 1>", an empty group "Tavuro". 0 when a
  // buddy list has the key already (any case) or the image index lies
  // outside a non-empty image list; 1 when added.
  int AddItem(CString label, CString key, CString group, UINT nImage, UINT nUnused);
  // 0 for an empty key or one no entry has.
  int DeleteItem(CString key);
  void RemoveAll();
  // The button shown in a row at the last layout, or null.
  CSkinnableButton* GetButton(UINT nRow);
  // An entry by control id (id nonzero or key empty) or by key (any case);
  // its label, key, group flag and row are copied into out. Null when none.
  CSkinnableButton* GetButton(UINT nID, CString key, CBtnListData& out);
  CString GetItemText(int nRow);
  // Entries of all groups, headers included.
  int GetItemCount() const;
  // Entries that pass the count filter (headers counted while group headers
  // are on, whether the view shows them or not).
  int GetItemCountVisible() const;
  // 1 + the largest control id, at least 101.
  UINT GetNextID() const;
  // Sets the button's text and the label (then sorts) when the label changed.
  void SetLabel(CString key, CString label);
  // An empty text changes nothing.
  void SetStatusText(CString key, CString text);
  // The item image of that index (none while the image list is empty);
  // an index outside a non-empty list changes nothing.
  void SetImage(CString key, UINT nIndex);
  // 1 when an entry has the key.
  int SetOnlineStatus(CString key, int nOnline);
  // Every entry with the key takes the group flag, row, label and filter
  // flag of data, and its online flag unless keepOnline.
  void UpdateButtonData(CString key, CBtnListData* pData, bool bKeepOnline);
  // Appends the bitmap to an image list, which owns it from then on (and
  // frees it with CSkinData::DeleteSkinBitmap): hand it a copy of a skin's
  // image (CSkinData::CopySkinBitmap), never the skin's own. Its index
  // there; 0 and nothing added for another location or a null pointer.
  int AddImage(HBITMAP* pBitmap, eBUDDYLIST_ICON_LOCATION where);

  // ---- View ---------------------------------------------------------------------
  // Typed lists only.
  void SetViewStyles(DWORD dwBits);
  // Typed lists only: 2 clears BLVS_SHOWOFFLINE; 4 and 5 turn groups off
  // and the flat view on; 1 the other way round. Other values do nothing.
  void RemoveViewStyle(DWORD dwBit);
  DWORD GetViewStyles() const { return m_dwViewStyles; }
  void Sort();
  // Hides every shown button; the next layout shows them again.
  void HideAll();
  // The background of every item button and its rectangle per state;
  // 0 for a null pointer.
  int SetBtnBackgroundImages(HBITMAP* pBitmap, CRect normal, CRect hover, CRect press, CRect disabled,
                             BOOL bRedraw);

  // ---- Selection ----------------------------------------------------------------
  // Selects the item of that control id as a click does; the selected id
  // afterwards (-1 when no item has the id).
  UINT SetSelectedBtn(UINT nID);
  // The same with id = index + 100.
  UINT SetSelectedBtn(int nIndex);
  UINT GetSelectedBtn() const { return m_nSelectedID; }
  int GetCurSel() const { return -1; }

  // ---- Geometry and scrolling ---------------------------------------------------
  // Creates the vertical scroll bar (id 100) at the right edge; the
  // arguments are not used.
  void AddScrollbar(DWORD dwUnused, const RECT& rcUnused, CWnd* pUnused, UINT nUnused);
  // The client rectangle less one pixel at the right and bottom.
  void GetWindowRect(RECT* pRect) const;
  void SetScrollTips(UINT, UINT) {}
  // The first shown entry of the visible sequence (the scroll position).
  int GetFirstVisible() const { return m_nFirstVisible; }
  // Rows shown at the last layout, and how many fit.
  int GetRowsDrawn() const { return m_nRowsDrawn; }
  int GetRowsPerPage() const { return m_nRowsFit; }
  // How many entries the view shows, in all.
  int GetSequenceLength();
  CScrollBar& GetScrollBar() { return m_scrollBar; }
  // Lays the rows out now when anything changed since the last layout.
  void UpdateLayout();

  // One line per entry handed to the library's trace hook.
  void PrintAll();

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Shared by all lists: the row height (from the skin) and the width of
  // the scroll bar.
  static int s_nRowHeight;
  static const int kScrollBarWidth = 17;
  static const UINT kFillerID = 1410065407;

protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A button got its window, or is about to lose it. A buddy list makes a
  // button's window when the item is first shown or comes near the view,
  // and destroys windows of items far from the view when more than about
  // six pages of them exist; the button object and its state stay. Other
  // lists make the window with the item and keep it. Deleting an item
  // tells of its window; RemoveAll and the list's end do not.
  virtual void OnItemButtonCreated(CBtnListData* pData) {}
  virtual void OnItemButtonDestroyed(CBtnListData* pData) {}
  // The entry of a key (any case), or null; it lives until it is deleted.
  // A derived class that changes the flags of entries itself marks the
  // layout stale afterwards (a view-style change does).
  CBtnListData* FindItem(const CString& key) const { return FindByKey(key); }

  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSkinButtonHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnHideTip(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

private:
  struct GROUP {
    CString name;
    size_t index;                        // in the order groups were made
    std::vector<CBtnListData*> records;  // the header first
  };
  enum { SCROLLBAR_ID = 100, IDLE_TIMER_ID = 0x4C49 };
  // Windows a buddy list keeps at least, and the excess that starts a trim.
  static const int kMinWindowBudget = 160;
  static const int kWindowSlack = 32;
  static const int kWindowsPerTick = 4;
  static const UINT kIdleTickMs = 15;

  bool IsTyped() const { return m_eType != BLCT_PLAIN; }
  bool SortsItems() const { return m_eType == BLCT_BUDDYLIST || m_eType == BLCT_CHECKLIST; }
  bool IsFlatView() const { return (m_dwViewStyles & BLVS_FLAT) != 0 || m_eType == BLCT_PLAIN; }
  // Finishes what needs the window: the scroll bar, registration, styles.
  void AttachWindowParts();
  void RegisterWithSkinManager();
  void UnregisterFromSkinManager();
  void FreeEverything();
  // Every entry with its button, every group, the filler.
  void DeleteEntries();

  // Entries and their indexes.
  // A new entry with its configured button; its id is taken at once.
  CBtnListData* NewRecord(const CString& label, const CString& key, BOOL bGroup, int nImage, size_t nGroup);
  // Indexes the entry by key and, outside buddy lists, makes its window.
  void FinishRecord(CBtnListData* p);
  void UnindexRecord(CBtnListData* p);
  void ForgetShown(CBtnListData* p);
  CBtnListData* FindById(UINT nID) const;
  // The first entry with the key (any case), in group order.
  CBtnListData* FindByKey(const CString& key) const;
  std::vector<CBtnListData*> FindAllByKey(const CString& key) const;
  HBITMAP ItemImage(int nIndex) const;
  bool IsValidImage(int nIndex) const;

  // Item buttons.
  void ConfigureButton(CBtnListData* p, bool bHasImage);
  void EnsureButtonWindow(CBtnListData* p);
  void ApplyItemLook(CBtnListData* p, BOOL bRedraw);
  void ApplySelectedLook(CBtnListData* p, BOOL bRedraw);
  void ApplyLookToAll();

  // Layout.
  void MarkChanged(bool bResort);
  void SortIfNeeded();
  void BuildSequence();
  void Layout();
  CRect ItemsRect() const;
  CRect RowRect(int nRow) const;
  int RowsThatFit(const CRect& items) const;
  int MaxFirstVisible() const;
  void PlaceFiller(int nRowsDrawn);
  void HideFiller();
  void UpdateScrollBar(bool bShow);
  // Scrolls so that first is the first shown entry, moving the shown
  // buttons with the contents when the step is smaller than a page, and
  // paints at once.
  void ScrollTo(int nFirst);
  // Now: a fresh layout and one paint of the list with its rows; else an
  // invalidation of the list and its rows.
  void RedrawItems(bool bNow);
  void RelayoutAndCompose();
  // Paints the list and every shown row into one picture on the screen,
  // then leaves the rows nothing to paint; the scroll bar and the filler
  // paint themselves.
  void Compose();
  void PaintBackground(CDC* pDC, const CRect& client);
  void PaintRow(CDC* pDC, CBtnListData* p);

  int WindowBudget() const;
  void ScheduleIdleWork();
  // One step of the work between the user's actions: making the windows
  // of the neighbouring pages, else destroying windows over the budget.
  // TRUE while there is more.
  bool DoIdleWork();
  // TRUE while more windows are to go.
  bool TrimWindows(int nBudget);
  void DestroyButtonWindow(CBtnListData* p);

  void Select(UINT nID);
  void NotifyItemClicked(CBtnListData* p);
  BOOL OnKeyDown(UINT nKey);
  BOOL OnNeedToolTipText(NMHDR* pNMHDR, LRESULT* pResult);

  CSkinData* m_pSkinData;
  std::vector<HBITMAP> m_arrSecondImages;
  std::vector<HBITMAP> m_arrItemImages;
  int m_nLastHoverX;
  int m_nTipArea;
  CSkinnableButton* m_pFillerButton;
  CFont m_font;
  int m_nFirstVisible;
  UINT m_nSelectedID;
  CRect m_rcItems;
  int m_nButtonGap;
  // The groups in the order they were made, and by name.
  std::vector<std::unique_ptr<GROUP>> m_groups;
  std::unordered_map<std::u16string, GROUP*> m_groupByName;
  std::vector<CBtnListData*> m_arrVisible;
  HBITMAP m_hBackground;
  tagBUTTON_LISTCTRL_TYPE m_eType;
  CFont* m_pItemFonts[4];
  CFont* m_pGroupItemFont;
  COLORREF* m_pItemColors[4];
  HBITMAP m_hItemBackground;
  CRect m_rcItemRects[4];
  DWORD m_dwViewStyles;
  CScrollBar m_scrollBar;

  bool m_bInitialized;
  bool m_bRegistered;
  bool m_bLayoutStale;
  bool m_bSortStale;
  bool m_bInLayout;
  bool m_bPaintPending;  // invalidated, the paint not yet run
  unsigned m_nNextSequence;
  // Entries by control id and by folded key.
  std::map<UINT, CBtnListData*> m_byId;
  std::unordered_multimap<std::u16string, CBtnListData*> m_byKey;
  // Every item (not the headers) in label order, while the sort is fresh.
  std::vector<CBtnListData*> m_arrSorted;
  // Entries whose buttons have windows.
  std::vector<CBtnListData*> m_arrWindowed;
  bool m_bIdleTimer;
  bool m_bTrimming;
  // Entries whose buttons are shown, and the entry of each row.
  std::vector<CBtnListData*> m_arrShown;
  std::vector<CBtnListData*> m_arrRows;
  int m_nRowsDrawn;
  int m_nRowsFit;
  bool m_bScrollBarShown;
};
