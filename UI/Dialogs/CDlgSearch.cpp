// The search dialog.
#include "UI/Dialogs/CDlgSearch.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgSearch, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgSearch, CORVDlg)
  ON_CBN_SELCHANGE(CDlgSearch::IDC_MODE, &CDlgSearch::OnModeChange)
  ON_EN_SETFOCUS(CDlgSearch::IDC_TEXT, &CDlgSearch::OnTextFocus)
  ON_EN_SETFOCUS(CDlgSearch::IDC_FIRST_NAME, &CDlgSearch::OnFirstNameFocus)
  ON_EN_SETFOCUS(CDlgSearch::IDC_LAST_NAME, &CDlgSearch::OnLastNameFocus)
  ON_BN_CLICKED(CDlgSearch::IDC_SEARCH, &CDlgSearch::OnSearchButton)
  ON_BN_CLICKED(CDlgSearch::IDC_SEND, &CDlgSearch::OnSendMessage)
  ON_BN_CLICKED(CDlgSearch::IDC_CANCEL_SEARCH, &CDlgSearch::OnCancelSearch)
  ON_NOTIFY(NM_CLICK, CDlgSearch::IDC_RESULTS, &CDlgSearch::OnResultClick)
  ON_NOTIFY(NM_DBLCLK, CDlgSearch::IDC_RESULTS, &CDlgSearch::OnResultDblClick)
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Strings of DIALOG 12: the no-result row, the placeholders.
const int kNoResultString = 6;
const int kIdPlaceholder = 9;
const int kEmailPlaceholder = 10;
const int kFirstNamePlaceholder = 11;
const int kLastNamePlaceholder = 12;
// Message-box strings: nothing to search for, no result selected.
const int kNothingToSearch = 24;
const int kNoResultSelected = 26;
// Button texts: search, stop.
const int kSearchLabel = 8;
const int kStopLabel = 27;

// The blink of the waiting row, shared by every search dialog.
int s_blink = 0;

// The result columns' widths: id, e-mail, first name, last name.
const int kColumnWidths[] = {100, 90, 115, 115};

CString EditText(CWnd& edit)
{
  CString text;
  edit.GetWindowTextW(text);
  return text;
}

} // namespace

CDlgSearch::CDlgSearch(CWnd* owner, CViewContext* context) : CORVDlg(DLG_SEARCH, owner, context) {}

void CDlgSearch::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MODE, m_mode);
  DDX_Control(pDX, IDC_TEXT, m_text);
  DDX_Control(pDX, IDC_FIRST_NAME, m_firstName);
  DDX_Control(pDX, IDC_LAST_NAME, m_lastName);
  DDX_Control(pDX, IDC_RESULTS, m_results);
  DDX_Control(pDX, IDC_SEARCH, m_search);
  DDX_Control(pDX, IDC_CANCEL_SEARCH, m_cancel);
  DDX_Control(pDX, IDC_SEND, m_send);
}

BOOL CDlgSearch::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_results.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  for (int i = 0; i < static_cast<int>(sizeof kColumnWidths / sizeof kColumnWidths[0]); ++i)
    m_results.InsertColumn(i, L"", LVCFMT_LEFT, kColumnWidths[i]);
  m_results.EnableSort(FALSE);
  m_results.SetMinHdrWidth();
  SetButtonImages();
  m_mode.ResetContent();
  m_mode.AddString(L"Tavuro ID");
  m_mode.AddString(L"E-mail");
  m_mode.AddString(L"Name");
  m_mode.SetCurSel(MODE_ID);
  struct LIMIT {
    CSkinnableEdit* edit;
    const wchar_t* maxKey;  // null: no limit
    const wchar_t* maskKey;
    const wchar_t* charsKey;
  } limits[] = {
    {&m_firstName, L"FIRSTNAME_MAX_CHARS", L"FIRSTNAME_CHAR_MASK", L"FIRSTNAME_VALID_CHARS"},
    {&m_lastName, L"LASTNAME_MAX_CHARS", L"LASTNAME_CHAR_MASK", L"LASTNAME_VALID_CHARS"},
    {&m_text, nullptr, L"EMAIL_CHAR_MASK", L"EMAIL_VALID_CHARS"},
  };
  for (const LIMIT& limit : limits) {
    if (limit.maxKey != nullptr) {
      int chars = 0;
      ReadUiIniInt(L"char_limits", limit.maxKey, chars);
      limit.edit->SetLimitText(static_cast<UINT>(chars));
    }
    int mask = 0;
    ReadUiIniInt(L"char_masks", limit.maskKey, mask);
    limit.edit->SetValidationType(mask);
    CString valid;
    ReadUiIniString(L"char_masks", limit.charsKey, valid);
    limit.edit->SetValidCharacters(valid);
  }
  return TRUE;
}

void CDlgSearch::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  if (CControlTextMap* headers = language->GetDialogControlTexts(DLG_SEARCH)) {
    CHeaderCtrl* header = m_results.GetHeaderCtrl();
    const int columns = header != nullptr ? header->GetItemCount() : 0;
    for (int i = 0; i < columns; ++i) {
      CString text;
      if (!headers->Lookup(static_cast<UINT>(1200 + i), text))
        continue;
      LVCOLUMNW column = {};
      column.mask = LVCF_TEXT;
      column.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
      m_results.SetColumn(i, &column);
    }
  }
  m_strNoResult = GetDialogString(kNoResultString);
  m_cancel.SetWindowTextW(language->GetButtonText(1));
  m_search.SetWindowTextW(language->GetButtonText(m_bSearching ? kStopLabel : kSearchLabel));
  m_send.SetWindowTextW(language->GetButtonText(21));
}

void CDlgSearch::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow || m_results.GetSafeHwnd() == nullptr)
    return;
  m_text.ShowWindow(SW_SHOW);
  m_text.SetWindowTextW(L"");
  m_results.DeleteAllItems();
  m_send.EnableWindow(FALSE);
  m_firstName.ShowWindow(SW_HIDE);
  m_lastName.ShowWindow(SW_HIDE);
  m_text.SetWindowTextW(GetDialogString(kIdPlaceholder));
  m_mode.SetCurSel(MODE_ID);
}

void CDlgSearch::ShowModeFields(int mode)
{
  if (m_text.GetSafeHwnd() == nullptr)
    return;
  const bool byName = mode == MODE_NAME;
  m_firstName.ShowWindow(byName ? SW_SHOW : SW_HIDE);
  m_lastName.ShowWindow(byName ? SW_SHOW : SW_HIDE);
  m_text.ShowWindow(byName ? SW_HIDE : SW_SHOW);
}

void CDlgSearch::ShowMode(int mode)
{
  ShowModeFields(mode);
  if (mode == MODE_NAME) {
    m_firstName.SetWindowTextW(GetDialogString(kFirstNamePlaceholder));
    m_lastName.SetWindowTextW(GetDialogString(kLastNamePlaceholder));
  } else {
    m_text.SetWindowTextW(GetDialogString(mode == MODE_EMAIL ? kEmailPlaceholder : kIdPlaceholder));
  }
}

void CDlgSearch::OnModeChange()
{
  ShowMode(m_mode.GetCurSel());
}

void CDlgSearch::OnTextFocus()
{
  m_text.SetWindowTextW(L"");
}

void CDlgSearch::OnFirstNameFocus()
{
  m_firstName.SetWindowTextW(L"");
}

void CDlgSearch::OnLastNameFocus()
{
  m_lastName.SetWindowTextW(L"");
}

bool CDlgSearch::IsEmailShape(const CString& text)
{
  if (text.GetLength() <= 2)
    return true;
  const int at = text.Find(L'@');
  if (at < 0)
    return false;
  // After the first "@" another one may stand only right behind it.
  const int second = text.Find(L'@', at + 1);
  return second < 0 || (second == at + 1 && text.Find(L'@', second + 1) < 0);
}

void CDlgSearch::ShowBox(int index)
{
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(index) : CString(), GetDialogString(0), TRUE, 3);
}

void CDlgSearch::StopWaiting()
{
  m_bSearching = false;
  KillTimer(kBlinkTimer);
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language != nullptr)
    m_search.SetWindowTextW(language->GetButtonText(kSearchLabel));
}

void CDlgSearch::OnSearchButton()
{
  m_results.DeleteAllItems();
  if (m_bSearching) {
    StopWaiting();
    return;
  }
  CMapStringToString params;
  CString call;
  switch (m_mode.GetCurSel()) {
  case MODE_NAME: {
    const CString first = EditText(m_firstName);
    const CString last = EditText(m_lastName);
    if (!first.IsEmpty() && first.CompareNoCase(GetDialogString(kFirstNamePlaceholder)) != 0)
      params.SetAt(L"first_name", first);
    if (!last.IsEmpty() && last.CompareNoCase(GetDialogString(kLastNamePlaceholder)) != 0)
      params.SetAt(L"last_name", last);
    if (params.IsEmpty()) {
      ShowBox(kNothingToSearch);
      return;
    }
    call = L"search_name";
    break;
  }
  case MODE_EMAIL: {
    const CString text = EditText(m_text);
    if (text.CompareNoCase(GetDialogString(kEmailPlaceholder)) == 0) {
      ShowBox(kNothingToSearch);
      return;
    }
    if (!IsEmailShape(text)) {
      ShowSysMsgByKey(L"PC-SEARCH-INV", CString());
      return;
    }
    params.SetAt(L"email", text);
    call = L"search_email";
    break;
  }
  default: {
    const CString text = EditText(m_text);
    if (text == GetDialogString(kIdPlaceholder)) {
      ShowBox(kNothingToSearch);
      return;
    }
    if (text.SpanIncluding(L"0123456789").GetLength() != text.GetLength()) {
      ShowSysMsgByKey(L"PC-SEARCH-INV", CString());
      return;
    }
    params.SetAt(L"phone", text);
    call = L"search_tavuroid";
    break;
  }
  }
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(call, &params, 0);
  m_bSearching = true;
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language != nullptr)
    m_search.SetWindowTextW(language->GetButtonText(kStopLabel));
  SetTimer(kBlinkTimer, kBlinkMs, nullptr);
}

void CDlgSearch::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == kBlinkTimer)
    OnSearchTimer();
  CORVDlg::OnTimer(nIDEvent);
}

void CDlgSearch::OnSearchTimer()
{
  if (m_results.GetSafeHwnd() == nullptr)
    return;
  m_results.DeleteItem(0);
  m_strWaiting = s_blink == 0 ? L"Searching." : L"Searching...";
  s_blink = s_blink == 0 ? 1 : 0;
  m_results.InsertItem(0, m_strWaiting);
}

void CDlgSearch::SetDialogParam(void* param)
{
  if (m_hWnd == nullptr)
    return;
  StopWaiting();
  m_results.DeleteAllItems();
  IBuddyList* found = static_cast<IBuddyList*>(param);
  CBuddyPtrList contacts;
  if (found != nullptr && found->size() > 0)
    found->getList(contacts);
  for (POSITION pos = contacts.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = contacts.GetNext(pos);
    if (contact == nullptr)
      continue;
    const int row = m_results.InsertItem(m_results.GetItemCount(), contact->getTavuroID());
    if (row < 0)
      continue;
    m_results.SetItemText(row, 1, contact->getEmail());
    m_results.SetItemText(row, 2, contact->getFirstName());
    m_results.SetItemText(row, 3, contact->getLastName());
  }
  const bool none = contacts.IsEmpty();
  if (found != nullptr)
    found->clearCopyOfList(contacts);
  if (none)
    m_results.InsertItem(0, m_strNoResult);
}

void CDlgSearch::OnResultClick(NMHDR*, LRESULT* pResult)
{
  m_send.EnableWindow(TRUE);
  *pResult = 0;
}

void CDlgSearch::OnResultDblClick(NMHDR*, LRESULT* pResult)
{
  OnSendMessage();
  *pResult = 0;
}

void CDlgSearch::OnSendMessage()
{
  const int row = m_results.GetSelectionMark();
  const CString id = row >= 0 ? m_results.GetItemText(row, 0) : CString();
  // The waiting and no-result rows hold no id in the id column's sense:
  // they have nothing in the other columns and are no digits.
  if (id.IsEmpty() || id == m_strNoResult || id == m_strWaiting) {
    ShowBox(kNoResultSelected);
    return;
  }
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (own != nullptr && id == own->getTavuroID()) {
    ShowSysMsgByKey(L"PC-ADD-SELF", CString());
    return;
  }
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(CDT_BUDDY_PROFILE, &record) != 1 || record == nullptr)
    return;
  TReleaseRef<IDataContainer> held(record);
  TReleaseRef<IBuddyProfile> contact(RecordPart<IBuddyProfile>(record, CDT_BUDDY_PROFILE));
  TReleaseRef<IUserProfile> user(RecordPart<IUserProfile>(record, CDT_USER_PROFILE));
  if (!contact || !user)
    return;
  user->setTavuroID(id);
  contact->setScreenName(CString());
  user->setName(m_results.GetItemText(row, 2), m_results.GetItemText(row, 3));
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  int existed = 1;
  CORVDlg* chat = dialogs != nullptr ? dialogs->GetChatWindow(id, &existed) : nullptr;
  IDlgSendMsg* conversation = dynamic_cast<IDlgSendMsg*>(chat);
  if (conversation == nullptr)
    return;
  if (!existed) {
    conversation->AttachPluginToolbar(id);
    conversation->SetContactState(2);
    conversation->SetBuddyInfo(contact->Copy());
  }
  // Taking a contact decides the medium anew, so it is set afterwards.
  conversation->SetSendMedium(id.Left(1) == L"0" ? SEND_MEDIUM_PC : SEND_MEDIUM_MOBILE);
  chat->ShowWindow(SW_SHOW);
  chat->SetFocus();
}

void CDlgSearch::OnOK()
{
  OnSearchButton();
}

void CDlgSearch::OnCancelSearch()
{
  m_results.DeleteAllItems();
  ShowWindow(SW_HIDE);
}

void CDlgSearch::OnCancel()
{
  OnCancelSearch();
}

void CDlgSearch::OnClose()
{
  ShowWindow(SW_HIDE);
}

void CDlgSearch::SetButtonImages()
{
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  m_search.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SEARCH);
  m_send.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SEND);
}

void CDlgSearch::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // A new skin brings its own default images, and its layout shows every
  // control it places.
  SetButtonImages();
  ShowModeFields(m_mode.GetCurSel());
}
