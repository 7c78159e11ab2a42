// The view layer's life cycle and its door to the UI thread.
#include "UI/Shell/CTavuroViewLayer.h"
#include "Platform/HtmlView/HtmlView.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"
#include "UI/Shell/CMenuStatusMgr.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgEvent.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

namespace {

IMenuStatusMgr* NewMenuStatusMgr()
{
  return new CMenuStatusMgr;
}

PFN_NEW_MENU_MANAGER s_newMenuManager = &NewMenuStatusMgr;

} // namespace

PFN_NEW_MENU_MANAGER CTavuroViewLayer::SetMenuManagerFactory(PFN_NEW_MENU_MANAGER factory)
{
  PFN_NEW_MENU_MANAGER before = s_newMenuManager;
  s_newMenuManager = factory != nullptr ? factory : &NewMenuStatusMgr;
  return before;
}

CTavuroViewLayer::CTavuroViewLayer() = default;

CTavuroViewLayer::~CTavuroViewLayer()
{
  Uninitialize();
}

bool CTavuroViewLayer::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer) ||
         TavuroIsEqualIID(iid, IID_IViewLayer2);
}

HRESULT CTavuroViewLayer::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return S_OK;
}

HRESULT CTavuroViewLayer::Initialize(IGlobalConfig2* config)
{
  m_initConfig = config;
  SetFlags(VIEW_STATE_NOT_SIGNED_IN);
  m_eventDialog = nullptr;
  m_viewContext = nullptr;
  m_dialogManager = nullptr;
  m_menuManager = nullptr;
  return S_OK;
}

HRESULT CTavuroViewLayer::Run()
{
  // The windows' templates hold the embedded browser's class; it is made
  // once, here rather than in the library's entry point.
  HtmlViewRegisterClass();
  if (m_eventDialog == nullptr)
    m_eventDialog = new CViewDlgEvent(this);
  if (m_viewContext == nullptr) {
    m_viewContext = new CViewContext;
    m_viewContext->SetViewLayer(this);
    m_viewContext->Initialize(m_initConfig);
    m_viewContext->BuildAdSlots();
    m_eventDialog->SetViewContext(m_viewContext);
  }
  if (m_dialogManager == nullptr) {
    m_dialogManager = new CViewDlgMgr;
    m_dialogManager->SetViewContext(m_viewContext);
    m_dialogManager->LoadSkins(m_initConfig, CString());
    m_dialogManager->ReinitAllDialogs();
    m_viewContext->SetDialogManager(m_dialogManager);
    m_dialogManager->SetEventDialog(m_eventDialog);
  }
  if (m_menuManager == nullptr) {
    m_menuManager = s_newMenuManager();
    if (m_menuManager != nullptr) {
      m_menuManager->BuildMenus(m_viewContext->GetCurrentLanguage());
      m_menuManager->EnableMenus(0, 1);
      m_menuManager->SetLinks(m_dialogManager, m_eventDialog);
      m_viewContext->SetMenuManager(m_menuManager);
    }
  }
  // The process's message loop; Stop ends it. Without its template the
  // event dialog cannot run, and there is no loop.
  const INT_PTR result = m_eventDialog->DoModal();
  Uninitialize();
  return result == -1 ? S_OK : E_FAIL;
}

HRESULT CTavuroViewLayer::Stop()
{
  if (m_eventDialog == nullptr)
    return S_OK;
  m_eventDialog->SendViewEvent(nullptr, EVT_STOP);
  if (m_eventDialog->GetSafeHwnd() != nullptr)
    m_eventDialog->EndDialog(1);
  return S_OK;
}

void CTavuroViewLayer::SaveExitSettings()
{
  if (m_viewContext == nullptr || m_initConfig == nullptr)
    return;
  // Every bit item (one that is not sent by key name) stands for the bits
  // of its mask in the settings word: they are set or cleared by its
  // checked state, and the bits no item names (idle watch, e-mail
  // verified) stay as they are. The auto-start item (mask 1) also goes
  // through the configuration, which writes the Run value in its one,
  // quoted form and does nothing without a brand.
  CONFIG_VALUE flags;
  m_initConfig->GetSetting(SETTING_FLAGS, &flags);
  int word = flags.number;
  bool bitItems = false;
  const CSettingItemTable& items = m_viewContext->GetSettingItems()->GetItems();
  for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair)) {
    const CSettingItem* item = pair->value;
    if (item == nullptr || item->m_keyed)
      continue;
    word = item->m_checked ? (word | item->m_mask) : (word & ~item->m_mask);
    bitItems = true;
    if (item->m_mask != 1)
      continue;
    CONFIG_VALUE value;
    value.type = CFGVAL_BOOL;
    value.flag = item->m_checked != FALSE;
    m_initConfig->SetSetting(SETTING_AUTOSTART, value);
  }
  if (bitItems && (word != flags.number || flags.type != CFGVAL_INT)) {
    CONFIG_VALUE value;
    value.type = CFGVAL_INT;
    value.number = word;
    m_initConfig->SetSetting(SETTING_FLAGS, value);
  }
}

HRESULT CTavuroViewLayer::Uninitialize()
{
  SaveExitSettings();
  if (m_dialogManager != nullptr) {
    m_dialogManager->CloseAllDialogs(TRUE);
    delete m_dialogManager;
    m_dialogManager = nullptr;
  }
  if (m_menuManager != nullptr) {
    m_menuManager->DestroyMenus();
    delete m_menuManager;
    m_menuManager = nullptr;
  }
  if (m_viewContext != nullptr) {
    delete m_viewContext;
    m_viewContext = nullptr;
  }
  if (m_eventDialog != nullptr) {
    m_eventWindow.store(nullptr);
    if (m_eventDialog->GetSafeHwnd() != nullptr)
      m_eventDialog->DestroyWindow();
    delete m_eventDialog;
    m_eventDialog = nullptr;
    CSkinManager::Uninitialize();
  }
  return S_OK;
}

HRESULT CTavuroViewLayer::FireEvent(IApplicationEvent* evt)
{
  IEventListener* listener = GetEventListener();
  if (listener == nullptr)
    return E_FAIL;
  listener->OnEvent(evt);
  return S_OK;
}

HRESULT CTavuroViewLayer::HandleEvent(IApplicationEvent* evt)
{
  if (evt == nullptr)
    return E_FAIL;
  IApplicationEvent* crossing = RecordPart<IApplicationEvent>(evt, CDT_APPLICATION_EVENT);
  if (crossing == nullptr)
    return S_OK;
  crossing->AddRef();
  if (HWND window = m_eventWindow.load())
    ::SendMessageW(window, WM_VIEW_EVENT, reinterpret_cast<WPARAM>(crossing), 0);
  crossing->Release();
  crossing->Release();
  return S_OK;
}

HRESULT CTavuroViewLayer::SetEventListener(IEventListener* listener)
{
  m_listener = listener;
  return S_OK;
}

HRESULT CTavuroViewLayer::SetGlobalConfig(IGlobalConfig2* config)
{
  m_config = config;
  return S_OK;
}

HRESULT CTavuroViewLayer::SetFlags(int flags)
{
  m_sessionState = flags;
  return flags;
}
