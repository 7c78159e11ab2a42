// The main window's sign-in, its three views, the own status, the idle
// status, the search and the commands of its toolbar and menus.
#include "UI/Shell/CDlgMain.h"
#include <iterator>
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Controls/SkinLinks.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CMenuStatusMgr.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/IdleDetection.h"
#include "UI/Shell/ViewIds.h"

namespace {

// The controls of each view.
const UINT s_signInControls[] = {IDC_MAIN_ID_LABEL, IDC_MAIN_PASSWORD_LABEL, IDC_MAIN_ID,       IDC_MAIN_PASSWORD,
                                 IDC_MAIN_REMEMBER, IDC_MAIN_AUTO_SIGN_IN,    IDC_MAIN_HIDDEN,   IDC_MAIN_SIGN_IN,
                                 IDC_MAIN_FORGOT,   IDC_MAIN_REGISTER,        IDC_MAIN_DIVIDER};
const UINT s_connectingControls[] = {IDC_MAIN_LOADER, IDC_MAIN_CANCEL, IDC_MAIN_CONNECTING};
const UINT s_signedInControls[] = {IDC_MAIN_TOOLBAR, IDC_MAIN_BUDDY_LIST, IDC_MAIN_STATUS,
                                   IDC_MAIN_SEARCH,  IDC_MAIN_NAME,       IDC_MAIN_CREDITS};

// The code typed as an id that turns the logs on instead of signing in:
// four symbols outside ASCII and a digit, compared without regard to case.
const wchar_t kDiagnosticCode[] = L"\u00a7\u00b6\u00a4\u00b5" L"7";

// Texts of DIALOG 8 and of the message box.
const int kTextWalletLogin = 23;
const int kTextWalletLogout = 24;
const int kTextInvisible = 27;
const int kMessageBoxEmptyFields = 15;
// Rows of the status legend (DIALOG 6).
const int kLegendAvailable = 1;
const int kLegendAway = 2;
const int kLegendBusy = 3;
const int kLegendIdle = 4;
const int kLegendOffline = 6;

// Status image of the buddy list by the own status.
int StatusImageIndex(int status)
{
  switch (status) {
  case STATUS_AWAY:
    return CBuddyList::STATUSINDEX_AWAY;
  case STATUS_BUSY:
    return CBuddyList::STATUSINDEX_BUSY;
  case STATUS_IDLE:
    return CBuddyList::STATUSINDEX_IDLE;
  case STATUS_OFFLINE:
  case STATUS_INVISIBLE:
    return CBuddyList::STATUSINDEX_OFFLINE;
  default:
    return CBuddyList::STATUSINDEX_AVAILABLE;
  }
}

// The custom statuses of the status menu that are saved with the account:
// every custom item of each status, as the menu hands them out.
struct CUSTOM_RANGE {
  UINT first;
  UINT last;
  tagSTATUS status;
};
const CUSTOM_RANGE s_customRanges[] = {
    {STATUS_ITEM_AVAILABLE + 1, STATUS_ITEM_AVAILABLE + STATUS_CUSTOM_COUNT, STATUS_AVAILABLE},
    {STATUS_ITEM_BUSY + 1, STATUS_ITEM_BUSY + STATUS_CUSTOM_COUNT, STATUS_BUSY},
    {STATUS_ITEM_AWAY + 1, STATUS_ITEM_AWAY + STATUS_CUSTOM_COUNT, STATUS_AWAY},
};

} // namespace

// ---- Views -------------------------------------------------------------------

void CDlgMain::ShowControls(const UINT* ids, int count, int nCmdShow)
{
  for (int i = 0; i < count; ++i)
    if (HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(ids[i])))
      ::ShowWindow(control, nCmdShow);
}

BOOL CDlgMain::LoadDefaultAccountInto(IUserProfile* profile) const
{
  IGlobalConfig2* config = Config();
  return profile != nullptr && config != nullptr && config->LoadDefaultAccount(profile) != 0;
}

BOOL CDlgMain::IsAutoStartOn() const
{
  CONFIG_VALUE autoStart;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_AUTOSTART, &autoStart);
  return autoStart.flag ? TRUE : FALSE;
}

void CDlgMain::ShowSignInPanel(BOOL show)
{
  BOOL loaded = FALSE;
  if (show) {
    ShowSignedInPanel(SW_HIDE);
    ShowConnecting(FALSE);
    TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
    TReleaseRef<IUserProfile> account(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
    if (account && LoadDefaultAccountInto(account.Get())) {
      loaded = TRUE;
      m_strSavedId = account->getTavuroID();
      m_strSavedPassword = account->getPassword();
      // The id first: a change of the id empties the password.
      m_edtId.SetWindowTextW(m_strSavedId);
      m_edtPassword.SetWindowTextW(m_strSavedPassword);
      m_chkRemember.SetCheck(BST_CHECKED);
      m_chkAutoSignIn.SetCheck(IsAutoStartOn() ? BST_CHECKED : BST_UNCHECKED);
    }
    m_nSignInPanelReady = 1;
  }
  ShowControls(s_signInControls, static_cast<int>(std::size(s_signInControls)), show ? SW_SHOW : SW_HIDE);
  if (m_searchBar.m_hWnd != nullptr)
    m_searchBar.Reset();
  if (show) {
    if (loaded)
      m_btnSignIn.SetFocus();
    else
      m_edtId.SetFocus();
  }
}

void CDlgMain::ShowConnecting(BOOL show)
{
  if (show) {
    if (m_nSignInPanelReady)
      ShowSignInPanel(FALSE);
    CTavuroViewLayer* layer = m_pViewContext != nullptr ? m_pViewContext->GetViewLayer() : nullptr;
    if (layer != nullptr && layer->GetFlags() != VIEW_STATE_CONNECTING)
      layer->SetFlags(VIEW_STATE_CONNECTING);
    StartLoaderAnimation();
  }
  ShowControls(s_connectingControls, static_cast<int>(std::size(s_connectingControls)), show ? SW_SHOW : SW_HIDE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (m_btnCancel.m_hWnd != nullptr && m_btnCancel.IsWindowVisible())
    m_btnCancel.SetFocus();
}

void CDlgMain::StartLoaderAnimation()
{
  if (m_picLoader.m_hWnd == nullptr || m_picLoader.IsInitialized())
    return;
  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* skin = skins != nullptr ? skins->GetSkinData() : nullptr;
  if (skin == nullptr)
    return;
  if (m_picLoader.Load(skin->GetSkinPath() + L"\\loader.gif"))
    m_picLoader.Draw();
}

void CDlgMain::ShowSignedInPanel(BOOL show)
{
  const int nCmdShow = static_cast<int>(show);
  ShowControls(s_signedInControls, static_cast<int>(std::size(s_signedInControls)), nCmdShow);
  if (m_lnkWallet.m_hWnd != nullptr)
    m_lnkWallet.ShowWindow(HasWallet() ? nCmdShow : SW_HIDE);
  if (m_lnkWallet2.m_hWnd != nullptr)
    m_lnkWallet2.ShowWindow(SW_HIDE);
  if (nCmdShow == SW_HIDE)
    return;
  ShowConnecting(FALSE);
  if (m_nSignInPanelReady)
    ShowSignInPanel(FALSE);
  if (m_searchBar.m_hWnd != nullptr)
    m_searchBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CreateAvatarView();
  SetTimer(TIMER_AVATAR_POLL, 3000, nullptr);
}

void CDlgMain::ShowBuddyList()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  CMenuStatusMgr* menus = Menus();
  if (menus != nullptr)
    menus->EnableMenus(1, own != nullptr && own->isUnifiedAccount() ? 1 : 0);
  m_buddyList.FillFromList(m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr);
  if (CViewDlgEvent* events = GetEventDialog())
    events->WriteUiLog(L"BuddyList DISPLAYED");
  ShowWindow(SW_SHOW);
  SetTrayIconState(1);
  if (menus != nullptr)
    SetMenu(menus->GetMenu(MENU_MAIN));
  ShowSignedInPanel(SW_SHOW);
}

void CDlgMain::RefreshOwnProfile()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  if (own == nullptr)
    return;
  CString name = own->getFirstName() + L" " + own->getLastName();
  name.Trim();
  if (name.IsEmpty())
    name = own->getTavuroID();
  m_strStatusText = own->getStatusMessage();
  m_btnName.SetWindowTextW(name);
  SetStatusDisplay(own->getStatus(), own->getStatusMessage());
}

CString CDlgMain::StatusName(int status) const
{
  // The status legend's rows, in the pack's language.
  int row = 0;
  switch (status) {
  case STATUS_AVAILABLE:
    row = kLegendAvailable;
    break;
  case STATUS_AWAY:
    row = kLegendAway;
    break;
  case STATUS_BUSY:
    row = kLegendBusy;
    break;
  case STATUS_IDLE:
    row = kLegendIdle;
    break;
  case STATUS_OFFLINE:
    row = kLegendOffline;
    break;
  default:
    return CString();
  }
  return PackString(DLG_LEGEND, row);
}

CString CDlgMain::PackString(UINT dialog, int index) const
{
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  const CStringArray* strings = language != nullptr ? language->GetDialogStrings(dialog) : nullptr;
  return strings != nullptr && index >= 0 && index < strings->GetSize() ? (*strings)[index] : CString();
}

void CDlgMain::SetStatusDisplay(int status, CString text)
{
  m_strStatusText = text;
  const int index = StatusImageIndex(status);
  CString label = text;
  if (label.IsEmpty())
    label = StatusName(status);
  if (label.IsEmpty())
    label = m_buddyList.GetStatusName(index);
  if (status == STATUS_INVISIBLE)
    label = DialogString(kTextInvisible);
  if (m_btnName.m_hWnd == nullptr)
    return;
  HBITMAP image = m_buddyList.GetStatusImage(index);
  if (image != nullptr) {
    const CRect cell(0, 0, 16, 16);
    m_btnName.SetImages(&image, cell, cell, cell, cell, TRUE);
  }
  m_btnStatus.SetWindowTextW(label);
  m_btnStatus.Invalidate();
}

void CDlgMain::SetOwnNameText(CString text)
{
  if (m_btnName.m_hWnd != nullptr)
    m_btnName.SetWindowTextW(text);
}

BOOL CDlgMain::IsSignInHidden()
{
  return m_chkHidden.m_hWnd != nullptr && m_chkHidden.GetCheck() == BST_CHECKED;
}

int CDlgMain::GetIdleMinutes()
{
  return m_nIdleTimeout / 60000;
}

IBuddyListCtrl* CDlgMain::GetBuddyListCtrl()
{
  return m_buddyList.m_hWnd != nullptr ? &m_buddyList : nullptr;
}

IBuddyProfile* CDlgMain::GetSelectedContact()
{
  return m_buddyList.m_hWnd != nullptr ? m_buddyList.GetSelectedContact() : nullptr;
}

IBuddyList* CDlgMain::GetBlockedRecord()
{
  return m_buddyList.GetBlocked();
}

// ---- Signing in ----------------------------------------------------------------

CString CDlgMain::RewriteSignInId(CString id) const
{
  // A name, "@" and a domain with a dot signs in with "+" for every "@".
  const int at = id.Find(L'@');
  if (at > 0 && id.Find(L'.', at + 1) > at)
    id.Replace(L"@", L"+");
  return id;
}

void CDlgMain::RunDiagnosticMode()
{
  CViewContext::StartUiLog(Config());
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendViewEvent(nullptr, EVT_ENABLE_LOGS);
  m_edtId.SetWindowTextW(L"");
  ShowSysMsg(this, L"Logs enabled!", L"Tavuro Talk", TRUE, 3);
}

void CDlgMain::OnSignInCommand()
{
  CloseChildWindows();
  if (m_btnCancel.m_hWnd != nullptr && m_btnCancel.IsWindowVisible()) {
    OnCancelConnect();
    return;
  }
  if (!m_nSignInPanelReady)
    return;
  CString id;
  m_edtId.GetWindowTextW(id);
  if (id.CompareNoCase(kDiagnosticCode) == 0) {
    RunDiagnosticMode();
    return;
  }
  CString password;
  m_edtPassword.GetWindowTextW(password);
  int shortest = 10;
  ReadUiIniInt(L"char_limits", L"PASSWORD_MIN_CHARS", shortest);
  if (!id.IsEmpty() && !password.IsEmpty() && password.GetLength() < shortest) {
    m_edtPassword.SetFocus();
    return;
  }
  if (id.IsEmpty() || password.IsEmpty()) {
    CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
    ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kMessageBoxEmptyFields) : CString(),
               DialogString(0), TRUE, 3);
    m_edtId.SetFocus();
    return;
  }
  SaveAccountSettings();
  if (m_pTypedAccount != nullptr) {
    m_pTypedAccount->setTavuroID(id);
    m_pTypedAccount->setPassword(password);
  }
  const int status = IsSignInHidden() ? STATUS_OFFLINE : STATUS_AVAILABLE;
  CViewDlgEvent* events = GetEventDialog();
  if (m_pViewContext != nullptr && m_pViewContext->GetSessionState() == VIEW_STATE_SIGNED_IN) {
    CXMLData* language = m_pViewContext->GetCurrentLanguage();
    const CString key = L"PC-LOGOUT-OK";
    const int answer = language != nullptr ? ShowSysMsg(this, language->GetSysMsgText(key), language->GetSysMsgHeader(key),
                                                        FALSE, language->GetSysMsgType(key))
                                           : IDCANCEL;
    if (answer != IDOK) {
      m_edtId.SetWindowTextW(L"");
      return;
    }
    if (events != nullptr)
      events->RequestLogout();
  }
  if (events != nullptr)
    events->RequestLogin(RewriteSignInId(id), password, status);
  ShowConnecting(TRUE);
  m_edtId.SetWindowTextW(L"");
  m_edtPassword.SetWindowTextW(L"");
}

void CDlgMain::SaveAccountSettings()
{
  IGlobalConfig2* config = Config();
  TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> account(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (config == nullptr || !account)
    return;
  CString id;
  CString password;
  m_edtId.GetWindowTextW(id);
  m_edtPassword.GetWindowTextW(password);
  config->LoadAccountStatuses(id, account.Get());
  account->setTavuroID(id);
  account->setPassword(password);
  // The account becomes the default one, with its password, exactly when
  // "remember" is checked; unchecked, the configuration keeps no password
  // for it.
  const int remember = m_chkRemember.GetCheck() == BST_CHECKED ? 1 : 0;
  config->SaveAccount(account.Get(), remember, 0);
  // The configuration writes the Run value itself, in its one form.
  CONFIG_VALUE autoStart;
  autoStart.type = CFGVAL_BOOL;
  autoStart.flag = m_chkAutoSignIn.GetCheck() == BST_CHECKED;
  config->SetSetting(SETTING_AUTOSTART, autoStart);
}

void CDlgMain::AutoSignIn()
{
  if (!IsAutoStartOn())
    return;
  TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> account(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  if (!account || !LoadDefaultAccountInto(account.Get()))
    return;
  CString id;
  CString password;
  m_edtId.GetWindowTextW(id);
  m_edtPassword.GetWindowTextW(password);
  if (!id.IsEmpty() && !password.IsEmpty())
    OnSignInCommand();
}

void CDlgMain::OnCancelConnect()
{
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendViewEvent(nullptr, EVT_CANCEL_CONNECT);
  ShowSignInPanel(TRUE);
}

void CDlgMain::OnOK()
{
  // Enter where the dialog names no default button of its own: the sign-in
  // button's command, while that button is on screen.
  if (m_btnSignIn.m_hWnd != nullptr && m_btnSignIn.IsWindowVisible() && m_btnSignIn.IsWindowEnabled())
    OnSignInCommand();
}

void CDlgMain::OnCancel()
{
  // Escape (handled before it becomes this command) and the cancel command
  // never sign in; the window only goes out of sight.
  HideOrMinimize();
}

void CDlgMain::OnRememberClicked()
{
  if (m_chkRemember.GetCheck() != BST_CHECKED)
    m_chkAutoSignIn.SetCheck(BST_UNCHECKED);
}

void CDlgMain::OnAutoSignInClicked()
{
  if (m_chkAutoSignIn.GetCheck() == BST_CHECKED)
    m_chkRemember.SetCheck(BST_CHECKED);
}

void CDlgMain::OnIdChange()
{
  if (m_edtPassword.m_hWnd != nullptr)
    m_edtPassword.SetWindowTextW(L"");
}

void CDlgMain::OnIdKillFocus()
{
  CString id;
  m_edtId.GetWindowTextW(id);
  if (!m_strSavedId.IsEmpty() && id.CompareNoCase(m_strSavedId) == 0)
    m_edtPassword.SetWindowTextW(m_strSavedPassword);
}

// ---- Status ----------------------------------------------------------------------

void CDlgMain::OnStatusButton()
{
  OpenStatusMenu();
}

void CDlgMain::OpenStatusMenu()
{
  CMenuStatusMgr* menus = Menus();
  CMenu* status = menus != nullptr ? menus->GetMenu(MENU_STATUS) : nullptr;
  if (status == nullptr || m_btnStatus.m_hWnd == nullptr)
    return;
  CRect rect;
  m_btnStatus.CWnd::GetWindowRect(&rect);
  status->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
}

void CDlgMain::SaveCustomStatuses()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  IGlobalConfig2* config = Config();
  CMenuStatusMgr* menus = Menus();
  if (own == nullptr || config == nullptr)
    return;
  TReleaseRef<IUserProfile_01> part(RecordPart<IUserProfile_01>(own, CDT_USER_PROFILE_01));
  CMenu* status = menus != nullptr ? menus->GetMenu(MENU_STATUS) : nullptr;
  if (part && status != nullptr) {
    const int count = static_cast<int>(status->GetMenuItemCount());
    for (int pos = 0; pos < count; ++pos) {
      const UINT id = status->GetMenuItemID(pos);
      for (const CUSTOM_RANGE& range : s_customRanges) {
        if (id < range.first || id > range.last)
          continue;
        part->AddStatus(new eSAVED_STATUS(range.status, menus->StatusItemText(id), static_cast<int>(id),
                                          static_cast<int>(id) == menus->GetCurrentStatusItem()));
      }
    }
  }
  TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> account(RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE));
  const BOOL isDefault = account && LoadDefaultAccountInto(account.Get()) && account->getTavuroID() == own->getTavuroID();
  config->SaveAccount(own, isDefault ? 1 : 0, 1);
}

// ---- Idle --------------------------------------------------------------------------

void CDlgMain::EnableIdleWatch(BOOL enable)
{
  if (!enable) {
    KillTimer(TIMER_IDLE_WATCH);
    RemoveIdleHooks();
    return;
  }
  InstallIdleHooks(CSkinManager::GetInstanceHandle());
  SetTimer(TIMER_IDLE_WATCH, 1000, nullptr);
}

void CDlgMain::OnIdleTimer()
{
  IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr;
  const unsigned threshold = static_cast<unsigned>(m_nIdleTimeout / 1000);
  const unsigned idle = GetIdleSeconds();
  CViewDlgEvent* events = GetEventDialog();
  if (idle > threshold && m_nAutoIdle == 0 && own != nullptr) {
    const int status = own->getStatus();
    if (status != STATUS_AVAILABLE && status != STATUS_BUSY && status != STATUS_AWAY)
      return;
    m_strSavedStatusText = own->getStatusMessage();
    m_nSavedStatus = status;
    SetStatusDisplay(STATUS_IDLE, CString());
    own->setStatus(STATUS_IDLE);
    if (events != nullptr)
      events->SendStatusChange(own);
    m_nAutoIdle = 1;
  } else if (idle <= threshold && GetIdleSeconds() == 0 && m_nAutoIdle == 1) {
    if (own != nullptr) {
      SetStatusDisplay(m_nSavedStatus, m_strSavedStatusText);
      own->setStatus(static_cast<tagSTATUS>(m_nSavedStatus));
      own->setStatusMessage(m_strSavedStatusText);
      if (events != nullptr)
        events->SendStatusChange(own);
    }
    m_nAutoIdle = 0;
  }
}

// ---- Search and the buddy list -------------------------------------------------------

LRESULT CDlgMain::OnSearchTextChanged(WPARAM wParam, LPARAM)
{
  const CString text = wParam != 0 ? *reinterpret_cast<const CString*>(wParam) : CString();
  if (text.IsEmpty()) {
    m_buddyList.RemoveViewStyle(BLVS_FLAT | BLVS_GROUPS);
    m_buddyList.SetViewStyles(BLVS_SHOWOFFLINE);
  } else {
    m_buddyList.SendMessage(WM_VSCROLL, SB_TOP, 0);
    m_buddyList.Filter(text);
  }
  return 0;
}

LRESULT CDlgMain::OnSearchCleared(WPARAM, LPARAM)
{
  return 0;
}

LRESULT CDlgMain::OnSearchKeyDown(WPARAM wParam, LPARAM)
{
  if (wParam != VK_DOWN && wParam != VK_UP && wParam != VK_RETURN)
    return 0;
  if (m_buddyList.m_hWnd == nullptr)
    return 0;
  if (GetSelectedContact() != nullptr) {
    m_buddyList.PostMessage(WM_KEYDOWN, wParam, 0);
  } else if (CSkinnableButton* first = m_buddyList.GetButton(0)) {
    // The first row shown, selected as a click selects it.
    m_buddyList.SetSelectedBtn(first->GetCustomControlID());
  }
  return 0;
}

LRESULT CDlgMain::OnBuddyListActivate(WPARAM, LPARAM)
{
  IBuddyProfile* contact = GetSelectedContact();
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (contact != nullptr && dialogs != nullptr)
    dialogs->PopupChatWindow(0, contact->getTavuroID(), nullptr);
  return 0;
}

LRESULT CDlgMain::OnToggleOfflineView(WPARAM, LPARAM)
{
  if ((m_buddyList.GetViewStyles() & BLVS_SHOWOFFLINE) != 0) {
    m_buddyList.RemoveViewStyle(BLVS_SHOWOFFLINE);
    m_nOfflineView = 0;
  } else {
    m_buddyList.SetViewStyles(BLVS_SHOWOFFLINE);
    m_nOfflineView = 1;
  }
  return 0;
}

// ---- Toolbar, menus, wallet ---------------------------------------------------------

void CDlgMain::OnAddBuddy()
{
  if (CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr)
    dialogs->ShowDialog(DLG_ADD_BUDDY, SW_SHOW, nullptr);
}

void CDlgMain::OnSendTo()
{
  if (CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr)
    dialogs->ShowDialog(DLG_UPAK, SW_SHOW, nullptr);
}

void CDlgMain::OnPaidServices()
{
  CONFIG_VALUE address;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_PAIDSVCS_URL, &address);
  // The address comes from the settings file: only a web or mail address
  // reaches the shell.
  if (!address.text.IsEmpty())
    OpenLinkAddress(m_hWnd, address.text);
}

void CDlgMain::OnRetrievePassword()
{
  if (CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr)
    dialogs->ShowDialog(DLG_RETRIEVE_PASSWORD, SW_SHOW, nullptr);
}

void CDlgMain::OnMenuCommand(UINT nID)
{
  CMenuStatusMgr* menus = Menus();
  if (menus == nullptr)
    return;
  int dialogId = 0;
  menus->FindMenuItem(nID, &dialogId, nullptr);
  CViewDlgEvent* events = GetEventDialog();
  if (dialogId == DLG_CREDITS) {
    if (events != nullptr)
      events->SendWebRequest(L"credits_get", nullptr);
  } else if (dialogId == DLG_MSG_ARCHIVE) {
    if (events != nullptr)
      events->SendWebRequest(L"archive_get_all", nullptr);
  } else {
    menus->OnMainMenuCommand(nID, m_pViewContext);
  }
}

LRESULT CDlgMain::OnWalletLogin(WPARAM, LPARAM)
{
  if (CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr)
    dialogs->ShowDialog(DLG_WALLET_LOGIN, SW_SHOW, nullptr);
  return 0;
}

LRESULT CDlgMain::OnWalletLogout(WPARAM, LPARAM)
{
  m_strWalletLinkText = DialogString(kTextWalletLogin);
  m_lnkWallet.SetWindowTextW(m_strWalletLinkText);
  if (IUserProfile* own = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr) {
    own->SetWalletId(CString());
    own->SetWalletPassword(CString());
  }
  return 0;
}

LRESULT CDlgMain::OnWalletSignedIn(WPARAM, LPARAM)
{
  m_lnkWallet.SetWindowTextW(DialogString(kTextWalletLogout));
  return 0;
}

LRESULT CDlgMain::OnShowCredits(WPARAM, LPARAM)
{
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendWebRequest(L"credits_get", nullptr);
  return 0;
}

// ---- Timers --------------------------------------------------------------------------

void CDlgMain::HideCardWhenMouseLeft()
{
  CRect window;
  CWnd::GetWindowRect(&window);
  if (window.left == 0 || window.top == 0)
    return;
  POINT cursor = {};
  ::GetCursorPos(&cursor);
  const CRect tip = m_buddyList.GetTipArea();
  const bool inWindow = cursor.x >= window.left && cursor.x <= window.right && cursor.y >= window.top &&
                        cursor.y <= window.bottom;
  const bool inTip =
      cursor.x >= tip.left && cursor.x <= tip.right && cursor.y >= tip.top && cursor.y <= tip.bottom;
  if (!inWindow && !inTip)
    m_buddyList.OnToolTipHide();
}

void CDlgMain::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == TIMER_IDLE_WATCH) {
    OnIdleTimer();
  } else if (nIDEvent == TIMER_AVATAR_POLL) {
    IHtmlView* avatar = m_wndAvatar.m_hWnd != nullptr ? HtmlViewFromWindow(m_wndAvatar.m_hWnd) : nullptr;
    KillTimer(TIMER_AVATAR_POLL);
    if (avatar == nullptr || avatar->GetReadyState() != 4)
      SetTimer(TIMER_AVATAR_POLL, 3000, nullptr);
  }
  if (m_buddyList.m_hWnd != nullptr)
    HideCardWhenMouseLeft();
  CORVDlg::OnTimer(nIDEvent);
}
