// The preferences dialog.
#include "UI/Dialogs/CDlgPreference.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Shared/IUserProfile.h"
#include "Shared/TextNumbers.h"
#include "UI/Dialogs/DialogListPlace.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

namespace {

// Every page of the sheet, in sheet order.
const UINT kAllPages[] = {PREFPAGE_GENERAL, PREFPAGE_MESSAGING, PREFPAGE_ARCHIVE, PREFPAGE_ALERTS, PREFPAGE_THEMES};
const UINT kSignedInUnified[] = {PREFPAGE_GENERAL, PREFPAGE_MESSAGING, PREFPAGE_ARCHIVE, PREFPAGE_THEMES};
const UINT kSignedOut[] = {PREFPAGE_GENERAL, PREFPAGE_THEMES};

// The buttons of the class layer's sheet that the dialog's own buttons
// stand for (OK and Apply).
const UINT kSheetButtons[] = {IDOK, 0x3021};

// Posted to itself once the dialog shows: its background exists then.
const UINT WM_PREFS_SHOWN = WM_APP + 10;

CString KeyOf(UINT pageId)
{
  CString key;
  key.Format(L"%u", pageId);
  return key;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgPreference, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgPreference, CORVDlg)
  ON_BN_CLICKED(CDlgPreference::IDC_SAVE, &CDlgPreference::OnSave)
  ON_BN_CLICKED(CDlgPreference::IDC_CANCEL_PREFS, &CDlgPreference::OnHide)
  ON_BN_CLICKED(CDlgPreference::IDC_SAVE_CLOSE, &CDlgPreference::OnSaveAndClose)
  ON_MESSAGE(WM_BTNLIST_ITEMCLICKED, &CDlgPreference::OnPageClicked)
  ON_MESSAGE(WM_PREFS_SHOWN, &CDlgPreference::OnShown)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgPreference::CDlgPreference(CWnd* owner, CViewContext* context) : CORVDlg(DLG_PREFERENCE, owner, context) {}

CDlgPreference::~CDlgPreference()
{
  delete m_pSheet;
}

void CDlgPreference::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SAVE, m_save);
  DDX_Control(pDX, IDC_CANCEL_PREFS, m_cancel);
  DDX_Control(pDX, IDC_SAVE_CLOSE, m_saveClose);
  DDX_Control(pDX, IDC_PAGE_TITLE, m_title);
  DDX_Control(pDX, IDC_PAGE_FRAME, m_frame);
}

BOOL CDlgPreference::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  CreateListInPlace(this, IDC_PAGE_LIST, m_pageList, BLCT_PLAIN);
  m_save.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SAVE);
  m_cancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  CreateSheet();
  BuildPageList();
  return TRUE;
}

void CDlgPreference::CreateSheet()
{
  if (m_pSheet == nullptr)
    m_pSheet = new CSkinnablePropertySheet();
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (dialogs == nullptr)
    return;
  for (UINT id : kAllPages) {
    CORVPrefPage* page = dialogs->CreatePrefPage(id);
    if (page != nullptr && m_pSheet->GetPageIndex(page) < 0)
      m_pSheet->AddPage(page);
  }
  if (m_bSheetCreated || m_pSheet->GetPageCount() == 0)
    return;
  if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0))
    return;
  m_pSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT | WS_EX_TRANSPARENT);
  for (UINT id : kSheetButtons)
    if (CWnd* button = m_pSheet->GetDlgItem(id))
      button->ShowWindow(SW_HIDE);
  m_bSheetCreated = TRUE;
  PlaceSheet();
}

void CDlgPreference::PlaceSheet()
{
  CWnd* place = GetDlgItem(IDC_SHEET_PLACE);
  CPropertyPage* page = m_pSheet != nullptr ? m_pSheet->GetActivePage() : nullptr;
  if (place == nullptr || page == nullptr || page->GetSafeHwnd() == nullptr)
    return;
  // The sheet's own margins around its page differ between platforms:
  // the page itself is put at the group box.
  CRect target, sheet, shown;
  place->GetWindowRect(&target);
  m_pSheet->CWnd::GetWindowRect(&sheet);
  page->GetWindowRect(&shown);
  ScreenToClient(&target);
  ScreenToClient(&sheet);
  ScreenToClient(&shown);
  // The sheet ends where its page does, so its hidden buttons' room
  // takes no clicks from the dialog's buttons.
  m_pSheet->SetWindowPos(nullptr, sheet.left + target.left - shown.left, sheet.top + target.top - shown.top,
                         shown.right - sheet.left, shown.bottom - sheet.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgPreference::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language == nullptr || m_hWnd == nullptr)
    return;
  SetWindowTextW(language->GetDialogCaption(DLG_PREFERENCE));
  m_save.SetWindowTextW(language->GetButtonText(2));
  m_cancel.SetWindowTextW(language->GetButtonText(1));
  m_saveClose.SetWindowTextW(language->GetButtonText(25));
}

void CDlgPreference::BuildPageList()
{
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (dialogs == nullptr || m_pSheet == nullptr || m_pageList.GetSafeHwnd() == nullptr)
    return;
  const UINT* ids = kSignedOut;
  size_t count = sizeof(kSignedOut) / sizeof(kSignedOut[0]);
  CTavuroViewLayer* layer = m_pViewContext->GetViewLayer();
  IUserProfile* own = m_pViewContext->GetOwnProfile();
  if (layer != nullptr && layer->GetFlags() == VIEW_STATE_SIGNED_IN) {
    if (own != nullptr && own->isUnifiedAccount()) {
      ids = kSignedInUnified;
      count = sizeof(kSignedInUnified) / sizeof(kSignedInUnified[0]);
    } else {
      ids = kAllPages;
      count = sizeof(kAllPages) / sizeof(kAllPages[0]);
    }
  }
  m_pageList.RemoveAll();
  m_listed.RemoveAll();
  for (size_t i = 0; i < count; ++i) {
    CORVPrefPage* page = dialogs->CreatePrefPage(ids[i]);
    if (page == nullptr || m_pSheet->GetPageIndex(page) < 0)
      continue;
    // Activating a page makes its window the first time; the page then
    // has its caption, which is its label.
    m_pSheet->SetActivePage(page);
    CString label;
    page->GetWindowTextW(label);
    m_pageList.AddItem(label, KeyOf(ids[i]), L"", 0, 0);
    m_listed.Add(ids[i]);
  }
}

void CDlgPreference::RefreshAllPages()
{
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (dialogs == nullptr || m_pSheet == nullptr || !m_bSheetCreated)
    return;
  CPropertyPage* shown = m_pSheet->GetActivePage();
  for (UINT id : kAllPages) {
    CORVPrefPage* page = dialogs->CreatePrefPage(id);
    if (page == nullptr || m_pSheet->GetPageIndex(page) < 0)
      continue;
    m_pSheet->SetActivePage(page);
    page->RefreshPage();
  }
  if (shown != nullptr)
    m_pSheet->SetActivePage(shown);
}

UINT CDlgPreference::SelectPage(UINT pageId)
{
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  CORVPrefPage* page = dialogs != nullptr ? dialogs->CreatePrefPage(pageId) : nullptr;
  if (page == nullptr || m_pSheet == nullptr)
    return 0;
  CBtnListData record;
  CSkinnableButton* button = m_pageList.GetSafeHwnd() != nullptr ? m_pageList.GetButton(0, KeyOf(pageId), record)
                                                                  : nullptr;
  if (button != nullptr)
    return m_pageList.SetSelectedBtn(static_cast<UINT>(button->GetDlgCtrlID()));
  if (m_bSheetCreated && m_pSheet->GetPageIndex(page) >= 0)
    m_pSheet->SetActivePage(page);
  return 0;
}

UINT CDlgPreference::GetCurrentPageId()
{
  CORVPrefPage* page = GetCurrentPage();
  return page != nullptr ? page->GetPageId() : 0;
}

CORVPrefPage* CDlgPreference::GetCurrentPage()
{
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  const UINT selected = m_pageList.GetSafeHwnd() != nullptr ? m_pageList.GetSelectedBtn() : 0;
  if (dialogs == nullptr || selected == 0 || selected == static_cast<UINT>(-1))
    return nullptr;
  CBtnListData record;
  if (m_pageList.GetButton(selected, L"", record) == nullptr)
    return nullptr;
  return dialogs->CreatePrefPage(static_cast<UINT>(LeadingInteger(record.m_strKey)));
}

LRESULT CDlgPreference::OnPageClicked(WPARAM, LPARAM lParam)
{
  const CBtnListData* record = reinterpret_cast<const CBtnListData*>(lParam);
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (record == nullptr || dialogs == nullptr || m_pSheet == nullptr)
    return 1;
  CORVPrefPage* page = dialogs->CreatePrefPage(static_cast<UINT>(LeadingInteger(record->m_strKey)));
  if (page == nullptr || m_pSheet->GetPageIndex(page) < 0)
    return 1;
  m_title.SetWindowTextW(record->m_strLabel);
  m_pSheet->SetActivePage(page);
  page->OnPageSelected();
  RefreshSheetBackground();
  return 1;
}

void CDlgPreference::RefreshSheetBackground()
{
  // The page shows what lies under it through the sheet; the sheet, which
  // its page covers, may never paint to take the dialog's skin itself.
  if (m_pSheet == nullptr || m_pSheet->GetSafeHwnd() == nullptr || !IsWindowVisible())
    return;
  UpdateWindow();
  CRect place;
  m_pSheet->CWnd::GetWindowRect(&place);
  CClientDC dc(this);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc.GetSafeHdc(), place.Width(), place.Height());
  HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
  if (bitmap == nullptr || memory == nullptr) {
    if (bitmap != nullptr)
      ::DeleteObject(bitmap);
    if (memory != nullptr)
      ::DeleteDC(memory);
    return;
  }
  HGDIOBJ before = ::SelectObject(memory, bitmap);
  DrawParentBackground(this, m_pSheet, CDC::FromHandle(memory));
  ::SelectObject(memory, before);
  ::DeleteDC(memory);
  m_pSheet->SetBackground(bitmap);
  m_pSheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDlgPreference::SetDialogParam(void* param)
{
  const UINT pageId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(param));
  if (pageId != 0)
    SelectPage(pageId);
}

void CDlgPreference::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow)
    PostMessage(WM_PREFS_SHOWN, 0, 0);
}

LRESULT CDlgPreference::OnShown(WPARAM, LPARAM)
{
  RefreshSheetBackground();
  return 0;
}

void CDlgPreference::SaveAllPages()
{
  if (m_pSheet == nullptr || !m_bSheetCreated)
    return;
  for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
    CORVPrefPage* page = dynamic_cast<CORVPrefPage*>(m_pSheet->GetPage(i));
    if (page != nullptr && page->GetSafeHwnd() != nullptr)
      page->SaveSettings();
  }
}

void CDlgPreference::OnSave()
{
  SaveAllPages();
}

void CDlgPreference::OnSaveAndClose()
{
  SaveAllPages();
  ShowWindow(SW_HIDE);
}

void CDlgPreference::OnHide()
{
  ShowWindow(SW_HIDE);
}

void CDlgPreference::OnCancel()
{
  ShowWindow(SW_HIDE);
}

void CDlgPreference::OnClose()
{
  ShowWindow(SW_HIDE);
}

void CDlgPreference::OnSkinChanged()
{
  if (m_hWnd == nullptr || !IsWindowVisible())
    return;
  BuildPageList();
  SelectPage(PREFPAGE_THEMES);
  RefreshAllPages();
  RefreshSheetBackground();
}

void CDlgPreference::OnDestroy()
{
  CORVDlg::OnDestroy();
  if (m_pSheet != nullptr) {
    if (m_pSheet->GetSafeHwnd() != nullptr)
      m_pSheet->DestroyWindow();
    delete m_pSheet;
    m_pSheet = nullptr;
  }
  m_bSheetCreated = FALSE;
}
