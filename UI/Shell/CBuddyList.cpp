// The buddy list: rows of contacts, presence, blocking, the search, the card,
// the chat window and the contact menu.
#include "UI/Shell/CBuddyList.h"
#include "Sabrel/Controls/CSkinnableSearchBar.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"
#include "Shared/SkinKeys.h"
#include "UI/Shell/CBuddyListToolTip.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/NewRecordPart.h"

IMPLEMENT_DYNAMIC(CBuddyList, CSkinnableBtnListCtrl)

BEGIN_MESSAGE_MAP(CBuddyList, CSkinnableBtnListCtrl)
  ON_MESSAGE(WM_BTNLIST_OPENITEM, &CBuddyList::OnOpenItem)
  ON_MESSAGE(WM_SKINBUTTON_HOVER, &CBuddyList::OnButtonHover)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The main window's search bar, which a double click resets.
const int kSearchBarId = 862;
// BUTTONS text of the card's send-message button.
const int kSendButtonText = 21;

const wchar_t* const kStatusNames[CBuddyList::STATUSINDEX_COUNT] = {L"Available", L"I'm Mobile", L"Away",
                                                                    L"Busy",      L"Idle",       L"Offline"};
const wchar_t* const kStatusImageKeys[CBuddyList::STATUSINDEX_COUNT] = {
    STATE_AVAILABLE_IMAGE, STATE_MOBILE_IMAGE, STATE_AWAY_IMAGE, STATE_BUSY_IMAGE, STATE_IDLE_IMAGE,
    STATE_OFFLINE_IMAGE};

std::u16string Units(const CString& text)
{
  return std::u16string(reinterpret_cast<const char16_t*>(static_cast<LPCWSTR>(text)),
                        static_cast<size_t>(text.GetLength()));
}

// The status index and online flag a contact's status shows.
void StatusLook(tagSTATUS status, bool unified, int& index, BOOL& online)
{
  online = TRUE;
  switch (static_cast<int>(status)) {
  case 0:
    index = CBuddyList::STATUSINDEX_AVAILABLE;
    break;
  case 1:
    index = CBuddyList::STATUSINDEX_MOBILE;
    break;
  case 2:
    index = CBuddyList::STATUSINDEX_AWAY;
    break;
  case 4:
    index = CBuddyList::STATUSINDEX_BUSY;
    break;
  case 5:
    index = CBuddyList::STATUSINDEX_IDLE;
    break;
  default:
    // Offline, invisible and every other value; a contact that is also
    // reached on the phone still shows the phone.
    index = unified ? CBuddyList::STATUSINDEX_MOBILE : CBuddyList::STATUSINDEX_OFFLINE;
    online = FALSE;
    break;
  }
}

} // namespace

CBuddyList::CBuddyList()
    : m_rcTipArea(0, 0, 0, 0),
      m_nHoverItem(0),
      m_pBuddies(nullptr),
      m_pBlocked(nullptr),
      m_pContextMenu(nullptr),
      m_pToolTip(nullptr),
      m_pConfig(nullptr),
      m_bImagesLoaded(false),
      m_pImageSkin(nullptr)
{
  for (int i = 0; i < STATUSINDEX_COUNT; ++i) {
    m_strStatusNames[i] = kStatusNames[i];
    m_nImageIndex[i] = 0;
    m_hStatusImages[i] = nullptr;
  }
}

CBuddyList::~CBuddyList()
{
  // Destroyed here, while the object is still a buddy list, so its own
  // WM_DESTROY handling runs.
  if (m_hWnd != nullptr)
    DestroyWindow();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  if (m_pBuddies != nullptr)
    m_pBuddies->Release();
  if (m_pBlocked != nullptr)
    m_pBlocked->Release();
}

// ---- Set-up ------------------------------------------------------------------

void CBuddyList::Initialize(tagBUTTON_LISTCTRL_TYPE type, IGlobalConfig2* config)
{
  CSkinnableBtnListCtrl::Initialize(type);
  if (config != nullptr)
    m_pConfig = config;
  LoadStatusImages();
  if (m_pBuddies == nullptr)
    m_pBuddies = NewListRecord();
  if (m_pBlocked == nullptr)
    m_pBlocked = NewListRecord();
  EnsureToolTip();
}

IBuddyList* CBuddyList::NewListRecord()
{
  return NewRecordPart<IBuddyList>(m_pConfig, CDT_BUDDY_LIST);
}

void CBuddyList::LoadStatusImages()
{
  // Once: the list owns what it was given, and rows keep their indices.
  if (m_bImagesLoaded)
    return;
  CSkinManager* manager = CSkinManager::GetInstance();
  CSkinData* skin = manager != nullptr ? manager->GetSkinData() : nullptr;
  m_bImagesLoaded = true;
  m_pImageSkin = skin;
  for (int i = 0; i < STATUSINDEX_COUNT; ++i) {
    HBITMAP* image = skin != nullptr ? skin->GetImage(kStatusImageKeys[i], nullptr) : nullptr;
    // The list frees what it holds: it gets a copy, never the skin's own.
    HBITMAP copy = image != nullptr && *image != nullptr ? CSkinData::CopySkinBitmap(*image) : nullptr;
    m_hStatusImages[i] = copy;
    m_nImageIndex[i] = static_cast<UINT>(AddImage(&copy, ICONLOC_ITEM));
  }
}

void CBuddyList::UpdateData(CSkinData* pSkin)
{
  CSkinnableBtnListCtrl::UpdateData(pSkin);
  if (!m_bImagesLoaded || pSkin == nullptr || pSkin == m_pImageSkin)
    return;
  // A new skin brings its own status images: the rows and the cards show
  // them (the old copies stay with the list, which frees them at the end).
  m_pImageSkin = pSkin;
  for (int i = 0; i < STATUSINDEX_COUNT; ++i) {
    HBITMAP* image = pSkin->GetImage(kStatusImageKeys[i], nullptr);
    HBITMAP copy = image != nullptr && *image != nullptr ? CSkinData::CopySkinBitmap(*image) : nullptr;
    m_hStatusImages[i] = copy;
    m_nImageIndex[i] = static_cast<UINT>(AddImage(&copy, ICONLOC_ITEM));
  }
  for (auto& entry : m_rows) {
    ROW& row = entry.second;
    SetImage(row.id, m_nImageIndex[row.image]);
    UINT id = 0;
    CSkinnableButton* button = RowButton(row.id, &id);
    if (button != nullptr && button->m_hWnd != nullptr && m_pToolTip != nullptr)
      m_pToolTip->UpdateTool(button, CardData(row), id);
  }
}

bool CBuddyList::EnsureToolTip()
{
  if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr)
    return true;
  // The card is owned by the list's window: it is made once that exists.
  if (m_hWnd == nullptr)
    return false;
  if (m_pToolTip == nullptr)
    m_pToolTip = new CBuddyListToolTip();
  if (!m_pToolTip->Create(this))
    return false;
  if (CViewContext* context = ViewContext())
    if (CXMLData* language = context->GetCurrentLanguage())
      m_pToolTip->SetBtnText(language->GetButtonText(kSendButtonText));
  // Rows shown before the card existed become its tools now.
  for (auto& entry : m_rows) {
    UINT id = 0;
    CSkinnableButton* button = RowButton(entry.second.id, &id);
    if (button != nullptr && button->m_hWnd != nullptr)
      m_pToolTip->AddTool(button, CardData(entry.second), nullptr, id);
  }
  return true;
}

CViewContext* CBuddyList::ViewContext() const
{
  for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd))
    if (auto* window = dynamic_cast<CORVWnd*>(CWnd::FromHandlePermanent(hWnd)))
      return window->GetViewContext();
  return nullptr;
}

// ---- Rows --------------------------------------------------------------------

std::u16string CBuddyList::Folded(const CString& text)
{
  std::u16string units = Units(text);
  if (!units.empty())
    ::CharUpperBuffW(reinterpret_cast<LPWSTR>(&units[0]), static_cast<DWORD>(units.size()));
  return units;
}

CString CBuddyList::IdOf(IBuddyProfile* contact)
{
  return contact != nullptr ? contact->getTavuroID() : CString();
}

CBuddyList::ROW* CBuddyList::FindRow(const CString& id)
{
  auto found = m_rows.find(Folded(id));
  return found != m_rows.end() ? &found->second : nullptr;
}

const CBuddyList::ROW* CBuddyList::FindRow(const CString& id) const
{
  auto found = m_rows.find(Folded(id));
  return found != m_rows.end() ? &found->second : nullptr;
}

CSkinnableButton* CBuddyList::RowButton(const CString& id, UINT* pID)
{
  CBtnListData data;
  CSkinnableButton* button = GetButton(0, id, data);
  if (button != nullptr && pID != nullptr)
    *pID = button->GetCustomControlID();
  return button;
}

BOOL CBuddyList::GetRowStatus(CString id, CString& line, int& index) const
{
  const ROW* row = FindRow(id);
  if (row == nullptr)
    return FALSE;
  line = row->status;
  index = row->image;
  return TRUE;
}

BOOL CBuddyList::Contains(CString id)
{
  if (id.IsEmpty())
    return FALSE;
  CBtnListData data;
  return GetButton(0, id, data) != nullptr && !data.m_bGroup ? TRUE : FALSE;
}

bool CBuddyList::Holds(const std::unordered_set<std::u16string>& ids, const CString& id) const
{
  return ids.count(Units(id)) != 0;
}

void CBuddyList::Keep(IBuddyList* record, std::unordered_set<std::u16string>& ids, IBuddyProfile* contact)
{
  if (record == nullptr || contact == nullptr)
    return;
  if (record->addBuddyRecord(contact) == 1)
    ids.insert(Units(IdOf(contact)));
}

void CBuddyList::Drop(IBuddyList* record, std::unordered_set<std::u16string>& ids, const CString& id)
{
  if (ids.erase(Units(id)) != 0 && record != nullptr)
    record->removeBuddyRecord(id);
}

void CBuddyList::SetSearchable(ROW& row, IBuddyProfile* contact)
{
  row.searchable.clear();
  const CString screenName = contact->getScreenName();
  // Every word of the screen name, then the whole fields.
  int start = 0;
  while (start < screenName.GetLength()) {
    int end = screenName.Find(L' ', start);
    if (end < 0)
      end = screenName.GetLength();
    if (end > start)
      row.searchable.push_back(Folded(screenName.Mid(start, end - start)));
    start = end + 1;
  }
  for (const CString& field : {screenName, contact->getFirstName(), contact->getLastName(), contact->getTavuroID()})
    if (!field.IsEmpty())
      row.searchable.push_back(Folded(field));
}

bool CBuddyList::Matches(const ROW& row, const std::u16string& folded) const
{
  for (const std::u16string& text : row.searchable)
    if (text.size() >= folded.size() && text.compare(0, folded.size(), folded) == 0)
      return true;
  return false;
}

BOOL CBuddyList::FilterFlag(const ROW& row) const
{
  // A row that changes while a search is shown is shown only when it
  // matches that search.
  return m_search.empty() || Matches(row, m_search) ? TRUE : FALSE;
}

void CBuddyList::SetRowFlags(const CString& id, const CString& label, BOOL online, BOOL filter, bool keepOnline)
{
  CBtnListData data;
  if (GetButton(0, id, data) == nullptr)
    return;
  data.m_strLabel = label;
  data.m_bOnline = online;
  data.m_bFilter = filter;
  UpdateButtonData(id, &data, keepOnline);
}

tagTOOLTIPDATA CBuddyList::CardData(const ROW& row) const
{
  tagTOOLTIPDATA data;
  data.strName = row.name;
  data.strStatus = row.status;
  const int at = row.id.Find(L'@');
  data.strID = at >= 0 ? row.id.Left(at) : row.id;
  data.hImage = row.image >= 0 && row.image < STATUSINDEX_COUNT ? m_hStatusImages[row.image] : nullptr;
  return data;
}

void CBuddyList::OnItemButtonCreated(CBtnListData* pData)
{
  if (pData == nullptr || pData->m_bGroup || pData->m_pButton == nullptr || !EnsureToolTip())
    return;
  // A card made just now took every shown row already.
  const UINT id = pData->m_pButton->GetCustomControlID();
  if (m_pToolTip->GetToolInfoPtr(this, id) != nullptr)
    return;
  if (const ROW* row = FindRow(pData->m_strKey))
    m_pToolTip->AddTool(pData->m_pButton, CardData(*row), nullptr, id);
}

void CBuddyList::OnItemButtonDestroyed(CBtnListData* pData)
{
  // The list let a far-off row's window go: its card tool goes with it and
  // comes back with the window.
  if (pData != nullptr && pData->m_pButton != nullptr && m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr)
    m_pToolTip->DelTool(this, pData->m_pButton->GetCustomControlID());
}

// ---- Contacts ----------------------------------------------------------------

void CBuddyList::GetContactDisplayName(CString& name, IBuddyProfile* contact)
{
  name.Empty();
  if (contact == nullptr)
    return;
  name = contact->getScreenName();
  if (!name.IsEmpty())
    return;
  const int domain = contact->getDomain();
  if (domain >= 1 && domain <= 6) {
    TReleaseRef<IBuddyProfile_01> part(RecordPart<IBuddyProfile_01>(contact, CDT_BUDDY_PROFILE_01));
    if (part)
      name = part->GetRealTavuroId();
  }
  name.Trim();
  if (!name.IsEmpty())
    return;
  name = contact->getFirstName() + L" " + contact->getLastName();
  name.Trim();
  if (!name.IsEmpty())
    return;
  name = contact->getTavuroID();
  name.Trim();
}

CString CBuddyList::GetStatusName(int index) const
{
  return index >= 0 && index < STATUSINDEX_COUNT ? m_strStatusNames[index] : CString();
}

HBITMAP CBuddyList::GetStatusImage(int index) const
{
  return index >= 0 && index < STATUSINDEX_COUNT ? m_hStatusImages[index] : nullptr;
}

IBuddyProfile* CBuddyList::GetSelectedContact()
{
  CBtnListData data;
  if (m_pBuddies == nullptr || GetButton(GetSelectedBtn(), CString(), data) == nullptr || data.m_bGroup)
    return nullptr;
  return Holds(m_buddyIds, data.m_strKey) ? m_pBuddies->getBuddyProfileRecord(data.m_strKey) : nullptr;
}

int CBuddyList::AddBuddy(IBuddyProfile* contact)
{
  const CString id = IdOf(contact);
  // A contact without an id would get a made-up key.
  if (id.IsEmpty() || Contains(id) || Holds(m_buddyIds, id))
    return 0;
  ROW row;
  row.id = id;
  GetContactDisplayName(row.name, contact);
  row.image = contact->isUnifiedAccount() ? STATUSINDEX_MOBILE : STATUSINDEX_OFFLINE;
  row.status = m_strStatusNames[row.image];
  SetSearchable(row, contact);
  const std::u16string key = Folded(id);
  // In place before the row exists: its button may get its window (and
  // become a card tool) at any layout from now on.
  ROW& kept = m_rows[key] = row;
  const int added = AddItem(kept.name, id, CString(), m_nImageIndex[kept.image], 0);
  if (added != 1) {
    m_rows.erase(key);
    return added;
  }
  kept.entry = FindItem(id);
  SetStatusText(id, kept.status);
  SetRowFlags(id, kept.name, FALSE, FilterFlag(kept), false);
  Keep(m_pBuddies, m_buddyIds, contact);
  if (CViewContext* context = ViewContext())
    if (IBuddyList* listed = context->GetBuddyList())
      if (listed->getBuddyProfileRecord(id) == nullptr)
        listed->addBuddyRecord(contact);
  Drop(m_pBlocked, m_blockedIds, id);
  return added;
}

int CBuddyList::UpdateBuddy(IBuddyProfile* contact)
{
  const CString id = IdOf(contact);
  if (id.IsEmpty())
    return 1;
  if (Holds(m_blockedIds, id)) {
    m_pBlocked->updateBuddyRecord(id, contact);
    return 1;
  }
  if (!Contains(id))
    AddBuddy(contact);
  ROW* row = FindRow(id);
  if (row == nullptr || !Contains(id))
    return 1;
  int index = STATUSINDEX_OFFLINE;
  BOOL online = FALSE;
  StatusLook(contact->getStatus(), contact->isUnifiedAccount(), index, online);
  const CString text = contact->getStatusMessage();
  row->status = text.IsEmpty() ? m_strStatusNames[index] : text;
  row->image = index;
  GetContactDisplayName(row->name, contact);
  SetSearchable(*row, contact);
  SetStatusText(id, row->status);
  SetImage(id, m_nImageIndex[index]);
  SetLabel(id, row->name);
  UINT controlId = 0;
  CSkinnableButton* button = RowButton(id, &controlId);
  if (button != nullptr && button->m_hWnd != nullptr && m_pToolTip != nullptr)
    m_pToolTip->UpdateTool(button, CardData(*row), controlId);
  if (Holds(m_buddyIds, id))
    m_pBuddies->updateBuddyRecord(id, contact);
  SetRowFlags(id, row->name, online, FilterFlag(*row), false);
  // A contact that comes online or goes offline moves in or out of the
  // shown rows: the list is laid out again at its next paint.
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
  return 1;
}

int CBuddyList::RemoveBuddy(IBuddyProfile* contact)
{
  const CString id = IdOf(contact);
  int result = 0;
  if (Contains(id)) {
    UINT controlId = 0;
    RowButton(id, &controlId);
    if (m_pToolTip != nullptr)
      m_pToolTip->DelTool(this, controlId);
    if (m_nHoverItem == controlId)
      StopCardTimer();
    DeleteItem(id);
    m_rows.erase(Folded(id));
    result = Holds(m_buddyIds, id) ? 1 : 0;
    Drop(m_pBuddies, m_buddyIds, id);
  }
  RefreshAlertsPage();
  return result;
}

void CBuddyList::BlockBuddy(IBuddyProfile* contact)
{
  const CString id = IdOf(contact);
  if (id.IsEmpty() || (!Contains(id) && !Holds(m_buddyIds, id)))
    return;
  if (!Holds(m_blockedIds, id)) {
    IBuddyProfile* listed = Holds(m_buddyIds, id) ? m_pBuddies->getBuddyProfileRecord(id) : nullptr;
    Keep(m_pBlocked, m_blockedIds, listed != nullptr ? listed : contact);
  }
  RefreshBlockedDialog();
  RemoveBuddy(contact);
}

void CBuddyList::RestoreBuddy(IBuddyProfile* contact)
{
  const CString id = IdOf(contact);
  if (id.IsEmpty() || Contains(id) || !Holds(m_blockedIds, id))
    return;
  TReleaseRef<IBuddyProfile> blocked(m_pBlocked->getBuddyProfileRecord(id));
  if (!blocked)
    return;
  // Held across AddBuddy, which drops the blocked record's copy.
  blocked->AddRef();
  AddBuddy(blocked.Get());
  Drop(m_pBlocked, m_blockedIds, id);
}

void CBuddyList::SetBlockedList(IBuddyList* blocked)
{
  if (blocked == nullptr)
    return;
  // Contacts that are blocked no longer come back, offline until their
  // next presence.
  if (m_pBlocked != nullptr) {
    CBuddyPtrList previous;
    m_pBlocked->getList(previous);
    for (POSITION pos = previous.GetHeadPosition(); pos != nullptr;) {
      IBuddyProfile* contact = previous.GetNext(pos);
      if (blocked->getBuddyProfileRecord(IdOf(contact)) == nullptr)
        AddBuddy(contact);
    }
    m_pBlocked->clearCopyOfList(previous);
    m_pBlocked->clearList();
  } else {
    m_pBlocked = NewListRecord();
  }
  m_blockedIds.clear();
  CBuddyPtrList now;
  blocked->getList(now);
  for (POSITION pos = now.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = now.GetNext(pos);
    const CString id = IdOf(contact);
    IBuddyProfile* listed = Holds(m_buddyIds, id) ? m_pBuddies->getBuddyProfileRecord(id) : nullptr;
    Keep(m_pBlocked, m_blockedIds, listed != nullptr ? listed : contact);
    RemoveBuddy(contact);
  }
  blocked->clearCopyOfList(now);
  RefreshBlockedDialog();
}

int CBuddyList::FillFromList(IBuddyList* list)
{
  if (list == nullptr)
    return 1;
  CBuddyPtrList contacts;
  list->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    AddBuddy(contact);
    if (contact->isUnifiedAccount())
      UpdateBuddy(contact);
  }
  list->clearCopyOfList(contacts);
  return 1;
}

void CBuddyList::Clear()
{
  StopCardTimer();
  if (GetItemCount() > 0)
    RemoveAll();
  m_rows.clear();
  if (m_pBuddies != nullptr)
    m_pBuddies->clearList();
  if (m_pBlocked != nullptr)
    m_pBlocked->clearList();
  m_buddyIds.clear();
  m_blockedIds.clear();
  m_search.clear();
  if (m_pToolTip != nullptr)
    m_pToolTip->Clear();
}

int CBuddyList::Filter(CString text)
{
  SetSelectedBtn(static_cast<UINT>(-1));
  text.Trim();
  if (text.IsEmpty()) {
    m_search.clear();
    return 0;
  }
  m_search = Folded(text);
  // Every row's filter flag at once; the view-style change below lays the
  // list out again.
  for (auto& entry : m_rows)
    if (entry.second.entry != nullptr)
      entry.second.entry->m_bFilter = Matches(entry.second, m_search) ? TRUE : FALSE;
  SetViewStyles(BLVS_FLAT | BLVS_GROUPS);
  return 0;
}

// ---- Other windows -----------------------------------------------------------

void CBuddyList::RefreshBlockedDialog()
{
  CViewContext* context = ViewContext();
  CViewDlgMgr* dialogs = context != nullptr ? context->GetDialogManager() : nullptr;
  CORVDlg* dialog = dialogs != nullptr ? dialogs->GetDialog(DLG_BLOCKED_BUDDIES) : nullptr;
  if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible())
    if (IDlgBlockedBuddies* view = dynamic_cast<IDlgBlockedBuddies*>(dialog))
      view->RefreshBlockedList();
}

void CBuddyList::RefreshAlertsPage()
{
  CViewContext* context = ViewContext();
  CViewDlgMgr* dialogs = context != nullptr ? context->GetDialogManager() : nullptr;
  IDlgPreference* sheet = dialogs != nullptr ? dynamic_cast<IDlgPreference*>(dialogs->GetDialog(DLG_PREFERENCE)) : nullptr;
  if (sheet == nullptr || sheet->GetCurrentPageId() != PREFPAGE_ALERTS)
    return;
  // The page shown exists already; asking for it makes none.
  if (IPrefsAlertPage* alerts = dynamic_cast<IPrefsAlertPage*>(dialogs->CreatePrefPage(PREFPAGE_ALERTS)))
    alerts->RefreshBuddyList();
}

// ---- Mouse, keys and the card ------------------------------------------------

void CBuddyList::OnRClick(UINT nID)
{
  CBtnListData data;
  CSkinnableButton* button = GetButton(nID, CString(), data);
  if (button == nullptr)
    return;
  HWND hWnd = m_hWnd;
  HideToolTip();
  SetSelectedBtn(nID);
  if (!::IsWindow(hWnd) || m_pContextMenu == nullptr || button->m_hWnd == nullptr)
    return;
  CRect rc;
  button->CWnd::GetWindowRect(&rc);
  // Its commands go to the main window, which hands them to the menu
  // manager.
  CWnd* owner = GetTopLevelParent();
  m_pContextMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rc.left + 16, rc.bottom - 3,
                                 owner != nullptr ? owner : this);
}

void CBuddyList::OnLDblClick(UINT nID)
{
  CBtnListData data;
  if (GetButton(nID, CString(), data) == nullptr || data.m_bGroup)
    return;
  const CString key = data.m_strKey;
  if (CWnd* parent = GetParent())
    if (auto* search = dynamic_cast<CSkinnableSearchBar*>(CWnd::FromHandlePermanent(::GetDlgItem(parent->m_hWnd, kSearchBarId))))
      search->Reset();
  CViewContext* context = ViewContext();
  if (CViewDlgMgr* dialogs = context != nullptr ? context->GetDialogManager() : nullptr)
    dialogs->PopupChatWindow(0, key, nullptr);
}

LRESULT CBuddyList::OnOpenItem(WPARAM wParam, LPARAM)
{
  OnLDblClick(static_cast<UINT>(wParam));
  return 0;
}

LRESULT CBuddyList::OnButtonHover(WPARAM wParam, LPARAM)
{
  // Every row the mouse enters is the one whose card is due: the card
  // follows the mouse from row to row on whichever side it is shown.
  OnBuddyTip(static_cast<UINT>(wParam));
  return 0;
}

void CBuddyList::OnBuddyTip(UINT nID)
{
  m_nHoverItem = nID;
  KillTimer(TIMER_BUDDY_CARD);
  if (m_pToolTip != nullptr && m_pToolTip->IsVisible()) {
    m_pToolTip->ShowTip(this, nID);
    m_pToolTip->CWnd::GetWindowRect(&m_rcTipArea);
  } else {
    SetTimer(TIMER_BUDDY_CARD, kCardDelayMs, nullptr);
  }
}

void CBuddyList::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != TIMER_BUDDY_CARD) {
    // The button list's own timer: row windows made ahead and let go.
    CSkinnableBtnListCtrl::OnTimer(nIDEvent);
    return;
  }
  KillTimer(TIMER_BUDDY_CARD);
  if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr) {
    m_pToolTip->ShowTip(this, m_nHoverItem);
    m_pToolTip->CWnd::GetWindowRect(&m_rcTipArea);
  }
  Default();
}

void CBuddyList::HideToolTip()
{
  StopCardTimer();
  if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr)
    m_pToolTip->Pop();
}

void CBuddyList::OnToolTipHide()
{
  // A card still due would come back right after being hidden.
  StopCardTimer();
  if (m_pToolTip != nullptr && m_pToolTip->IsVisible())
    m_pToolTip->ShowWindow(SW_HIDE);
}

void CBuddyList::StopCardTimer()
{
  if (m_hWnd != nullptr)
    KillTimer(TIMER_BUDDY_CARD);
}

void CBuddyList::OnDestroy()
{
  KillTimer(TIMER_BUDDY_CARD);
  // The card's tools name the row buttons, which go with the list.
  if (m_pToolTip != nullptr && m_pToolTip->m_hWnd != nullptr) {
    m_pToolTip->Clear();
    m_pToolTip->DestroyWindow();
  }
  CSkinnableBtnListCtrl::OnDestroy();
  m_rows.clear();
}
