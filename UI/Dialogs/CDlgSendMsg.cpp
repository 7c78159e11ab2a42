// The chat window: its controls, contact, medium, texts, placement and
// timers, and the message traffic (sending, receiving, transcript entries).
#include "UI/Dialogs/CDlgSendMsg.h"
#include "DynamicUI/CToolbarUICreator.h"
#include "Logging/Log.h"
#include "Sabrel/Controls/SkinLinks.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Shared/AppEventIds.h"
#include "Shared/IBuddyList.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IGenericData.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IMessage.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Dialogs/CWebPage.h"
#include "UI/Shell/CBuddyList.h"
#include "UI/Shell/CUIElementContainer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

namespace {

// BUTTONS entries of the language pack.
const int kButtonSend = 9;
const int kButtonMobileTip = 14;
const int kButtonPcTip = 15;
const int kButtonSendTip = 21;

// The counter's base and the phone limit.
const int kDefaultCharLimit = 160;
const int kWideCharLimit = 40;

bool IsAsciiAlnum(WCHAR c)
{
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Dot-separated runs of letters, digits and hyphens, at least two, from
// start; the index after them, or -1.
int HostEnd(const CString& word, int start)
{
  int i = start;
  int runs = 0;
  for (;;) {
    const int runStart = i;
    while (i < word.GetLength() && (IsAsciiAlnum(word[i]) || word[i] == L'-'))
      ++i;
    if (i == runStart)
      return -1;
    ++runs;
    if (i < word.GetLength() && word[i] == L'.' && i + 1 < word.GetLength() && IsAsciiAlnum(word[i + 1])) {
      ++i;
      continue;
    }
    break;
  }
  return runs >= 2 ? i : -1;
}

// The whole word is a mail address: name characters, one "@", a host.
bool IsWholeMailAddress(const CString& word)
{
  const int at = word.Find(L'@');
  if (at <= 0 || word.Find(L'@', at + 1) >= 0)
    return false;
  for (int i = 0; i < at; ++i)
    if (!IsAsciiAlnum(word[i]) && word[i] != L'.' && word[i] != L'_' && word[i] != L'-' && word[i] != L'+')
      return false;
  return HostEnd(word, at + 1) == word.GetLength();
}

// The whole word is a web address: an optional http:// or https://, a
// host, an optional port, and an optional path, query or fragment.
bool IsWholeWebAddress(const CString& word)
{
  int start = 0;
  CString lower(word);
  lower.MakeLower();
  if (lower.Find(L"http://") == 0)
    start = 7;
  else if (lower.Find(L"https://") == 0)
    start = 8;
  int i = HostEnd(word, start);
  if (i < 0)
    return false;
  if (i < word.GetLength() && word[i] == L':') {
    const int digits = ++i;
    while (i < word.GetLength() && word[i] >= L'0' && word[i] <= L'9')
      ++i;
    if (i == digits)
      return false;
  }
  return i == word.GetLength() || word[i] == L'/' || word[i] == L'?' || word[i] == L'#';
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgSendMsg, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgSendMsg, CORVDlg)
  ON_BN_CLICKED(IDC_CHAT_SEND, &CDlgSendMsg::OnSendClicked)
  ON_BN_CLICKED(IDC_CHAT_MEDIUM_PC, &CDlgSendMsg::OnMediumPc)
  ON_BN_CLICKED(IDC_CHAT_MEDIUM_MOBILE, &CDlgSendMsg::OnMediumMobile)
  ON_BN_CLICKED(IDC_CHAT_HIDDEN3, &CDlgSendMsg::OnNoCommand)
  ON_BN_CLICKED(IDC_CHAT_HIDDEN4, &CDlgSendMsg::OnNoCommand)
  ON_EN_CHANGE(IDC_CHAT_INPUT, &CDlgSendMsg::OnInputChange)
  ON_EN_SETFOCUS(IDC_CHAT_INPUT, &CDlgSendMsg::OnInputSetFocus)
  ON_EN_KILLFOCUS(IDC_CHAT_INPUT, &CDlgSendMsg::OnInputKillFocus)
  ON_WM_SHOWWINDOW()
  ON_WM_ACTIVATE()
  ON_WM_SIZE()
  ON_WM_SYSCOMMAND()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_HELP, &CDlgSendMsg::OnHelp)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSendMsg::CDlgSendMsg(CWnd* parent, CViewContext* context) : CORVDlg(DLG_CHAT, parent, context) {}

CDlgSendMsg::~CDlgSendMsg()
{
  ClearQueue();
  if (m_pContact != nullptr)
    m_pContact->Release();
  if (m_pDataSource != nullptr)
    m_pDataSource->Release();
}

void CDlgSendMsg::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHAT_TRANSCRIPT, m_transcript);
  DDX_Control(pDX, IDC_CHAT_ADS, m_adsBanner);
  DDX_Control(pDX, IDC_CHAT_INPUT, m_edtInput);
  DDX_Control(pDX, IDC_CHAT_SEND, m_btnSend);
  DDX_Control(pDX, IDC_CHAT_MEDIUM_PC, m_btnMediumPc);
  DDX_Control(pDX, IDC_CHAT_MEDIUM_MOBILE, m_btnMediumMobile);
  DDX_Control(pDX, IDC_CHAT_COUNTER, m_stcCounter);
  DDX_Control(pDX, IDC_CHAT_TYPING, m_stcTyping);
  DDX_Control(pDX, IDC_CHAT_RATE, m_stcRate);
  DDX_Control(pDX, IDC_CHAT_HIDDEN1, m_btnHidden[0]);
  DDX_Control(pDX, IDC_CHAT_HIDDEN2, m_btnHidden[1]);
  DDX_Control(pDX, IDC_CHAT_HIDDEN3, m_btnHidden[2]);
  DDX_Control(pDX, IDC_CHAT_HIDDEN4, m_btnHidden[3]);
}

BOOL CDlgSendMsg::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  PlaceWindow();

  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* skin = skins != nullptr ? skins->GetSkinData() : nullptr;
  if (skin != nullptr)
    m_transcript.SetIconsMap(skin->GetSmileysMap());
  m_transcript.ShowPopupMenu(true);
  m_transcript.RegisterCustomUI(TRUE);
  m_transcript.RegisterEventHandler(this);

  for (CSkinnableButton& button : m_btnHidden) {
    button.SetWindowTextW(L"");
    button.ShowWindow(SW_HIDE);
  }
  m_btnSend.SetWindowTextW(L"");
  m_stcTyping.SetWindowTextW(L"");
  m_stcRate.SetWindowTextW(L"");
  m_btnSend.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SEND);

  // The plug-ins' chat buttons come into this bar; it stays empty until a
  // plug-in offers some.
  CRect bar(0, 0, 0, 0);
  if (CWnd* typing = GetDlgItem(IDC_CHAT_TYPING)) {
    typing->GetWindowRect(&bar);
    ScreenToClient(&bar);
  }
  m_toolbar.Create(this, bar, WS_VISIBLE, ICONSIZE_16, BTYPE_ICON, IDC_CHAT_TOOLBAR, TBO_HORIZONTAL, this);
  m_toolbar.UpdateData(skin);

  // The banner is one of the dialog's ad slots: the blank ad page until the
  // session's ad fills it.
  m_adsBanner.RegisterEventHandler(this);
  AddDeferredControl(IDC_CHAT_ADS);
  if (!m_adsBanner.IsBrowserReady())
    SetTimer(TIMER_AD_FILL, 1000, nullptr);

  m_edtInput.SetLimitText(kDefaultCharLimit);
  m_stcCounter.ShowWindow(SW_HIDE);
  m_bFocusOnShow = TRUE;
  return TRUE;
}

void CDlgSendMsg::PlaceWindow()
{
  CViewDlgMgr* dialogs = GetViewContext() != nullptr ? GetViewContext()->GetDialogManager() : nullptr;
  const int slot = dialogs != nullptr ? static_cast<int>(dialogs->GetChatWindowCount() % 6) : 0;
  CRect work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CRect own;
  GetWindowRect(&own);
  const int w = own.Width();
  const int h = own.Height();
  int x = work.left;
  int y = work.top;
  switch (slot) {
  case 1:
    x = (work.left + work.right) / 2 - w / 2;
    y = 0;
    break;
  case 2:
    x = work.right - w;
    y = 0;
    break;
  case 3:
    x = 0;
    y = work.bottom - h;
    break;
  case 4:
    x = work.right / 2 - w / 2;
    y = work.bottom - h;
    break;
  case 5:
    x = work.right - w;
    y = work.bottom - h;
    break;
  default:
    break;
  }
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CString CDlgSendMsg::DialogString(int index) const
{
  const CStringArray& strings = GetDialogStrings();
  return index < strings.GetSize() ? strings[index] : CString();
}

void CDlgSendMsg::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  if (m_pContact != nullptr && GetSafeHwnd() != nullptr) {
    // The contact's name stays the caption.
    SetWindowTextW(!m_strDisplayName.IsEmpty() ? m_strDisplayName : m_pContact->getTavuroID());
  }
}

void CDlgSendMsg::RefreshTexts()
{
  CViewContext* context = GetViewContext();
  CXMLData* language = context != nullptr ? context->GetCurrentLanguage() : nullptr;
  if (language != nullptr) {
    m_btnMediumPc.SetTooltip(language->GetButtonText(kButtonPcTip));
    m_btnMediumMobile.SetTooltip(language->GetButtonText(kButtonMobileTip));
    m_btnSend.SetWindowTextW(language->GetButtonText(kButtonSend));
    m_btnSend.SetTooltip(language->GetButtonText(kButtonSendTip));
  }
  // The list must hold strings 3 to 13; a shorter one sets what it has.
  const CStringArray& strings = GetDialogStrings();
  if (strings.GetSize() <= 3)
    return;
  m_strCounterLabel = strings[3];
  if (strings.GetSize() <= 10)
    return;
  m_transcript.SetMenuText(0, strings[9]);
  m_transcript.SetMenuText(1, strings[10]);
}

void CDlgSendMsg::AttachPluginToolbar(CString key)
{
  // A second call replaces the container and its data source.
  DetachPluginToolbar();
  IGlobalConfig2* config = GetViewContext() != nullptr ? GetViewContext()->GetConfig() : nullptr;
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  if (!factory)
    return;
  IBuddyList* listed = GetViewContext()->GetBuddyList();
  IBuddyProfile* known = listed != nullptr ? listed->getBuddyProfileRecord(key) : nullptr;
  IDataContainer* contact = nullptr;
  if (known != nullptr) {
    contact = known;
    contact->AddRef();
  } else if (factory->CreateInstance(CDT_BUDDY_PROFILE, &contact) == 1 && contact != nullptr) {
    if (TReleaseRef<IUserProfile> user{RecordPart<IUserProfile>(contact, CDT_USER_PROFILE)})
      user->setTavuroID(key);
  }
  IDataContainer* source = nullptr;
  if (factory->CreateInstance(CDT_DATA_SOURCE, &source) == 1 && source != nullptr) {
    if (m_pDataSource != nullptr)
      m_pDataSource->Release();
    m_pDataSource = RecordPart<IDataSource>(source, CDT_DATA_SOURCE);
    source->Release();
    if (m_pDataSource != nullptr) {
      m_pDataSource->SetDataType(CDT_USER_PROFILE);
      if (contact != nullptr)
        m_pDataSource->SetData(contact);
    }
  }
  if (contact != nullptr)
    contact->Release();
  if (m_pDataSource != nullptr && m_toolbar.GetSafeHwnd() != nullptr) {
    m_pPluginContainer = new CUIElementContainer<CSkinnableToolbar>(key, UICT_TOOLBAR, m_pDataSource, &m_toolbar);
    if (CToolbarUICreator* creator = CToolbarUICreator::GetChatToolbarCreator())
      creator->RegisterControl(m_pPluginContainer);
  }
}

void CDlgSendMsg::DetachPluginToolbar()
{
  // The creator is process-wide and outlives the window: it must forget the
  // container (and take its buttons out) before the toolbar goes.
  if (m_pPluginContainer == nullptr)
    return;
  if (CToolbarUICreator* creator = CToolbarUICreator::GetChatToolbarCreator())
    creator->UnregisterControl(m_pPluginContainer);
  delete m_pPluginContainer;
  m_pPluginContainer = nullptr;
}

IUIElementContainer<CSkinnableToolbar>* CDlgSendMsg::GetPluginContainer() const
{
  return m_pPluginContainer;
}

void CDlgSendMsg::SetContactState(int state)
{
  m_nContactState = state;
  RefreshTexts();
  SetCharLimit(kDefaultCharLimit);
  ShowCounter(m_nCharLimit);
}

void CDlgSendMsg::ShowCounter(int left)
{
  CString text;
  text.Format(L"%d %s", left, static_cast<LPCWSTR>(m_strCounterLabel));
  m_stcCounter.SetWindowTextW(text);
}

int CDlgSendMsg::SetCharLimit(UINT limit)
{
  m_nCharLimit = static_cast<int>(limit);
  if (m_edtInput.GetSafeHwnd() != nullptr)
    m_edtInput.SetLimitText(limit);
  return 1;
}

void CDlgSendMsg::SetBuddyInfo(IBuddyProfile* contact)
{
  if (contact == nullptr)
    return;
  if (m_pContact != nullptr)
    m_pContact->Release();
  m_pContact = contact;

  CBuddyList::GetContactDisplayName(m_strDisplayName, contact);
  const CString caption = !m_strDisplayName.IsEmpty() ? m_strDisplayName : contact->getTavuroID();
  SetWindowTextW(caption);

  int medium = SEND_MEDIUM_PC;
  if (!contact->isUnifiedAccount()) {
    m_btnMediumMobile.EnableWindow(FALSE);
  } else {
    m_btnMediumMobile.EnableWindow(TRUE);
    const int status = contact->getStatus();
    if (status == STATUS_IDLE || status == STATUS_OFFLINE || status == -1 ||
        contact->getStatusMessage().CompareNoCase(L"I'm Mobile") == 0)
      medium = SEND_MEDIUM_MOBILE;
  }
  SetSendMedium(medium);

  if (m_nContactState == 2 || !m_transcript.IsBrowserReady())
    return;
  ++m_nNoteCounter;
  CWebPage page;
  if (page.SetDocument(m_transcript.get_Document()))
    page.CallJScript(L"deleteHTMLElement", m_strNoteId, caption);
  if (medium != SEND_MEDIUM_MOBILE)
    return;
  m_strNoteId.Format(L"note_buddystateID%d", m_nNoteCounter);
  CString note;
  IGlobalConfig2* config = GetViewContext() != nullptr ? GetViewContext()->GetConfig() : nullptr;
  if (config != nullptr)
    config->GetSystemMessageText(L"PC-OFF-MOB", note);
  note.Replace(L"[B_TAVUROID]", caption);
  m_transcript.AppendNote(NOTE_BUDDYSTATE, CSkinnableHTMLTextArea::EscapeText(note), m_strNoteId);
}

void CDlgSendMsg::SetSendMedium(int medium)
{
  if (medium == SEND_MEDIUM_PC) {
    m_btnMediumPc.SetCheck(BST_CHECKED);
    m_btnMediumMobile.SetCheck(BST_UNCHECKED);
    m_edtInput.SetLimitText(0);
    m_stcCounter.ShowWindow(SW_HIDE);
  } else {
    m_btnMediumMobile.SetCheck(BST_CHECKED);
    m_btnMediumPc.SetCheck(BST_UNCHECKED);
    m_edtInput.SetLimitText(kDefaultCharLimit);
    m_stcCounter.ShowWindow(SW_SHOW);
  }
  m_nMedium = medium;
}

void CDlgSendMsg::OnMediumPc()
{
  SetSendMedium(SEND_MEDIUM_PC);
  m_edtInput.SetFocus();
}

void CDlgSendMsg::OnMediumMobile()
{
  SetSendMedium(SEND_MEDIUM_MOBILE);
  m_edtInput.SetFocus();
}

int CDlgSendMsg::GetCharsLeft()
{
  CString text;
  m_edtInput.GetWindowTextW(text);
  if (text.IsEmpty())
    return m_nCharLimit;
  IGlobalConfig2* config = GetViewContext() != nullptr ? GetViewContext()->GetConfig() : nullptr;
  if (config != nullptr && config->HasWideChars(text)) {
    if (m_nMedium == SEND_MEDIUM_MOBILE)
      m_edtInput.SetLimitText(kWideCharLimit);
    return kWideCharLimit - text.GetLength();
  }
  CString trimmed(text);
  trimmed.Trim();
  return m_nCharLimit - trimmed.GetLength();
}

void CDlgSendMsg::OnInputChange()
{
  const int left = GetCharsLeft();
  if (left < 0)
    return;
  m_bSendReady = TRUE;
  if (m_nMedium == SEND_MEDIUM_MOBILE)
    ShowCounter(left);
}

void CDlgSendMsg::OnInputSetFocus()
{
  KillTimer(TIMER_FLASH_CHAT);
}

void CDlgSendMsg::OnInputKillFocus()
{
  m_bSendReady = FALSE;
}

BOOL CDlgSendMsg::PreTranslateMessage(MSG* pMsg)
{
  // Enter in the input sends (Shift+Enter is a line break). The key is
  // taken here, so the sent text leaves no line break behind in the input.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_edtInput.GetSafeHwnd() &&
      (::GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    if (m_bSendReady)
      SendChatMessage(0);
    return TRUE;
  }
  return CORVDlg::PreTranslateMessage(pMsg);
}

void CDlgSendMsg::OnOK()
{
  SendChatMessage(0);
}

void CDlgSendMsg::OnSendClicked()
{
  SendChatMessage(0);
}

BOOL CDlgSendMsg::SoundsOn() const
{
  CViewContext* context = GetViewContext();
  return context == nullptr || context->GetSettingItems()->GetItemState(L"sound") != 0;
}

void CDlgSendMsg::SendChatMessage(int)
{
  CViewContext* context = GetViewContext();
  if (context == nullptr || context->GetSessionState() != VIEW_STATE_SIGNED_IN || m_pContact == nullptr)
    return;
  CString text;
  m_edtInput.GetWindowTextW(text);
  if (text.IsEmpty() || text == L"\r\n") {
    m_edtInput.SetWindowTextW(L"");
    m_bSendReady = FALSE;
    return;
  }
  IGlobalConfig2* config = context->GetConfig();
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(CDT_MESSAGE, &record) != 1 || record == nullptr)
    return;
  IUserProfile* own = context->GetOwnProfile();
  const CString ownId = own != nullptr ? own->getTavuroID() : CString();
  if (TReleaseRef<IMessage> message{RecordPart<IMessage>(record, CDT_MESSAGE)}) {
    const tagSEND_MEDIUM medium = m_nMedium == SEND_MEDIUM_MOBILE ? SEND_MEDIUM_MOBILE : SEND_MEDIUM_PC;
    message->setSendMedium(medium);
    message->setSender(ownId);
    message->setRecipient(m_pContact->getTavuroID());
    message->addRecipient(m_pContact->getTavuroID(), medium);
    message->setMessage(text);
    message->setTimeStamp(CTime::GetCurrentTime());
    message->setUnicode(false);
  }
  if (m_pEventDlg != nullptr)
    m_pEventDlg->SendViewEvent(record, EVT_SEND_MESSAGE);
  record->Release();

  if (SoundsOn())
    CSkinManager::PlaySkinSound(SKINSOUND_SEND);
  CString name;
  if (own != nullptr) {
    name = own->getFirstName() + L" " + own->getLastName();
    if (own->getFirstName().IsEmpty() && own->getLastName().IsEmpty())
      name = ownId;
  }
  AppendMessage(name, text, TRUE);
  m_bSendReady = FALSE;
  m_edtInput.SetWindowTextW(L"");
  if (m_nMedium == SEND_MEDIUM_MOBILE)
    ShowCounter(m_nCharLimit);
}

CString CDlgSendMsg::LinkAddressOfWord(const CString& word, IGlobalConfig2* config)
{
  if (config == nullptr || word.IsEmpty())
    return CString();
  // A mail address first: its host would pass as a web address too.
  if (config->IsValidEmail(word) && IsWholeMailAddress(word))
    return L"mailto:" + word;
  if (config->IsValidUrl(word) && IsWholeWebAddress(word))
    return SafeLinkAddress(word);
  return CString();
}

CString CDlgSendMsg::BuildMessageMarkup(const CString& text, IGlobalConfig2* config)
{
  CString markup;
  int position = 0;
  for (;;) {
    while (position < text.GetLength() && text[position] == L' ')
      ++position;
    if (position >= text.GetLength())
      break;
    int end = text.Find(L' ', position);
    if (end < 0)
      end = text.GetLength();
    const CString word = text.Mid(position, end - position);
    position = end;
    if (!markup.IsEmpty())
      markup += L" ";
    const CString shown = CSkinnableHTMLTextArea::EscapeText(word);
    const CString address = LinkAddressOfWord(word, config);
    if (address.IsEmpty()) {
      markup += shown;
    } else if (address.Find(L"mailto:") == 0) {
      markup += L"<a href=\"" + SkinHtmlAttribute(address) + L"\">" + shown + L"</a>";
    } else {
      // A page of another window: the view hands it to the shell.
      markup += L"<a href=\"" + SkinHtmlAttribute(address) + L"\" target=\"_blank\">" + shown + L"</a>";
    }
  }
  return markup;
}

void CDlgSendMsg::AppendMessage(CString label, CString text, BOOL outgoing)
{
  IGlobalConfig2* config = GetViewContext() != nullptr ? GetViewContext()->GetConfig() : nullptr;
  const CString markup = BuildMessageMarkup(text, config);
  const CString name = CSkinnableHTMLTextArea::EscapeText(outgoing ? label + L":" : label);
  // Each link carries its own address; the entry's record only says what
  // was clicked.
  CSkinHTMLEvent event;
  event.SetData(L"EVENTID", CHAT_ENTRY_EVENT);
  if (m_transcript.AppendText(name, markup, outgoing, &event, CHAT_ENTRY_EVENT) == 1)
    ++m_nEntries;
}

CString CDlgSendMsg::IncomingName(IMessage* message) const
{
  CString name;
  if (m_pContact != nullptr) {
    name = m_pContact->getScreenName();
    name.Trim();
    if (name.IsEmpty()) {
      name = m_pContact->getFirstName() + L" " + m_pContact->getLastName();
      name.Trim();
    }
    if (name.IsEmpty()) {
      name = m_pContact->getTavuroID();
      name.Trim();
    }
  }
  if (name.IsEmpty() && message != nullptr)
    name = message->getSender();
  return name;
}

void CDlgSendMsg::ShowIncomingMessage(IDataContainer* data)
{
  TReleaseRef<IMessage> message(data != nullptr ? RecordPart<IMessage>(data, CDT_MESSAGE) : nullptr);
  ShowIncoming(message.Get());
}

int CDlgSendMsg::ShowIncoming(IMessage* message)
{
  if (message == nullptr) {
    m_edtInput.SetFocus();
    return 0;
  }
  if (SoundsOn())
    CSkinManager::PlaySkinSound(SKINSOUND_RECV);
  m_stcTyping.SetWindowTextW(L"");
  const CString label = IncomingName(message) + L": ";
  // Addresses are the same in any letter case.
  const CString sender = message->getSender();
  if (m_pContact == nullptr || sender.CompareNoCase(m_pContact->getTavuroID()) != 0) {
    LogWrite(LOGLEVEL_WARNING, L"Chat with %s: a message from %s was not shown",
             m_pContact != nullptr ? static_cast<LPCWSTR>(m_pContact->getTavuroID()) : L"(nobody)",
             static_cast<LPCWSTR>(sender));
    return 0;
  }
  if (m_transcript.IsBrowserReady() && m_incomingQueue.IsEmpty()) {
    AppendMessage(label, message->getMessage(), FALSE);
    return 1;
  }
  if (IMessage* copy = message->Copy())
    m_incomingQueue.AddTail(copy);
  if (m_incomingQueue.GetCount() == 1)
    SetTimer(TIMER_CHAT_QUEUE, 100, nullptr);
  return 0;
}

void CDlgSendMsg::DrainQueue()
{
  if (!m_transcript.IsBrowserReady())
    return;
  KillTimer(TIMER_CHAT_QUEUE);
  while (!m_incomingQueue.IsEmpty()) {
    IMessage* message = m_incomingQueue.RemoveHead();
    AppendMessage(IncomingName(message) + L": ", message->getMessage(), FALSE);
    message->Release();
  }
}

void CDlgSendMsg::ClearQueue()
{
  while (!m_incomingQueue.IsEmpty())
    m_incomingQueue.RemoveHead()->Release();
}

void CDlgSendMsg::ClearConversation()
{
  m_transcript.ResetText();
}

void CDlgSendMsg::ProcessEvent(CSkinHTMLEvent* pEvent)
{
  if (pEvent == nullptr)
    return;
  CString address;
  if (pEvent->GetData(L"URL", address) && !address.IsEmpty())
    OpenLinkAddress(GetSafeHwnd(), address);
}

void CDlgSendMsg::ScrollTranscript()
{
  if (m_transcript.GetSafeHwnd() != nullptr)
    m_transcript.ScrollDown();
}

void CDlgSendMsg::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  ScrollTranscript();
  if (m_bFocusOnShow) {
    m_edtInput.SetFocus();
    m_bFocusOnShow = FALSE;
  }
}

void CDlgSendMsg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  CORVDlg::OnActivate(nState, pWndOther, bMinimized);
  m_bSendReady = TRUE;
  if (nState != WA_INACTIVE)
    ScrollTranscript();
}

void CDlgSendMsg::OnSize(UINT nType, int cx, int cy)
{
  CORVDlg::OnSize(nType, cx, cy);
  if (nType == SIZE_RESTORED) {
    // Back from the task bar: everything paints anew.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ScrollTranscript();
  }
}

void CDlgSendMsg::OnSysCommand(UINT nID, LPARAM lParam)
{
  CORVDlg::OnSysCommand(nID, lParam);
  const UINT command = nID & 0xFFF0;
  if (command == SC_RESTORE)
    return;
  if (command == SC_MOVE)
    KeepInWorkArea(this);
  ScrollTranscript();
}

void CDlgSendMsg::OnSetFocus(CWnd* pOldWnd)
{
  CORVDlg::OnSetFocus(pOldWnd);
  FLASHWINFO flash = {sizeof(FLASHWINFO), GetSafeHwnd(), FLASHW_STOP, 0, 0};
  ::FlashWindowEx(&flash);
}

LRESULT CDlgSendMsg::OnHelp(WPARAM, LPARAM)
{
  return TRUE;
}

void CDlgSendMsg::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == TIMER_CHAT_QUEUE) {
    DrainQueue();
  } else if (nIDEvent == TIMER_FLASH_CHAT) {
    KillTimer(TIMER_FLASH_CHAT);
    FLASHWINFO flash = {sizeof(FLASHWINFO), GetSafeHwnd(), FLASHW_TRAY, 5, 0};
    ::FlashWindowEx(&flash);
  }
  CORVDlg::OnTimer(nIDEvent);
}

void CDlgSendMsg::OnCancel()
{
  ShowWindow(SW_HIDE);
  m_edtInput.SetWindowTextW(L"");
}

void CDlgSendMsg::OnDestroy()
{
  DetachPluginToolbar();
  m_transcript.UnregisterEventHandler();
  m_adsBanner.UnregisterEventHandler();
  KillTimer(TIMER_CHAT_QUEUE);
  KillTimer(TIMER_FLASH_CHAT);
  if (m_pContact != nullptr) {
    m_pContact->Release();
    m_pContact = nullptr;
  }
  CORVDlg::OnDestroy();
}
