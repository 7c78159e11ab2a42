// The alerts preference page.
#include "UI/Dialogs/CPrefsAlertPage.h"
#include "Shared/IBuddyList.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IMessage.h"
#include "UI/Dialogs/DialogListPlace.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

namespace {

void SortTexts(CStringArray& texts)
{
  for (INT_PTR i = 1; i < texts.GetSize(); ++i)
    for (INT_PTR j = i; j > 0 && texts[j - 1].Compare(texts[j]) > 0; --j) {
      CString swap = texts[j - 1];
      texts[j - 1] = texts[j];
      texts[j] = swap;
    }
}

BOOL SameTexts(const CStringArray& a, const CStringArray& b)
{
  if (a.GetSize() != b.GetSize())
    return FALSE;
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i])
      return FALSE;
  return TRUE;
}

void CopyTexts(const CStringArray& from, CStringArray& to)
{
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i)
    to.Add(from[i]);
}

} // namespace

IMPLEMENT_DYNAMIC(CPrefsAlertPage, CORVPrefPage)

BEGIN_MESSAGE_MAP(CPrefsAlertPage, CORVPrefPage)
  ON_BN_CLICKED(CPrefsAlertPage::IDC_DEFAULT_MESSAGE, &CPrefsAlertPage::OnDefaultMessage)
  ON_BN_CLICKED(CPrefsAlertPage::IDC_OWN_MESSAGE, &CPrefsAlertPage::OnOwnMessage)
  ON_BN_CLICKED(CPrefsAlertPage::IDC_ALERTS_ON, &CPrefsAlertPage::OnAlertsOn)
  ON_EN_CHANGE(CPrefsAlertPage::IDC_MESSAGE, &CPrefsAlertPage::OnMessageChange)
END_MESSAGE_MAP()

CPrefsAlertPage::CPrefsAlertPage(CViewContext* context) : CORVPrefPage(PREFPAGE_ALERTS, context) {}

void CPrefsAlertPage::DoDataExchange(CDataExchange* pDX)
{
  CORVPrefPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALERTS_ON, m_on);
  DDX_Control(pDX, IDC_DEFAULT_MESSAGE, m_default);
  DDX_Control(pDX, IDC_OWN_MESSAGE, m_own);
  DDX_Control(pDX, IDC_MESSAGE, m_message);
  DDX_Control(pDX, IDC_CHARS_LEFT, m_counter);
}

BOOL CPrefsAlertPage::OnInitDialog()
{
  CORVPrefPage::OnInitDialog();
  m_message.SetLimitText(kMessageLimit);
  CreateListInPlace(this, IDC_CONTACTS, m_list, BLCT_CHECKLIST);
  if (CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr) {
    SetWindowTextW(language->GetDialogCaption(PREFPAGE_ALERTS));
    // A pack with fewer strings leaves the template's texts in place.
    if (const CStringArray* strings = language->GetDialogStrings(PREFPAGE_ALERTS)) {
      CSkinnableButton* labelled[3] = {&m_on, &m_default, &m_own};
      for (INT_PTR i = 1; i <= 3 && i < strings->GetSize(); ++i)
        labelled[i - 1]->SetWindowTextW(strings->GetAt(i));
      if (strings->GetSize() > 4)
        m_strSuffix = strings->GetAt(4);
    }
  }
  ShowCounter();
  m_list.SetViewStyles(m_list.GetViewStyles() | BLVS_GROUPS);
  OnPageSelected();
  return TRUE;
}

CString CPrefsAlertPage::NameOf(IBuddyProfile* contact)
{
  CString name = contact->getScreenName();
  name.Trim();
  if (!name.IsEmpty())
    return name;
  CString first = contact->getFirstName();
  first.Trim();
  name = first.IsEmpty() ? contact->getLastName() : first + L" " + contact->getLastName();
  if (!name.IsEmpty())
    return name;
  return contact->getTavuroID();
}

void CPrefsAlertPage::ShowCounter()
{
  CString text;
  m_message.GetWindowTextW(text);
  CString counter;
  counter.Format(L"%d %s", kMessageLimit - text.GetLength(), (LPCWSTR)m_strSuffix);
  m_counter.SetWindowTextW(counter);
}

void CPrefsAlertPage::OnPageSelected()
{
  if (m_hWnd == nullptr)
    return;
  RefreshBuddyList();
  ApplyRecord(TRUE);
  // The record holds what this session last heard; a change made
  // elsewhere shows once the server's answers come.
  CTavuroViewLayer* layer = m_pViewContext != nullptr ? m_pViewContext->GetViewLayer() : nullptr;
  if (layer != nullptr && layer->GetFlags() == VIEW_STATE_SIGNED_IN && m_nPending == 0) {
    SendCall(L"alert_get_settings", nullptr);
    SendCall(L"alert_get_list", nullptr);
  }
}

void CPrefsAlertPage::EnableAlertControls(BOOL enable)
{
  m_message.EnableWindow(enable && m_own.GetCheck() == BST_CHECKED);
  m_default.EnableWindow(enable);
  m_own.EnableWindow(enable);
  if (m_list.GetSafeHwnd() != nullptr) {
    m_list.EnableWindow(enable);
    m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void CPrefsAlertPage::RefreshBuddyList()
{
  if (m_list.GetSafeHwnd() == nullptr || m_pViewContext == nullptr)
    return;
  // What the user checked and has not saved survives the rebuild.
  CStringArray kept;
  const BOOL userChange = ListHasUserChange();
  if (userChange)
    CheckedRecipients(kept);
  if (m_list.GetItemCount() != 0)
    m_list.RemoveAll();
  m_keys.RemoveAll();
  CViewDlgMgr* dialogs = m_pViewContext->GetDialogManager();
  IBuddyList* contacts = m_pViewContext->GetBuddyList();
  if (dialogs != nullptr && dialogs->GetDialog(DLG_MAIN) != nullptr && contacts != nullptr) {
    CBuddyPtrList copy;
    contacts->getList(copy);
    for (POSITION pos = copy.GetHeadPosition(); pos != nullptr;) {
      IBuddyProfile* contact = copy.GetNext(pos);
      if (contact == nullptr || !contact->isUnifiedAccount())
        continue;
      if (m_list.AddItem(NameOf(contact), contact->getTavuroID(), L"", 0, 0))
        m_keys.Add(contact->getTavuroID());
    }
    contacts->clearCopyOfList(copy);
  }
  if (userChange)
    ApplyRecipients(kept);
  else
    ApplyRecord(FALSE);
}

void CPrefsAlertPage::CheckedRecipients(CStringArray& out)
{
  out.RemoveAll();
  for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) {
    CBtnListData record;
    CSkinnableButton* button = m_list.GetButton(0, m_keys[i], record);
    if (button != nullptr && button->GetCheck() == BST_CHECKED)
      out.Add(m_keys[i]);
  }
  SortTexts(out);
}

void CPrefsAlertPage::ApplyRecipients(const CStringArray& ids)
{
  for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) {
    BOOL checked = FALSE;
    for (INT_PTR j = 0; j < ids.GetSize() && !checked; ++j)
      checked = ids[j].CompareNoCase(m_keys[i]) == 0;
    CBtnListData record;
    if (CSkinnableButton* button = m_list.GetButton(0, m_keys[i], record))
      button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
  }
}

BOOL CPrefsAlertPage::ListHasUserChange()
{
  CStringArray checked;
  CheckedRecipients(checked);
  return !SameTexts(checked, m_shown.recipients);
}

BOOL CPrefsAlertPage::SettingsHaveUserChange()
{
  CString text;
  m_message.GetWindowTextW(text);
  const BOOL box = m_on.GetCheck() == BST_CHECKED;
  return box != m_shown.on || text.CompareNoCase(m_shown.message) != 0;
}

void CPrefsAlertPage::ShowStoredAlert()
{
  ApplyRecord(TRUE);
}

void CPrefsAlertPage::ApplyRecord(BOOL force)
{
  IMessage* alert = m_pViewContext != nullptr ? m_pViewContext->GetAlertRecord() : nullptr;
  if (alert == nullptr || m_hWnd == nullptr || (!force && m_nPending > 0))
    return;
  if (force || !SettingsHaveUserChange()) {
    const int status = alert->getStatus();
    const CString message = alert->getMessage();
    m_on.SetCheck(status == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_default.SetCheck(message.IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
    m_own.SetCheck(message.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
    m_message.SetWindowTextW(message);
    EnableAlertControls(status != 0);
    m_shown.on = status == 1;
    m_shown.message = message;
  }
  if (force || !ListHasUserChange()) {
    CStringArray stored;
    if (CRecipientList* ids = alert->getRecipient(SEND_MEDIUM_MOBILE))
      for (POSITION pos = ids->GetHeadPosition(); pos != nullptr;)
        stored.Add(ids->GetNext(pos));
    ApplyRecipients(stored);
    CheckedRecipients(m_shown.recipients);
  }
}

void CPrefsAlertPage::OnAlertRecordChanged()
{
  ApplyRecord(FALSE);
}

void CPrefsAlertPage::OnAlertCallAnswered(CString call, BOOL success)
{
  if (m_nPending > 0)
    --m_nPending;
  IMessage* alert = m_pViewContext != nullptr ? m_pViewContext->GetAlertRecord() : nullptr;
  const BOOL settings = call.CompareNoCase(L"alert_set_settings") == 0;
  if (success && settings && m_bSentSettings) {
    // Saved: the page's values are the record's now.
    m_shown.on = m_sent.on;
    m_shown.message = m_sent.message;
    if (alert != nullptr) {
      alert->SetStatus(m_sent.on ? 1 : 0);
      alert->setMessage(m_sent.message);
    }
  } else if (success && !settings && m_bSentList) {
    CopyTexts(m_sent.recipients, m_shown.recipients);
    if (alert != nullptr) {
      alert->ClearReceipients();
      for (INT_PTR i = 0; i < m_sent.recipients.GetSize(); ++i)
        alert->addRecipient(m_sent.recipients[i], SEND_MEDIUM_MOBILE);
    }
  }
  if (settings)
    m_bSentSettings = FALSE;
  else
    m_bSentList = FALSE;
  if (m_nPending == 0)
    ApplyRecord(FALSE);
}

void CPrefsAlertPage::SendCall(LPCWSTR name, CMapStringToString* parameters)
{
  if (m_pEventDlg != nullptr)
    m_pEventDlg->SendWebRequest(name, parameters);
}

void CPrefsAlertPage::SaveCustomSettings()
{
  CTavuroViewLayer* layer = m_pViewContext != nullptr ? m_pViewContext->GetViewLayer() : nullptr;
  IMessage* alert = m_pViewContext != nullptr ? m_pViewContext->GetAlertRecord() : nullptr;
  if (layer == nullptr || layer->GetFlags() != VIEW_STATE_SIGNED_IN || alert == nullptr || m_hWnd == nullptr)
    return;
  // Settings: only what the user changed, and only when it differs from
  // what the server holds.
  const BOOL on = alert->getStatus() != 0;
  const BOOL box = m_on.GetCheck() == BST_CHECKED;
  CString text;
  m_message.GetWindowTextW(text);
  if (!m_bSentSettings && SettingsHaveUserChange() && (on != box || alert->getMessage().CompareNoCase(text) != 0)) {
    CMapStringToString parameters;
    if (!text.IsEmpty())
      parameters.SetAt(L"message", text);
    parameters.SetAt(L"is_send_on", box ? L"true" : L"false");
    m_sent.on = box;
    m_sent.message = text;
    m_bSentSettings = TRUE;
    ++m_nPending;
    SendCall(L"alert_set_settings", &parameters);
  }
  // Recipients.
  if (m_keys.GetSize() == 0) {
    SendCall(L"alert_get_settings", nullptr);
    return;
  }
  CStringArray checked;
  CheckedRecipients(checked);
  if (checked.GetSize() > kMaxRecipients) {
    ShowSysMsg(this, L"10 Buddies ony!", L"Alert", TRUE, 3);
    return;
  }
  if (ListHasUserChange() && !m_bSentList) {
    CStringArray stored;
    if (CRecipientList* ids = alert->getRecipient(SEND_MEDIUM_MOBILE))
      for (POSITION pos = ids->GetHeadPosition(); pos != nullptr;)
        stored.Add(ids->GetNext(pos));
    SortTexts(stored);
    if (checked.GetSize() == 0) {
      CopyTexts(checked, m_sent.recipients);
      m_bSentList = TRUE;
      ++m_nPending;
      SendCall(L"alert_clear_list", nullptr);
    } else if (!SameTexts(checked, stored)) {
      CString joined;
      for (INT_PTR i = 0; i < checked.GetSize(); ++i)
        joined += (i > 0 ? L"," : L"") + checked[i];
      CMapStringToString parameters;
      parameters.SetAt(L"alertlist", joined);
      CopyTexts(checked, m_sent.recipients);
      m_bSentList = TRUE;
      ++m_nPending;
      SendCall(L"alert_set_list", &parameters);
    }
  }
  SendCall(L"alert_get_settings", nullptr);
}

void CPrefsAlertPage::OnDefaultMessage()
{
  m_message.EnableWindow(FALSE);
  m_own.SetCheck(BST_UNCHECKED);
}

void CPrefsAlertPage::OnOwnMessage()
{
  m_message.EnableWindow(TRUE);
  m_default.SetCheck(BST_UNCHECKED);
}

void CPrefsAlertPage::OnAlertsOn()
{
  EnableAlertControls(m_on.GetCheck() == BST_CHECKED);
}

void CPrefsAlertPage::OnMessageChange()
{
  ShowCounter();
  m_message.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
