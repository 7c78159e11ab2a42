// The group send recipients dialog.
#include "UI/Dialogs/CDlgGroupSendSelect.h"
#include "Shared/IBuddyList.h"
#include "UI/Dialogs/ContactLookup.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgGroupSendSelect, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgGroupSendSelect, CORVDlg)
  ON_CBN_SELENDOK(CDlgGroupSendSelect::IDC_CONTACTS, &CDlgGroupSendSelect::OnContactChosen)
  ON_NOTIFY(NM_CLICK, CDlgGroupSendSelect::IDC_RECIPIENTS, &CDlgGroupSendSelect::OnRecipientClick)
  ON_BN_CLICKED(CDlgGroupSendSelect::IDC_OK_GROUP, &CDlgGroupSendSelect::OnOK)
  ON_BN_CLICKED(CDlgGroupSendSelect::IDC_CANCEL_GROUP, &CDlgGroupSendSelect::OnCancel)
  ON_BN_CLICKED(CDlgGroupSendSelect::IDC_CLEAR, &CDlgGroupSendSelect::OnClear)
  ON_BN_CLICKED(CDlgGroupSendSelect::IDC_REMOVE, &CDlgGroupSendSelect::RemoveSelected)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The message-box string shown when the list is full.
const int kListFullString = 28;
const int kColumnWidth = 160;

IBuddyProfile* RowRecord(CListCtrl& list, int row)
{
  return reinterpret_cast<IBuddyProfile*>(list.GetItemData(row));
}

} // namespace

CDlgGroupSendSelect::CDlgGroupSendSelect(CWnd* owner, CViewContext* context)
  : CORVDlg(DLG_GROUP_SEND_SELECT, owner, context)
{
}

CDlgGroupSendSelect::~CDlgGroupSendSelect()
{
  FreeRecipientMap(m_pChosen);
}

void CDlgGroupSendSelect::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HEADING, m_heading);
  DDX_Control(pDX, IDC_HINT, m_hint);
  DDX_Control(pDX, IDC_CONTACTS, m_contacts);
  DDX_Control(pDX, IDC_RECIPIENTS, m_recipients);
  DDX_Control(pDX, IDC_OK_GROUP, m_ok);
  DDX_Control(pDX, IDC_CANCEL_GROUP, m_cancel);
  DDX_Control(pDX, IDC_CLEAR, m_clear);
  DDX_Control(pDX, IDC_REMOVE, m_remove);
}

BOOL CDlgGroupSendSelect::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_recipients.InsertColumn(0, L"", LVCFMT_LEFT, kColumnWidth);
  m_recipients.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  return TRUE;
}

void CDlgGroupSendSelect::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  m_heading.SetWindowTextW(GetDialogString(1));
  m_hint.SetWindowTextW(GetDialogString(2));
  m_ok.SetWindowTextW(language->GetButtonText(0));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
  m_clear.SetWindowTextW(language->GetButtonText(4));
  m_remove.SetWindowTextW(language->GetButtonText(20));
}

void CDlgGroupSendSelect::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow)
    return;
  ClearRecipients();
  FillComboFromDataList(m_pViewContext != nullptr ? m_pViewContext->GetBuddyList() : nullptr, TRUE, &m_contacts);
}

void CDlgGroupSendSelect::OnContactChosen()
{
  const int index = m_contacts.GetCurSel();
  if (index < 0)
    return;
  IBuddyProfile* contact = reinterpret_cast<IBuddyProfile*>(m_contacts.GetItemDataPtr(index));
  if (contact != nullptr && contact != reinterpret_cast<IBuddyProfile*>(-1))
    AddRecipient(contact);
}

void CDlgGroupSendSelect::AddRecipient(IBuddyProfile* contact)
{
  if (contact == nullptr || m_recipients.GetSafeHwnd() == nullptr)
    return;
  if (m_recipients.GetItemCount() >= MAX_GROUP_RECIPIENTS) {
    CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
    ShowSysMsg(this, language != nullptr ? language->GetMessageBoxString(kListFullString) : CString(),
               GetDialogString(0), TRUE, 3);
    return;
  }
  const CString id = contact->getTavuroID();
  for (int row = 0; row < m_recipients.GetItemCount(); ++row)
    if (IBuddyProfile* listed = RowRecord(m_recipients, row))
      if (listed->getTavuroID().CompareNoCase(id) == 0)
        return;
  if (contact->getAcceptStatus() == 3)
    return;
  const int row = m_recipients.InsertItem(m_recipients.GetItemCount(), ContactLabel(contact));
  if (row >= 0)
    m_recipients.SetItemData(row, reinterpret_cast<DWORD_PTR>(contact->Copy()));
}

void CDlgGroupSendSelect::RemoveSelected()
{
  if (m_recipients.GetSafeHwnd() == nullptr)
    return;
  for (int row = m_recipients.GetItemCount() - 1; row >= 0; --row) {
    if ((m_recipients.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
      continue;
    IBuddyProfile* kept = RowRecord(m_recipients, row);
    m_recipients.DeleteItem(row);
    if (kept != nullptr)
      kept->Release();
  }
}

void CDlgGroupSendSelect::ClearRecipients()
{
  if (m_recipients.GetSafeHwnd() == nullptr)
    return;
  for (int row = 0; row < m_recipients.GetItemCount(); ++row)
    if (IBuddyProfile* kept = RowRecord(m_recipients, row))
      kept->Release();
  m_recipients.DeleteAllItems();
}

CMapStringToPtr* CDlgGroupSendSelect::BuildRecipientMap()
{
  if (m_recipients.GetSafeHwnd() == nullptr || m_recipients.GetItemCount() == 0)
    return nullptr;
  CMapStringToPtr* map = new CMapStringToPtr(10);
  for (int row = 0; row < m_recipients.GetItemCount(); ++row) {
    IBuddyProfile* contact = RowRecord(m_recipients, row);
    if (contact == nullptr)
      continue;
    const CString id = contact->getTavuroID();
    void* earlier = nullptr;
    if (map->Lookup(id, earlier))
      static_cast<IBuddyProfile*>(earlier)->Release();
    map->SetAt(id, contact->Copy());
  }
  return map;
}

void CDlgGroupSendSelect::FreeRecipientMap(CMapStringToPtr* map)
{
  if (map == nullptr)
    return;
  CString id;
  void* record = nullptr;
  for (POSITION pos = map->GetStartPosition(); pos != nullptr;) {
    map->GetNextAssoc(pos, id, record);
    if (record != nullptr)
      static_cast<IBuddyProfile*>(record)->Release();
  }
  delete map;
}

void CDlgGroupSendSelect::OnRecipientClick(NMHDR*, LRESULT* pResult)
{
  m_remove.EnableWindow(TRUE);
  *pResult = 0;
}

void CDlgGroupSendSelect::OnClear()
{
  ClearRecipients();
}

void CDlgGroupSendSelect::OnOK()
{
  // Sending one message to several contacts is not offered yet: the
  // choice is kept for it, the previous one freed.
  CMapStringToPtr* chosen = BuildRecipientMap();
  FreeRecipientMap(m_pChosen);
  m_pChosen = chosen;
  ShowWindow(SW_HIDE);
  m_contacts.SetCurSel(-1);
}

void CDlgGroupSendSelect::OnCancel()
{
  ShowWindow(SW_HIDE);
  m_contacts.SetCurSel(-1);
  ClearRecipients();
}

void CDlgGroupSendSelect::OnClose()
{
  OnCancel();
}

void CDlgGroupSendSelect::OnDestroy()
{
  ClearRecipients();
  FillComboFromDataList(nullptr, FALSE, &m_contacts);
  CORVDlg::OnDestroy();
}
