// The button list: entries and groups, their buttons, sorting, the view
// styles, the row layout, scrolling, selection, keys and the notifications.
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include <windowsx.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include "Logging/Log.h"
#include "Sabrel/Controls/CSkinRedrawGuard.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableBtnListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CSkinnableBtnListCtrl, CWnd)
  ON_MESSAGE(WM_SKINBUTTON_HOVER, &CSkinnableBtnListCtrl::OnSkinButtonHover)
  ON_MESSAGE(WM_BTNLIST_HIDETIP, &CSkinnableBtnListCtrl::OnHideTip)
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
END_MESSAGE_MAP()

int CSkinnableBtnListCtrl::s_nRowHeight = 10;

namespace {

constexpr wchar_t kDefaultGroup[] = L"Tavuro";
constexpr wchar_t kHeaderKeyFormat[] = L" 000000000011111AAAAA-GROUP-%s";
constexpr COLORREF kMagenta = RGB(255, 0, 255);
const CRect kImageCell(0, 0, 16, 16);

// Text as a code-unit string, for hashing and ordinal comparisons.
std::u16string Units(const CString& text)
{
  return std::u16string(reinterpret_cast<const char16_t*>(static_cast<LPCWSTR>(text)),
                        static_cast<size_t>(text.GetLength()));
}

// The text folded as CString::CompareNoCase folds it (upper case), so that
// an ordinal comparison of two folded texts orders them as CompareNoCase.
std::u16string Folded(const CString& text)
{
  std::u16string units = Units(text);
  if (!units.empty())
    ::CharUpperBuffW(reinterpret_cast<LPWSTR>(&units[0]), static_cast<DWORD>(units.size()));
  return units;
}

// Label order without regard to case; equal labels keep the order in
// which their entries were made.
bool SortsBefore(const CBtnListData* a, const CBtnListData* b)
{
  const int c = a->SortKey().compare(b->SortKey());
  return c != 0 ? c < 0 : a->Sequence() < b->Sequence();
}

template <class T>
T* Lookup(CSkinData* pSkin, T* (CSkinData::*get)(LPCWSTR, T*), LPCWSTR key)
{
  return pSkin != nullptr ? (pSkin->*get)(key, nullptr) : nullptr;
}

// The library's trace hook: lines handed to it are discarded.
void TraceLine(const CString&) {}

} // namespace

// ---- Construction ------------------------------------------------------------

CSkinnableBtnListCtrl::CSkinnableBtnListCtrl(int)
    : m_pSkinData(nullptr),
      m_nLastHoverX(-1),
      m_nTipArea(1),
      m_pFillerButton(nullptr),
      m_nFirstVisible(0),
      m_nSelectedID(static_cast<UINT>(-1)),
      m_rcItems(0, 0, 0, 0),
      m_nButtonGap(0),
      m_hBackground(nullptr),
      m_eType(BLCT_PLAIN),
      m_pGroupItemFont(nullptr),
      m_hItemBackground(nullptr),
      m_dwViewStyles(0),
      m_bInitialized(false),
      m_bRegistered(false),
      m_bLayoutStale(true),
      m_bSortStale(true),
      m_bInLayout(false),
      m_bPaintPending(false),
      m_nNextSequence(0),
      m_bIdleTimer(false),
      m_bTrimming(false),
      m_nRowsDrawn(0),
      m_nRowsFit(0),
      m_bScrollBarShown(false)
{
  for (int i = 0; i < 4; ++i) {
    m_pItemFonts[i] = nullptr;
    m_pItemColors[i] = nullptr;
    m_rcItemRects[i].SetRectEmpty();
  }
}

CSkinnableBtnListCtrl::~CSkinnableBtnListCtrl()
{
  if (m_hWnd != nullptr)
    DestroyWindow();
  FreeEverything();
  UnregisterFromSkinManager();
}

BOOL CSkinnableBtnListCtrl::Create(DWORD dwStyle, CRect rect, CWnd* pParentWnd, UINT nID)
{
  LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
  if (dwStyle == 0)
    dwStyle = WS_CHILD | WS_VISIBLE;
  const BOOL created = CWnd::Create(className, L"", dwStyle, rect, pParentWnd, nID);
  if (!created)
    return FALSE;
  Initialize(BLCT_PLAIN);
  AttachWindowParts();
  if (m_eType == BLCT_CHECKLIST)
    EnableToolTips(TRUE);
  return TRUE;
}

void CSkinnableBtnListCtrl::PreSubclassWindow()
{
  CWnd::PreSubclassWindow();
  EnableToolTips(TRUE);
  // A list made from a dialog control that was initialised first gets
  // what needs its window now.
  if (m_bInitialized)
    AttachWindowParts();
}

void CSkinnableBtnListCtrl::Initialize(tagBUTTON_LISTCTRL_TYPE type)
{
  if (m_bInitialized)
    return;
  m_bInitialized = true;
  LOGFONTW lf = {};
  lf.lfHeight = 15;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
  m_eType = type;
  if (IsTyped())
    m_dwViewStyles |= BLVS_FLAT;
  if (m_hWnd != nullptr)
    AttachWindowParts();
  MarkChanged(true);
}

void CSkinnableBtnListCtrl::AttachWindowParts()
{
  if (m_hWnd == nullptr)
    return;
  // The buttons paint themselves; the list's painting leaves them alone.
  ModifyStyle(0, WS_CLIPCHILDREN);
  if (IsTyped() && m_scrollBar.m_hWnd == nullptr)
    AddScrollbar(0, CRect(0, 0, 0, 0), nullptr, 0);
  // Buttons of entries added before the window existed.
  if (m_eType != BLCT_BUDDYLIST)
    for (auto& group : m_groups)
      for (CBtnListData* p : group->records)
        EnsureButtonWindow(p);
  // Registered once, however the window came about (Create, subclassing,
  // Initialize before or after): a second entry in the manager's list would
  // outlive the list.
  RegisterWithSkinManager();
}

void CSkinnableBtnListCtrl::RegisterWithSkinManager()
{
  if (m_bRegistered)
    return;
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    m_bRegistered = true;
    pManager->RegisterSkinObject(this);
  }
}

void CSkinnableBtnListCtrl::UnregisterFromSkinManager()
{
  if (!m_bRegistered)
    return;
  m_bRegistered = false;
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

void CSkinnableBtnListCtrl::AddScrollbar(DWORD, const RECT&, CWnd*, UINT)
{
  if (m_hWnd == nullptr || m_scrollBar.m_hWnd != nullptr)
    return;
  CRect client;
  GetClientRect(&client);
  m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(client.right - 20, 0, client.right, client.bottom), this,
                     SCROLLBAR_ID);
  m_bScrollBarShown = true;
}

void CSkinnableBtnListCtrl::OnDestroy()
{
  Default();
  FreeEverything();
  UnregisterFromSkinManager();
}

void CSkinnableBtnListCtrl::FreeEverything()
{
  if (m_font.GetSafeHandle() != nullptr)
    m_font.DeleteObject();
  if (m_hBackground != nullptr) {
    ::DeleteObject(m_hBackground);
    m_hBackground = nullptr;
  }
  DeleteEntries();
  // Freed as skin bitmaps: a copy of an alpha image leaves the registry.
  for (HBITMAP h : m_arrItemImages)
    CSkinData::DeleteSkinBitmap(h);
  for (HBITMAP h : m_arrSecondImages)
    CSkinData::DeleteSkinBitmap(h);
  m_arrItemImages.clear();
  m_arrSecondImages.clear();
}

void CSkinnableBtnListCtrl::DeleteEntries()
{
  m_arrVisible.clear();
  m_arrSorted.clear();
  m_arrShown.clear();
  m_arrRows.clear();
  m_arrWindowed.clear();
  m_byId.clear();
  m_byKey.clear();
  m_groupByName.clear();
  // Taken out first: a button's window going may reach the list.
  std::vector<std::unique_ptr<GROUP>> groups;
  groups.swap(m_groups);
  for (auto& group : groups)
    for (CBtnListData* p : group->records)
      delete p;
  if (m_pFillerButton != nullptr) {
    if (m_pFillerButton->m_hWnd != nullptr) {
      m_pFillerButton->ShowWindow(SW_HIDE);
      m_pFillerButton->DestroyWindow();
    }
    delete m_pFillerButton;
    m_pFillerButton = nullptr;
  }
  m_nRowsDrawn = 0;
}

// ---- Skin --------------------------------------------------------------------

void CSkinnableBtnListCtrl::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  if (CRect* pNormal = Lookup(pSkin, &CSkinData::GetRect, LISTBTNCTRL_NORMAL_RECT))
    if (pNormal->bottom > 0)
      s_nRowHeight = pNormal->bottom;
  m_nButtonGap = 1;
  if (m_eType == BLCT_PLAIN)
    if (UINT* pGap = Lookup(pSkin, &CSkinData::GetNumber, LISTBTNCTRL_BTN_GAP_NUM))
      m_nButtonGap = static_cast<int>(*pGap);
  const LPCWSTR rectKeys[4] = {LISTBTNCTRL_NORMAL_RECT, LISTBTNCTRL_HOVER_RECT, LISTBTNCTRL_PRESS_RECT,
                               LISTBTNCTRL_DISABLED_RECT};
  for (int i = 0; i < 4; ++i) {
    CRect* pRect = Lookup(pSkin, &CSkinData::GetRect, rectKeys[i]);
    m_rcItemRects[i] = pRect != nullptr ? *pRect : CRect(0, 0, 0, 0);
  }

  static const LPCWSTR kBuddyFonts[4] = {
      LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_FONT, LISTBTNCTRL_BUDDYLISTITEM_LABEL_HOVER_FONT,
      LISTBTNCTRL_BUDDYLISTITEM_LABEL_PRESS_FONT, LISTBTNCTRL_BUDDYLISTITEM_LABEL_DISABLED_FONT};
  static const LPCWSTR kBuddyColors[4] = {
      LISTBTNCTRL_BUDDYLISTITEM_LABEL_NORMAL_COLOR, LISTBTNCTRL_BUDDYLISTITEM_LABEL_HOVER_COLOR,
      LISTBTNCTRL_BUDDYLISTITEM_LABEL_PRESS_COLOR, LISTBTNCTRL_BUDDYLISTITEM_LABEL_DISABLED_COLOR};
  static const LPCWSTR kCheckFonts[4] = {
      LISTBTNCTRL_CHECKLISTITEM_LABEL_NORMAL_FONT, LISTBTNCTRL_CHECKLISTITEM_LABEL_HOVER_FONT,
      LISTBTNCTRL_CHECKLISTITEM_LABEL_PRESS_FONT, LISTBTNCTRL_CHECKLISTITEM_LABEL_DISABLED_FONT};
  static const LPCWSTR kPlainFonts[4] = {LISTBTNCTRL_LABEL_NORMAL_FONT, LISTBTNCTRL_LABEL_HOVER_FONT,
                                         LISTBTNCTRL_LABEL_PRESS_FONT, LISTBTNCTRL_LABEL_DISABLED_FONT};
  static const LPCWSTR kPlainColors[4] = {LISTBTNCTRL_LABEL_NORMAL_COLOR, LISTBTNCTRL_LABEL_HOVER_COLOR,
                                          LISTBTNCTRL_LABEL_PRESS_COLOR, LISTBTNCTRL_LABEL_DISABLED_COLOR};
  LPCWSTR backgroundKey = LISTBTNCTRL_BUTTONS_BG_IMAGE;
  const LPCWSTR* fontKeys = kPlainFonts;
  const LPCWSTR* colorKeys = kPlainColors;
  if (m_eType == BLCT_BUDDYLIST) {
    backgroundKey = LISTBTNCTRL_BUDDYLISTITEM_BG_IMAGE;
    fontKeys = kBuddyFonts;
    colorKeys = kBuddyColors;
  } else if (m_eType == BLCT_CHECKLIST) {
    backgroundKey = LISTBTNCTRL_CHECKLISTITEM_BG_IMAGE;
    fontKeys = kCheckFonts;
    colorKeys = nullptr;  // a check list keeps the colours it has
  }
  HBITMAP* pBackground = Lookup(pSkin, &CSkinData::GetImage, backgroundKey);
  m_hItemBackground = pBackground != nullptr ? *pBackground : nullptr;
  for (int i = 0; i < 4; ++i) {
    m_pItemFonts[i] = Lookup(pSkin, &CSkinData::GetFont, fontKeys[i]);
    if (colorKeys != nullptr)
      m_pItemColors[i] = Lookup(pSkin, &CSkinData::GetColor, colorKeys[i]);
  }
  m_pGroupItemFont = Lookup(pSkin, &CSkinData::GetFont, LISTBTNCTRL_BUDDYLISTITEM_LABEL_GROUPITEM_FONT);
  if (m_eType == BLCT_BUDDYLIST && m_scrollBar.m_hWnd != nullptr && m_pItemFonts[0] != nullptr)
    m_scrollBar.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pItemFonts[0]->GetSafeHandle()), TRUE);

  // Every item takes the new skin's look: values of a skin that is gone
  // must not stay on buttons made before the change, and buttons made
  // afterwards would otherwise look different from the older ones.
  ApplyLookToAll();
  MarkChanged(false);
  RedrawItems(true);
}

void CSkinnableBtnListCtrl::SetBackground(HBITMAP hBackground)
{
  if (hBackground != nullptr)
    m_hBackground = hBackground;
}

int CSkinnableBtnListCtrl::SetBtnBackgroundImages(HBITMAP* pBitmap, CRect normal, CRect hover, CRect press,
                                                  CRect disabled, BOOL bRedraw)
{
  if (pBitmap == nullptr)
    return 0;
  m_hItemBackground = *pBitmap;
  m_rcItemRects[0] = normal;
  m_rcItemRects[1] = hover;
  m_rcItemRects[2] = press;
  m_rcItemRects[3] = disabled;
  ApplyLookToAll();
  if (bRedraw)
    RedrawItems(true);
  return 1;
}

// ---- Entries -----------------------------------------------------------------

int CSkinnableBtnListCtrl::GetItemCount() const
{
  size_t n = 0;
  for (const auto& group : m_groups)
    n += group->records.size();
  return static_cast<int>(n);
}

int CSkinnableBtnListCtrl::GetItemCountVisible() const
{
  const bool flatAndGroups = (m_dwViewStyles & BLVS_FLAT) && (m_dwViewStyles & BLVS_GROUPS);
  int n = 0;
  for (const auto& group : m_groups) {
    for (const CBtnListData* p : group->records) {
      if (p->m_pButton == nullptr)
        continue;
      if (m_eType == BLCT_BUDDYLIST && !p->m_bFilter && flatAndGroups)
        continue;
      if (!p->m_bOnline && !(m_dwViewStyles & BLVS_SHOWOFFLINE))
        continue;
      if (p->m_bGroup && !(m_dwViewStyles & BLVS_GROUPS))
        continue;
      ++n;
    }
  }
  return n;
}

UINT CSkinnableBtnListCtrl::GetNextID() const
{
  if (m_byId.empty())
    return 101;
  const UINT next = m_byId.rbegin()->first + 1;
  return next > 101 ? next : 101;
}

bool CSkinnableBtnListCtrl::IsValidImage(int nIndex) const
{
  return nIndex >= 0 && static_cast<size_t>(nIndex) < m_arrItemImages.size();
}

HBITMAP CSkinnableBtnListCtrl::ItemImage(int nIndex) const
{
  return IsValidImage(nIndex) ? m_arrItemImages[static_cast<size_t>(nIndex)] : nullptr;
}

int CSkinnableBtnListCtrl::AddItem(CString label, CString key, CString group, UINT nImage, UINT)
{
  if (key.IsEmpty())
    key.Format(L"ID%d", GetItemCount() + 1);
  if (m_eType == BLCT_BUDDYLIST && FindByKey(key) != nullptr)
    return 0;
  // An image the list does not have is refused before anything is made.
  if (!m_arrItemImages.empty() && nImage >= m_arrItemImages.size())
    return 0;
  if (group.IsEmpty())
    group = kDefaultGroup;
  const std::u16string groupName = Units(group);
  GROUP* pGroup = nullptr;
  auto found = m_groupByName.find(groupName);
  if (found != m_groupByName.end()) {
    pGroup = found->second;
  } else {
    m_groups.push_back(std::make_unique<GROUP>());
    pGroup = m_groups.back().get();
    pGroup->name = group;
    pGroup->index = m_groups.size() - 1;
    m_groupByName[groupName] = pGroup;
    CString headerKey;
    headerKey.Format(kHeaderKeyFormat, static_cast<LPCWSTR>(group));
    CBtnListData* pHeader = NewRecord(group, headerKey, TRUE, 0, pGroup->index);
    pGroup->records.push_back(pHeader);
    FinishRecord(pHeader);
  }
  CBtnListData* pItem = NewRecord(label, key, FALSE, static_cast<int>(nImage), pGroup->index);
  pGroup->records.push_back(pItem);
  FinishRecord(pItem);
  MarkChanged(true);
  return 1;
}

CBtnListData* CSkinnableBtnListCtrl::NewRecord(const CString& label, const CString& key, BOOL bGroup, int nImage,
                                               size_t nGroup)
{
  auto* p = new CBtnListData();
  p->m_bGroup = bGroup;
  p->m_strKey = key;
  p->m_strLabel = label;
  p->m_strCaption = label;
  p->m_sortKey = Folded(label);
  p->m_nSequence = m_nNextSequence++;
  p->m_nID = GetNextID();
  p->m_nGroup = nGroup;
  const HBITMAP hImage = ItemImage(nImage);
  // Only a buddy list's items show their image from the start.
  p->m_nImage = m_eType == BLCT_BUDDYLIST && !bGroup && hImage != nullptr ? nImage : -1;
  p->m_pButton = new CSkinnableButton();
  ConfigureButton(p, hImage != nullptr);
  // Reserve the id at once: the header's id is taken before its item's.
  m_byId[p->m_nID] = p;
  return p;
}

void CSkinnableBtnListCtrl::FinishRecord(CBtnListData* p)
{
  m_byKey.emplace(Folded(p->m_strKey), p);
  if (m_eType != BLCT_BUDDYLIST)
    EnsureButtonWindow(p);
}

void CSkinnableBtnListCtrl::ConfigureButton(CBtnListData* p, bool bHasImage)
{
  CSkinnableButton* b = p->m_pButton;
  const CSize noSize(-1, -1);
  if (bHasImage || !p->m_bGroup) {
    if (m_eType == BLCT_PLAIN) {
      b->SetType(BTYPE_HYPERLINK, ICONSIZE_16, noSize, DEFIMG_NONE);
    } else {
      b->SetType(BTYPE_LISTITEM, ICONSIZE_16, noSize, DEFIMG_NONE);
      if (m_eType == BLCT_BUDDYLIST)
        b->SetLinkEnabled(TRUE);
    }
    b->SetFont(m_pItemFonts[0], m_pItemFonts[1], m_pItemFonts[2], m_pItemFonts[3]);
  } else {
    p->m_bPlainHeader = true;
    b->SetType(BTYPE_HYPERLINK, ICONSIZE_16, noSize, DEFIMG_NONE);
    b->SetFont(m_pGroupItemFont, m_pGroupItemFont, m_pGroupItemFont, m_pGroupItemFont);
  }
  b->SetCustomControlID(p->m_nID);
  ApplyItemLook(p, FALSE);
}

void CSkinnableBtnListCtrl::EnsureButtonWindow(CBtnListData* p)
{
  CSkinnableButton* b = p->m_pButton;
  if (b == nullptr || b->m_hWnd != nullptr || m_hWnd == nullptr)
    return;
  DWORD style = WS_CHILD;
  if (m_eType == BLCT_CHECKLIST)
    style |= BS_CHECKBOX;
  if (!b->Create(p->m_strCaption, style, CRect(0, 0, 0, 0), this, p->m_nID))
    return;
  p->m_rcPlaced.SetRectEmpty();
  m_arrWindowed.push_back(p);
  // Made after the entry was configured: the button's first skin update
  // must not leave the list's look behind.
  ApplyItemLook(p, FALSE);
  OnItemButtonCreated(p);
}

void CSkinnableBtnListCtrl::ApplyItemLook(CBtnListData* p, BOOL bRedraw)
{
  CSkinnableButton* b = p->m_pButton;
  if (b == nullptr)
    return;
  if (p->m_nImage >= 0) {
    HBITMAP hImage = ItemImage(p->m_nImage);
    b->SetImages(&hImage, kImageCell, kImageCell, kImageCell, kImageCell, FALSE);
  }
  if (m_hItemBackground != nullptr) {
    HBITMAP hBackground = m_hItemBackground;
    b->SetBackgroundImages(&hBackground, m_rcItemRects[0], m_rcItemRects[1], m_rcItemRects[2], m_rcItemRects[3],
                           FALSE);
  }
  // A header without an image keeps the group-item font, as it does when
  // a selection leaves it.
  if (p->m_bPlainHeader)
    b->SetFont(m_pGroupItemFont, m_pGroupItemFont, m_pGroupItemFont, m_pGroupItemFont);
  else if (m_pItemFonts[0] && m_pItemFonts[1] && m_pItemFonts[2] && m_pItemFonts[3])
    b->SetFont(m_pItemFonts[0], m_pItemFonts[1], m_pItemFonts[2], m_pItemFonts[3]);
  if (m_pItemColors[0] && m_pItemColors[1] && m_pItemColors[2] && m_pItemColors[3])
    b->SetFontColor(*m_pItemColors[0], *m_pItemColors[1], *m_pItemColors[2], *m_pItemColors[3]);
  if (p->m_nID == m_nSelectedID)
    ApplySelectedLook(p, FALSE);
  if (bRedraw && b->m_hWnd != nullptr)
    b->Invalidate(TRUE);
}

void CSkinnableBtnListCtrl::ApplySelectedLook(CBtnListData* p, BOOL bRedraw)
{
  CSkinnableButton* b = p->m_pButton;
  if (b == nullptr || m_hItemBackground == nullptr)
    return;
  // Pressed in every state but disabled.
  HBITMAP hBackground = m_hItemBackground;
  b->SetBackgroundImages(&hBackground, m_rcItemRects[2], m_rcItemRects[2], m_rcItemRects[2], m_rcItemRects[3],
                         FALSE);
  b->SetFont(m_pItemFonts[0], m_pItemFonts[0], m_pItemFonts[2], m_pItemFonts[1]);
  if (m_pItemColors[2] != nullptr && m_pItemColors[3] != nullptr)
    b->SetFontColor(*m_pItemColors[2], *m_pItemColors[2], *m_pItemColors[2], *m_pItemColors[3]);
  if (bRedraw && b->m_hWnd != nullptr)
    b->Invalidate(TRUE);
}

void CSkinnableBtnListCtrl::ApplyLookToAll()
{
  for (auto& group : m_groups)
    for (CBtnListData* p : group->records)
      ApplyItemLook(p, FALSE);
}

CBtnListData* CSkinnableBtnListCtrl::FindById(UINT nID) const
{
  auto found = m_byId.find(nID);
  return found != m_byId.end() ? found->second : nullptr;
}

std::vector<CBtnListData*> CSkinnableBtnListCtrl::FindAllByKey(const CString& key) const
{
  std::vector<CBtnListData*> out;
  auto range = m_byKey.equal_range(Folded(key));
  for (auto it = range.first; it != range.second; ++it)
    out.push_back(it->second);
  return out;
}

CBtnListData* CSkinnableBtnListCtrl::FindByKey(const CString& key) const
{
  std::vector<CBtnListData*> all = FindAllByKey(key);
  if (all.size() <= 1)
    return all.empty() ? nullptr : all.front();
  // Several entries share the key (lists other than buddy lists allow it):
  // the first in group order, then in the group's order.
  CBtnListData* pFirst = nullptr;
  size_t firstGroup = 0;
  size_t firstIndex = 0;
  for (CBtnListData* p : all) {
    const auto& records = m_groups[p->m_nGroup]->records;
    const size_t index = static_cast<size_t>(std::find(records.begin(), records.end(), p) - records.begin());
    if (pFirst == nullptr || p->m_nGroup < firstGroup || (p->m_nGroup == firstGroup && index < firstIndex)) {
      pFirst = p;
      firstGroup = p->m_nGroup;
      firstIndex = index;
    }
  }
  return pFirst;
}

void CSkinnableBtnListCtrl::UnindexRecord(CBtnListData* p)
{
  m_byId.erase(p->m_nID);
  auto range = m_byKey.equal_range(Folded(p->m_strKey));
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == p) {
      m_byKey.erase(it);
      break;
    }
  }
}

void CSkinnableBtnListCtrl::ForgetShown(CBtnListData* p)
{
  m_arrShown.erase(std::remove(m_arrShown.begin(), m_arrShown.end(), p), m_arrShown.end());
  std::replace(m_arrRows.begin(), m_arrRows.end(), p, static_cast<CBtnListData*>(nullptr));
  // The orders are made again at the next layout.
  m_arrVisible.clear();
  m_arrSorted.clear();
  m_bSortStale = true;
  m_bLayoutStale = true;
}

int CSkinnableBtnListCtrl::DeleteItem(CString key)
{
  if (key.IsEmpty())
    return 0;
  CBtnListData* p = FindByKey(key);
  if (p == nullptr)
    return 0;
  auto& records = m_groups[p->m_nGroup]->records;
  records.erase(std::remove(records.begin(), records.end(), p), records.end());
  UnindexRecord(p);
  ForgetShown(p);
  DestroyButtonWindow(p);
  delete p;
  if (m_eType != BLCT_PLAIN)
    m_dwViewStyles |= static_cast<DWORD>(m_eType);
  MarkChanged(true);
  return 1;
}

void CSkinnableBtnListCtrl::RemoveAll()
{
  DeleteEntries();
  m_nSelectedID = static_cast<UINT>(-1);
  m_nFirstVisible = 0;
  MarkChanged(true);
}

CSkinnableButton* CSkinnableBtnListCtrl::GetButton(UINT nRow)
{
  if (nRow >= m_arrRows.size() || m_arrRows[nRow] == nullptr)
    return nullptr;
  return m_arrRows[nRow]->m_pButton;
}

CSkinnableButton* CSkinnableBtnListCtrl::GetButton(UINT nID, CString key, CBtnListData& out)
{
  CBtnListData* p = (nID != 0 || key.IsEmpty()) ? FindById(nID) : FindByKey(key);
  if (p == nullptr)
    return nullptr;
  out.CopyItemFields(*p);
  return p->m_pButton;
}

CString CSkinnableBtnListCtrl::GetItemText(int nRow)
{
  CString text;
  CSkinnableButton* b = nRow >= 0 ? GetButton(static_cast<UINT>(nRow)) : nullptr;
  if (b != nullptr && b->m_hWnd != nullptr)
    b->GetWindowText(text);
  return text;
}

void CSkinnableBtnListCtrl::SetLabel(CString key, CString label)
{
  CBtnListData* p = FindByKey(key);
  if (p == nullptr)
    return;
  // A change of case alone is shown too; only a change beyond case moves
  // the item.
  if (p->m_strCaption != label) {
    p->m_strCaption = label;
    if (p->m_pButton != nullptr && p->m_pButton->m_hWnd != nullptr)
      p->m_pButton->SetWindowText(label);
  }
  if (p->m_strLabel.CompareNoCase(label) != 0) {
    p->m_strLabel = label;
    p->m_sortKey = Folded(label);
    Sort();
  } else {
    p->m_strLabel = label;
  }
}

void CSkinnableBtnListCtrl::SetStatusText(CString key, CString text)
{
  if (text.IsEmpty())
    return;
  CBtnListData* p = FindByKey(key);
  if (p == nullptr || p->m_pButton == nullptr)
    return;
  p->m_pButton->SetStatusText(text);
  if (p->m_pButton->m_hWnd != nullptr)
    p->m_pButton->Invalidate(TRUE);
}

void CSkinnableBtnListCtrl::SetImage(CString key, UINT nIndex)
{
  CBtnListData* p = FindByKey(key);
  if (p == nullptr || p->m_pButton == nullptr)
    return;
  if (!m_arrItemImages.empty() && nIndex >= m_arrItemImages.size())
    return;
  p->m_nImage = m_arrItemImages.empty() ? -1 : static_cast<int>(nIndex);
  HBITMAP hImage = ItemImage(p->m_nImage);
  p->m_pButton->SetImages(&hImage, kImageCell, kImageCell, kImageCell, kImageCell, TRUE);
}

int CSkinnableBtnListCtrl::SetOnlineStatus(CString key, int nOnline)
{
  CBtnListData* p = FindByKey(key);
  if (p == nullptr)
    return 0;
  if (p->m_bOnline != (nOnline ? TRUE : FALSE)) {
    p->m_bOnline = nOnline ? TRUE : FALSE;
    m_bLayoutStale = true;
  }
  return 1;
}

void CSkinnableBtnListCtrl::UpdateButtonData(CString key, CBtnListData* pData, bool bKeepOnline)
{
  if (pData == nullptr)
    return;
  for (CBtnListData* p : FindAllByKey(key)) {
    p->m_bGroup = pData->m_bGroup;
    p->m_nRow = pData->m_nRow;
    if (p->m_strLabel != pData->m_strLabel) {
      p->m_strLabel = pData->m_strLabel;
      p->m_sortKey = Folded(p->m_strLabel);
      m_bSortStale = true;
    }
    p->m_bFilter = pData->m_bFilter;
    if (!bKeepOnline)
      p->m_bOnline = pData->m_bOnline;
    // Shown at the next layout; nothing is drawn now.
    m_bLayoutStale = true;
  }
}

int CSkinnableBtnListCtrl::AddImage(HBITMAP* pBitmap, eBUDDYLIST_ICON_LOCATION where)
{
  if (pBitmap == nullptr)
    return 0;
  std::vector<HBITMAP>* pList = where == ICONLOC_ITEM ? &m_arrItemImages
                                : where == ICONLOC_SECOND ? &m_arrSecondImages
                                                          : nullptr;
  if (pList == nullptr)
    return 0;
  pList->push_back(*pBitmap);
  return static_cast<int>(pList->size() - 1);
}

// ---- View styles and order ---------------------------------------------------

void CSkinnableBtnListCtrl::SetViewStyles(DWORD dwBits)
{
  if (!IsTyped())
    return;
  m_dwViewStyles |= dwBits;
  MarkChanged(false);
}

void CSkinnableBtnListCtrl::RemoveViewStyle(DWORD dwBit)
{
  if (!IsTyped())
    return;
  switch (dwBit) {
  case BLVS_SHOWOFFLINE:
    m_dwViewStyles &= ~static_cast<DWORD>(BLVS_SHOWOFFLINE);
    break;
  case BLVS_GROUPS:
  case BLVS_GROUPS | BLVS_FLAT:
    m_dwViewStyles &= ~static_cast<DWORD>(BLVS_GROUPS);
    m_dwViewStyles |= BLVS_FLAT;
    break;
  case BLVS_FLAT:
    m_dwViewStyles &= ~static_cast<DWORD>(BLVS_FLAT);
    m_dwViewStyles |= BLVS_GROUPS;
    break;
  default:
    return;
  }
  MarkChanged(false);
}

void CSkinnableBtnListCtrl::Sort()
{
  if (!IsTyped())
    return;
  MarkChanged(true);
}

void CSkinnableBtnListCtrl::HideAll()
{
  for (CBtnListData* p : m_arrShown) {
    if (p->m_pButton != nullptr && p->m_pButton->m_hWnd != nullptr)
      p->m_pButton->ShowWindow(SW_HIDE);
    p->m_nRow = -1;
  }
  m_arrShown.clear();
  m_arrRows.clear();
  m_nRowsDrawn = 0;
  m_bLayoutStale = true;
}

void CSkinnableBtnListCtrl::MarkChanged(bool bResort)
{
  m_bLayoutStale = true;
  if (bResort)
    m_bSortStale = true;
  // One invalidation per burst: the paint it causes lays everything out.
  if (m_hWnd != nullptr && !m_bPaintPending) {
    m_bPaintPending = true;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  }
}

void CSkinnableBtnListCtrl::RedrawItems(bool bNow)
{
  if (m_hWnd == nullptr)
    return;
  if (bNow) {
    m_bLayoutStale = true;
    RelayoutAndCompose();
    return;
  }
  m_bPaintPending = true;
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CSkinnableBtnListCtrl::SortIfNeeded()
{
  if (!m_bSortStale)
    return;
  m_bSortStale = false;
  m_arrSorted.clear();
  for (auto& group : m_groups)
    for (size_t i = 1; i < group->records.size(); ++i)
      m_arrSorted.push_back(group->records[i]);
  if (!SortsItems())
    return;
  std::sort(m_arrSorted.begin(), m_arrSorted.end(), SortsBefore);
  // Each group's items in the same order, the header staying first.
  for (auto& group : m_groups)
    group->records.resize(group->records.empty() ? 0 : 1);
  for (CBtnListData* p : m_arrSorted)
    m_groups[p->m_nGroup]->records.push_back(p);
}

void CSkinnableBtnListCtrl::BuildSequence()
{
  m_arrVisible.clear();
  const bool flatAndGroups = (m_dwViewStyles & BLVS_FLAT) && (m_dwViewStyles & BLVS_GROUPS);
  const bool showOffline = (m_dwViewStyles & BLVS_SHOWOFFLINE) != 0;
  auto taken = [&](const CBtnListData* p) {
    if (p->m_pButton == nullptr)
      return false;
    if (!IsTyped() && p->m_bGroup)
      return false;
    if (!showOffline && !p->m_bOnline)
      return false;
    return !flatAndGroups || p->m_bFilter;
  };
  if (IsFlatView() && SortsItems()) {
    for (CBtnListData* p : m_arrSorted)
      if (taken(p))
        m_arrVisible.push_back(p);
    return;
  }
  const size_t from = IsFlatView() ? 1 : 0;
  for (auto& group : m_groups)
    for (size_t i = from; i < group->records.size(); ++i)
      if (taken(group->records[i]))
        m_arrVisible.push_back(group->records[i]);
}

int CSkinnableBtnListCtrl::GetSequenceLength()
{
  UpdateLayout();
  return static_cast<int>(m_arrVisible.size());
}

// ---- Layout ------------------------------------------------------------------

CRect CSkinnableBtnListCtrl::ItemsRect() const
{
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  rc.right -= 1;
  rc.bottom -= 1;
  if (m_eType != BLCT_BUDDYLIST)
    if (CRect* pInner = Lookup(m_pSkinData, &CSkinData::GetRect, LISTBTNCTRL_INNER_RECT))
      rc.DeflateRect(pInner->left, pInner->top, pInner->right, pInner->bottom);
  return rc;
}

CRect CSkinnableBtnListCtrl::RowRect(int nRow) const
{
  const int inset = m_eType == BLCT_BUDDYLIST ? 1 : 2;
  const int top = m_rcItems.top + m_nButtonGap + nRow * (m_nButtonGap + s_nRowHeight);
  CRect rc(m_rcItems.left + inset, top, m_rcItems.right - inset, top + s_nRowHeight);
  if (rc.bottom > m_rcItems.bottom)
    rc.bottom = m_rcItems.bottom;
  return rc;
}

int CSkinnableBtnListCtrl::RowsThatFit(const CRect& items) const
{
  const int step = m_nButtonGap + s_nRowHeight;
  const int room = items.Height() - m_nButtonGap - s_nRowHeight;
  if (step <= 0 || room < 0)
    return 0;
  return room / step + 1;
}

int CSkinnableBtnListCtrl::MaxFirstVisible() const
{
  const int n = static_cast<int>(m_arrVisible.size()) - m_nRowsFit;
  return n > 0 ? n : 0;
}

void CSkinnableBtnListCtrl::UpdateLayout()
{
  if (m_bLayoutStale)
    Layout();
}

void CSkinnableBtnListCtrl::Layout()
{
  if (m_hWnd == nullptr || m_bInLayout)
    return;
  m_bInLayout = true;
  m_bLayoutStale = false;
  SortIfNeeded();
  BuildSequence();
  m_rcItems = ItemsRect();
  m_nRowsFit = RowsThatFit(m_rcItems);
  const int count = static_cast<int>(m_arrVisible.size());
  // The scroll range is what the view shows: every position shows a full
  // page, the last one the last page.
  const bool scrollBar = IsTyped() && m_nRowsFit > 0 && count > m_nRowsFit;
  if (!IsTyped() || m_nFirstVisible < 0)
    m_nFirstVisible = 0;
  if (m_nFirstVisible > MaxFirstVisible())
    m_nFirstVisible = MaxFirstVisible();

  // Entries shown so far are marked; what is not placed again is hidden.
  for (CBtnListData* p : m_arrShown)
    p->m_nRow = -2;
  std::vector<CBtnListData*> rows;
  rows.reserve(static_cast<size_t>(m_nRowsFit));
  for (int r = 0; r < m_nRowsFit && m_nFirstVisible + r < count; ++r) {
    CBtnListData* p = m_arrVisible[static_cast<size_t>(m_nFirstVisible + r)];
    EnsureButtonWindow(p);
    CSkinnableButton* b = p->m_pButton;
    if (b->m_hWnd == nullptr)
      continue;
    CRect rc = RowRect(r);
    if (scrollBar)
      rc.right -= kScrollBarWidth;
    const bool shown = p->m_nRow == -2;
    if (!shown || rc != p->m_rcPlaced) {
      UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
      if (rc == p->m_rcPlaced)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
      ::SetWindowPos(b->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), flags);
      p->m_rcPlaced = rc;
    }
    p->m_nRow = r;
    rows.push_back(p);
  }
  for (CBtnListData* p : m_arrShown) {
    if (p->m_nRow != -2)
      continue;
    p->m_nRow = -1;
    if (p->m_pButton != nullptr && p->m_pButton->m_hWnd != nullptr)
      ::SetWindowPos(p->m_pButton->m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
  }
  m_arrShown = rows;
  m_arrRows = rows;
  m_nRowsDrawn = static_cast<int>(rows.size());
  UpdateScrollBar(scrollBar);
  if (m_eType == BLCT_BUDDYLIST && !scrollBar)
    PlaceFiller(m_nRowsDrawn);
  else
    HideFiller();
  m_bInLayout = false;
  ScheduleIdleWork();
}

// ---- Button windows of a buddy list ------------------------------------------

int CSkinnableBtnListCtrl::WindowBudget() const
{
  const int pages = 6 * m_nRowsFit;
  return pages > kMinWindowBudget ? pages : kMinWindowBudget;
}

void CSkinnableBtnListCtrl::ScheduleIdleWork()
{
  if (m_eType != BLCT_BUDDYLIST || m_hWnd == nullptr || m_bIdleTimer)
    return;
  // Timer messages come only when nothing else waits: the work is done
  // between the user's actions, not during them.
  if (SetTimer(IDLE_TIMER_ID, kIdleTickMs, nullptr) != 0)
    m_bIdleTimer = true;
}

void CSkinnableBtnListCtrl::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != IDLE_TIMER_ID) {
    Default();
    return;
  }
  if (!DoIdleWork()) {
    KillTimer(IDLE_TIMER_ID);
    m_bIdleTimer = false;
  }
}

bool CSkinnableBtnListCtrl::DoIdleWork()
{
  if (m_bLayoutStale || m_nRowsFit <= 0)
    return false;
  // First the windows of the pages before and after the view, so that
  // paging and keys find them made.
  const int count = static_cast<int>(m_arrVisible.size());
  const int from = m_nFirstVisible - m_nRowsFit;
  const int to = m_nFirstVisible + 2 * m_nRowsFit;
  int made = 0;
  for (int i = from < 0 ? 0 : from; i < to && i < count && made < kWindowsPerTick; ++i) {
    CBtnListData* p = m_arrVisible[static_cast<size_t>(i)];
    if (p->m_pButton != nullptr && p->m_pButton->m_hWnd == nullptr) {
      EnsureButtonWindow(p);
      ++made;
    }
  }
  if (made > 0)
    return true;
  // Then windows far from the view go, down to the budget.
  const int budget = WindowBudget();
  const int windows = static_cast<int>(m_arrWindowed.size());
  if (windows > budget + kWindowSlack || (m_bTrimming && windows > budget)) {
    m_bTrimming = true;
    return TrimWindows(budget);
  }
  m_bTrimming = false;
  return false;
}

bool CSkinnableBtnListCtrl::TrimWindows(int nBudget)
{
  // The windows farthest from the view go first; those of the view and the
  // pages around it, the selected item, the focused button and one the
  // mouse is on stay.
  const int center = m_nFirstVisible + m_nRowsFit / 2;
  const int keep = 2 * m_nRowsFit;
  std::unordered_map<const CBtnListData*, int> position;
  position.reserve(m_arrVisible.size());
  for (size_t i = 0; i < m_arrVisible.size(); ++i)
    position[m_arrVisible[i]] = static_cast<int>(i);
  const HWND hFocus = ::GetFocus();
  std::vector<std::pair<int, CBtnListData*>> victims;
  for (CBtnListData* p : m_arrWindowed) {
    CSkinnableButton* b = p->m_pButton;
    if (p->m_nRow >= 0 || p->m_nID == m_nSelectedID || b->m_hWnd == hFocus || b->GetButtonState() == BSTATE_HOVER ||
        b->GetButtonState() == BSTATE_PRESS)
      continue;
    auto found = position.find(p);
    const int distance = found == position.end() ? INT_MAX : std::abs(found->second - center);
    if (distance > keep)
      victims.emplace_back(distance, p);
  }
  std::sort(victims.begin(), victims.end(),
            [](const std::pair<int, CBtnListData*>& a, const std::pair<int, CBtnListData*>& b) {
              return a.first > b.first;
            });
  int excess = static_cast<int>(m_arrWindowed.size()) - nBudget;
  int destroyed = 0;
  for (const auto& victim : victims) {
    if (excess <= 0 || destroyed == kWindowsPerTick * 4)
      break;
    DestroyButtonWindow(victim.second);
    --excess;
    ++destroyed;
  }
  if (destroyed == 0 || excess <= 0)
    m_bTrimming = false;
  return m_bTrimming;
}

void CSkinnableBtnListCtrl::DestroyButtonWindow(CBtnListData* p)
{
  if (p->m_pButton == nullptr || p->m_pButton->m_hWnd == nullptr)
    return;
  OnItemButtonDestroyed(p);
  m_arrWindowed.erase(std::remove(m_arrWindowed.begin(), m_arrWindowed.end(), p), m_arrWindowed.end());
  // The button object stays, with its state, and gets a window again when
  // it is next shown.
  p->m_pButton->DestroyWindow();
  p->m_rcPlaced.SetRectEmpty();
}

void CSkinnableBtnListCtrl::UpdateScrollBar(bool bShow)
{
  if (m_scrollBar.m_hWnd == nullptr)
    return;
  if (bShow) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = static_cast<int>(m_arrVisible.size()) - 1;
    si.nPage = static_cast<UINT>(m_nRowsFit);
    si.nPos = m_nFirstVisible;
    m_scrollBar.SetScrollInfo(&si, TRUE);
    const CRect rc(m_rcItems.right - kScrollBarWidth - 2, m_rcItems.top + 2, m_rcItems.right - 2,
                   m_rcItems.top + 2 + m_rcItems.Height() - 3);
    CRect now;
    m_scrollBar.CWnd::GetWindowRect(&now);
    ScreenToClient(&now);
    if (now != rc || !m_bScrollBarShown)
      ::SetWindowPos(m_scrollBar.m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_bScrollBarShown = true;
  } else if (m_bScrollBarShown) {
    m_scrollBar.ShowWindow(SW_HIDE);
    m_bScrollBarShown = false;
  }
}

void CSkinnableBtnListCtrl::PlaceFiller(int nRowsDrawn)
{
  const int further = m_nRowsFit - nRowsDrawn;
  if (further <= 0 || m_hWnd == nullptr) {
    HideFiller();
    return;
  }
  if (m_pFillerButton == nullptr) {
    m_pFillerButton = new CSkinnableButton();
    m_pFillerButton->SetType(BTYPE_LISTITEM, ICONSIZE_16, CSize(-1, -1), DEFIMG_NONE);
    if (!m_pFillerButton->Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFillerID)) {
      delete m_pFillerButton;
      m_pFillerButton = nullptr;
      return;
    }
    m_pFillerButton->SetCustomControlID(kFillerID);
  }
  // The item background goes on below the last item, in its normal look.
  if (m_hItemBackground != nullptr) {
    HBITMAP hBackground = m_hItemBackground;
    m_pFillerButton->SetBackgroundImages(&hBackground, m_rcItemRects[0], m_rcItemRects[0], m_rcItemRects[0],
                                         m_rcItemRects[3], FALSE);
  }
  const CRect row = RowRect(nRowsDrawn);
  const CRect rc(m_rcItems.left + 2, row.top, m_rcItems.left + 2 + RowRect(0).right - 2,
                 row.top + further * s_nRowHeight);
  CRect now;
  m_pFillerButton->CWnd::GetWindowRect(&now);
  ScreenToClient(&now);
  if (now != rc || !(m_pFillerButton->GetStyle() & WS_VISIBLE)) {
    ::SetWindowPos(m_pFillerButton->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_pFillerButton->Invalidate(TRUE);
  }
}

void CSkinnableBtnListCtrl::HideFiller()
{
  // By its own style: while the list's drawing is off nothing counts as
  // visible.
  if (m_pFillerButton != nullptr && m_pFillerButton->m_hWnd != nullptr && (m_pFillerButton->GetStyle() & WS_VISIBLE))
    m_pFillerButton->ShowWindow(SW_HIDE);
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableBtnListCtrl::OnPaint()
{
  m_bPaintPending = false;
  if (m_bLayoutStale) {
    {
      CPaintDC dc(this);
    }
    RelayoutAndCompose();
    return;
  }
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CSkinMemDC mem(&dc, &client);
  PaintBackground(&mem, client);
}

void CSkinnableBtnListCtrl::PaintBackground(CDC* pDC, const CRect& client)
{
  DrawParentBackground(GetParent(), this, pDC);
  if (m_eType == BLCT_PLAIN)
    if (HBITMAP* pImage = Lookup(m_pSkinData, &CSkinData::GetImage, LISTBTNCTRL_BACKGROUND_IMAGE)) {
      tagDRAWIMAGEPARAMS params;
      InitDrawImageParams(&params);
      params.rcDest = client;
      params.nPieces = 9;
      params.hBitmap = *pImage;
      params.pDC = pDC;
      params.crTransparent = kMagenta;
      params.nMode = DRAWIMAGE_NINESLICE;
      DrawSkinImage(&params);
    }
  COLORREF* pBorder = Lookup(m_pSkinData, &CSkinData::GetColor, DEFAULT_ENABLED_BORDER_COLOR);
  const HDC hDC = pDC->GetSafeHdc();
  HPEN hPen = ::CreatePen(PS_SOLID, 1, pBorder != nullptr ? *pBorder : RGB(0, 0, 0));
  HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
  HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetSysColorBrush(COLOR_WINDOW));
  ::Rectangle(hDC, m_rcItems.left, m_rcItems.top, m_rcItems.right, m_rcItems.bottom);
  ::SelectObject(hDC, hOldBrush);
  ::SelectObject(hDC, hOldPen);
  ::DeleteObject(hPen);
}

void CSkinnableBtnListCtrl::RelayoutAndCompose()
{
  if (m_hWnd == nullptr)
    return;
  // Moving, showing and hiding buttons with the list's drawing on makes
  // each of them erase and paint on its own (a few tenths of a millisecond
  // apiece under Wine); with it off nothing is drawn until the list draws
  // itself and its rows below, at once.
  CSkinRedrawGuard quiet(m_hWnd);
  Layout();
  quiet.Resume();
  Compose();
}

void CSkinnableBtnListCtrl::Compose()
{
  if (!IsWindowVisible()) {
    // Nothing on the screen now: every part paints itself when it shows.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // A DC that draws over the child windows: the rows are drawn into the
  // one picture of the list.
  HDC hDC = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (hDC == nullptr)
    return;
  for (CWnd* pOwnPainter : {static_cast<CWnd*>(&m_scrollBar), static_cast<CWnd*>(m_pFillerButton)}) {
    if (pOwnPainter == nullptr || pOwnPainter->m_hWnd == nullptr || !pOwnPainter->IsWindowVisible())
      continue;
    CRect rc;
    pOwnPainter->CWnd::GetWindowRect(&rc);
    ScreenToClient(&rc);
    ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
  }
  {
    CSkinMemDC mem(CDC::FromHandle(hDC), &client);
    PaintBackground(&mem, client);
    for (CBtnListData* p : m_arrShown)
      PaintRow(&mem, p);
  }
  ::ReleaseDC(m_hWnd, hDC);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
  for (CWnd* pOwnPainter : {static_cast<CWnd*>(&m_scrollBar), static_cast<CWnd*>(m_pFillerButton)})
    if (pOwnPainter != nullptr && pOwnPainter->m_hWnd != nullptr && pOwnPainter->IsWindowVisible())
      pOwnPainter->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void CSkinnableBtnListCtrl::PaintRow(CDC* pDC, CBtnListData* p)
{
  CSkinnableButton* b = p->m_pButton;
  if (b == nullptr || b->m_hWnd == nullptr)
    return;
  // What the button's own paint would hand its owner-draw entry.
  const LRESULT buttonState = b->SendMessage(BM_GETSTATE);
  const LRESULT uiState = b->SendMessage(WM_QUERYUISTATE);
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = p->m_nID;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ((buttonState & BST_PUSHED) ? ODS_SELECTED : 0) | ((buttonState & BST_FOCUS) ? ODS_FOCUS : 0) |
                  (b->IsWindowEnabled() ? 0 : ODS_DISABLED) | ((uiState & UISF_HIDEFOCUS) ? ODS_NOFOCUSRECT : 0);
  dis.hwndItem = b->m_hWnd;
  dis.hDC = pDC->GetSafeHdc();
  dis.rcItem = CRect(0, 0, p->m_rcPlaced.Width(), p->m_rcPlaced.Height());
  POINT origin;
  ::SetViewportOrgEx(dis.hDC, p->m_rcPlaced.left, p->m_rcPlaced.top, &origin);
  b->DrawItem(&dis);
  ::SetViewportOrgEx(dis.hDC, origin.x, origin.y, nullptr);
}

BOOL CSkinnableBtnListCtrl::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

void CSkinnableBtnListCtrl::OnSize(UINT nType, int cx, int cy)
{
  Default();
  if (m_bScrollBarShown && m_scrollBar.m_hWnd != nullptr)
    m_nFirstVisible = m_scrollBar.GetScrollPos();
  MarkChanged(false);
}

// ---- Scrolling ---------------------------------------------------------------

void CSkinnableBtnListCtrl::ScrollTo(int nFirst)
{
  if (!IsTyped() || m_hWnd == nullptr)
    return;
  UpdateLayout();
  if (nFirst > MaxFirstVisible())
    nFirst = MaxFirstVisible();
  if (nFirst < 0)
    nFirst = 0;
  const int delta = nFirst - m_nFirstVisible;
  if (delta == 0) {
    // The thumb may stand where the user let it go.
    UpdateScrollBar(m_bScrollBarShown);
    return;
  }
  const int magnitude = delta < 0 ? -delta : delta;
  const bool moved = magnitude < m_nRowsDrawn && m_bScrollBarShown && IsWindowVisible();
  if (moved) {
    // A step smaller than the page moves the shown buttons with the
    // list's contents: only the rows that come into view are placed and
    // painted.
    const int dy = -delta * (m_nButtonGap + s_nRowHeight);
    const CRect area(m_rcItems.left + 1, m_rcItems.top + 1, m_rcItems.right - kScrollBarWidth - 2,
                     m_rcItems.bottom - 1);
    ::ScrollWindowEx(m_hWnd, 0, dy, &area, &area, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    for (CBtnListData* p : m_arrShown) {
      CRect rc;
      p->m_pButton->CWnd::GetWindowRect(&rc);
      ScreenToClient(&rc);
      p->m_rcPlaced = rc;
    }
  }
  m_nFirstVisible = nFirst;
  if (!moved) {
    RelayoutAndCompose();
    return;
  }
  Layout();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CSkinnableBtnListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
  if (!IsTyped())
    return;
  UpdateLayout();
  int first = m_nFirstVisible;
  switch (nSBCode) {
  case SB_LINEUP:
    first -= 1;
    break;
  case SB_LINEDOWN:
    first += 1;
    break;
  case SB_PAGEUP:
    first -= m_nRowsFit;
    break;
  case SB_PAGEDOWN:
    first += m_nRowsFit;
    break;
  case SB_THUMBPOSITION:
  case SB_THUMBTRACK: {
    first = static_cast<int>(nPos);
    // The message carries 16 bits of the position; past them the bar's
    // own tracking position counts.
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    if (m_arrVisible.size() > 0xFFFF && m_scrollBar.m_hWnd != nullptr && m_scrollBar.GetScrollInfo(&si, SIF_TRACKPOS))
      first = si.nTrackPos;
    break;
  }
  case SB_TOP:
    first = 0;
    break;
  case SB_BOTTOM:
    first = MaxFirstVisible();
    break;
  default:  // SB_ENDSCROLL: the view stands where the scroll left it
    break;
  }
  ScrollTo(first);
}

BOOL CSkinnableBtnListCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
  if (IsTyped() && m_bScrollBarShown)
    ScrollTo(m_nFirstVisible + (zDelta < 0 ? 1 : -1));
  return static_cast<BOOL>(Default());
}

// ---- Selection and notifications ---------------------------------------------

UINT CSkinnableBtnListCtrl::SetSelectedBtn(UINT nID)
{
  Select(nID);
  return m_nSelectedID;
}

UINT CSkinnableBtnListCtrl::SetSelectedBtn(int nIndex)
{
  Select(static_cast<UINT>(nIndex + 100));
  return m_nSelectedID;
}

void CSkinnableBtnListCtrl::Select(UINT nID)
{
  CBtnListData* pNew = FindById(nID);
  CBtnListData* pOld = FindById(m_nSelectedID);
  if (pOld != nullptr && pOld->m_pButton != nullptr) {
    CSkinnableButton* b = pOld->m_pButton;
    HBITMAP hBackground = m_hItemBackground;
    b->SetBackgroundImages(&hBackground, m_rcItemRects[0], m_rcItemRects[1], m_rcItemRects[2], m_rcItemRects[3],
                           FALSE);
    if (!pOld->m_bGroup && m_pItemFonts[0] && m_pItemFonts[1] && m_pItemFonts[2] && m_pItemFonts[3])
      b->SetFont(m_pItemFonts[0], m_pItemFonts[1], m_pItemFonts[2], m_pItemFonts[3]);
    if (m_pItemColors[0] && m_pItemColors[1] && m_pItemColors[2] && m_pItemColors[3])
      b->SetFontColor(*m_pItemColors[0], *m_pItemColors[1], *m_pItemColors[2], *m_pItemColors[3]);
    if (b->m_hWnd != nullptr && pOld != pNew)
      b->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  if (pNew == nullptr) {
    m_nSelectedID = static_cast<UINT>(-1);
    return;
  }
  m_nSelectedID = nID;
  ApplySelectedLook(pNew, FALSE);
  if (pNew->m_pButton != nullptr && pNew->m_pButton->m_hWnd != nullptr)
    pNew->m_pButton->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  NotifyItemClicked(pNew);
}

void CSkinnableBtnListCtrl::NotifyItemClicked(CBtnListData* p)
{
  CBtnListData copy;
  copy.CopyItemFields(*p);
  const UINT id = p->m_nID;
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_BTNLIST_ITEMCLICKED, static_cast<WPARAM>(id - 100), reinterpret_cast<LPARAM>(&copy));
}

void CSkinnableBtnListCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
  // The item buttons report here with their control id in place of the
  // key flags.
  HWND hWnd = m_hWnd;
  Select(nFlags);
  if (::IsWindow(hWnd))
    Default();
}

void CSkinnableBtnListCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
  Default();
  OnRClick(nFlags);
}

void CSkinnableBtnListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
  Default();
  OnLDblClick(nFlags);
}

LRESULT CSkinnableBtnListCtrl::OnSkinButtonHover(WPARAM wParam, LPARAM lParam)
{
  const int x = GET_X_LPARAM(lParam);
  const UINT id = static_cast<UINT>(wParam);
  if (m_nLastHoverX < 0) {
    m_nLastHoverX = x;
    OnBuddyTip(id);
    return 0;
  }
  const int d = m_nLastHoverX - x;
  m_nLastHoverX = x;
  if (m_nTipArea == 0 || d == 13)
    OnBuddyTip(id);
  return 0;
}

LRESULT CSkinnableBtnListCtrl::OnHideTip(WPARAM, LPARAM)
{
  OnToolTipHide();
  return 0;
}

// ---- Keys --------------------------------------------------------------------

BOOL CSkinnableBtnListCtrl::PreTranslateMessage(MSG* pMsg)
{
  if (IsTyped() && pMsg->message == WM_KEYDOWN) {
    OnKeyDown(static_cast<UINT>(pMsg->wParam));
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CSkinnableBtnListCtrl::OnKeyDown(UINT nKey)
{
  UpdateLayout();
  CBtnListData* p = FindById(m_nSelectedID);
  if (p == nullptr || p->m_nRow < 0)
    return TRUE;
  HWND hWnd = m_hWnd;
  int row = p->m_nRow;
  switch (nKey) {
  case VK_RETURN:
    if (CWnd* pParent = GetParent())
      pParent->SendMessage(WM_BTNLIST_ITEMACTIVATE, m_nSelectedID, 0);
    if (!::IsWindow(hWnd))
      return TRUE;
    break;
  case VK_UP:
    if (row == 0) {
      if (m_nFirstVisible >= 1)
        ScrollTo(m_nFirstVisible - 1);
    } else {
      --row;
    }
    break;
  case VK_DOWN:
    // At the last row shown the list moves up a line instead.
    if (row + 1 >= m_nRowsDrawn) {
      if (m_nFirstVisible < MaxFirstVisible())
        ScrollTo(m_nFirstVisible + 1);
      row = m_nRowsDrawn - 1;
    } else {
      ++row;
    }
    break;
  default:
    break;
  }
  CSkinnableButton* b = row >= 0 ? GetButton(static_cast<UINT>(row)) : nullptr;
  if (b == nullptr)
    return TRUE;
  const UINT id = b->GetCustomControlID();
  Select(id);
  if (::IsWindow(hWnd))
    OnBuddyTip(id);
  return TRUE;
}

// ---- Tool tips ---------------------------------------------------------------

LRESULT CSkinnableBtnListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (OnNeedToolTipText(reinterpret_cast<NMHDR*>(lParam), &result))
      return result;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CSkinnableBtnListCtrl::OnNeedToolTipText(NMHDR* pNMHDR, LRESULT* pResult)
{
  if (m_eType != BLCT_CHECKLIST || pNMHDR == nullptr || pNMHDR->code != TTN_NEEDTEXTW)
    return FALSE;
  auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
  if (!(pInfo->uFlags & TTF_IDISHWND))
    return FALSE;
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
  CBtnListData* p = id != 0 ? FindById(id) : nullptr;
  if (p == nullptr)
    return FALSE;
  const CString& text = p->m_strKey.GetLength() < 3 ? p->m_strLabel : p->m_strKey;
  ::lstrcpynW(pInfo->szText, text, 80);
  pInfo->lpszText = pInfo->szText;
  pInfo->hinst = AfxGetResourceHandle();
  *pResult = TRUE;
  return TRUE;
}

// ---- Diagnostics -------------------------------------------------------------

void CSkinnableBtnListCtrl::GetWindowRect(RECT* pRect) const
{
  if (pRect == nullptr)
    return;
  ::GetClientRect(m_hWnd, pRect);
  pRect->right -= 1;
  pRect->bottom -= 1;
}

void CSkinnableBtnListCtrl::PrintAll()
{
  int groups = 0;
  int items = 0;
  for (auto& group : m_groups) {
    for (CBtnListData* p : group->records) {
      CString line;
      if (p->m_bGroup)
        line.Format(L"->[**Group%d**], id=%s, screen=%s button_id=%d\n", ++groups, static_cast<LPCWSTR>(p->m_strKey),
                    static_cast<LPCWSTR>(p->m_strLabel), p->m_nID);
      else
        line.Format(L"->Buddy%d, id=%s, screen=%s button_id=%d\n", ++items, static_cast<LPCWSTR>(p->m_strKey),
                    static_cast<LPCWSTR>(p->m_strLabel), p->m_nID);
      TraceLine(line);
    }
  }
}
