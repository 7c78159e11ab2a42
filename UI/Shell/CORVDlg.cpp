// The UI's dialog base.
#include "UI/Shell/CORVDlg.h"
#include "Platform/Afx/AfxNotifyIcon.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Shared/IBuddyList.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CORVDlg, CSkinnableDialog)

BEGIN_MESSAGE_MAP(CORVDlg, CSkinnableDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CORVDlg::CORVDlg(UINT templateId, CWnd* parent, CViewContext* context)
  : CSkinnableDialog(templateId, parent), CORVWnd(context), m_nTemplateId(templateId)
{
  ZeroMemory(&m_trayData, sizeof m_trayData);
}

CORVDlg::~CORVDlg()
{
  RemoveTrayIcon();
}

BOOL CORVDlg::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_HELP || pMsg->message == 0x4D)
    return TRUE;
  // Escape hides the dialog (only key messages: mouse messages carry 27 as
  // a button mask).
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_hWnd != nullptr)
    ShowWindow(SW_HIDE);
  return CSkinnableDialog::PreTranslateMessage(pMsg);
}

BOOL CORVDlg::Create(UINT templateId, CWnd* parent)
{
  return CSkinnableDialog::Create(templateId, parent);
}

BOOL CORVDlg::OnInitDialog()
{
  CSkinnableDialog::OnInitDialog();
  ApplyLanguageTexts();
  return TRUE;
}

void CORVDlg::LoadLanguageTexts()
{
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (m_nTemplateId == 0 || language == nullptr)
    return;
  m_dialogStrings.RemoveAll();
  if (const CStringArray* strings = language->GetDialogStrings(m_nTemplateId))
    m_dialogStrings.Copy(*strings);
  if (m_hWnd != nullptr)
    ApplyLanguageTexts();
}

void CORVDlg::ApplyLanguageTexts()
{
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  const CControlTextMap* texts = language->GetDialogControlTexts(m_nTemplateId);
  if (texts == nullptr)
    return;
  for (const auto* pair = texts->PGetFirstAssoc(); pair != nullptr; pair = texts->PGetNextAssoc(pair)) {
    if (pair->key == m_nTemplateId) {
      if (!pair->value.IsEmpty())
        SetWindowTextW(pair->value);
    } else if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(pair->key))) {
      ::SetWindowTextW(item, pair->value);
    }
  }
}

void CORVDlg::OnRequestResult(void* result)
{
}

void CORVDlg::OnSkinChanged()
{
}

void CORVDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
  CSkinnableDialog::OnSysCommand(nID, lParam);
  if ((nID & 0xFFF0) == SC_MOVE)
    KeepInWorkArea(this);
}

void CORVDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CSkinnableDialog::OnShowWindow(bShow, nStatus);
  if (bShow && m_bFirstShow) {
    FillAdSlots();
    m_bFirstShow = FALSE;
  }
}

void CORVDlg::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == TIMER_AD_FILL)
    FillAdSlots();
  else if (nIDEvent == TIMER_DEFERRED_CONTROLS)
    RunDeferredControls();
  CSkinnableDialog::OnTimer(nIDEvent);
}

CWebBrowserControl* CORVDlg::AdView(int controlId)
{
  if (m_hWnd == nullptr)
    return nullptr;
  HWND item = ::GetDlgItem(m_hWnd, controlId);
  return item != nullptr ? dynamic_cast<CWebBrowserControl*>(CWnd::FromHandlePermanent(item)) : nullptr;
}

void CORVDlg::AddDeferredControl(int controlId)
{
  for (const DEFERRED_CONTROL& control : m_deferredControls)
    if (control.id == controlId)
      return;
  m_deferredControls.push_back({controlId, false, CString()});
  if (m_hWnd != nullptr)
    SetTimer(TIMER_DEFERRED_CONTROLS, 100, nullptr);
}

void CORVDlg::RunDeferredControls()
{
  // The timer runs until every registered view that exists shows the blank
  // page, not only the first one to become ready. A view that shows its ad
  // already keeps it.
  bool waiting = false;
  for (DEFERRED_CONTROL& control : m_deferredControls) {
    CWebBrowserControl* view = AdView(control.id);
    if (view == nullptr || control.blank || !control.address.IsEmpty())
      continue;
    if (!view->IsBrowserReady()) {
      waiting = true;
      continue;
    }
    view->SetHTML(IDR_HTML_AD_BLANK);
    control.blank = true;
  }
  if (!waiting)
    KillTimer(TIMER_DEFERRED_CONTROLS);
}

void CORVDlg::FillAdSlots()
{
  if (m_pViewContext == nullptr || m_hWnd == nullptr)
    return;
  bool waiting = false;
  for (DEFERRED_CONTROL& control : m_deferredControls) {
    CWebBrowserControl* view = AdView(control.id);
    CString address;
    if (view == nullptr || !m_pViewContext->FindAdSlot(control.id, address))
      continue;
    if (!view->IsBrowserReady()) {
      waiting = true;
      continue;
    }
    // A view that shows this ad already is not loaded again (the retry of
    // another view would reload it every 500 ms).
    if (address == control.address)
      continue;
    view->SetHTML(static_cast<LPCWSTR>(address));
    control.address = address;
  }
  if (waiting)
    SetTimer(TIMER_AD_FILL, 500, nullptr);
  else
    KillTimer(TIMER_AD_FILL);
}

void CORVDlg::KeepInWorkArea(CWnd* wnd)
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  if (config == nullptr || wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
    return;
  CONFIG_VALUE flags;
  config->GetSetting(SETTING_FLAGS, &flags);
  if ((flags.number & SETTINGS_FLAG_KEEP_IN_WORK_AREA) == 0)
    return;
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CRect rect;
  wnd->GetWindowRect(&rect);
  const int width = rect.Width();
  const int height = rect.Height();
  int left = rect.left < 0 ? 0 : (rect.left > work.right - width ? work.right - width : rect.left);
  int top = rect.top < 0 ? 0 : (rect.top > work.bottom - height ? work.bottom - height : rect.top);
  wnd->MoveWindow(left, top, width, height, TRUE);
}

int CORVDlg::FillComboFromDataList(IBuddyList* list, BOOL fill, CComboBox* combo)
{
  if (combo == nullptr || combo->GetSafeHwnd() == nullptr)
    return 1;
  for (int i = 0; i < combo->GetCount(); ++i)
    if (IBuddyProfile* kept = reinterpret_cast<IBuddyProfile*>(combo->GetItemDataPtr(i)))
      if (kept != reinterpret_cast<IBuddyProfile*>(-1))
        kept->Release();
  combo->ResetContent();
  if (!fill || list == nullptr)
    return 1;
  CBuddyPtrList copies;
  list->getList(copies);
  for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) {
    IBuddyProfile* contact = copies.GetNext(pos);
    if (contact == nullptr)
      continue;
    if (contact->getAcceptStatus() == 3) {
      contact->Release();
      continue;
    }
    CString text = contact->getScreenName();
    text.Trim();
    if (text.IsEmpty())
      text = contact->getTavuroID();
    const int index = combo->AddString(text);
    if (index < 0)
      contact->Release();
    else
      combo->SetItemDataPtr(index, contact);  // the combo's copy, released above
  }
  return 1;
}

CString CORVDlg::UiIniPath() const
{
  CString folder;
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  if (config != nullptr)
    config->GetFolderPath(FOLDER_APP, folder);
  return folder + L"ui.ini";
}

void CORVDlg::ReadUiIniString(CString section, CString key, CString& out)
{
  WCHAR text[256] = {};
  ::GetPrivateProfileStringW(section, key, L"", text, 256, UiIniPath());
  out = text;
}

void CORVDlg::ReadUiIniInt(CString section, CString key, int& out)
{
  out = static_cast<int>(::GetPrivateProfileIntW(section, key, 10, UiIniPath()));
}

void CORVDlg::ApplyUiIniLimit(CWnd* edit, LPCWSTR limitKey)
{
  if (edit == nullptr || edit->GetSafeHwnd() == nullptr)
    return;
  int limit = 0;
  ReadUiIniInt(L"char_limits", limitKey, limit);
  edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit < 0 ? 0 : limit), 0);
}

void CORVDlg::ApplyUiIniMask(CSkinnableEdit* edit, LPCWSTR maskKey, LPCWSTR validCharsKey)
{
  if (edit == nullptr)
    return;
  int mask = 0;
  ReadUiIniInt(L"char_masks", maskKey, mask);
  CString valid;
  ReadUiIniString(L"char_masks", validCharsKey, valid);
  edit->SetValidationType(mask);
  edit->SetValidCharacters(valid);
}

void CORVDlg::ShowSysMsgByKey(CString key, CString param, CString, int, BOOL disableDialogs, BOOL paramIsText)
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  SYSTEM_MESSAGE message;
  SYSTEM_MESSAGE error;
  CString header;
  CString defaultCaption;
  BOOL found = FALSE;
  if (config != nullptr) {
    found = config->GetSystemMessage(key, &message);
    if (found)
      config->GetSystemMessageText(message.header, header);
    config->GetSystemMessage(L"PC-ERROR", &error);
    config->GetSystemMessageText(L"PC-HDR-DEFAULT", defaultCaption);
  }
  CString body;
  CString caption;
  int iconType = 0;
  if (found) {
    CString text = message.message;
    const int open = text.Find(L'[');
    if (!paramIsText && open >= 0) {
      const int close = text.ReverseFind(L']');
      CString placeholder = close >= open ? text.Mid(open, close - open + 1) : CString();
      if (!placeholder.IsEmpty()) {
        // The box's text is markup; a value put into it (a buddy's name, a
        // reply's text) is shown as the characters it holds.
        text.Replace(placeholder, SkinHtmlText(param));
        param = text;
      }
    }
    body = param.IsEmpty() ? message.message : param;
    if (key.CompareNoCase(L"PC-CREDITS-ERR") == 0)
      body = message.message;
    caption = header.IsEmpty() ? defaultCaption : header;
    iconType = message.type;
  } else {
    body = error.message;
    caption = defaultCaption;
    iconType = error.type;
  }
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (disableDialogs && dialogs != nullptr)
    dialogs->EnableAllDialogs(FALSE);
  ShowSysMsg(nullptr, body, caption, TRUE, iconType);
  if (dialogs != nullptr)
    dialogs->EnableAllDialogs(TRUE);
}

void CORVDlg::AddTrayIcon(CWnd* owner)
{
  if (m_hTrayIcon == nullptr || m_nTrayState != 0 || owner == nullptr)
    return;
  ZeroMemory(&m_trayData, sizeof m_trayData);
  m_trayData.cbSize = sizeof m_trayData;
  m_trayData.hWnd = owner->GetSafeHwnd();
  m_trayData.uID = TRAY_ICON_ID;
  m_trayData.uCallbackMessage = WM_TRAY_NOTIFY;
  m_trayData.hIcon = m_hTrayIcon;
  m_trayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  if (TavuroShellNotifyIcon(NIM_ADD, &m_trayData))
    m_nTrayState = 1;
}

void CORVDlg::RemoveTrayIcon()
{
  if (m_nTrayState == 0)
    return;
  m_trayData.uFlags = 0;
  TavuroShellNotifyIcon(NIM_DELETE, &m_trayData);
  m_nTrayState = 0;
}

void CORVDlg::SetTrayIcon(HICON icon)
{
  if (icon == nullptr)
    return;
  m_hTrayIcon = icon;
  if (m_nTrayState == 0)
    return;
  m_trayData.hIcon = icon;
  m_trayData.uFlags = NIF_ICON;
  TavuroShellNotifyIcon(NIM_MODIFY, &m_trayData);
}

void CORVDlg::SetTrayTip(CString text)
{
  if (m_nTrayState == 0)
    return;
  const int length = text.GetLength() < 127 ? text.GetLength() : 127;
  for (int i = 0; i < length; ++i)
    m_trayData.szTip[i] = text[i];
  m_trayData.szTip[length] = 0;
  m_trayData.uFlags = NIF_TIP;
  TavuroShellNotifyIcon(NIM_MODIFY, &m_trayData);
}
