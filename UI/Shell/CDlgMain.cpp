// The main window: its controls, creation, layout, language texts, skin
// change and destruction.
#include "UI/Shell/CDlgMain.h"
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinLayoutData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/AppEventIds.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ITavuroBrand2.h"
#include "Shared/IUserProfile.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CMenuStatusMgr.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/IdleDetection.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgMain, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgMain, CORVDlg)
  ON_BN_CLICKED(IDC_MAIN_SIGN_IN, &CDlgMain::OnSignInCommand)
  ON_BN_CLICKED(IDC_MAIN_CANCEL, &CDlgMain::OnCancelConnect)
  ON_BN_CLICKED(IDC_MAIN_REMEMBER, &CDlgMain::OnRememberClicked)
  ON_BN_CLICKED(IDC_MAIN_AUTO_SIGN_IN, &CDlgMain::OnAutoSignInClicked)
  ON_EN_CHANGE(IDC_MAIN_ID, &CDlgMain::OnIdChange)
  ON_EN_KILLFOCUS(IDC_MAIN_ID, &CDlgMain::OnIdKillFocus)
  ON_BN_CLICKED(IDC_MAIN_STATUS, &CDlgMain::OnStatusButton)
  ON_COMMAND(ID_MAIN_ADD_BUDDY, &CDlgMain::OnAddBuddy)
  ON_COMMAND(ID_MAIN_SEND_TO, &CDlgMain::OnSendTo)
  ON_COMMAND(ID_MAIN_PAID_SERVICES, &CDlgMain::OnPaidServices)
  ON_COMMAND(ID_RETRIEVE_PASSWORD, &CDlgMain::OnRetrievePassword)
  ON_COMMAND_RANGE(1160, 1170, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(11100, 11119, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(11200, 11201, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(11300, 11305, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(11401, 11401, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(11500, 11510, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(12001, 12016, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(13001, 13005, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(20001, 20007, &CDlgMain::OnMenuCommand)
  ON_COMMAND_RANGE(30001, 30004, &CDlgMain::OnMenuCommand)
  ON_COMMAND(ID_TRAY_TOGGLE, &CDlgMain::OnTrayToggle)
  ON_COMMAND(ID_TRAY_REMOVE, &CDlgMain::OnTrayRemove)
  ON_MESSAGE(WM_SEARCHBAR_TEXTCHANGED, &CDlgMain::OnSearchTextChanged)
  ON_MESSAGE(WM_SEARCHBAR_CLEARED, &CDlgMain::OnSearchCleared)
  ON_MESSAGE(WM_SEARCHBAR_KEYDOWN, &CDlgMain::OnSearchKeyDown)
  ON_MESSAGE(WM_BTNLIST_ITEMACTIVATE, &CDlgMain::OnBuddyListActivate)
  ON_MESSAGE(WM_TOGGLE_OFFLINE_VIEW, &CDlgMain::OnToggleOfflineView)
  ON_MESSAGE(WM_XMLSTATIC_COMMAND_WALLETLOGIN, &CDlgMain::OnWalletLogin)
  ON_MESSAGE(WM_XMLSTATIC_COMMAND_WALLETLOGOUT, &CDlgMain::OnWalletLogout)
  ON_MESSAGE(WM_WALLET_SIGNED_IN, &CDlgMain::OnWalletSignedIn)
  ON_MESSAGE(WM_POS_SHOWCREDITS, &CDlgMain::OnShowCredits)
  ON_MESSAGE(WM_APPLY_WINDOW_FLAGS, &CDlgMain::OnApplyWindowFlags)
  ON_MESSAGE(WM_TRAY_NOTIFY, &CDlgMain::OnTrayNotify)
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_WM_ACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_WM_SIZE()
  ON_WM_MOVING()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Texts of DIALOG 8 by index.
const int kTextFirstLabel = 16;   // 16 to 22: controls 840 to 846
const int kTextWalletLogin = 23;
const int kTextAutoSignIn = 25;
const int kTextConnecting = 26;
const int kTextSearchCue = 7;
// BUTTONS texts.
const int kButtonCancel = 1;
const int kButtonAddBuddy = 17;
const int kButtonSendTo = 21;
const int kButtonPaidServices = 22;

// Places of the window against the work area's bottom-right corner, and its
// least size, with and without a wallet brand.
const int kWalletLeftFromRight = 255;
const int kWalletTopFromBottom = 443;
const int kWalletWidth = 255;
const int kWalletHeight = 443;
const int kLeftFromRight = 285;
const int kTopFromBottom = 445;
const int kWidth = 255;
const int kHeight = 415;
const int kWalletMinHeight = 445;
// How far the wallet brand moves the ads view and the search bar down, and
// the list below the search bar's old bottom.
const int kWalletAdsDrop = 28;
const int kWalletSearchDrop = 16;
const int kWalletListGap = 25;
const int kWalletToolbarGap = 10;

// The registration page, from ws.ini's [config] (register_url), else the
// service's own.
const wchar_t kDefaultRegisterAddress[] = L"https://www.tavuro.net/register";

// A child's rectangle in the client coordinates of its dialog; empty when
// the dialog has no such child.
CRect ChildRect(HWND dialog, UINT id)
{
  CRect rect(0, 0, 0, 0);
  HWND child = ::GetDlgItem(dialog, static_cast<int>(id));
  if (child == nullptr)
    return rect;
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void MoveChild(HWND dialog, UINT id, const CRect& rect)
{
  if (HWND child = ::GetDlgItem(dialog, static_cast<int>(id)))
    ::MoveWindow(child, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

} // namespace

CDlgMain::CDlgMain(CWnd* parent, CViewContext* context) : CORVDlg(DLG_MAIN, parent, context)
{
  TReleaseRef<IDataContainer> record(NewRecord(CDT_USER_PROFILE));
  m_pTypedAccount = RecordPart<IUserProfile>(record.Get(), CDT_USER_PROFILE);
  LoadTrayIcons();
}

CDlgMain::~CDlgMain()
{
  if (m_pTypedAccount != nullptr)
    m_pTypedAccount->Release();
  DestroyTrayIcons();
}

IGlobalConfig2* CDlgMain::Config() const
{
  return m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
}

CMenuStatusMgr* CDlgMain::Menus() const
{
  return m_pViewContext != nullptr ? dynamic_cast<CMenuStatusMgr*>(m_pViewContext->GetMenuManager()) : nullptr;
}

IDataContainer* CDlgMain::NewRecord(int type) const
{
  IGlobalConfig2* config = Config();
  TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(static_cast<tagCONTAINER_DATATYPE>(type), &record) != 1)
    return nullptr;
  return record;
}

BOOL CDlgMain::HasWallet() const
{
  IGlobalConfig2* config = Config();
  ITavuroBrand2* brand = config != nullptr ? config->GetBrand() : nullptr;
  return brand != nullptr && brand->HasWallet();
}

CString CDlgMain::DialogString(int index) const
{
  const CStringArray& strings = GetDialogStrings();
  return index >= 0 && index < strings.GetSize() ? strings[index] : CString();
}

void CDlgMain::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAIN_LOADER, m_picLoader);
  DDX_Control(pDX, IDC_MAIN_ID_LABEL, m_stcIdLabel);
  DDX_Control(pDX, IDC_MAIN_PASSWORD_LABEL, m_stcPasswordLabel);
  DDX_Control(pDX, IDC_MAIN_ID, m_edtId);
  DDX_Control(pDX, IDC_MAIN_PASSWORD, m_edtPassword);
  DDX_Control(pDX, IDC_MAIN_REMEMBER, m_chkRemember);
  DDX_Control(pDX, IDC_MAIN_AUTO_SIGN_IN, m_chkAutoSignIn);
  DDX_Control(pDX, IDC_MAIN_HIDDEN, m_chkHidden);
  DDX_Control(pDX, IDC_MAIN_SIGN_IN, m_btnSignIn);
  DDX_Control(pDX, IDC_MAIN_FORGOT, m_lnkForgot);
  DDX_Control(pDX, IDC_MAIN_REGISTER, m_lnkRegister);
  DDX_Control(pDX, IDC_MAIN_DIVIDER, m_grpDivider);
  DDX_Control(pDX, IDC_MAIN_CONNECTING, m_stcConnecting);
  DDX_Control(pDX, IDC_MAIN_CONNECTING_ID, m_stcConnectingId);
  DDX_Control(pDX, IDC_MAIN_CANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_MAIN_NAME, m_btnName);
  DDX_Control(pDX, IDC_MAIN_STATUS, m_btnStatus);
  DDX_Control(pDX, IDC_MAIN_SEARCH, m_searchBar);
  DDX_Control(pDX, IDC_MAIN_BUDDY_LIST, m_buddyList);
  DDX_Control(pDX, IDC_MAIN_WALLET, m_lnkWallet);
  DDX_Control(pDX, IDC_MAIN_WALLET2, m_lnkWallet2);
  DDX_Control(pDX, IDC_MAIN_CREDITS, m_stcCredits);
}

BOOL CDlgMain::OnInitDialog()
{
  CMenuStatusMgr* menus = Menus();
  if (menus != nullptr)
    SetMenu(menus->GetMenu(MENU_MAIN_BAR));
  CORVDlg::OnInitDialog();

  CONFIG_VALUE idle;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_IDLE_MINUTES, &idle);
  const int minutes = idle.number > 0 ? idle.number : 15;
  m_nIdleTimeout = minutes * 60 * 1000;

  m_grpDivider.SetWindowTextW(L"");
  m_buddyList.Initialize(BLCT_BUDDYLIST, Config());
  if (menus != nullptr) {
    m_buddyList.SetContextMenu(menus->GetMenu(MENU_BUDDY_LIST));
    // The status menu's icons are copies of the list's status images: the
    // manager frees what it holds.
    const struct {
      int status;
      int image;
    } icons[] = {{STATUS_AVAILABLE, CBuddyList::STATUSINDEX_AVAILABLE}, {STATUS_MOBILE, CBuddyList::STATUSINDEX_MOBILE},
                 {STATUS_AWAY, CBuddyList::STATUSINDEX_AWAY},           {STATUS_BUSY, CBuddyList::STATUSINDEX_BUSY},
                 {STATUS_OFFLINE, CBuddyList::STATUSINDEX_OFFLINE},     {STATUS_IDLE, CBuddyList::STATUSINDEX_IDLE}};
    for (const auto& icon : icons)
      if (HBITMAP image = m_buddyList.GetStatusImage(icon.image))
        menus->SetStatusIcon(icon.status, CSkinData::CopySkinBitmap(image));
  }

  m_lnkForgot.m_nDialogKey = DLG_RETRIEVE_PASSWORD;
  m_lnkForgot.m_pOwnerDialog = this;
  WCHAR address[1024] = {};
  CString wsIni;
  if (IGlobalConfig2* config = Config())
    config->GetFolderPath(FOLDER_APP, wsIni);
  ::GetPrivateProfileStringW(L"config", L"register_url", kDefaultRegisterAddress, address, 1024, wsIni + L"ws.ini");
  m_lnkRegister.SetURL(address);

  SetUpButtons();

  {
    IGlobalConfig2* config = Config();
    TReleaseRef<IDataFactory2> factory(config != nullptr ? config->GetDataFactory() : nullptr);
    m_pBuilder = IDynamicUIBuilder::CreateInstance(this, factory.Get());
  }
  m_toolbar.Create(this, CRect(0, 0, 0, 0), WS_VISIBLE, ICONSIZE_32, BTYPE_ICON, IDC_MAIN_TOOLBAR, TBO_HORIZONTAL, this);
  BuildMainToolbar();
  SetUpPluginContainers();

  LoadAdsView();
  // The dialog's own strings are not read yet: the pack's, directly.
  CString searchCue = PackString(DLG_MAIN, kTextSearchCue);
  m_searchBar.Initialize(searchCue.IsEmpty() ? CString(L"Search Buddy List") : searchCue);

  CString appFolder;
  if (IGlobalConfig2* config = Config())
    config->GetFolderPath(FOLDER_APP, appFolder);
  m_hAppIcon = static_cast<HICON>(::LoadImageW(nullptr, appFolder + L"\\Tavuro.ico", IMAGE_ICON, 0, 0,
                                               LR_LOADFROMFILE | LR_DEFAULTSIZE));
  if (m_hAppIcon != nullptr) {
    SetTrayIcon(m_hTrayIcons[0]);
    AddTrayIcon(this);
    SetTrayTip(DialogString(0));
  }

  OnApplyWindowFlags(0, 0);
  PlaceWindow();

  if (HasWallet()) {
    PlaceWalletControls();
    XHTMLSTATIC_APP_COMMAND commands[] = {
        {m_hWnd, WM_XMLSTATIC_COMMAND_WALLETLOGIN, 1, L"WM_XMLSTATIC_COMMAND_WALLETLOGIN"},
        {m_hWnd, WM_XMLSTATIC_COMMAND_WALLETLOGOUT, 1, L"WM_XMLSTATIC_COMMAND_WALLETLOGOUT"},
    };
    m_lnkWallet.SetAppCommands(commands, 2);
  }

  CSkinManager* skins = CSkinManager::GetInstance();
  m_toolbar.UpdateData(skins != nullptr ? skins->GetSkinData() : nullptr);
  if (HasWallet())
    PlaceWalletControls();

  ShowSignedInPanel(SW_SHOWNORMAL);
  ShowSignedInPanel(SW_HIDE);
  ShowSignInPanel(TRUE);
  m_stcConnectingId.ShowWindow(SW_HIDE);
  RefreshResizer();

  int passwordLimit = 10;
  ReadUiIniInt(L"char_limits", L"PASSWORD_MAX_CHARS", passwordLimit);
  m_edtPassword.SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(passwordLimit > 0 ? passwordLimit : 0), 0);
  return TRUE;
}

void CDlgMain::SetUpButtons()
{
  m_btnStatus.SetWindowTextW(L"");
  m_btnStatus.SetLinkEnabled(FALSE);
  m_btnStatus.SetType(BTYPE_HYPERLINK, ICONSIZE_16, CSize(-1, -1), DEFIMG_NONE);
  m_btnSignIn.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_SIGNIN);
  m_btnCancel.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_CANCEL);
  m_btnName.SetWindowTextW(L"");
  m_btnName.SetType(BTYPE_IMAGELEFT, ICONSIZE_16, CSize(-1, -1), DEFIMG_NONE);
}

void CDlgMain::BuildMainToolbar()
{
  if (m_toolbar.GetSafeHwnd() == nullptr)
    return;
  m_toolbar.RemoveAll();
  CViewContext* context = m_pViewContext;
  CXMLData* language = context != nullptr ? context->GetCurrentLanguage() : nullptr;
  const struct {
    UINT command;
    int text;
  } buttons[] = {{ID_MAIN_ADD_BUDDY, kButtonAddBuddy}, {ID_MAIN_SEND_TO, kButtonSendTo},
                 {ID_MAIN_PAID_SERVICES, kButtonPaidServices}};
  for (int i = 0; i < 3; ++i) {
    tagTOOLBAR_BUTTONIMAGE image;
    ZeroMemory(&image, sizeof image);
    const CString name = language != nullptr ? language->GetButtonText(buttons[i].text) : CString();
    m_toolbarButtonIds[i] = m_toolbar.AddButton(name, CString(), buttons[i].command, &image, CString());
  }
}

// ---- Plug-in containers ------------------------------------------------------

void CDlgMain::SetUpPluginContainers()
{
  if (m_pBuilder == nullptr || m_pPluginSource != nullptr)
    return;
  TReleaseRef<IDataContainer> profileRecord(NewRecord(CDT_USER_PROFILE));
  TReleaseRef<IUserProfile> profile(RecordPart<IUserProfile>(profileRecord.Get(), CDT_USER_PROFILE));
  TReleaseRef<IDataContainer> sourceRecord(NewRecord(CDT_DATA_SOURCE));
  m_pPluginSource = RecordPart<IDataSource>(sourceRecord.Get(), CDT_DATA_SOURCE);
  if (!profile || m_pPluginSource == nullptr)
    return;
  profile->setTavuroID(L"000");
  m_pPluginSource->SetDataType(CDT_USER_PROFILE);
  m_pPluginSource->SetData(profileRecord.Get());
  const CString key = profile->getTavuroID();
  m_pToolbarContainer = new CUIElementContainer<CSkinnableToolbar>(key, UICT_TOOLBAR, m_pPluginSource, &m_toolbar);
  m_pBuilder->RegisterCreator(&m_toolbarCreator);
  m_pBuilder->RegisterCreator(CToolbarUICreator::GetChatToolbarCreator());
  m_toolbarCreator.RegisterControl(m_pToolbarContainer);
  RegisterPluginMenus(key, m_pPluginSource);
}

void CDlgMain::RegisterPluginMenus(const CString& key, IDataSource* source)
{
  CMenuStatusMgr* menus = Menus();
  for (int i = 0; i < kPluginMenuCount; ++i) {
    m_menuCreators[i] = new CMenuUICreator(static_cast<PluginUILocation>(kPluginMenuFirstLocation + i), 0);
    m_pBuilder->RegisterCreator(m_menuCreators[i]);
    m_menuContainers[i] = new CUIElementContainer<CMenu>(key, UICT_MENU, source,
                                                          menus != nullptr ? menus->GetMenu(kPluginMenuIds[i]) : nullptr);
    m_menuCreators[i]->RegisterControl(m_menuContainers[i]);
  }
}

void CDlgMain::TearDownPluginContainers()
{
  // Every item goes with its container and every creator leaves the
  // builder before the builder goes; the builder destroys the plug-in
  // dialogs still open without calling their plug-ins.
  if (m_pToolbarContainer != nullptr)
    m_toolbarCreator.UnregisterControl(m_pToolbarContainer);
  for (int i = 0; i < kPluginMenuCount; ++i) {
    if (m_menuCreators[i] != nullptr && m_menuContainers[i] != nullptr)
      m_menuCreators[i]->UnregisterControl(m_menuContainers[i]);
  }
  if (m_pBuilder != nullptr) {
    m_pBuilder->UnregisterCreator(&m_toolbarCreator);
    m_pBuilder->UnregisterCreator(CToolbarUICreator::GetChatToolbarCreator());
    for (CMenuUICreator* creator : m_menuCreators)
      if (creator != nullptr)
        m_pBuilder->UnregisterCreator(creator);
    IDynamicUIBuilder::DestroyInstance();
    m_pBuilder = nullptr;
  }
  for (int i = 0; i < kPluginMenuCount; ++i) {
    delete m_menuContainers[i];
    m_menuContainers[i] = nullptr;
    delete m_menuCreators[i];
    m_menuCreators[i] = nullptr;
  }
  delete m_pToolbarContainer;
  m_pToolbarContainer = nullptr;
  if (m_pPluginSource != nullptr) {
    m_pPluginSource->Release();
    m_pPluginSource = nullptr;
  }
}

void CDlgMain::SendUIAction(IDataContainer* action)
{
  if (action == nullptr)
    return;
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendViewEvent(action, EVT_PLUGIN_UI_ACTION);
}

void CDlgMain::LoadAdsView()
{
  // The ads view is a browser window of the template. Until an ad is loaded
  // into it, it shows a blank page in the colour of the window behind it,
  // without scroll bars.
  CWnd* ads = GetDlgItem(IDC_MAIN_ADS);
  IHtmlView* view = ads != nullptr ? HtmlViewFromWindow(ads->m_hWnd) : nullptr;
  if (view == nullptr)
    return;
  COLORREF colour = ::GetSysColor(COLOR_3DFACE);
  CClientDC dc(this);
  if (HBITMAP under = GetControlBackgroundImage(ads, &dc)) {
    CRect rect;
    ads->GetClientRect(&rect);
    HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, under);
    const COLORREF sample = ::GetPixel(memory, rect.Width() / 2, rect.Height() / 2);
    if (sample != CLR_INVALID)
      colour = sample;
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(under);
  }
  CString page;
  page.Format(L"<html style=\"overflow:hidden\"><body style=\"overflow:hidden; margin:0; "
              L"background-color:#%02X%02X%02X\"></body></html>",
              GetRValue(colour), GetGValue(colour), GetBValue(colour));
  view->LoadHTML(page);
  m_bAdsLoaded = TRUE;
}

HICON CDlgMain::GetTrayStateIcon(int index) const
{
  return index >= 0 && index < 3 ? m_hTrayIcons[index] : nullptr;
}

// ---- Place -----------------------------------------------------------------

void CDlgMain::PlaceWindow()
{
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const BOOL wallet = HasWallet();
  const int left = work.right - (wallet ? kWalletLeftFromRight : kLeftFromRight);
  const int top = work.bottom - (wallet ? kWalletTopFromBottom : kTopFromBottom);
  MoveWindow(left, top, wallet ? kWalletWidth : kWidth, wallet ? kWalletHeight : kHeight, TRUE);
}

void CDlgMain::RememberBasePlaces()
{
  m_rcBaseAds = ChildRect(m_hWnd, IDC_MAIN_ADS);
  m_rcBaseSearch = ChildRect(m_hWnd, IDC_MAIN_SEARCH);
  m_rcBaseList = ChildRect(m_hWnd, IDC_MAIN_BUDDY_LIST);
  m_bBasePlacesKnown = TRUE;
}

void CDlgMain::PlaceWalletControls()
{
  // The moves start from the places without a wallet, so placing twice (at
  // start and at each skin change) lands where placing once does.
  if (!m_bBasePlacesKnown)
    RememberBasePlaces();
  CRect ads = m_rcBaseAds;
  ads.OffsetRect(0, kWalletAdsDrop);
  MoveChild(m_hWnd, IDC_MAIN_ADS, ads);
  CRect search = m_rcBaseSearch;
  search.OffsetRect(0, kWalletSearchDrop);
  MoveChild(m_hWnd, IDC_MAIN_SEARCH, search);
  MoveChild(m_hWnd, IDC_MAIN_BUDDY_LIST,
            CRect(CPoint(m_rcBaseSearch.left, m_rcBaseSearch.bottom + kWalletListGap), m_rcBaseList.Size()));
  const CRect bar = ChildRect(m_hWnd, IDC_MAIN_TOOLBAR);
  MoveChild(m_hWnd, IDC_MAIN_TOOLBAR,
            CRect(CPoint(search.left, m_rcBaseList.Height() + search.bottom + kWalletToolbarGap), bar.Size()));
}

void CDlgMain::UpdateData(CSkinData* pSkin)
{
  CORVDlg::UpdateData(pSkin);
  if (m_hWnd == nullptr)
    return;
  // A skin with a layout of this window has put the controls back at its
  // places: the wallet brand's moves start from there again.
  if (pSkin != nullptr && pSkin->GetLayoutData(static_cast<int>(GetResID())) != nullptr)
    m_bBasePlacesKnown = FALSE;
  PlaceWindow();
  if (HasWallet()) {
    PlaceWalletControls();
    RefreshResizer();
  }
}

void CDlgMain::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
  CORVDlg::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = kWidth;
  lpMMI->ptMinTrackSize.y = HasWallet() ? kWalletMinHeight : kHeight;
}

// ---- Texts and skins ---------------------------------------------------------

void CDlgMain::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  const CStringArray& strings = GetDialogStrings();
  if (m_hWnd == nullptr || strings.GetSize() == 0)
    return;
  SetWindowTextW(strings[0]);
  // Texts the pack does not hold keep the template's (the handler ends at
  // the first missing one).
  for (int i = 0; i < 7; ++i) {
    if (kTextFirstLabel + i >= strings.GetSize())
      return;
    SetDlgItemTextW(static_cast<int>(IDC_MAIN_ID_LABEL + i), strings[kTextFirstLabel + i]);
  }
  if (strings.GetSize() <= kTextWalletLogin)
    return;
  m_strWalletLinkText = strings[kTextWalletLogin];
  if (CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr)
    m_btnCancel.SetWindowTextW(language->GetButtonText(kButtonCancel));
  SetTrayTip(strings[0]);
  m_lnkWallet.SetWindowTextW(m_strWalletLinkText);
  if (strings.GetSize() <= kTextAutoSignIn)
    return;
  m_chkAutoSignIn.SetWindowTextW(strings[kTextAutoSignIn]);
  if (strings.GetSize() <= kTextConnecting)
    return;
  m_stcConnecting.SetWindowTextW(strings[kTextConnecting]);
  // The connecting text shows with its view only.
  if (m_pViewContext == nullptr || m_pViewContext->GetSessionState() != VIEW_STATE_CONNECTING)
    m_stcConnecting.ShowWindow(SW_HIDE);
}

void CDlgMain::OnSkinChanged()
{
  const int state = m_pViewContext != nullptr ? m_pViewContext->GetSessionState() : 0;
  // The skin's layout shows every control it places: each view hides again
  // what is not its own.
  if (m_stcConnectingId.m_hWnd != nullptr)
    m_stcConnectingId.ShowWindow(SW_HIDE);
  if (state == VIEW_STATE_CONNECTING) {
    ShowSignedInPanel(SW_HIDE);
    ShowSignInPanel(FALSE);
    ShowConnecting(TRUE);
  } else if (state == VIEW_STATE_SIGNED_IN) {
    if (m_nSignInPanelReady)
      ShowSignInPanel(FALSE);
    ShowConnecting(FALSE);
    RefreshOwnProfile();
  } else {
    ShowSignedInPanel(SW_HIDE);
    ShowConnecting(FALSE);
    ShowSignInPanel(TRUE);
  }
  if (m_wndAvatar.m_hWnd != nullptr)
    m_wndAvatar.ShowWindow(SW_HIDE);
  LoadAdsView();
}

void CDlgMain::CreateAvatarView()
{
  if (m_wndAvatar.m_hWnd != nullptr)
    return;
  m_wndAvatar.CreateEx(0, HTMLVIEW_CLASSNAME, L"", WS_CHILD, CRect(0, 0, 48, 48), this, IDC_MAIN_AVATAR);
}

// ---- Destruction -------------------------------------------------------------

void CDlgMain::OnDestroy()
{
  TearDownPluginContainers();
  if (m_pTypedAccount != nullptr) {
    m_pTypedAccount->Release();
    m_pTypedAccount = nullptr;
  }
  SaveCustomStatuses();
  CORVDlg::OnDestroy();
  RemoveIdleHooks();
  KillTimer(TIMER_IDLE_WATCH);
  KillTimer(TIMER_AVATAR_POLL);
  RemoveTrayIcon();
  if (m_hAppIcon != nullptr) {
    ::DestroyIcon(m_hAppIcon);
    m_hAppIcon = nullptr;
  }
  if (CViewDlgEvent* events = GetEventDialog())
    events->SendViewEvent(nullptr, EVT_STOP);
  DestroyTrayIcons();
}
